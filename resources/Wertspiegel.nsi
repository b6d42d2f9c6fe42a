; Windows installer of Wertspiegel. scripts/package-windows builds it with
; makensis and defines:
;   VERSION   the program's version (from CMakeLists.txt)
;   OUTFILE   the installer to write
;   FILES     a generated include with the File lines, one per file
;   UNFILES   a generated include with the matching Delete and RMDir lines
;   SIZE_KB   the installed size in KiB, for the list of installed apps
; The uninstaller removes exactly what FILES installs and what this script
; writes, one name at a time: no folder or key is removed with its contents.

Unicode true
; A 64-bit installer for a 64-bit program: $PROGRAMFILES64 and the registry's
; own view without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; Elevation only when the user chooses an installation for all users.
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define PUBLISHER "Wertspiegel-Entwickler"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wertspiegel"
!define APP_KEY "Software\Classes\Applications\Wertspiegel.exe"
!define OPENWITH_KEY "Software\Classes\.exe\OpenWithList"
!define UNINSTALLER "Deinstallieren.exe"
; ShellExecute's answer when a program needs an administrator's rights.
!define ERROR_ELEVATION_REQUIRED 740

; Keys above ours that a registry may lack (a new user's has no
; Software\Classes\.exe, for one), the deepest first: the installer notes
; which of them it makes (and whether it makes the folder that holds the
; program's), and the uninstaller removes just those again.
!macro ParentKeys DO
  !insertmacro ${DO} 0 "${OPENWITH_KEY}"
  !insertmacro ${DO} 1 "Software\Classes\.exe"
  !insertmacro ${DO} 2 "Software\Classes\Applications"
  !insertmacro ${DO} 3 "Software\Classes"
  !insertmacro ${DO} 4 "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!macroend
; $R1 gets "+" for a key that is missing, "-" for one that is there.
!macro NoteParentKey N KEY
  ClearErrors
  EnumRegKey $R2 SHCTX "${KEY}" 0
  ${If} ${Errors}
    StrCpy $R1 "$R1+"
  ${Else}
    StrCpy $R1 "$R1-"
  ${EndIf}
!macroend
!macro DropParentKey N KEY
  StrCpy $R2 $R1 1 ${N}
  ${If} $R2 == "+"
    StrCpy $R0 "${KEY}"
    Call un.DeleteBareKey
  ${EndIf}
!macroend

Name "Wertspiegel"
OutFile "${OUTFILE}"

; With a certificate, scripts/package-windows defines SIGN as its signing
; script: the uninstaller is signed before it goes into the installer, which
; then writes the signed one, and the installer once it is complete.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" --description "Deinstallation von Wertspiegel" "%1"' = 0
  !finalize '"${SIGN}" --description "Installation von Wertspiegel" "%1"' = 0
!endif

BrandingText "Wertspiegel ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "Installation von Wertspiegel, Ermittlung des Hash-Wertes nach RipeMD-160"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductName" "Wertspiegel"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "© 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=1031 "OriginalFilename" "Wertspiegel-${VERSION}-setup.exe"
VIAddVersionKey /LANG=1031 "Comments" "Dieses Programm kann kostenfrei weitergegeben werden"

!define MUI_ICON "Wertspiegel.ico"
!define MUI_UNICON "Wertspiegel.ico"
!define MUI_ABORTWARNING

Var Mode ; AllUsers or CurrentUser
Var ModeFixed ; 1 when the command line chose the mode
Var DirGiven ; 1 when /D= chose the folder
Var RadioAll

Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

; $0 = "Admin" when this process holds an administrator's rights (elevated).
!macro IsAdmin un
  Function ${un}IsAdmin
    UserInfo::GetAccountType
    Pop $0
  FunctionEnd
!macroend
!insertmacro IsAdmin ""
!insertmacro IsAdmin "un."

; The mode from the command line: /AllUsers or /CurrentUser.
!macro ReadMode un
  Function ${un}ReadMode
    ${GetParameters} $R0
    StrCpy $ModeFixed 0
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
      StrCpy $Mode CurrentUser
      StrCpy $ModeFixed 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
      StrCpy $Mode AllUsers
      StrCpy $ModeFixed 1
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro ReadMode ""
!insertmacro ReadMode "un."

Function ApplyMode
  ${If} $Mode == AllUsers
    SetShellVarContext all
    ${If} $DirGiven != 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Wertspiegel"
    ${EndIf}
  ${Else}
    SetShellVarContext current
    ${If} $DirGiven != 1
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Wertspiegel"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  ; No InstallDir: a folder here came from /D=.
  StrCpy $DirGiven 0
  ${If} $INSTDIR != ""
    StrCpy $DirGiven 1
  ${EndIf}
  StrCpy $Mode AllUsers
  Call ReadMode
  Call ApplyMode
  ${If} ${Silent}
  ${AndIf} $Mode == AllUsers
    Call IsAdmin
    ${If} $0 != Admin
      ; An administrator installs silently from an elevated prompt; a
      ; user alone asks for /CurrentUser.
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ModePage
  ${If} $ModeFixed == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Installationsart" "Für wen soll Wertspiegel installiert werden?"
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateRadioButton} 0 0 100% 12u "Für alle Benutzer dieses Computers (in „Programme“; Administratorrechte nötig)"
  Pop $RadioAll
  ${NSD_CreateRadioButton} 0 18u 100% 12u "Nur für mich (ohne Administratorrechte)"
  Pop $R0
  ${If} $Mode == AllUsers
    ${NSD_Check} $RadioAll
  ${Else}
    ${NSD_Check} $R0
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $RadioAll $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $Mode AllUsers
    Call IsAdmin
    ${If} $0 != Admin
      ; Windows asks for an administrator's rights and starts the installer
      ; again with them; that copy carries on, this one ends.
      HideWindow
      ClearErrors
      ExecShellWait "runas" "$EXEPATH" "/AllUsers"
      ${If} ${Errors}
        BringToFront
        MessageBox MB_ICONEXCLAMATION|MB_OK "Ohne Administratorrechte kann Wertspiegel nur für Sie allein installiert werden."
        Abort
      ${EndIf}
      Quit
    ${EndIf}
  ${Else}
    StrCpy $Mode CurrentUser
  ${EndIf}
  Call ApplyMode
FunctionEnd

Section
  ; A copy installed before in this mode goes first, through its own
  ; uninstaller, so that nothing of it is left beside the new one.
  ReadRegStr $R0 SHCTX "${UNINST_KEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
    ExecWait '"$R0\${UNINSTALLER}" /S /$Mode _?=$R0'
    Delete "$R0\${UNINSTALLER}"
    RMDir "$R0"
  ${EndIf}

  StrCpy $R1 ""
  !insertmacro ParentKeys NoteParentKey
  ${GetParent} $INSTDIR $R3
  ${If} ${FileExists} "$R3\*.*"
    StrCpy $R1 "$R1-"
  ${Else}
    StrCpy $R1 "$R1+"
  ${EndIf}

  !include "${FILES}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\Wertspiegel.lnk" "$INSTDIR\Wertspiegel.exe" "" "$INSTDIR\Wertspiegel.exe" 0

  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayName" "Wertspiegel"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" '"$INSTDIR\Wertspiegel.exe",0'
  WriteRegStr SHCTX "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$Mode'
  WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$Mode /S'
  WriteRegDWORD SHCTX "${UNINST_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoRepair" 1
  WriteRegStr SHCTX "${UNINST_KEY}" "Created" $R1

  ; Offered in Explorer's "Öffnen mit" for program files, without taking
  ; over .exe: its own handler, which runs the program, stays as it is.
  WriteRegStr SHCTX "${APP_KEY}" "FriendlyAppName" "Wertspiegel"
  WriteRegStr SHCTX "${APP_KEY}\DefaultIcon" "" '"$INSTDIR\Wertspiegel.exe",0'
  WriteRegStr SHCTX "${APP_KEY}\shell\open\command" "" '"$INSTDIR\Wertspiegel.exe" "%1"'
  WriteRegStr SHCTX "${APP_KEY}\SupportedTypes" ".exe" ""
  WriteRegStr SHCTX "${OPENWITH_KEY}\Wertspiegel.exe" "" ""
  ; SHCNE_ASSOCCHANGED: Explorer reads the associations again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function un.onInit
  Call un.ReadMode
  ${If} $ModeFixed != 1
    ; Without a mode on the command line: the one whose entry names this folder.
    StrCpy $Mode CurrentUser
    ReadRegStr $R0 HKLM "${UNINST_KEY}" "InstallLocation"
    ${If} $R0 == $INSTDIR
      StrCpy $Mode AllUsers
    ${EndIf}
  ${EndIf}
  ${If} $Mode == AllUsers
    SetShellVarContext all
    Call un.IsAdmin
    ${If} $0 != Admin
      ${If} ${Silent}
        SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
        Quit
      ${EndIf}
      ; The same copy of the uninstaller once more, with an administrator's rights.
      ClearErrors
      ExecShellWait "runas" "$EXEPATH" "/AllUsers _?=$INSTDIR"
      ${If} ${Errors}
        MessageBox MB_ICONEXCLAMATION|MB_OK "Wertspiegel wurde für alle Benutzer installiert; nur mit Administratorrechten kann es entfernt werden."
      ${EndIf}
      Quit
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Deletes the key $R0 of SHCTX when it holds neither keys nor values, so
; that whatever came into it since stays.
Function un.DeleteBareKey
  ClearErrors
  EnumRegKey $R2 SHCTX $R0 0
  ${If} ${Errors}
    Return ; no such key
  ${EndIf}
  ; The default value has no name: enumerated, it looks like none.
  EnumRegValue $R3 SHCTX $R0 0
  ClearErrors
  ReadRegStr $R4 SHCTX $R0 ""
  ${If} $R2 == ""
  ${AndIf} $R3 == ""
  ${AndIf} ${Errors}
    DeleteRegKey SHCTX $R0
  ${EndIf}
FunctionEnd

Section Uninstall
  !include "${UNFILES}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Wertspiegel.lnk"

  ReadRegStr $R1 SHCTX "${UNINST_KEY}" "Created"
  ; The folder above the program's, such as a user's Programs, if the
  ; installer made it and it is empty again.
  StrCpy $R2 $R1 1 5
  ${If} $R2 == "+"
    ${GetParent} $INSTDIR $R0
    RMDir $R0
  ${EndIf}
  DeleteRegKey SHCTX "${UNINST_KEY}"
  DeleteRegKey SHCTX "${APP_KEY}"
  DeleteRegKey SHCTX "${OPENWITH_KEY}\Wertspiegel.exe"
  !insertmacro ParentKeys DropParentKey
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; The uninstaller runs as a copy in the temporary folder, which NSIS marks
  ; for deletion at the next restart, before the file in it: the folder is
  ; marked once more, to go after the file.
  ${GetFileName} $EXEDIR $R0
  StrCpy $R0 $R0 4
  ${If} $R0 == "~nsu"
  ${AndIf} $EXEDIR != $INSTDIR
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
