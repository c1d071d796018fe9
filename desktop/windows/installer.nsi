; The installer for every Windows from 7 on: a 32-bit program, so that it runs on 32-bit Windows
; too, holding both builds. On 64-bit Windows it puts the 64-bit programs into the 64-bit
; Program Files, on 32-bit Windows the 32-bit ones. Russian only, like the program.
; makensis -DVERSION=... -DX64=dir -DX86=dir -DICON=file -DOUTFILE=file  (the zips' top folders)
;          [-DTARGET=amd64-unicode]   (the same script as a 64-bit program, for tests only)
!ifndef TARGET
  !define TARGET x86-unicode
!endif
Target ${TARGET}

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

!define PRODUCT "Тест по географии"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\geotest"

Name "«${PRODUCT}»"
Caption "Установка программы «${PRODUCT}»"
UninstallCaption "Удаление программы «${PRODUCT}»"
BrandingText "geotest ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestSupportedOS all
ManifestDPIAware true

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  ; For every user: the programs for all, the shortcut and the data set in the shared folders,
  ; so every pupil's account starts in the same test.
  SetShellVarContext all
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ${If} $INSTDIR == ""  ; not given with /D=
    ${If} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\geotest"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\geotest"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

!macro SampleFiles
  File /r "${X64}/Question"
  File /r "${X64}/Pic"
  File /r "${X64}/Answer"
!macroend

; The sample goes into Documents\geotest only while that folder is missing or empty: whatever
; is there may be a teacher's test, whole or half copied, and nothing of it is replaced.
Function CopySample
  ClearErrors
  FindFirst $0 $1 "$DOCUMENTS\geotest\*"
  ${IfNot} ${Errors}
    ${DoWhile} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
        FindClose $0
        Return
      ${EndIf}
      FindNext $0 $1
    ${Loop}
    FindClose $0
  ${EndIf}
  SetOverwrite off
  SetOutPath "$DOCUMENTS\geotest"
  !insertmacro SampleFiles
  SetOverwrite on
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "${X64}/geotest.exe"
    File "${X64}/geotest-cli.exe"
    File "${X64}/geotest-editor.exe"
  ${Else}
    File "${X86}/geotest.exe"
    File "${X86}/geotest-cli.exe"
    File "${X86}/geotest-editor.exe"
  ${EndIf}
  ; The sample stays beside the programs, for a teacher who wants it back.
  SetOutPath "$INSTDIR\sample"
  !insertmacro SampleFiles
  Call CopySample

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "${MENU_FOLDER}"
  ; The shortcut starts the program in the data set's folder.
  SetOutPath "$DOCUMENTS\geotest"
  CreateShortCut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\geotest.exe"
  ; The teacher's editor opens the same folder.
  CreateShortCut "${MENU_FOLDER}\Редактор теста.lnk" "$INSTDIR\geotest-editor.exe" '"$DOCUMENTS\geotest"'
  SetOutPath "$INSTDIR"
  CreateShortCut "${MENU_FOLDER}\Удалить „${PRODUCT}“.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Проект geotest"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\geotest.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Uninstalling removes what the installer put into Program Files and the Start menu; the data
; set in Documents is the teacher's and stays.
Section "Uninstall"
  Delete "$INSTDIR\geotest.exe"
  Delete "$INSTDIR\geotest-cli.exe"
  Delete "$INSTDIR\geotest-editor.exe"
  RMDir /r "$INSTDIR\sample"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "${MENU_FOLDER}\Редактор теста.lnk"
  Delete "${MENU_FOLDER}\Удалить „${PRODUCT}“.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
