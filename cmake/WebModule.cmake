# The browser module: tankgame.js + tankgame.wasm + tankgame.data (the resources and the font,
# packed), and the page around it, all in the build folder. Emscripten's HTML output is not
# used: the page is ours (web/).
set_target_properties(tankgame PROPERTIES SUFFIX ".js")
set(TANK_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
if(NOT EXISTS "${TANK_WEB_FONT}")
  message(FATAL_ERROR "${TANK_WEB_FONT} is missing: run scripts/bootstrap")
endif()
target_link_options(tankgame PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sTOTAL_STACK=5242880
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  # SDL's Web Audio device calls these helpers of emscripten's own library.
  # (from a file: the shell would take their '$' for its own)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/library_funcs.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${TANK_WEB_FONT}@${TANK_WEB_FONT}"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/library_tankgame.js")
set_property(TARGET tankgame APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/platform/web/library_tankgame.js")

# The page, its manifest, icons and service worker, copied beside the module on every build;
# the service worker's cache is named after a hash of the module, so a new build replaces it.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DOUT=${CMAKE_BINARY_DIR}
          -DHOST_FILES=${CMAKE_SOURCE_DIR}/resources/Host -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
  COMMENT "Copying the page beside the module"
  VERBATIM)
add_dependencies(web_page tankgame)
