; The Tackbloom installer: for the current user, without administrator
; rights. Made by the windows_installer target (packaging/windows/Package.cmake),
; which passes VERSION, OUTFILE, MARK and NSH (the folder of the generated
; file lists).
;
;   tackbloom-VERSION-setup.exe        asks where, and whether to start at logon
;   tackbloom-VERSION-setup.exe /S     installs silently, starting at logon
;   uninstall.exe [/S]                 removes the program, keeps the notes
;
; Both first ask a running copy to save its notes and end (tackbloom.exe
; --exit); if it does not, they stop there, with a message, or with exit
; status 2 when silent, rather than replace or remove files in use.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tackbloom"
!define STARTUP_LINK "$SMSTARTUP\Shortcut to Tackbloom.lnk"
!define MENU_LINK "$SMPROGRAMS\Tackbloom.lnk"

Name "Tackbloom ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tackbloom"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; English first: it is the language when the user's is none of these.
; NSIS picks the one matching the user's display language by itself.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Spanish.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\PortugueseBR.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Italian.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Polish.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Japanese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
; The installer's own texts in each of them, in the file beside this one
; (makensis works from this folder). A file of its own, marked as UTF-8, so
; that it reads the same whatever the building machine's code page.
!include "languages.nsh"

; Runs the installed program's --exit, which returns once a running copy
; has saved every note and ended (at once when none runs), then waits until
; the program file is no longer in use. Otherwise says so and aborts.
!macro EndRunningCopy
  IfFileExists "$INSTDIR\tackbloom.exe" 0 ended
  ClearErrors
  ExecWait '"$INSTDIR\tackbloom.exe" --exit' $0
  IfErrors not_ended
  StrCmp $0 0 0 not_ended
  ; The copy answers once its notes are saved; its process may take a
  ; moment more to end and let go of its files.
  StrCpy $1 0
  in_use:
    ClearErrors
    FileOpen $2 "$INSTDIR\tackbloom.exe" a
    IfErrors 0 free
    IntOp $1 $1 + 1
    IntCmp $1 40 not_ended
    Sleep 250
    Goto in_use
  free:
  FileClose $2
  Goto ended
  not_ended:
  MessageBox MB_OK|MB_ICONSTOP "$(NotEnded)" /SD IDOK
  SetErrorLevel 2
  Abort
  ended:
!macroend

Function .onInit
  ; The user's own Start menu, Startup folder and application data.
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Tackbloom" SecProgram
  SectionIn RO
  ; A copy of the program running from here: its files are about to be
  ; replaced.
  !insertmacro EndRunningCopy
  SetOutPath "$INSTDIR"
  !include "${NSH}\install-files.nsh"
  ; The mark that makes this copy keep its notes in
  ; %LOCALAPPDATA%\Tackbloom\Notes rather than beside itself.
  FileOpen $0 "$INSTDIR\${MARK}" w
  FileWrite $0 "This copy of Tackbloom was installed by its installer.$\r$\n"
  FileWrite $0 "Its notes are in %LOCALAPPDATA%\Tackbloom\Notes.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Working folder: the program's folder ($OUTDIR).
  CreateShortcut "${MENU_LINK}" "$INSTDIR\tackbloom.exe"

  ; Apps & features lists the current user's Uninstall key.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tackbloom"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Larkspur Softworks"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tackbloom.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The program makes this shortcut itself only at its first run (when it
; finds no notes folder), so a reinstall would go without it.
Section "$(SecStartupName)" SecStartup
  SetOutPath "$INSTDIR"
  CreateShortcut "${STARTUP_LINK}" "$INSTDIR\tackbloom.exe"
SectionEnd

Section "Uninstall"
  !insertmacro EndRunningCopy
  ; The program's own files, one by one: whatever else is in the folder
  ; stays, and so does the folder then. The notes are elsewhere
  ; (%LOCALAPPDATA%\Tackbloom) and are left alone.
  !include "${NSH}\uninstall-files.nsh"
  Delete "$INSTDIR\${MARK}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${STARTUP_LINK}"
  Delete "${MENU_LINK}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
