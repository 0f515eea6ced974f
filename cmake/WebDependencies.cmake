# The browser build's dependencies, under the same target names as the native ones.
# Compiled libraries come from scripts/web-deps (Debian sources built with emcmake, cached
# outside the checkout); header-only ones are Debian's own -dev packages, reached through a
# folder of links so that the host's /usr/include (glibc) never enters the include path.
set(TANK_WEB_CACHE "$ENV{TANKGAME_WEB_CACHE}")
if(NOT TANK_WEB_CACHE)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(TANK_WEB_CACHE "$ENV{XDG_CACHE_HOME}/tankgame-web")
  else()
    set(TANK_WEB_CACHE "$ENV{HOME}/.cache/tankgame-web")
  endif()
endif()
if(NOT EXISTS "${TANK_WEB_CACHE}/deps.cmake")
  message(FATAL_ERROR "the browser build's libraries are not built: run scripts/bootstrap --web "
                      "(looked for ${TANK_WEB_CACHE}/deps.cmake)")
endif()
include("${TANK_WEB_CACHE}/deps.cmake")

set(TANK_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${TANK_HOST_HEADERS}")
foreach(dir glm nlohmann CLI spdlog fmt stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${TANK_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()

function(tank_web_interface name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
  if(arg_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
  endif()
endfunction()

tank_web_interface(glm::glm INCLUDES "${TANK_HOST_HEADERS}")
tank_web_interface(nlohmann_json::nlohmann_json INCLUDES "${TANK_HOST_HEADERS}")
tank_web_interface(CLI11::CLI11 INCLUDES "${TANK_HOST_HEADERS}")
# Debian's spdlog expects an external fmt; both are used header-only here.
tank_web_interface(spdlog::spdlog INCLUDES "${TANK_HOST_HEADERS}"
                   DEFINES "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
# The stb implementations are compiled once, in src/platform/web/StbLibrary.cpp.
tank_web_interface(PkgConfig::STB INCLUDES "${TANK_HOST_HEADERS}")
tank_web_interface(PkgConfig::BULLET INCLUDES "${TANK_WEB_BULLET}/include/bullet"
  LIBS "${TANK_WEB_BULLET}/lib/libBulletDynamics.a;${TANK_WEB_BULLET}/lib/libBulletCollision.a;${TANK_WEB_BULLET}/lib/libLinearMath.a")
tank_web_interface(SQLite::SQLite3 INCLUDES "${TANK_WEB_SQLITE}/include"
                   LIBS "${TANK_WEB_SQLITE}/lib/libsqlite3.a")
tank_web_interface(PkgConfig::VORBISFILE INCLUDES "${TANK_WEB_VORBIS}/include;${TANK_WEB_OGG}/include"
  LIBS "${TANK_WEB_VORBIS}/lib/libvorbisfile.a;${TANK_WEB_VORBIS}/lib/libvorbis.a;${TANK_WEB_OGG}/lib/libogg.a")
tank_web_interface(pugixml::pugixml INCLUDES "${TANK_WEB_PUGIXML}/include"
                   LIBS "${TANK_WEB_PUGIXML}/lib/libpugixml.a")
# Pictures by address go through the browser's fetch, not libcurl.
tank_web_interface(CURL::libcurl)
tank_web_interface(SDL2::SDL2 INCLUDES "${TANK_WEB_SDL2}/include/SDL2;${TANK_WEB_SDL2}/include"
                   LIBS "${TANK_WEB_SDL2}/lib/libSDL2.a")
tank_web_interface(SDL2_mixer::SDL2_mixer INCLUDES "${TANK_WEB_SDL2_MIXER}/include/SDL2"
                   LIBS "${TANK_WEB_SDL2_MIXER}/lib/libSDL2_mixer.a;SDL2::SDL2")
tank_web_interface(SDL2_ttf::SDL2_ttf INCLUDES "${TANK_WEB_SDL2_TTF}/include/SDL2"
                   LIBS "${TANK_WEB_SDL2_TTF}/lib/libSDL2_ttf.a;${TANK_WEB_FREETYPE}/lib/libfreetype.a;SDL2::SDL2")
# WebGL2 comes with emscripten; fonts are packed with the resources.
tank_web_interface(PkgConfig::EPOXY)
tank_web_interface(PkgConfig::FONTCONFIG)

# The game and its libraries throw and catch (JSON, the command line).
add_compile_options(-fexceptions)
# Coroutines come from std::experimental here (see src/platform/web/compat/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
