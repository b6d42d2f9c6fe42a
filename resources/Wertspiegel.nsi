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

; The context menu's own verb for program files. Explorer shows no "Öffnen
; mit" for them; SystemFileAssociations adds to what a type offers, beside
; the type's own handler, which stays as it is.
!define VERB_KEY "Software\Classes\SystemFileAssociations\.exe\shell\Wertspiegel"

; A running Wertspiegel holds this mutex, in its session's and in the global
; namespace (app/StartWindows.cpp): its files are neither replaced nor removed.
!define RUNNING_MUTEX "Wertspiegel.Running"
; Exit codes of a silent run that stops, Windows' own for the case:
; the program's files are in use by a running copy;
!define ERROR_SHARING_VIOLATION 32
; the folder for all users does not lie under Program Files;
!define ERROR_DIRECTORY 267
; files of a removed copy wait for Windows' restart: an installation now would
; lose its own files of the same names then;
!define ERROR_FAIL_NOACTION_REBOOT 350
; removed, but a file still in use goes at Windows' next restart.
!define ERROR_SUCCESS_REBOOT_REQUIRED 3010
; A volatile key, gone at the restart: files of this copy wait for it.
!define PENDING_KEY "${UNINST_KEY}\Neustart"
!define RESTART_FIRST "Wertspiegel wird erst beim nächsten Neustart von Windows ganz entfernt. Bitte starten Sie Windows neu und installieren Sie Wertspiegel danach."

; Keys above ours that a registry may lack (a new user's has no
; Software\Classes\.exe, for one), the deepest first: the installer notes
; which of them it makes (and whether it makes the folder that holds the
; program's), and the uninstaller removes just those again.
!macro ParentKeys DO
  !insertmacro ${DO} 0 "${OPENWITH_KEY}"
  !insertmacro ${DO} 1 "Software\Classes\.exe"
  !insertmacro ${DO} 2 "Software\Classes\Applications"
  !insertmacro ${DO} 3 "Software\Classes\SystemFileAssociations\.exe\shell"
  !insertmacro ${DO} 4 "Software\Classes\SystemFileAssociations\.exe"
  !insertmacro ${DO} 5 "Software\Classes\SystemFileAssociations"
  !insertmacro ${DO} 6 "Software\Classes"
  !insertmacro ${DO} 7 "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!macroend
; The place in "Created" of the note for the folder above the program's.
!define PARENT_FOLDER_NOTE 8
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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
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

; $0 = 1 while a copy of Wertspiegel runs, in this session or in another.
!macro FindMutex NAMESPACE
  ; SYNCHRONIZE is all it takes to open it.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${NAMESPACE}\${RUNNING_MUTEX}") p .r1 ?e'
  Pop $2
  ${If} $1 != 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${ElseIf} $2 = 5
    ; ERROR_ACCESS_DENIED: another user's copy, which this one may not open.
    StrCpy $0 1
  ${EndIf}
!macroend
!macro RunningCopy un
  Function ${un}IsRunning
    StrCpy $0 0
    !insertmacro FindMutex Local
    !insertmacro FindMutex Global
  FunctionEnd

  ; Returns once no copy runs. The user is asked to close it, and may give
  ; up; a silent run ends at once, having changed nothing.
  Function ${un}CloseRunningCopy
    ${Do}
      Call ${un}IsRunning
      ${If} $0 == 0
        Return
      ${EndIf}
      ${If} ${Silent}
        SetErrorLevel ${ERROR_SHARING_VIOLATION}
        Quit
      ${EndIf}
      MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL|MB_SETFOREGROUND \
        "Wertspiegel läuft noch. Bitte schließen Sie Wertspiegel und wählen Sie dann „Wiederholen“." \
        IDRETRY again
      SetErrorLevel 1 ; cancelled by the user
      Quit
      again:
    ${Loop}
  FunctionEnd
!macroend
!insertmacro RunningCopy ""
!insertmacro RunningCopy "un."

; $0 = 1 when the folder lies under Program Files (not the folder itself), as
; the path reads once "." and ".." are resolved. Only there do its files get
; permissions that users cannot change (administrators and the system write,
; users read and run); in a folder of the user's choice they would inherit
; what the folders above allow, which on C:\ is writing for every user: any
; user could replace a DLL that an administrator runs later.
Function InProgramFiles
  StrCpy $0 0
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
  ${If} $2 > 0
  ${AndIf} $2 < ${NSIS_MAX_STRLEN}
    StrLen $3 "$PROGRAMFILES64\"
    StrCpy $2 $1 $3
    StrCpy $4 $1 "" $3
    ; StrCmp takes no account of case, as Windows does not.
    ${If} $2 == "$PROGRAMFILES64\"
    ${AndIf} $4 != ""
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

!define NOT_IN_PROGRAM_FILES "Für alle Benutzer lässt sich Wertspiegel nur in einen Ordner unter „$PROGRAMFILES64“ installieren: Nur dort können Benutzer ohne Administratorrechte die Dateien des Programms nicht verändern.$\r$\n$\r$\nBitte wählen Sie einen Ordner darin, oder installieren Sie Wertspiegel nur für sich."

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
    Call InProgramFiles
    ${If} $0 != 1
      SetErrorLevel ${ERROR_DIRECTORY}
      Quit
    ${EndIf}
  ${EndIf}
  Call CloseRunningCopy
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

Function DirectoryPageLeave
  ${If} $Mode == AllUsers
    Call InProgramFiles
    ${If} $0 != 1
      MessageBox MB_ICONEXCLAMATION|MB_OK "${NOT_IN_PROGRAM_FILES}"
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

; Ends the installation before anything is written, with CODE in a silent run
; and with TEXT for the user.
!macro StopInstallation CODE TEXT
  ${IfNot} ${Silent}
    MessageBox MB_ICONEXCLAMATION|MB_OK "${TEXT}"
  ${EndIf}
  SetErrorLevel ${CODE}
  Quit
!macroend

Section
  ; It may have been started while the pages were shown.
  Call CloseRunningCopy
  ClearErrors
  EnumRegKey $R0 SHCTX "${PENDING_KEY}" 0
  ${IfNot} ${Errors}
    !insertmacro StopInstallation ${ERROR_FAIL_NOACTION_REBOOT} "${RESTART_FIRST}"
  ${EndIf}
  ; A copy installed before in this mode goes first, through its own
  ; uninstaller, so that nothing of it is left beside the new one.
  ReadRegStr $R0 SHCTX "${UNINST_KEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
    ; Run from a copy, as the uninstaller runs itself, so that it removes its
    ; own file too and its exit code says how it went.
    InitPluginsDir
    CopyFiles /SILENT "$R0\${UNINSTALLER}" "$PLUGINSDIR\${UNINSTALLER}"
    StrCpy $R2 ""
    ExecWait '"$PLUGINSDIR\${UNINSTALLER}" /S /$Mode _?=$R0' $R2
    Delete "$PLUGINSDIR\${UNINSTALLER}"
    ${If} $R2 == ${ERROR_SHARING_VIOLATION}
      !insertmacro StopInstallation ${ERROR_SHARING_VIOLATION} \
        "Wertspiegel läuft noch. Bitte schließen Sie Wertspiegel und starten Sie die Installation erneut."
    ${ElseIf} $R2 == ${ERROR_SUCCESS_REBOOT_REQUIRED}
      !insertmacro StopInstallation ${ERROR_FAIL_NOACTION_REBOOT} "${RESTART_FIRST}"
    ${ElseIf} $R2 != 0
      !insertmacro StopInstallation $R2 \
        "Die installierte Version von Wertspiegel ließ sich nicht entfernen."
    ${EndIf}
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
  ; _?= (last, without quotes): the uninstaller starts in place, where it can
  ; still end with an exit code (a running copy, elevation needed), and then
  ; goes on from a copy of itself in the temporary folder.
  WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$Mode _?=$INSTDIR'
  WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$Mode /S _?=$INSTDIR'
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

  ; The context menu of program files, with the program's icon; offered for
  ; one file at a time, since the program checks one.
  WriteRegStr SHCTX "${VERB_KEY}" "" "Hash-Wert mit Wertspiegel ermitteln"
  WriteRegStr SHCTX "${VERB_KEY}" "Icon" '"$INSTDIR\Wertspiegel.exe",0'
  WriteRegStr SHCTX "${VERB_KEY}" "MultiSelectModel" "Single"
  WriteRegStr SHCTX "${VERB_KEY}\command" "" '"$INSTDIR\Wertspiegel.exe" "%1"'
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
  Call un.CloseRunningCopy
  ; Started in place (UninstallString's _?=): what could stop it has been
  ; asked, in time for the exit code. The rest goes on from the copy of
  ; itself in the temporary folder that the uninstaller makes when started
  ; without _?=, so that it can remove its own file.
  ${If} $EXEDIR == $INSTDIR
    StrCpy $R0 "/$Mode"
    ${If} ${Silent}
      StrCpy $R0 "$R0 /S"
    ${EndIf}
    Exec '"$EXEPATH" $R0'
    SetErrorLevel 0
    Quit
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
  ; It may have been started while the confirmation was shown.
  Call un.CloseRunningCopy
  ; A file that is still in use (read by a virus scanner, or loaded by an
  ; older copy, which marks nothing) goes at the next restart of Windows and
  ; sets the reboot flag. Files of an earlier removal that wait for it count
  ; as well.
  !include "${UNFILES}"
  StrCpy $R5 0
  ${If} ${RebootFlag}
    StrCpy $R5 1
  ${EndIf}
  ClearErrors
  EnumRegKey $R0 SHCTX "${PENDING_KEY}" 0
  ${IfNot} ${Errors}
    StrCpy $R5 1
  ${EndIf}

  Delete "$SMPROGRAMS\Wertspiegel.lnk"
  DeleteRegKey SHCTX "${APP_KEY}"
  DeleteRegKey SHCTX "${OPENWITH_KEY}\Wertspiegel.exe"
  DeleteRegKey SHCTX "${VERB_KEY}"
  ${If} $R5 == 1
    ; The uninstaller and its entry in the installed apps stay until the
    ; files are gone: run again after the restart, it removes the rest. Until
    ; then the installer waits for the restart too (the volatile key), since
    ; the restart would delete its new files of the same names.
    ; HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, as a 64-bit handle;
    ; REG_OPTION_VOLATILE; KEY_WRITE in the 64-bit view.
    ${If} $Mode == AllUsers
      StrCpy $R3 -2147483646
    ${Else}
      StrCpy $R3 -2147483647
    ${EndIf}
    System::Call 'advapi32::RegCreateKeyExW(p R3, w "${PENDING_KEY}", i 0, p 0, i 1, i 0x20106, p 0, *p .r1, p 0) i .r2'
    ${If} $2 = 0
      System::Call 'advapi32::RegCloseKey(p r1)'
    ${EndIf}
    ${IfNot} ${Silent}
      ; Only an administrator's uninstaller can have them deleted at the restart.
      ${If} $Mode == AllUsers
        MessageBox MB_ICONINFORMATION|MB_OK "Einige Dateien von Wertspiegel sind noch in Gebrauch; sie werden beim nächsten Neustart von Windows entfernt. Deinstallieren Sie Wertspiegel danach noch einmal, um auch seinen Eintrag in der Liste der Apps zu entfernen."
      ${Else}
        MessageBox MB_ICONINFORMATION|MB_OK "Einige Dateien von Wertspiegel sind noch in Gebrauch und bleiben vorerst. Deinstallieren Sie Wertspiegel nach einem Neustart von Windows noch einmal, um sie und seinen Eintrag in der Liste der Apps zu entfernen."
      ${EndIf}
    ${EndIf}
    SetErrorLevel ${ERROR_SUCCESS_REBOOT_REQUIRED}
  ${Else}
    ; The first stage and the stub that started this copy have ended by now,
    ; as a rule: the uninstaller's file is given a moment all the same.
    ${For} $R0 1 20
      Delete "$INSTDIR\${UNINSTALLER}"
      ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
        ${ExitFor}
      ${EndIf}
      Sleep 100
    ${Next}
    RMDir "$INSTDIR"

    ReadRegStr $R1 SHCTX "${UNINST_KEY}" "Created"
    ; The folder above the program's, such as a user's Programs, if the
    ; installer made it and it is empty again.
    StrCpy $R2 $R1 1 ${PARENT_FOLDER_NOTE}
    ${If} $R2 == "+"
      ${GetParent} $INSTDIR $R0
      RMDir $R0
    ${EndIf}
    DeleteRegKey SHCTX "${UNINST_KEY}"
    !insertmacro ParentKeys DropParentKey
  ${EndIf}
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
