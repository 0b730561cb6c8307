# The Debian changelog and the AppStream metainfo each name the latest release with its date, which
# the project's version cannot give them; a new version must be added to both.
function(check_release_files)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
  string(REGEX MATCH "^orvane-experimentalist \\(([^)]*)-[^)-]+\\)" _ "${changelog_head}")
  set(changelog_version "${CMAKE_MATCH_1}")
  file(STRINGS ${PROJECT_SOURCE_DIR}/app/desktop/org.example.orvane_experimentalist.metainfo.xml.in
       first_release REGEX "<release " LIMIT_COUNT 1)
  string(REGEX MATCH "version=\"([^\"]*)\"" _ "${first_release}")
  set(metainfo_version "${CMAKE_MATCH_1}")
  if(NOT changelog_version STREQUAL PROJECT_VERSION OR
     NOT metainfo_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The project is version ${PROJECT_VERSION}, but the latest release of "
                        "debian/changelog is '${changelog_version}' and of the metainfo "
                        "'${metainfo_version}': add the release to both")
  endif()
endfunction()
