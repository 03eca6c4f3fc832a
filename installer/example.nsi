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
;   OUTFILE            where to write the installer.
; and the settings of Uninstaller.nsh (UNINSTALLER_EXE, UNINSTALLER_BITS).

Unicode true
RequestExecutionLevel admin

!include "${__FILEDIR__}/Uninstaller.nsh"

!ifndef OUTFILE
  !define OUTFILE "${__FILEDIR__}/SampleViewerSetup.exe"
!endif

Name "Sample Viewer 1.5"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Sample Viewer"
ShowInstDetails show

Page directory
Page instfiles

Section "Sample Viewer"
  ; For all users: the shortcuts of the common profile, the entry under HKLM.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  ${UninstallerBegin} "Sample Viewer 1.5"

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
  ; The application writes more there while it runs, and keeps its logs and
  ; caches in a data folder of its own: both go with everything in them.
  ${UninstallerWholeKey} HKCU "Software\Sample\Viewer"
  SetShellVarContext current
  ${UninstallerWholeFolder} "$APPDATA\Sample Viewer"
  SetShellVarContext all
  ; The vendor's key was made for it too: it goes once it is empty.
  ${UninstallerEmptyKey} HKCU "Software\Sample"

  CreateShortcut "$DESKTOP\Sample Viewer.lnk" "$INSTDIR\readme.txt"
  ${UninstallerShortcut} "$DESKTOP\Sample Viewer.lnk"
  CreateDirectory "$SMPROGRAMS\Sample Viewer"
  CreateShortcut "$SMPROGRAMS\Sample Viewer\Sample Viewer.lnk" "$INSTDIR\readme.txt"
  CreateShortcut "$SMPROGRAMS\Sample Viewer\Uninstall Sample Viewer.lnk" "$INSTDIR\Uninstall.exe"
  ${UninstallerShortcut} "$SMPROGRAMS\Sample Viewer\Sample Viewer.lnk"
  ${UninstallerShortcut} "$SMPROGRAMS\Sample Viewer\Uninstall Sample Viewer.lnk"
  ${UninstallerEmptyFolder} "$SMPROGRAMS\Sample Viewer"

  ; Last, with everything in place: the entry in the list of programs.
  ${UninstallerEntry} "1.5" "Sample Software" "$INSTDIR\Uninstall.exe"
SectionEnd
