#!/usr/bin/env bash
# Makes the release twice, as two machines would, and fails unless both
# zips (and so both executables and the Linux checker in them) are the same
# byte for byte: once from the build folder the other scripts use, as it
# stands after them (built step by step), and once in a new folder under
# another path, from nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The zips go to folders of their own: a release made before stays.
first="$root/build/reproducible-a"
second="$root/build/reproducible-b/elsewhere"
rm -rf "$first" "$root/build/reproducible-b"
UNINSTALLER_BUILD_DIR="$root/build" UNINSTALLER_DIST_DIR="$first/dist" "$root/scripts/package.sh" >/dev/null
UNINSTALLER_BUILD_DIR="$second" "$root/scripts/package.sh" >/dev/null
status=0
for zip in "$first"/dist/*.zip; do
  other="$second/dist/$(basename "$zip")"
  if cmp "$zip" "$other"; then
    echo "reproducible: $(basename "$zip") ($(sha256sum < "$zip" | cut -c1-16)...)"
  else
    status=1
    # What differs, for whoever reads the failure.
    for entry in $(python3 -m zipfile -l "$zip" | awk 'NR > 1 {print $1}'); do
      a=$(python3 -c 'import sys, zipfile, hashlib; print(hashlib.sha256(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])).hexdigest())' "$zip" "$entry")
      b=$(python3 -c 'import sys, zipfile, hashlib; print(hashlib.sha256(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])).hexdigest())' "$other" "$entry")
      [[ "$a" == "$b" ]] || echo "differs: $entry" >&2
    done
  fi
done
[[ $status == 0 ]] && rm -rf "$first" "$root/build/reproducible-b"
exit $status
