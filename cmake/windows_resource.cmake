# The program's Windows resource: its icon and its version information, from the project's version
# and the About box's build-time values.

# The licence notice may be rich text; what Windows shows of the program and of its installer is
# plain text.
string(REGEX REPLACE "<[^>]*>" "" windows_licence "${ORVANE_ABOUT_LICENCE}")
set(windows_copyright "Copyright (C) ${ORVANE_ABOUT_AUTHOR_NAME}. ${windows_licence}")

function(add_windows_resource target)
  set(ORVANE_ICON_FILE ${PROJECT_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
  # In the resource's strings a quote is doubled.
  string(REPLACE "\"" "\"\"" ORVANE_RC_COPYRIGHT "${windows_copyright}")
  configure_file(${PROJECT_SOURCE_DIR}/app/desktop/orvane-experimentalist.rc.in
                 ${CMAKE_BINARY_DIR}/generated/orvane-experimentalist.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/orvane-experimentalist.rc)
endfunction()
