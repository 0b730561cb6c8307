; The program's installer. A standard user installs it for themselves, with no elevation prompt:
; into their own programs folder, their own Start menu and HKCU. An administrator installs it for
; all users, as before, or chooses to install it only for themselves. /S with /CurrentUser or
; /AllUsers chooses without a question.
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

Name "${DISPLAY_NAME}"
OutFile "${OUTPUT}"
BrandingText "${PUBLISHER}"
!ifdef SIGN_UNINSTALLER
  !uninstfinalize '${SIGN_UNINSTALLER} "%1"'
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
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Var made_parent_folder

Function .onInit
  !insertmacro MULTIUSER_INIT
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
  StrCpy $1 $0 "" 1
  StrCpy $1 $1 -1
  ${GetParent} $1 $2
  ; _?= runs the uninstaller in its folder and waits for it; it leaves itself behind, and so the
  ; folders it would have removed.
  ExecWait '$0 /S _?=$2'
  Delete $1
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
