#!/bin/sh
# Makes a prefix ready for one group: a fresh copy of the prepared one, with
# a server folder of its own and, with a DPI, that display scale; with a
# user, the user owns it (Wine refuses a prefix that someone else owns) and
# its server runs as that user.
#   copy_prefix.sh TEMPLATE PREFIX [DPI] [USER]
set -e
template=$1 prefix=$2 dpi=${3:-} user=${4:-}
as_owner() {
  if [ -n "$user" ]; then
    su "$user" -s /bin/sh -c "export WINEPREFIX='$prefix'; $1"
  else
    WINEPREFIX=$prefix sh -c "$1"
  fi
}
rm -rf "$prefix"
cp -a "$template" "$prefix"
# Debian's Wine names the prefix's server folder in this file, which the
# copy must not share. Its server, started alone before anything runs,
# names a new one: two programs that start at once on a prefix without the
# file make two folders, and one of them loses its server.
rm -f "$prefix/wineserver"
[ -z "$user" ] || chown -R "$user" "$prefix"
as_owner wineserver
if [ -n "$dpi" ]; then
  # Processes started after the server's end take the new scale.
  as_owner "wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f \
    >/dev/null 2>&1; wineserver -k"
fi
