#!/bin/sh
# Runs the tests of a user without rights: a second Unix user (made here if
# missing) with a Wine prefix of its own in its home, a copy of the
# prepared prefix (WINE_TEMPLATE) that the user owns, as Wine requires.
# The installation lies in that prefix's drive C: in folders that root owns
# and that user can only read. The user runs copies of the tests and the
# program from there, never anything in the checkout, which may lie in a
# folder closed to others.
# With a DPI as the second argument, the prefix is one of that display
# scale, and only the test of the message box runs.
set -e
tests_exe=$1
dpi=${2:-}
user=uninstall-tester
id "$user" >/dev/null 2>&1 || useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)
mkdir -p "$home"
chown "$user" "$home"
prefix="$home/prefix${dpi:-96}"
filter='SecondUser.*'
[ -z "$dpi" ] || filter='SecondUser.TheMissingRightsBox*'
sh "$(dirname "$0")/copy_prefix.sh" "${WINE_TEMPLATE:?WINE_TEMPLATE names the prepared prefix}" \
  "$prefix" "$dpi" "$user"
drive="$prefix/drive_c"
locked="$drive/locked"

# What the user runs, in a folder it may read but not change.
mkdir -p "$drive/tests"
cp "$tests_exe" "$drive/tests/system_tests.exe"
cp "$UNINSTALLER_EXE" "$drive/tests/Uninstall.exe"
# An installation the user may read but not change, listing a file and a
# registry value of the user's own that it could remove.
mkdir -p "$locked/Locked App/data"
cp "$UNINSTALLER_EXE" "$locked/Locked App/Uninstall.exe"
echo x > "$locked/Locked App/data/installed.txt"
printf '[uninstall12]\r\nappname=Locked App\r\n3=Uninstall %%s\r\n6=%%s has been removed.\r\nregcount=1\r\n[oth]\r\ncount=1\r\n1=C:\\uninstaller-tests\\rights-outside\\listed.txt\r\n[reg1]\r\nroot=HKEY_CURRENT_USER\r\nkey=Software\\UninstallerTests\\Rights\r\nvalue=Kept\r\n' \
  > "$locked/Locked App/Uninstall.ini"
# Listed files in a folder the user may not change, for an installation
# of the user's own.
mkdir -p "$locked/shared"
echo x > "$locked/shared/listed.dll"
echo x > "$locked/shared/listed2.dll"
chown -R root:root "$drive/tests" "$locked"
chmod -R a+rX,go-w "$drive/tests" "$locked"

status=0
su "$user" -s /bin/sh -c "export HOME='$home' WINEPREFIX='$prefix' WINEDEBUG=-all \
  WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY='$DISPLAY' LANG=C.UTF-8 \
  UNINSTALLER_EXE='C:\\tests\\Uninstall.exe' SECOND_USER_LOCKED='C:\\locked' \
  TEST_DPI='${dpi:-96}'; \
  wine 'C:\\tests\\system_tests.exe' --gtest_filter='$filter'; s=\$?; \
  wineserver -k; exit \$s" || status=$?
sh "$(dirname "$0")/end_prefix.sh" "$prefix" "$user"
# Root checks again what the user's run could not have hidden.
[ -f "$locked/Locked App/Uninstall.exe" ] && [ -f "$locked/Locked App/Uninstall.ini" ] &&
  [ -f "$locked/Locked App/data/installed.txt" ] && [ -f "$locked/shared/listed.dll" ] &&
  [ -f "$locked/shared/listed2.dll" ] || status=1
rm -rf "$prefix"
exit $status
