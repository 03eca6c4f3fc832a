#!/usr/bin/env bash
# Runs one group of the tests under Wine in a prefix and an X server of its
# own, so that groups can run side by side without seeing each other's
# files, keys, processes or windows; both are ended here.
#
#   wine_group.sh GROUP [--screen WxHxD] [--dpi N] [--no-prefix] -- COMMAND...
#
# The prefix is a fresh copy of one prepared prefix, booted once and kept
# in the build tree (GROUPS_DIR/template). The programs that the program
# under test starts or loads are copied into the prefix's drive C:, which
# only this user may change wherever the checkout lies: a checkout under
# /tmp lies below a folder that anyone may change, and the program rightly
# refuses to trust what lies there. Each variable that named one of them
# then names its copy (C:\uninstaller-test-programs\VARIABLE\file).
# --no-prefix gives the command only the X server and the prepared prefix
# as WINE_TEMPLATE, for a script that makes a prefix of its own. --dpi
# sets the prefix's display scale before the command runs.
set -euo pipefail
group=$1
shift
screen=1280x1024x24
dpi=
with_prefix=1
while (($#)) && [[ $1 != -- ]]; do
  case $1 in
    --screen) screen=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --no-prefix) with_prefix=; shift ;;
    *) echo "wine_group.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
shift
groups_dir=${GROUPS_DIR:?GROUPS_DIR names the folder of the groups\' prefixes}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$groups_dir"

export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
source "$here/../scripts/wine-env.sh"
XVFB_PID=
prefix=
finish() {
  if [[ -n $prefix ]]; then sh "$here/end_prefix.sh" "$prefix"; fi
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap finish EXIT
# A group that ctest ends for its time ends what it started too.
trap 'exit 143' TERM INT
xvfb_start "$screen" "$groups_dir/$group.display"

# One group boots the prepared prefix; the others wait for it. Its windows
# are unmanaged: with no window manager on the X server, Wine would wait two
# seconds for one to confirm each window that is hidden or destroyed, and
# draws their frames itself instead.
template="$groups_dir/template"
template_kind="wine $(wine --version) unmanaged windows"
(
  flock 9
  if [[ "$(cat "$template/kind" 2>/dev/null)" != "$template_kind" ]]; then
    rm -rf "$template" "$template.new"
    WINEPREFIX="$template.new" wineboot -i >/dev/null 2>&1
    WINEPREFIX="$template.new" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
      >/dev/null 2>&1
    WINEPREFIX="$template.new" wineserver -w
    echo "$template_kind" > "$template.new/kind"
    mv "$template.new" "$template"
  fi
) 9>"$groups_dir/template.lock"
export WINE_TEMPLATE=$template

if [[ -n $with_prefix ]]; then
  prefix="$groups_dir/$group"
  sh "$here/copy_prefix.sh" "$template" "$prefix" "$dpi"
  export WINEPREFIX=$prefix
  [[ -z $dpi ]] || export TEST_DPI=$dpi

  programs="$prefix/drive_c/uninstaller-test-programs"
  for variable in UNINSTALLER_EXE SHIPPED_UNINSTALLER_EXE UNINSTALL_CHECK_EXE TEST_COM_SERVER \
      TEST_REGSVR32 TEST_DEPENDENT_SERVER TEST_PLANTED_DEPENDENCY TEST_DLL_PROBE \
      TEST_SAMPLE_SETUP TEST_APP_KEY_PROBE TEST_ONE_USER_SETUP TEST_VIEW_SETUP; do
    built=${!variable:-}
    [[ -f $built ]] || continue
    mkdir -p "$programs/$variable"
    cp "$built" "$programs/$variable/"
    export "$variable=C:\\uninstaller-test-programs\\$variable\\$(basename "$built")"
  done
  chmod -R go-w "$programs"

  sh "$here/make_links.sh"
fi

"$@"
