# What the program needs beside it on a Windows machine without Qt: Qt's libraries, the platform
# and style plugins and, for MinGW, the compiler's runtime. scripts/windows.sh checks this list
# against the imports of every file it ships.
install(FILES $<TARGET_FILE:Qt5::Core> $<TARGET_FILE:Qt5::Gui> $<TARGET_FILE:Qt5::Widgets>
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt5::QWindowsIntegrationPlugin>
        DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt5::QWindowsVistaStylePlugin>
        DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
if(MINGW)
  # Debian's runtime DLLs carry their symbols, 21 MB of libstdc++-6.dll alone; what ships is
  # stripped when the program is built.
  set(stripped_runtime)
  foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(stripped ${CMAKE_BINARY_DIR}/runtime/${runtime})
    add_custom_command(OUTPUT ${stripped}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/runtime
                       COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${runtime_path}
                       DEPENDS ${runtime_path} VERBATIM)
    list(APPEND stripped_runtime ${stripped})
  endforeach()
  add_custom_target(stripped_runtime ALL DEPENDS ${stripped_runtime})
  install(FILES ${stripped_runtime} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The release's names and version for the installer (packaging/windows/installer.nsi) and the
# Windows Installer package (packaging/windows/orvane-experimentalist.wxs), which
# packaging/windows/packages.sh builds from the files installed above.
set(windows_publisher "ORVANE")
set(windows_product_name "ORVANE Experimentalist XML generator")
set(windows_install_folder "ORVANE Experimentalist")
set(windows_icon ${CMAKE_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
# Build settings reach the installer script inside double quotes, NSIS's $\" standing for one.
# windows_copyright is the program resource's (cmake/windows_resource.cmake).
string(REPLACE "\"" "$\\\"" windows_installer_copyright "${windows_copyright}")
string(REPLACE "\"" "$\\\"" windows_web_address "${ORVANE_ABOUT_REPOSITORY_URL}")
# The same for every release, so that a later package upgrades an earlier one.
set(windows_upgrade_code 4475BAC7-5ECB-45F6-B8BA-7D2323C28CDA)
string(UUID windows_product_code NAMESPACE ${windows_upgrade_code} NAME ${PROJECT_VERSION}
       TYPE SHA1 UPPER)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/release.nsh.in
               ${CMAKE_BINARY_DIR}/packaging/release.nsh @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/release.wxi.in
               ${CMAKE_BINARY_DIR}/packaging/release.wxi @ONLY)
