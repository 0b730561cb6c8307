# The program's Windows resource: its icon and its version information, from the project's version
# and the About box's build-time values.
function(add_windows_resource target)
  set(ORVANE_ICON_FILE ${PROJECT_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
  # The licence notice may be rich text; the resource holds plain text, quotes doubled.
  string(REGEX REPLACE "<[^>]*>" "" licence "${ORVANE_ABOUT_LICENCE}")
  set(copyright "Copyright (C) ${ORVANE_ABOUT_AUTHOR_NAME}. ${licence}")
  string(REPLACE "\"" "\"\"" ORVANE_RC_COPYRIGHT "${copyright}")
  configure_file(${PROJECT_SOURCE_DIR}/app/desktop/orvane-experimentalist.rc.in
                 ${CMAKE_BINARY_DIR}/generated/orvane-experimentalist.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/orvane-experimentalist.rc)
endfunction()
