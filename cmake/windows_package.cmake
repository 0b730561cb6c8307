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

# A portable zip and an installer with a Start-menu entry and an uninstaller.
set(CPACK_GENERATOR ZIP NSIS)
# The values below reach the installer script exactly as written here, backslashes included.
set(CPACK_VERBATIM_VARIABLES TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_NAME orvane-experimentalist)
set(CPACK_PACKAGE_VENDOR "ORVANE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Writes the XML file that registers a scientist in ORVANE")
set(CPACK_PACKAGE_FILE_NAME orvane-experimentalist-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "ORVANE Experimentalist")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "ORVANE Experimentalist")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for a 64-bit program; FileFunc measures the installed folder.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include \"FileFunc.nsh\"")
set(CPACK_NSIS_DISPLAY_NAME "ORVANE Experimentalist XML generator ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "ORVANE Experimentalist XML generator")
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/app/desktop/orvane-experimentalist.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\orvane-experimentalist.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${ORVANE_ABOUT_REPOSITORY_URL}")
# An earlier copy is uninstalled first, so that none of its files stays behind; a silent install
# says yes to that without asking.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

set(nsis_uninstall_key
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(nsis_shortcut "${CPACK_NSIS_PACKAGE_NAME}.lnk")
# What Apps and Features shows beside the name: the folder, and its size in KiB.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX \"${nsis_uninstall_key}\" \"InstallLocation\" \"$INSTDIR\"
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  WriteRegDWORD SHCTX \"${nsis_uninstall_key}\" \"EstimatedSize\" $0")
# The program's save dialog opens in the working folder. Started from the menu in its own folder,
# it would offer Program Files, which a standard user cannot write; each user's Documents instead.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  Push $OUTDIR
  StrCpy $OUTDIR \"%USERPROFILE%\\Documents\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${nsis_shortcut}\" \"$INSTDIR\\bin\\orvane-experimentalist.exe\"
  Pop $OUTDIR")
# Also run once the vendor's own key is gone: that key is left empty unless removed here.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${nsis_shortcut}\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
include(CPack)
