; The example installer: installs the sample application, Sample Viewer
; 1.5, and sets up Uninstall.exe to remove it, through Uninstaller.nsh.
;
;   makensis example.nsi
;
; builds SampleViewerSetup.exe beside this script. Silently, into a folder
; of your choice: SampleViewerSetup.exe /S /D=C:\Program Files\Sample Viewer
;
; Optional defines (-DNAME=value on the command line):
;   SAMPLE_COM_SERVER  a COM server (DLL) to install as preview.ocx,
;                      registered now and unregistered by the uninstall.
;   SAMPLE_FOR_ONE_USER  the same application for the current user only,
;                      under a Polish name (letters outside most code
;                      pages): its shortcut and entry in the user's own
;                      places. The description is Unicode either way.
;   OUTFILE            where to write the installer.
; and the settings of Uninstaller.nsh (UNINSTALLER_EXE, UNINSTALLER_BITS).

Unicode true
!ifdef SAMPLE_FOR_ONE_USER
  !define SAMPLE_NAME "Za${U+017C}${U+00F3}${U+0142}${U+0107} Notes"
  !define SAMPLE_GROUP "${SAMPLE_NAME}"
  !define UNINSTALLER_ENTRY_ROOT HKCU
  RequestExecutionLevel user
!else
  !define SAMPLE_NAME "Sample Viewer 1.5"
  !define SAMPLE_GROUP "Sample Viewer"
  RequestExecutionLevel admin
!endif

!include "${__FILEDIR__}/Uninstaller.nsh"

!ifndef OUTFILE
  !define OUTFILE "${__FILEDIR__}/SampleViewerSetup.exe"
!endif

Name "${SAMPLE_NAME}"
OutFile "${OUTFILE}"
!ifdef SAMPLE_FOR_ONE_USER
  InstallDir "$LOCALAPPDATA\Programs\${SAMPLE_NAME}"
!else
  InstallDir "$PROGRAMFILES\Sample Viewer"
!endif
ShowInstDetails show

Page directory
Page instfiles

Section "Sample Viewer"
!ifdef SAMPLE_FOR_ONE_USER
  ; For one user: the shortcuts of the user's profile, the entry under HKCU.
  SetShellVarContext current
!else
  ; For all users: the shortcuts of the common profile, the entry under HKLM.
  SetShellVarContext all
!endif
  SetOutPath "$INSTDIR"
  ${UninstallerBegin} "${SAMPLE_NAME}"

  File "${__FILEDIR__}/sample/readme.txt"
  ${UninstallerFile} "$INSTDIR\readme.txt"
  SetOutPath "$INSTDIR\help"
  File "${__FILEDIR__}/sample/help/manual.txt"
  ${UninstallerFile} "$INSTDIR\help\manual.txt"
  SetOutPath "$INSTDIR"

!ifdef SAMPLE_COM_SERVER
  File "/oname=preview.ocx" "${SAMPLE_COM_SERVER}"
  RegDLL "$INSTDIR\preview.ocx"
  ${UninstallerComServer} "$INSTDIR\preview.ocx"
!endif

  ; The application's settings: a value in a key of its own.
  WriteRegStr HKCU "Software\Sample\Viewer" "LastFile" ""
  ${UninstallerRegValue} HKCU "Software\Sample\Viewer" "LastFile"
  ; Both keys were made for it: they go once they are empty, the deeper first.
  ${UninstallerEmptyKey} HKCU "Software\Sample\Viewer"
  ${UninstallerEmptyKey} HKCU "Software\Sample"

  CreateShortcut "$DESKTOP\${SAMPLE_GROUP}.lnk" "$INSTDIR\readme.txt"
  ${UninstallerShortcut} "$DESKTOP\${SAMPLE_GROUP}.lnk"
  CreateDirectory "$SMPROGRAMS\${SAMPLE_GROUP}"
  CreateShortcut "$SMPROGRAMS\${SAMPLE_GROUP}\${SAMPLE_GROUP}.lnk" "$INSTDIR\readme.txt"
  CreateShortcut "$SMPROGRAMS\${SAMPLE_GROUP}\Uninstall ${SAMPLE_GROUP}.lnk" "$INSTDIR\Uninstall.exe"
  ${UninstallerShortcut} "$SMPROGRAMS\${SAMPLE_GROUP}\${SAMPLE_GROUP}.lnk"
  ${UninstallerShortcut} "$SMPROGRAMS\${SAMPLE_GROUP}\Uninstall ${SAMPLE_GROUP}.lnk"
  ${UninstallerEmptyFolder} "$SMPROGRAMS\${SAMPLE_GROUP}"

  ; Last, with everything in place: the entry in the list of programs.
  ${UninstallerEntry} "1.5" "Sample Software" "$INSTDIR\Uninstall.exe"
SectionEnd
