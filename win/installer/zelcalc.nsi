; The installer zelcalc-1.0.0-setup.exe: both programs and the licence,
; for all users (Program Files, an entry under HKLM) or for the current user
; alone (%LOCALAPPDATA%\Programs, no elevation, an entry under HKCU), a
; Start-menu entry, an uninstaller registered with Windows.
;   /S                 silent, for all users (as before)
;   /S /AllUsers       silent, for all users
;   /S /CurrentUser    silent, for the current user
; A running copy of the calculator is never installed over or removed behind
; the user's back: the wizard asks to close it, silent mode ends with exit
; status 2 and changes nothing. Built by win/CMakeLists.txt:
;   makensis -DVERSION=1.0.0 -DWINDOW_EXE=... -DCLI_EXE=... -DICON=... -DLICENSE=...
;            -DPUBLISHER=... -DHOMEPAGE=... -DOUTFILE=... -DSET_VERSION_STRING=... zelcalc.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "ZEL Fertilizer Calculator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zelcalc"
; Exit status of a silent run that found the calculator running.
!define EXIT_RUNNING 2

; For all users or for me only: "Highest" elevates only an administrator,
; and the for-me-only choice writes nothing outside the user's own folders.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "zelcalc"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"

!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "$(NAME)"
OutFile "${OUTFILE}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; No line of the installer system's own under the pages.
BrandingText " "
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
; The uninstaller is generated with the installer's version resource; it
; describes itself as what it is (Explorer, Task Manager, the elevation
; prompt). The description may not be longer than the installer's.
!uninstfinalize '"${SET_VERSION_STRING}" "%1" FileDescription "${PRODUCT} Uninstaller"' = 0

!define MUI_FINISHPAGE_RUN "$INSTDIR\zelcalc.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RUN_TEXT)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages speak the user's language where it is one of these, else English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString NAME ${LANG_ENGLISH} "${PRODUCT}"
LangString NAME ${LANG_RUSSIAN} "Калькулятор удобрений ZEL"
LangString RUN_TEXT ${LANG_ENGLISH} "Start the calculator"
LangString RUN_TEXT ${LANG_RUSSIAN} "Запустить калькулятор"
LangString CLOSE_IT ${LANG_ENGLISH} \
  "The calculator is running. Close it and press Retry, or press Cancel to leave everything as it is."
LangString CLOSE_IT ${LANG_RUSSIAN} \
  "Калькулятор запущен. Закройте его и нажмите «Повтор», или нажмите «Отмена», чтобы ничего не менять."
LangString LEFT_OVER ${LANG_ENGLISH} "Could not remove $0; the uninstall entry stays."
LangString LEFT_OVER ${LANG_RUSSIAN} "Не удалось удалить $0; запись для удаления программы сохранена."

; Whether a program under DIR is running: Windows lets no one open a running
; program's file for writing. Sets $R9 to 1 (running) or 0.
!macro IS_RUNNING UN
Function ${UN}isRunning
  Pop $R8
  StrCpy $R9 0
  ${If} ${FileExists} "$R8\zelcalc.exe"
    ClearErrors
    FileOpen $R7 "$R8\zelcalc.exe" a
    ${If} ${Errors}
      StrCpy $R9 1
    ${Else}
      FileClose $R7
    ${EndIf}
  ${EndIf}
  ${If} $R9 == 0
  ${AndIf} ${FileExists} "$R8\zelcalc-cli.exe"
    ClearErrors
    FileOpen $R7 "$R8\zelcalc-cli.exe" a
    ${If} ${Errors}
      StrCpy $R9 1
    ${Else}
      FileClose $R7
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asks until the calculator is closed; silent or cancelled: nothing changes
; and the run ends with EXIT_RUNNING.
Function ${UN}waitForClose
  ${Do}
    Push $INSTDIR
    Call ${UN}isRunning
    ${If} $R9 == 0
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${EXIT_RUNNING}
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(CLOSE_IT)" IDRETRY +3
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${Loop}
FunctionEnd
!macroend
!insertmacro IS_RUNNING ""
!insertmacro IS_RUNNING "un."

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ; The uninstaller knows where it runs from: an all-users copy under
  ; HKLM, a per-user one under HKCU.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
  Call un.waitForClose
FunctionEnd

; The uninstall entry in the mode's hive.
!macro WRITE_ENTRY ROOT
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelcalc.exe,0"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; _?= runs the uninstaller in place instead of from a copy in %TEMP%: the
  ; caller gets its real exit status, and no copy is left in %TEMP%.
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" $0
!macroend

Section "zelcalc"
  Call waitForClose
  SetOutPath "$INSTDIR"
  File "/oname=zelcalc.exe" "${WINDOW_EXE}"
  File "/oname=zelcalc-cli.exe" "${CLI_EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\$(NAME).lnk" "$INSTDIR\zelcalc.exe"

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} $MultiUser.InstallMode == "AllUsers"
    !insertmacro WRITE_ENTRY HKLM
  ${Else}
    !insertmacro WRITE_ENTRY HKCU
  ${EndIf}
SectionEnd

; Removes FILE; if it stays, the uninstall entry stays with it and the run
; fails.
!macro REMOVE FILE
  Delete "${FILE}"
  ${If} ${FileExists} "${FILE}"
    StrCpy $0 "${FILE}"
    DetailPrint "$(LEFT_OVER)"
    SetErrorLevel ${EXIT_RUNNING}
    Abort "$(LEFT_OVER)"
  ${EndIf}
!macroend

Section "Uninstall"
  !insertmacro REMOVE "$INSTDIR\zelcalc.exe"
  !insertmacro REMOVE "$INSTDIR\zelcalc-cli.exe"
  ; The shortcut in either language of the wizard that made it.
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\Калькулятор удобрений ZEL.lnk"
  Delete "$INSTDIR\LICENSE.txt"
  ${If} $EXEDIR == $INSTDIR
    ; Run in place: the uninstaller cannot remove its own file while it
    ; runs, so a hidden command prompt removes it and the folder once it
    ; has ended. It starts in %TEMP%, so that it holds no folder that
    ; should go.
    SetOutPath "$TEMP"
    ExecShell "open" "$SYSDIR\cmd.exe" \
      '/c ping -n 3 127.0.0.1 >nul & del /f /q "$INSTDIR\uninstall.exe" & rmdir "$INSTDIR"' SW_HIDE
  ${Else}
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
  ${EndIf}
  ${If} $MultiUser.InstallMode == "AllUsers"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
