#!/usr/bin/env bash
# Makes the release twice, as two machines would, and fails unless both
# zips (and so both executables and the Linux checker in them) are the same
# byte for byte: once from the build folder the other scripts use, as it
# stands after them (built step by step), and once in a new folder under
# another path, from nothing.
#
# Then the same two, signed with one throwaway RSA key and no time-stamp
# server: the signing time is SOURCE_DATE_EPOCH's (the commit's), so the
# signed zips must be the same byte for byte too, and each executable with
# its signature removed (osslsigncode remove-signature) must be the
# unsigned one. Without osslsigncode or openssl this part is left out, and
# says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The zips go to folders of their own: a release made before stays.
first="$root/build/reproducible-a"
second="$root/build/reproducible-b/elsewhere"
rm -rf "$first" "$root/build/reproducible-b"
UNINSTALLER_BUILD_DIR="$root/build" UNINSTALLER_DIST_DIR="$first/dist" "$root/scripts/package.sh" >/dev/null
UNINSTALLER_BUILD_DIR="$second" "$root/scripts/package.sh" >/dev/null

entry_hash() {
  python3 -c 'import sys, zipfile, hashlib; print(hashlib.sha256(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])).hexdigest())' "$1" "$2"
}

# Compares the zips of two dist folders; names what differs.
status=0
compare() {
  local label=$1 dist_a=$2 dist_b=$3 zip other entry
  for zip in "$dist_a"/*.zip; do
    other="$dist_b/$(basename "$zip")"
    if cmp "$zip" "$other"; then
      echo "reproducible$label: $(basename "$zip") ($(sha256sum < "$zip" | cut -c1-16)...)"
    else
      status=1
      # What differs, for whoever reads the failure.
      for entry in $(python3 -m zipfile -l "$zip" | awk 'NR > 1 {print $1}'); do
        [[ "$(entry_hash "$zip" "$entry")" == "$(entry_hash "$other" "$entry")" ]] ||
          echo "differs$label: $entry" >&2
      done
    fi
  done
}
compare "" "$first/dist" "$second/dist"

if ! command -v osslsigncode >/dev/null || ! command -v openssl >/dev/null; then
  echo "reproducible, signed: not checked: osslsigncode or openssl is missing (scripts/setup.sh)"
else
  keys="$root/build/reproducible-b/keys"
  mkdir -p "$keys"
  openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Reproducibility check" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null
  signed=(--cert "$keys/cert.pem" --key "$keys/key.pem")
  UNINSTALLER_BUILD_DIR="$root/build" UNINSTALLER_DIST_DIR="$first/signed" \
    "$root/scripts/package.sh" "${signed[@]}" >/dev/null
  UNINSTALLER_BUILD_DIR="$second" UNINSTALLER_DIST_DIR="$second/signed" \
    "$root/scripts/package.sh" "${signed[@]}" >/dev/null
  compare ", signed" "$first/signed" "$second/signed"
  # The signature removed, each executable is the unsigned release's.
  unpacked="$root/build/reproducible-b/unpacked"
  for zip in "$first"/signed/*.zip; do
    top=$(basename "$zip" .zip)
    rm -rf "$unpacked"
    python3 -m zipfile -e "$zip" "$unpacked/signed"
    python3 -m zipfile -e "$first/dist/$top.zip" "$unpacked/unsigned"
    for exe in Uninstall.exe Uninstall64.exe checker/windows/uninstall-check.exe; do
      osslsigncode remove-signature -in "$unpacked/signed/$top/$exe" \
        -out "$unpacked/removed.exe" >/dev/null
      if cmp "$unpacked/removed.exe" "$unpacked/unsigned/$top/$exe"; then
        echo "reproducible, signed: $exe is the unsigned one with its signature removed"
      else
        status=1
        echo "differs from the unsigned one with its signature removed: $exe" >&2
      fi
      rm "$unpacked/removed.exe"
    done
  done
fi
[[ $status == 0 ]] && rm -rf "$first" "$root/build/reproducible-b"
exit $status
