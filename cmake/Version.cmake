# The one version of a build, from the repository: a release tag vX.Y.Z on the checked-out
# commit gives X.Y.Z; otherwise the project version, the number of commits and the commit
# (0.1.0+git412.2ebab12), with .dirty for uncommitted changes; outside a checkout, the project
# version. It is a valid Debian version that grows with every commit, so the package, the
# program (--version, recordings, the log) and the AppStream release all say the same.
#
# Included, it adds the target tank_version, which works this out again on every build and
# rewrites its outputs only when they change. Run as a script (cmake -P) it does the work:
#   SOURCE_DIR, BINARY_DIR, PROJECT_VERSION    in
#   BINARY_DIR/GameVersionValue.h              TANK_VERSION for the program
#   BINARY_DIR/version.txt                     the version alone, for scripts
#   BINARY_DIR/tankgame.metainfo.xml           dist/tankgame.metainfo.xml.in with the release
# A TANK_VERSION_OVERRIDE cache value (a distribution's own build) wins over the repository.
# TANK_HOMEPAGE is where the project's pages and the AppStream screenshots are published.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(TANK_VERSION_OVERRIDE "" CACHE STRING "Version to build instead of the repository's")
  set(TANK_HOMEPAGE "https://tankgame.example" CACHE STRING
      "Project web address; its screenshots/ folder holds the pictures of docs/")
  # Names the AppStream component and its installed metainfo file; it never changes.
  set(TANK_APPSTREAM_ID example.tankgame.Tank)
  add_custom_target(tank_version
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}/version
            -DPROJECT_VERSION=${PROJECT_VERSION} "-DTANK_VERSION_OVERRIDE=${TANK_VERSION_OVERRIDE}"
            "-DTANK_HOMEPAGE=${TANK_HOMEPAGE}" -DTANK_APPSTREAM_ID=${TANK_APPSTREAM_ID}
            -P ${CMAKE_CURRENT_LIST_FILE}
    BYPRODUCTS ${CMAKE_BINARY_DIR}/version/GameVersionValue.h ${CMAKE_BINARY_DIR}/version/version.txt
               ${CMAKE_BINARY_DIR}/version/tankgame.metainfo.xml
    COMMENT "Working out the version from the repository"
    VERBATIM)
  return()
endif()

function(git out)
  execute_process(COMMAND git -C ${SOURCE_DIR} ${ARGN} RESULT_VARIABLE status
                  OUTPUT_VARIABLE text ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    set(${out} "${text}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(version ${PROJECT_VERSION})
string(TIMESTAMP date "%Y-%m-%d" UTC)
if(TANK_VERSION_OVERRIDE)
  set(version ${TANK_VERSION_OVERRIDE})
else()
  git(commit rev-parse --short=7 HEAD)
  if(commit)
    git(tag describe --tags --exact-match --match "v[0-9]*" HEAD)
    git(count rev-list --count HEAD)
    git(changes status --porcelain --untracked-files=no)
    git(date log -1 --format=%cs HEAD)
    if(tag)
      string(REGEX REPLACE "^v" "" version "${tag}")
    else()
      set(version "${PROJECT_VERSION}+git${count}.${commit}")
    endif()
    if(changes)
      string(APPEND version ".dirty")
    endif()
  endif()
endif()
if(NOT version MATCHES "^[0-9][A-Za-z0-9.+~]*$")
  message(FATAL_ERROR "version '${version}' is not a Debian version (digits first, then "
                      "letters, digits, '.', '+' or '~')")
endif()

# Release notes: the list under "## <project version>" in dist/NEWS.md.
set(notes "")
file(STRINGS ${SOURCE_DIR}/dist/NEWS.md news ENCODING UTF-8)
set(inside FALSE)
foreach(line IN LISTS news)
  if(line MATCHES "^## ")
    set(inside FALSE)
    if(line STREQUAL "## ${PROJECT_VERSION}")
      set(inside TRUE)
    endif()
  elseif(inside AND line MATCHES "^- (.+)$")
    set(item "${CMAKE_MATCH_1}")
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND notes "            <li>${item}</li>\n")
  endif()
endforeach()
if(NOT notes)
  message(FATAL_ERROR "dist/NEWS.md has no list under '## ${PROJECT_VERSION}'")
endif()
set(TANK_RELEASE_NOTES "          <ul>\n${notes}          </ul>")
set(TANK_VERSION ${version})
# Until the developers choose a licence, every right is reserved (dist/copyright says so too).
set(TANK_PROJECT_LICENSE "LicenseRef-proprietary")
set(TANK_RELEASE_DATE ${date})

file(WRITE ${BINARY_DIR}/GameVersionValue.h.new
     "#pragma once\n#define TANK_VERSION \"${version}\"\n")
file(WRITE ${BINARY_DIR}/version.txt.new "${version}\n")
configure_file(${SOURCE_DIR}/dist/tankgame.metainfo.xml.in
               ${BINARY_DIR}/tankgame.metainfo.xml.new @ONLY)
foreach(name GameVersionValue.h version.txt tankgame.metainfo.xml)
  file(COPY_FILE ${BINARY_DIR}/${name}.new ${BINARY_DIR}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${BINARY_DIR}/${name}.new)
endforeach()
