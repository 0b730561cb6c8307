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
  foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    install(FILES ${runtime_path} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
endif()

# A portable zip and an installer with a Start-menu entry and an uninstaller.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME orvane-experimentalist)
set(CPACK_PACKAGE_VENDOR "ORVANE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Writes the XML file that registers a scientist in ORVANE")
set(CPACK_PACKAGE_FILE_NAME orvane-experimentalist-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "ORVANE Experimentalist")
set(CPACK_PACKAGE_EXECUTABLES orvane-experimentalist "ORVANE Experimentalist XML generator")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for a 64-bit program.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_DISPLAY_NAME "ORVANE Experimentalist XML generator ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "ORVANE Experimentalist XML generator")
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin/orvane-experimentalist.exe)
include(CPack)
