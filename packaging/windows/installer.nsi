; The program's installer. A standard user installs it for themselves, with no elevation prompt:
; into their own programs folder, their own Start menu and HKCU. An administrator installs it for
; all users, as before, or chooses to install it only for themselves. /S with /CurrentUser or
; /AllUsers chooses without a question, /D= the folder, and /AllowDowngrade lets an older release
; replace a newer copy. A refused install ends with one of the exit codes below.
;
; makensis is given: RELEASE, the release's names and version (release.nsh, filled by CMake);
; STAGED, the folder of the files that ship; REMOVAL_LIST, the lines that remove exactly those
; files; OUTPUT, the installer to write; and SIGN_UNINSTALLER, where the release is signed, the
; command that signs the uninstaller that it writes.
Unicode true
Target amd64-unicode
SetCompressor lzma
; Drawn sharp on scaled screens rather than stretched by Windows.
ManifestDPIAware true

!include "${RELEASE}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${INSTALL_FOLDER}"
!define START_MENU_FOLDER "${INSTALL_FOLDER}"
!define SHORTCUT "${PRODUCT_NAME}.lnk"
!define PROGRAM "bin\orvane-experimentalist.exe"

; highestAvailable: a standard user is not asked for an administrator's password.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${INSTALL_FOLDER}"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh

; 1 and 2 are NSIS's own: cancelled by the user, stopped by the installer.
!define REFUSED_NOT_ADMINISTRATOR 3
!define REFUSED_WINDOWS_INSTALLER_COPY 4
!define REFUSED_NEWER_COPY 5
!define REFUSED_FOLDER_NOT_EMPTY 6
!define EARLIER_UNINSTALL_FAILED 7

Name "${DISPLAY_NAME}"
OutFile "${OUTPUT}"
BrandingText "${PUBLISHER}"
; Browse adds this line's last part, the program's own folder, to the folder chosen; each mode puts
; its own default in place of the rest.
InstallDir "$PROGRAMFILES64\${INSTALL_FOLDER}"
!ifdef SIGN_UNINSTALLER
  ; makensis would go on with an unsigned uninstaller.
  !uninstfinalize '${SIGN_UNINSTALLER} "%1"' = 0
!endif

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 ProductName "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "${PRODUCT_NAME} installer"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 LegalCopyright "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The name with its version takes three lines in the welcome and finish pages' titles.
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE_3LINES

!insertmacro MUI_PAGE_WELCOME
!define MULTIUSER_PAGE_CUSTOMFUNCTION_LEAVE use_given_folder
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE refuse_on_directory_page
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Var made_parent_folder
Var given_folder
Var refusal_code
Var refusal_text

Function .onInit
  Call note_given_folder
  Call refuse_all_users_without_rights
  !insertmacro MULTIUSER_INIT
  Call use_given_folder
  ${If} ${Silent}
    Call check_choices
    ${If} $refusal_code != 0
      MessageBox MB_OK|MB_ICONSTOP $refusal_text /SD IDOK
      SetErrorLevel $refusal_code
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; NSIS takes /D= off the command line that it keeps, and MultiUser.nsh replaces the folder with the
; mode's default; the process's own command line still tells whether a folder was given.
Function note_given_folder
  StrCpy $given_folder ""
  System::Call 'kernel32::GetCommandLineW() p .r0'
  System::Call 'shlwapi::StrStrW(p r0, w " /D=") p .r0'
  ${If} $0 != 0
    StrCpy $given_folder $INSTDIR
  ${EndIf}
FunctionEnd

Function use_given_folder
  ${If} $given_folder != ""
    StrCpy $INSTDIR $given_folder
  ${EndIf}
FunctionEnd

; MultiUser.nsh would ask with a box that has no silent answer, and an unattended run would wait.
Function refuse_all_users_without_rights
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${If} ${Errors}
    Return
  ${EndIf}
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != Admin
  ${AndIf} $1 != Power
    MessageBox MB_OK|MB_ICONSTOP \
      "Only an administrator can install ${PRODUCT_NAME} for all users of this computer. Run the installer as an administrator, or with /CurrentUser to install it just for yourself." \
      /SD IDOK
    SetErrorLevel ${REFUSED_NOT_ADMINISTRATOR}
    Quit
  ${EndIf}
FunctionEnd

Function refuse_on_directory_page
  Call check_choices
  ${If} $refusal_code != 0
    MessageBox MB_OK|MB_ICONSTOP $refusal_text
    Abort
  ${EndIf}
FunctionEnd

; What the chosen mode and folder would harm, as an exit code and a message; 0 where nothing.
Function check_choices
  StrCpy $refusal_code 0
  ; The Windows Installer package installs into the same folder and Start-menu entry.
  ${If} $MultiUser.InstallMode == AllUsers
    System::Call 'msi::MsiEnumRelatedProductsW(w "{${MSI_UPGRADE_CODE}}", i 0, i 0, w .r0) i .r1'
    ${If} $1 == 0
      StrCpy $refusal_code ${REFUSED_WINDOWS_INSTALLER_COPY}
      StrCpy $refusal_text \
        "${PRODUCT_NAME} is already installed for all users of this computer from its Windows Installer package (.msi). Uninstall that copy in Apps and Features first, or install this one just for yourself."
      Return
    ${EndIf}
  ${EndIf}

  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} $0 "${VERSION}" $1
    ${GetParameters} $2
    ClearErrors
    ${GetOptions} $2 "/AllowDowngrade" $3
    ${If} ${Errors}
    ${AndIf} $1 == 1
      StrCpy $refusal_code ${REFUSED_NEWER_COPY}
      StrCpy $refusal_text \
        "${PRODUCT_NAME} $0, a later version, is already installed. Uninstall it first, or run this installer with /AllowDowngrade to replace it with version ${VERSION}."
      Return
    ${EndIf}
  ${EndIf}

  ; Files of another program would be overwritten, and later deleted by the uninstall.
  ${DirState} $INSTDIR $0
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == 1
  ${AndIf} $1 != $INSTDIR
    StrCpy $refusal_code ${REFUSED_FOLDER_NOT_EMPTY}
    StrCpy $refusal_text \
      "The folder $INSTDIR already holds other files. Choose an empty or new folder for ${PRODUCT_NAME}."
  ${EndIf}
FunctionEnd

; An earlier copy of the same mode is uninstalled first, so that none of its files stays behind; a
; silent install says yes to that without asking. The other mode's copy is left alone.
Function uninstall_earlier_copy
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "UninstallString"
  ${If} $0 == ""
    Return
  ${EndIf}
  ${IfNot} ${Silent}
    MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT_NAME} is already installed. The earlier copy will be uninstalled first." \
      IDOK uninstall
    Abort
  ${EndIf}
  uninstall:
  ReadRegDWORD $3 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
  StrCpy $1 $0 1
  StrCpy $2 $0 "" -1
  ${If} $1 == '"'
  ${AndIf} $2 == '"'
    StrCpy $0 $0 -1 1
  ${EndIf}
  ${GetParent} $0 $2
  ; _?= runs the uninstaller in its folder and waits for it; it leaves itself behind, and so the
  ; folders it would have removed.
  ClearErrors
  ExecWait '"$0" /S _?=$2' $4
  ${If} ${Errors}
  ${OrIf} $4 != 0
    MessageBox MB_OK|MB_ICONSTOP \
      "The earlier copy of ${PRODUCT_NAME} in $2 could not be uninstalled, and the installation stops. Uninstall it in Apps and Features, then run this installer again." \
      /SD IDOK
    SetErrorLevel ${EARLIER_UNINSTALL_FAILED}
    Abort
  ${EndIf}
  Delete $0
  RMDir $2
  ${If} $3 == 1
    ${GetParent} $2 $2
    RMDir $2
  ${EndIf}
FunctionEnd

; The program's save dialog opens in its working folder, each user's Documents. A per-user copy
; names the folder as Windows reports it now, which follows a Documents moved into OneDrive; an
; all-users shortcut names it through the variable, for whichever user starts it.
Function shortcut_working_folder
  ${If} $MultiUser.InstallMode == CurrentUser
    StrCpy $OUTDIR $DOCUMENTS
  ${Else}
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
  ${EndIf}
FunctionEnd

Section
  Call uninstall_earlier_copy
  ${GetParent} $INSTDIR $0
  StrCpy $made_parent_folder 0
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $made_parent_folder 1
  ${EndIf}

  SetOutPath "$INSTDIR"
  File /r "${STAGED}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${START_MENU_FOLDER}"
  Push $OUTDIR
  Call shortcut_working_folder
  CreateShortCut "$SMPROGRAMS\${START_MENU_FOLDER}\${SHORTCUT}" "$INSTDIR\${PROGRAM}"
  Pop $OUTDIR

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB_ADDRESS}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; The uninstall removes the programs folder too if this install made it.
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeParentFolder" $made_parent_folder
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller removes the copy it belongs to: the per-user entry names the per-user copy's
; folder, and every other copy is the all-users one, which only an administrator may remove.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $MultiUser.InstallMode == AllUsers
    Call un.MultiUser.InstallMode.AllUsers
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP \
      "${PRODUCT_NAME} is installed for all users of this computer. Only an administrator can remove it." \
      /SD IDOK
    Quit
  ${EndIf}
FunctionEnd

Section Uninstall
  !include "${REMOVAL_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
  ${If} $0 == 1
    ${GetParent} $INSTDIR $1
    RMDir $1
  ${EndIf}
  Delete "$SMPROGRAMS\${START_MENU_FOLDER}\${SHORTCUT}"
  RMDir "$SMPROGRAMS\${START_MENU_FOLDER}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; A new user's HKCU has no list of uninstall entries until the first per-user install makes it.
  ${If} $MultiUser.InstallMode == CurrentUser
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${EndIf}
SectionEnd
