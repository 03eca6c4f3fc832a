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
