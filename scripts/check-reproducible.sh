#!/usr/bin/env bash
# Builds the release twice, in two build folders of their own as two
# machines would, and fails unless both zips (and so both executables and
# the Linux checker in them) are the same byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
first="$root/build/reproducible-a"
second="$root/build/reproducible-b/elsewhere"
rm -rf "$first" "$root/build/reproducible-b"
for build in "$first" "$second"; do
  UNINSTALLER_BUILD_DIR="$build" "$root/scripts/package.sh" >/dev/null
done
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
