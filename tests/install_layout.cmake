# Installs the build into an empty prefix and checks that the program, its desktop entry, icons,
# metainfo and manual page land where a Linux desktop looks for them, and that the entry and the
# metainfo name what was installed, with every configured value filled in.
# Run as: cmake -D BUILD_DIR=... -D PREFIX=... -D REPOSITORY_URL=...
#         [-D VALIDATE=desktop-file-validate] -P this file
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(entry "${PREFIX}/share/applications/orvane-experimentalist.desktop")
set(metainfo "${PREFIX}/share/metainfo/org.example.orvane_experimentalist.metainfo.xml")
set(expected
  "${PREFIX}/bin/orvane-experimentalist"
  "${entry}"
  "${metainfo}"
  "${PREFIX}/share/man/man1/orvane-experimentalist.1"
  "${PREFIX}/share/icons/hicolor/scalable/apps/orvane-experimentalist.svg")
foreach(size 16 32 48 64 128 256)
  list(APPEND expected "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/orvane-experimentalist.png")
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${entry}" exec_line REGEX "^Exec=")
file(STRINGS "${entry}" icon_line REGEX "^Icon=")
if(NOT exec_line STREQUAL "Exec=orvane-experimentalist" OR
   NOT icon_line STREQUAL "Icon=orvane-experimentalist")
  message(FATAL_ERROR "the desktop entry does not name the installed program and icon")
endif()
file(STRINGS "${metainfo}" launchable REGEX "<launchable ")
if(NOT launchable MATCHES ">orvane-experimentalist.desktop</launchable>")
  message(FATAL_ERROR "the metainfo does not launch the installed desktop entry")
endif()

# A reference configure_file does not fill reaches software centres and man as it is written.
file(GLOB_RECURSE shared_files "${PREFIX}/share/*")
list(FILTER shared_files EXCLUDE REGEX "\\.png$")
foreach(path IN LISTS shared_files)
  file(READ "${path}" text)
  if(text MATCHES "@[A-Za-z0-9_]+@|\\$\\{[^}]*\\}")
    message(FATAL_ERROR "left unfilled in ${path}: ${CMAKE_MATCH_0}")
  endif()
endforeach()
file(STRINGS "${metainfo}" url_lines REGEX "<url ")
if(NOT url_lines MATCHES "type=\"homepage\"")
  message(FATAL_ERROR "the metainfo names no home page")
endif()
foreach(line IN LISTS url_lines)
  if(NOT line MATCHES ">([^<]*)</url>" OR NOT CMAKE_MATCH_1 STREQUAL REPOSITORY_URL)
    message(FATAL_ERROR "the metainfo's address is not the configured ${REPOSITORY_URL}: ${line}")
  endif()
endforeach()

if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE valid
                  OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT valid EQUAL 0 OR NOT report STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${report}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
