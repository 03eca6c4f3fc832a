#!/bin/sh
# Links can only be made on the Unix side: a directory link and its target
# for the tests, in the prefix's drive C:, inside the folder of an
# application that a test then uninstalls; and aliases of protected
# folders (the drive root and the common program files), which must be
# known for what they lead to; and a link to an empty folder that a
# description lists as a folder to remove when empty.
set -e
base="$WINEPREFIX/drive_c/uninstaller-links"
rm -rf "$base"
mkdir -p "$base/target" "$base/empty-target" "$base/app" "$base/debris-target"
echo keep > "$base/target/keep.txt"
ln -s "$base/target" "$base/app/data"
ln -s "$base/empty-target" "$base/app/cache"
ln -s "$WINEPREFIX/drive_c" "$base/alias-drive"
ln -s "$WINEPREFIX/drive_c/Program Files/Common Files" "$base/alias-common"
ln -s "$base/debris-target" "$base/debris-link"
# Names that are links when opened, whatever a listing said of them before:
# a file and a folder swapped for links after the sweep listed them.
mkdir -p "$base/swapped"
ln -s "$base/target/keep.txt" "$base/swapped/file"
ln -s "$base/target" "$base/swapped/folder"
# The gate's cases: a link into a tree, in a folder only administrators may
# change, in one others may change, and into one others may change; a log
# folder that is a link, and log files that are a link and a hard link.
gate="$base/gate"
for case in admin open-link open-target; do
  mkdir -p "$gate/$case/app" "$gate/$case/target/empty"
  echo x > "$gate/$case/target/listed.txt"
  ln -s "$gate/$case/target" "$gate/$case/app/data"
done
chmod o+w "$gate/open-link/app" "$gate/open-target/target"
mkdir -p "$gate/log/elsewhere"
printf 'victim\r\n' > "$gate/log/elsewhere/victim.txt"
ln -s "$gate/log/elsewhere" "$gate/log/linked"
ln -s "$gate/log/elsewhere/victim.txt" "$gate/log/symlink.log"
ln "$gate/log/elsewhere/victim.txt" "$gate/log/hardlink.log"
