# What `cmake --install` (and so the Debian package) puts under the prefix.
include(GNUInstallDirs)

install(TARGETS tankgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tankgame)
install(FILES dist/tankgame.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY dist/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/version/tankgame.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${TANK_APPSTREAM_ID}.metainfo.xml)

# The man page is the program's own --help and --version, with the sections --help cannot
# hold from dist/tankgame.h2m, so it lists every option the build has.
find_program(HELP2MAN help2man)
if(CMAKE_CROSSCOMPILING)
  # The program cannot run here to print its help.
elseif(HELP2MAN)
  set(manual ${CMAKE_BINARY_DIR}/tankgame.6)
  add_custom_command(OUTPUT ${manual}
    # A sanitizer build's leak report at exit would fail the run for no fault of the help.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --section=6 --manual=Games --no-info
            --include=${CMAKE_SOURCE_DIR}/dist/tankgame.h2m --output=${manual}
            $<TARGET_FILE:tankgame>
    DEPENDS tankgame ${CMAKE_SOURCE_DIR}/dist/tankgame.h2m
    COMMENT "Writing the man page from tankgame --help"
    VERBATIM)
  add_custom_target(tank_manual ALL DEPENDS ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man is missing (scripts/bootstrap installs it): no man page")
endif()
