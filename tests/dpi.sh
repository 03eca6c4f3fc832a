#!/bin/sh
# Runs the window's tests at another display scale: a Wine prefix of its
# own whose LogPixels is that DPI, and an X server of its own, large
# enough for the window at that scale (a 200 % screen has twice the
# pixels). Both are ended here; the prefix is kept for the next run.
set -e
tests_exe=$1
dpi=$2
prefix="$(cd "$(dirname "$tests_exe")/.." && pwd)/dpi-$dpi-prefix"

display=
for candidate in $(seq 141 190); do
  [ -e "/tmp/.X11-unix/X$candidate" ] || [ -e "/tmp/.X$candidate-lock" ] && continue
  Xvfb ":$candidate" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 0.5
  if kill -0 "$xvfb_pid" 2>/dev/null; then display=$candidate; break; fi
done
[ -n "$display" ] || { echo "no X server could be started" >&2; exit 1; }

export WINEPREFIX="$prefix" DISPLAY=":$display" WINEDEBUG=-all WINEARCH=win64 TEST_DPI="$dpi"
export WINEDLLOVERRIDES="mscoree,mshtml="
status=0
{
  [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # Processes started from here on take the new DPI.
  wineserver -k
  wine "$tests_exe" --gtest_filter='Dpi.*'
} || status=$?
wineserver -k 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
exit $status
