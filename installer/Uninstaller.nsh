; Uninstaller.nsh: lets an NSIS installer set up Uninstall.exe as it
; installs. Its macros write Uninstall.ini beside the program, entry by
; entry, exactly as the program reads it, and create the application's
; uninstall entry under the name the program will remove.
;
;   Unicode true
;   !define UNINSTALLER_EXE "path\to\Uninstall.exe"   ; optional, see below
;   !include "Uninstaller.nsh"
;
;   Section
;     SetShellVarContext all                    ; $DESKTOP, $SMPROGRAMS, $APPDATA for all users
;     SetOutPath $INSTDIR
;     ${UninstallerBegin} "Sample Viewer 1.5"   ; Uninstall.exe, a new description
;     File viewer.exe
;     ${UninstallerFile} "$INSTDIR\viewer.exe"
;     ...
;     ${UninstallerWholeKey} HKCU "Software\Sample\Viewer"   ; settings, with all in them
;     ${UninstallerWholeFolder} "$APPDATA\Sample Viewer"    ; data, with all in it
;     ${UninstallerEmptyKey} HKCU "Software\Sample"         ; the vendor's, once empty
;     ${UninstallerEntry} "1.5" "Sample Software" "$INSTDIR\viewer.exe"
;   SectionEnd
;
; From your own project, keep the unpacked release folder whole and name
; this file by a path relative to your script's folder (makensis works
; there): !addincludedir "..\third_party\uninstaller-1.0.0\installer"
; before !include "Uninstaller.nsh", or !include that path in full. The
; program is then found beside this file's installer folder; a copy of this
; file alone needs UNINSTALLER_EXE.
;
; Settings, each a !define made before the !include:
;   UNINSTALLER_BITS        which program is installed: 32 (default), the
;                           32-bit one (Uninstall.exe of the package), which
;                           serves any application on 32- and 64-bit
;                           Windows; or 64, the 64-bit one (Uninstall64.exe
;                           of the package), for an application that runs on
;                           64-bit Windows only. Either is installed as
;                           $INSTDIR\Uninstall.exe.
;   UNINSTALLER_EXE         the program to install, in place of the one
;                           UNINSTALLER_BITS picks from the package this
;                           file came in (..\Uninstall.exe or
;                           ..\Uninstall64.exe), or in a source checkout
;                           from its builds (..\build\i686\Uninstall.exe or
;                           ..\build\x86_64\Uninstall.exe).
;   UNINSTALLER_ENTRY_ROOT  HKLM (default), or HKCU for an installation made
;                           for the current user only.
;
; Registry views: on 64-bit Windows each registry entry is recorded with the
; view the installer writes in when it is recorded (SetRegView, or the
; installer's own: 32 for NSIS's default target, 64 for amd64); the
; uninstall entry is written in the view in force and recorded with it. So
; the program removes each where it was written, whichever program it is. Record an entry while
; the view it was written in is in force. On 32-bit Windows there is one
; view and nothing is recorded. A file below $SYSDIR is recorded as the
; 64-bit system folder's by a 64-bit installer; a 32-bit installer's $SYSDIR
; is SysWOW64 unless it turned off the file system redirection, which the
; include cannot tell: name the view with UninstallerFileInView.
;
; Every path and name is written as the installer sees it then: use full
; paths ($INSTDIR\..., $DESKTOP\...). $APPDATA, $DESKTOP and $SMPROGRAMS
; follow SetShellVarContext: after "all" $APPDATA is C:\ProgramData, after
; "current" the folder of the user the installer runs as; no other user's
; folders can be recorded. A Unicode installer (Unicode true,
; the default of NSIS 3) writes a Unicode description, UTF-16LE with a
; byte-order mark: every name as written, in any language. An ANSI
; installer writes it in the system's ANSI code page. The macros use only
; their own variables and leave $0-$9, $R0-$R9 and the stack alone.

!ifndef UNINSTALLER_NSH
!define UNINSTALLER_NSH

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!ifndef UNINSTALLER_BITS
  !define UNINSTALLER_BITS 32
!endif
; The package's program beside the installer folder; in a source checkout,
; the build's.
!ifndef UNINSTALLER_EXE
  !if "${UNINSTALLER_BITS}" == "64"
    !define _UNINSTALLER_PACKAGED "Uninstall64.exe"
    !define _UNINSTALLER_BUILD "x86_64"
  !else if "${UNINSTALLER_BITS}" == "32"
    !define _UNINSTALLER_PACKAGED "Uninstall.exe"
    !define _UNINSTALLER_BUILD "i686"
  !else
    !error "Uninstaller.nsh: UNINSTALLER_BITS is 32 or 64, not ${UNINSTALLER_BITS}"
  !endif
  !if /FileExists "${__FILEDIR__}/../${_UNINSTALLER_PACKAGED}"
    !define UNINSTALLER_EXE "${__FILEDIR__}/../${_UNINSTALLER_PACKAGED}"
  !else if /FileExists "${__FILEDIR__}/../build/${_UNINSTALLER_BUILD}/Uninstall.exe"
    !define UNINSTALLER_EXE "${__FILEDIR__}/../build/${_UNINSTALLER_BUILD}/Uninstall.exe"
  !else
    !error "Uninstaller.nsh: no ${_UNINSTALLER_PACKAGED} beside the installer folder, nor a built one in build/${_UNINSTALLER_BUILD} (scripts/build.sh); or !define UNINSTALLER_EXE"
  !endif
!endif
!ifndef UNINSTALLER_ENTRY_ROOT
  !define UNINSTALLER_ENTRY_ROOT HKLM
!endif

!define UNINSTALLER_INI "$INSTDIR\Uninstall.ini"
!define UNINSTALLER_ENTRIES "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALLER_ENTRY "${UNINSTALLER_ENTRIES}\$UninstallerAppKey"

Var UninstallerAppKey  ; the entry's name, set by UninstallerBegin
Var UninstallerValue
Var UninstallerChar
Var UninstallerIndex
Var UninstallerHead
Var UninstallerLength

; The registry root's name as the description writes it, from the root
; as an NSIS script writes it.
!macro _UninstallerRootName ROOT
  !undef /noerrors _UNINSTALLER_ROOT
  !if "${ROOT}" == "HKLM"
    !define _UNINSTALLER_ROOT HKEY_LOCAL_MACHINE
  !else if "${ROOT}" == "HKCU"
    !define _UNINSTALLER_ROOT HKEY_CURRENT_USER
  !else if "${ROOT}" == "HKCR"
    !define _UNINSTALLER_ROOT HKEY_CLASSES_ROOT
  !else if "${ROOT}" == "HKU"
    !define _UNINSTALLER_ROOT HKEY_USERS
  !else if "${ROOT}" == "HKCC"
    !define _UNINSTALLER_ROOT HKEY_CURRENT_CONFIG
  !else
    !error "Uninstaller.nsh: the root must be HKLM, HKCU, HKCR, HKU or HKCC, not ${ROOT}"
  !endif
!macroend

; The registry view the installer writes in now, in $UninstallerView: 32 or
; 64 on 64-bit Windows; empty on 32-bit Windows, which has one, and where
; the views cannot be told apart. NSIS lets a script set its view but not
; read it: the program folder that the current view names is compared with
; the one each view names, read through HKLM32 and HKLM64, which no
; SetRegView changes. So nothing is switched, and neither the author's view
; nor what SetRegView lastused returns to is touched.
!macro _UninstallerCurrentView
  !ifndef _UNINSTALLER_VIEW_DECLARED
    !define _UNINSTALLER_VIEW_DECLARED
    Var /GLOBAL UninstallerView
    Var /GLOBAL UninstallerView32
    Var /GLOBAL UninstallerView64
  !endif
  StrCpy $UninstallerView ""
!if ${NSIS_PTR_SIZE} > 4
  !insertmacro _UninstallerCompareViews
!else
  ${If} ${RunningX64}
    !insertmacro _UninstallerCompareViews
  ${EndIf}
!endif
  ClearErrors  ; a view may lack the value
!macroend
!macro _UninstallerCompareViews
  ReadRegStr $UninstallerView32 HKLM32 "Software\Microsoft\Windows\CurrentVersion" ProgramFilesDir
  ReadRegStr $UninstallerView64 HKLM64 "Software\Microsoft\Windows\CurrentVersion" ProgramFilesDir
  ReadRegStr $UninstallerView HKLM "Software\Microsoft\Windows\CurrentVersion" ProgramFilesDir
  ${If} $UninstallerView32 == $UninstallerView64
    StrCpy $UninstallerView ""
  ${ElseIf} $UninstallerView == $UninstallerView64
    StrCpy $UninstallerView 64
  ${ElseIf} $UninstallerView == $UninstallerView32
    StrCpy $UninstallerView 32
  ${Else}
    StrCpy $UninstallerView ""
  ${EndIf}
!macroend

; The current view as KEY of SECTION, where there is one to record.
!macro _UninstallerWriteView SECTION KEY
  !insertmacro _UninstallerCurrentView
  ${IfNot} $UninstallerView == ""
    WriteINIStr "${UNINSTALLER_INI}" "${SECTION}" "${KEY}" $UninstallerView
  ${EndIf}
!macroend

; A text, in quotation marks so that blanks and quotation marks at its ends
; survive the reading.
!macro _UninstallerWriteText SECTION KEY TEXT
  StrCpy $UninstallerValue `${TEXT}`
  WriteINIStr "${UNINSTALLER_INI}" "${SECTION}" "${KEY}" `"$UninstallerValue"`
!macroend

; The next number of a list whose count is the key COUNT of SECTION, in
; $UninstallerCount; the count is raised to it.
!macro _UninstallerNextEntry SECTION COUNT
  ; Declared at first use, so that a script without lists is not warned.
  !ifndef _UNINSTALLER_COUNT_DECLARED
    !define _UNINSTALLER_COUNT_DECLARED
    Var /GLOBAL UninstallerCount
  !endif
  ReadINIStr $UninstallerCount "${UNINSTALLER_INI}" "${SECTION}" "${COUNT}"
  ClearErrors  ; a list's first entry finds no count
  IntOp $UninstallerCount $UninstallerCount + 1
  WriteINIStr "${UNINSTALLER_INI}" "${SECTION}" "${COUNT}" $UninstallerCount
!macroend

; The entry's name as the program forms it: the name read back from the
; description (as written in a Unicode description, as the code page has it
; in an ANSI one), with every "." and " " made "_".
; A name with a backslash would name a path of keys: it gives none.
!macro _UninstallerAppKeyFromDescription
  ReadINIStr $UninstallerAppKey "${UNINSTALLER_INI}" uninstall12 appname
  StrLen $UninstallerLength $UninstallerAppKey
  StrCpy $UninstallerIndex 0
  ${DoWhile} $UninstallerIndex < $UninstallerLength
    StrCpy $UninstallerChar $UninstallerAppKey 1 $UninstallerIndex
    ${If} $UninstallerChar == "\"
      StrCpy $UninstallerAppKey ""
      ${ExitDo}
    ${ElseIf} $UninstallerChar == "."
    ${OrIf} $UninstallerChar == " "
      StrCpy $UninstallerHead $UninstallerAppKey $UninstallerIndex
      IntOp $UninstallerIndex $UninstallerIndex + 1
      StrCpy $UninstallerValue $UninstallerAppKey "" $UninstallerIndex
      StrCpy $UninstallerChar "_"
      StrCpy $UninstallerAppKey "$UninstallerHead$UninstallerChar$UninstallerValue"
    ${Else}
      IntOp $UninstallerIndex $UninstallerIndex + 1
    ${EndIf}
  ${Loop}
!macroend

; Installs Uninstall.exe into $INSTDIR and starts its description with the
; application's name and the window's English texts (UninstallerText
; replaces any of them). A description left by an earlier installation is
; replaced.
!macro UninstallerBegin APPNAME
  CreateDirectory "$INSTDIR"
  File "/oname=$INSTDIR\Uninstall.exe" "${UNINSTALLER_EXE}"
  Delete "${UNINSTALLER_INI}"
!ifdef NSIS_UNICODE
  ; The profile functions keep the form of a file that exists: one that
  ; starts with the UTF-16LE byte-order mark stays UTF-16 with every write.
  FileOpen $UninstallerValue "${UNINSTALLER_INI}" w
  FileWriteWord $UninstallerValue 0xFEFF
  FileClose $UninstallerValue
!endif
  !insertmacro _UninstallerWriteText uninstall12 appname `${APPNAME}`
  !insertmacro _UninstallerWriteText uninstall12 1 "Cancel"
  !insertmacro _UninstallerWriteText uninstall12 2 "Removal of the program"
  !insertmacro _UninstallerWriteText uninstall12 3 "Uninstall %s"
  !insertmacro _UninstallerWriteText uninstall12 4 \
    "Press Uninstall to remove %s and all of its components from this computer."
  !insertmacro _UninstallerWriteText uninstall12 5 "Uninstall"
  !insertmacro _UninstallerWriteText uninstall12 6 "%s has been removed from this computer."
  !insertmacro _UninstallerWriteText uninstall12 text "Uninstall wizard"
  !insertmacro _UninstallerAppKeyFromDescription
!macroend
!define UninstallerBegin "!insertmacro UninstallerBegin"

; One text of the window: KEY is 1 (cancel button), 2 (title), 3 (subtitle
; and caption), 4 (explanation), 5 (uninstall button), 6 (closing message),
; 7 (note when something goes at the next restart), 8 (message when the
; rights to remove are missing), 9 (note when something stayed) or text
; (footer). 3, 4, 6, 7, 8 and 9 are patterns: %s stands for the name, %% for a
; percent sign.
!macro UninstallerText KEY TEXT
  !insertmacro _UninstallerWriteText uninstall12 "${KEY}" `${TEXT}`
!macroend
!define UninstallerText "!insertmacro UninstallerText"

; A file to delete, by its full path. One below $SYSDIR that a 64-bit
; installer wrote is recorded as the 64-bit system folder's.
!macro UninstallerFile PATH
  !insertmacro _UninstallerNextEntry oth count
  !insertmacro _UninstallerWriteText oth $UninstallerCount `${PATH}`
!if ${NSIS_PTR_SIZE} > 4
  StrLen $UninstallerLength "$SYSDIR\"
  StrCpy $UninstallerHead $UninstallerValue $UninstallerLength
  ${If} $UninstallerHead == "$SYSDIR\"
    StrCpy $UninstallerHead "view"
    WriteINIStr "${UNINSTALLER_INI}" oth "$UninstallerCount$UninstallerHead" 64
  ${EndIf}
!endif
!macroend
!define UninstallerFile "!insertmacro UninstallerFile"

; A file to delete, by its full path, in the view VIEW (32 or 64) of the
; system folder: for a 32-bit installer's file below $SYSDIR, 32 where the
; file system redirection was on (the file is in SysWOW64), 64 where it was
; turned off (in System32). Elsewhere the view changes nothing.
!macro UninstallerFileInView VIEW PATH
  !if "${VIEW}" != "32"
  !if "${VIEW}" != "64"
    !error "Uninstaller.nsh: UninstallerFileInView takes the view 32 or 64, not ${VIEW}"
  !endif
  !endif
  !insertmacro _UninstallerNextEntry oth count
  !insertmacro _UninstallerWriteText oth $UninstallerCount `${PATH}`
  StrCpy $UninstallerHead "view"
  WriteINIStr "${UNINSTALLER_INI}" oth "$UninstallerCount$UninstallerHead" ${VIEW}
!macroend
!define UninstallerFileInView "!insertmacro UninstallerFileInView"

; A COM server (DLL or OCX) to unregister and then delete, by its full path.
; The program runs the regsvr32.exe of its system folder, which hands a
; server of the other bitness to its twin. A 32-bit installer cannot RegDLL
; a 64-bit server: ExecWait '"$SYSDIR\regsvr32.exe" /s "<path>"' can.
!macro UninstallerComServer PATH
  !insertmacro UninstallerFile `${PATH}`
  StrCpy $UninstallerHead "dllocx"
  WriteINIStr "${UNINSTALLER_INI}" oth "$UninstallerCount$UninstallerHead" 1
!macroend
!define UninstallerComServer "!insertmacro UninstallerComServer"

; A registry value to delete: ROOT (HKLM, HKCU, HKCR, HKU or HKCC), the key
; below it and the value's name (empty for the key's default value). It is
; deleted in the registry view in force now: record it in the view it was
; written in.
!macro UninstallerRegValue ROOT KEY NAME
  !insertmacro _UninstallerRootName ${ROOT}
  !insertmacro _UninstallerNextEntry uninstall12 regcount
  WriteINIStr "${UNINSTALLER_INI}" reg$UninstallerCount root ${_UNINSTALLER_ROOT}
  !insertmacro _UninstallerWriteText reg$UninstallerCount key `${KEY}`
  !insertmacro _UninstallerWriteText reg$UninstallerCount value `${NAME}`
  !insertmacro _UninstallerWriteView reg$UninstallerCount view
!macroend
!define UninstallerRegValue "!insertmacro UninstallerRegValue"

; A shortcut file to delete, by its full path.
!macro UninstallerShortcut PATH
  !insertmacro _UninstallerNextEntry lnk count
  !insertmacro _UninstallerWriteText lnk $UninstallerCount `${PATH}`
!macroend
!define UninstallerShortcut "!insertmacro UninstallerShortcut"

; A folder of the application's own data outside $INSTDIR, such as
; "$APPDATA\<Application>", removed with everything the application put in
; it while it ran. One full path: with SetShellVarContext all, $APPDATA is
; the all-users C:\ProgramData; with current, the installing user's own
; (other users' data stays). Never a folder that others share (the vendor's
; folder above it) unless the application alone made it, and never the
; vendor's folder that holds $INSTDIR: the program refuses it; record that
; one with UninstallerEmptyFolder. It goes before the folders that go when
; empty.
!macro UninstallerWholeFolder PATH
  !insertmacro _UninstallerNextEntry wholedir count
  !insertmacro _UninstallerWriteText wholedir $UninstallerCount `${PATH}`
!macroend
!define UninstallerWholeFolder "!insertmacro UninstallerWholeFolder"

; The application's own settings key, removed with all its values and
; subkeys, whatever it wrote there while it ran. Never a key that others
; share (the vendor's key above it) unless the application alone made it.
; It goes before the keys that go when empty. In the view in force now.
!macro UninstallerWholeKey ROOT KEY
  !insertmacro _UninstallerRootName ${ROOT}
  !insertmacro _UninstallerNextEntry wholekey count
  !insertmacro _UninstallerWriteText wholekey $UninstallerCount `${KEY}`
  StrCpy $UninstallerHead "root"
  WriteINIStr "${UNINSTALLER_INI}" wholekey "$UninstallerCount$UninstallerHead" ${_UNINSTALLER_ROOT}
  StrCpy $UninstallerHead "view"
  !insertmacro _UninstallerWriteView wholekey "$UninstallerCount$UninstallerHead"
!macroend
!define UninstallerWholeKey "!insertmacro UninstallerWholeKey"

; A folder that the installation made outside $INSTDIR, removed once it is
; empty (never with anything in it). Record the deepest first. A folder
; that holds $INSTDIR (the vendor's, as in $PROGRAMFILES\<Vendor>\<App>) goes
; after the installation folder, from the batch file, if it is empty then.
!macro UninstallerEmptyFolder PATH
  !insertmacro _UninstallerNextEntry emptydir count
  !insertmacro _UninstallerWriteText emptydir $UninstallerCount `${PATH}`
!macroend
!define UninstallerEmptyFolder "!insertmacro UninstallerEmptyFolder"

; A registry key that the installation made, removed once it holds no value
; and no subkey. Record the deepest first. In the view in force now.
!macro UninstallerEmptyKey ROOT KEY
  !insertmacro _UninstallerRootName ${ROOT}
  !insertmacro _UninstallerNextEntry emptykey count
  !insertmacro _UninstallerWriteText emptykey $UninstallerCount `${KEY}`
  StrCpy $UninstallerHead "root"
  WriteINIStr "${UNINSTALLER_INI}" emptykey "$UninstallerCount$UninstallerHead" ${_UNINSTALLER_ROOT}
  StrCpy $UninstallerHead "view"
  !insertmacro _UninstallerWriteView emptykey "$UninstallerCount$UninstallerHead"
!macroend
!define UninstallerEmptyKey "!insertmacro UninstallerEmptyKey"

; The application's uninstall entry, named as the program will remove it:
; DisplayName, UninstallString, QuietUninstallString, InstallLocation,
; EstimatedSize (what $INSTDIR holds now), NoModify and NoRepair, and the
; optional DisplayVersion, Publisher and DisplayIcon (each left out when
; empty). It is written, and recorded, in the registry view in force now.
; Call it last, once everything is installed. A name that gives no entry
; name (empty, or with a backslash) writes no entry and sets the error flag.
!macro UninstallerEntry VERSION PUBLISHER ICON
  ${If} $UninstallerAppKey == ""
    SetErrors
  ${Else}
    ReadINIStr $UninstallerValue "${UNINSTALLER_INI}" uninstall12 appname
    WriteRegStr ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" DisplayName $UninstallerValue
    WriteRegStr ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" UninstallString \
      '"$INSTDIR\Uninstall.exe"'
    WriteRegStr ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" QuietUninstallString \
      '"$INSTDIR\Uninstall.exe" /S'
    WriteRegStr ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" InstallLocation "$INSTDIR"
    ${GetSize} "$INSTDIR" "/S=0K" $UninstallerValue $UninstallerChar $UninstallerHead
    WriteRegDWORD ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" EstimatedSize $UninstallerValue
    WriteRegDWORD ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" NoModify 1
    WriteRegDWORD ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" NoRepair 1
    StrCpy $UninstallerValue `${VERSION}`
    ${IfThen} $UninstallerValue != "" ${|} WriteRegStr ${UNINSTALLER_ENTRY_ROOT} \
      "${UNINSTALLER_ENTRY}" DisplayVersion $UninstallerValue ${|}
    StrCpy $UninstallerValue `${PUBLISHER}`
    ${IfThen} $UninstallerValue != "" ${|} WriteRegStr ${UNINSTALLER_ENTRY_ROOT} \
      "${UNINSTALLER_ENTRY}" Publisher $UninstallerValue ${|}
    StrCpy $UninstallerValue `${ICON}`
    ${IfThen} $UninstallerValue != "" ${|} WriteRegStr ${UNINSTALLER_ENTRY_ROOT} \
      "${UNINSTALLER_ENTRY}" DisplayIcon $UninstallerValue ${|}
    !insertmacro _UninstallerWriteView uninstall12 entryview
  ${EndIf}
!macroend
!define UninstallerEntry "!insertmacro UninstallerEntry"

; Any further value of the entry (URLInfoAbout, Comments, ...), after
; UninstallerEntry: in the entry's view, whatever view is in force now.
!macro UninstallerEntryString NAME VALUE
  ${IfNot} $UninstallerAppKey == ""
    ReadINIStr $UninstallerHead "${UNINSTALLER_INI}" uninstall12 entryview
    ${If} $UninstallerHead == 64
      WriteRegStr ${UNINSTALLER_ENTRY_ROOT}64 "${UNINSTALLER_ENTRY}" `${NAME}` `${VALUE}`
    ${ElseIf} $UninstallerHead == 32
      WriteRegStr ${UNINSTALLER_ENTRY_ROOT}32 "${UNINSTALLER_ENTRY}" `${NAME}` `${VALUE}`
    ${Else}
      WriteRegStr ${UNINSTALLER_ENTRY_ROOT} "${UNINSTALLER_ENTRY}" `${NAME}` `${VALUE}`
    ${EndIf}
    ClearErrors  ; an entry in the one view of 32-bit Windows records none
  ${EndIf}
!macroend
!define UninstallerEntryString "!insertmacro UninstallerEntryString"

!endif
