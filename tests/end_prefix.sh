#!/bin/sh
# Ends every Wine process of a prefix: its server, and with it every
# process connected to it, then any process that was still starting then
# and lost its server (one that holds a pipe keeps ctest waiting), found by
# the prefix it was started in. Never by a program's name.
#   end_prefix.sh PREFIX [USER]   (USER: the prefix's owner, when not us)
prefix=$1
user=${2:-}
if [ -n "$user" ]; then
  su "$user" -s /bin/sh -c "WINEPREFIX='$prefix' wineserver -k" 2>/dev/null
else
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
fi
for environ in /proc/[0-9]*/environ; do
  pid=${environ#/proc/}
  pid=${pid%/environ}
  [ "$pid" = "$$" ] && continue
  if tr '\0' '\n' 2>/dev/null < "$environ" | grep -qxF "WINEPREFIX=$prefix"; then
    kill -9 "$pid" 2>/dev/null
  fi
done
exit 0
