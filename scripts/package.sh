#!/usr/bin/env bash
# A release: build/dist/uninstaller-<version>.zip with the program as
# Uninstall.exe (i686, for every application) and as Uninstall64.exe
# (x86_64, for an application that runs on 64-bit Windows only), the
# description checker for Windows (i686) and Linux, the description format
# reference, its annotated sample and the faulty one, and the NSIS include
# with its example installer.
#
#   scripts/package.sh [--cert CERT --key KEY [--timestamp URL]]
#
# With a certificate and its key, every Windows executable is signed
# (scripts/sign.sh, which installs nothing: without osslsigncode the script
# fails before it builds). The same commit gives the same zip, byte for
# byte, on any machine: the time stamps are the commit's, or
# SOURCE_DATE_EPOCH's, and so is the signature's signing time. Signed with
# the same RSA key and no time-stamp server, it is the same zip too; a
# time stamp (and an ECDSA signature) differs from one signing to the
# next, and osslsigncode remove-signature gives back the unsigned
# executables, byte for byte.
# UNINSTALLER_BUILD_DIR names another build folder, UNINSTALLER_DIST_DIR
# another folder for the zip (else <build>/dist).
#
# It installs only what is missing of what it needs (scripts/setup.sh
# release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${UNINSTALLER_BUILD_DIR:-$root/build}
dist=${UNINSTALLER_DIST_DIR:-$build/dist}
jobs=$(nproc)
cert="" key="" timestamp=""
while (($#)); do
  case $1 in
    --cert) cert=${2:?--cert needs a file}; shift 2 ;;
    --key) key=${2:?--key needs a file}; shift 2 ;;
    --timestamp) timestamp=${2:?--timestamp needs a URL}; shift 2 ;;
    *) echo "usage: $0 [--cert CERT --key KEY [--timestamp URL]]" >&2; exit 2 ;;
  esac
done
if [[ -n "$cert" && -z "$key" || -z "$cert" && -n "$key" ]]; then
  echo "package.sh: --cert and --key go together" >&2
  exit 2
fi
"$root/scripts/setup.sh" release
# Signing's tool is checked, never installed, before anything is built.
[[ -z "$cert" ]] || "$root/scripts/sign.sh" --check

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
cmake -S "$root" -B "$build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DUNINSTALLER_TESTS=OFF >/dev/null
cmake --build "$build/i686" -j "$jobs" --target uninstall uninstall_check
# The x86_64 program: the tests' tree (build/x86_64) builds the same bytes,
# which check-reproducible.sh confirms against a tree of its own, so it is
# taken where it is set up already; else a tree without the tests is made.
x64="$build/x86_64"
if [[ ! -f "$x64/CMakeCache.txt" ]]; then
  x64="$build/x86_64-release"
  cmake -S "$root" -B "$x64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
    -DUNINSTALLER_TESTS=OFF >/dev/null
fi
cmake --build "$x64" -j "$jobs" --target uninstall
# The released checker is built without the sanitizers the tests use.
cmake -S "$root/native" -B "$build/native-release" -DCMAKE_BUILD_TYPE=Release \
  -DUNINSTALLER_SANITIZE=OFF >/dev/null
cmake --build "$build/native-release" -j "$jobs" --target uninstall-check

# The version the resources carry.
version=$(sed -n 's/^#define UNINSTALLER_VERSION "\(.*\)"$/\1/p' "$build/i686/uninstaller_version.h")
[[ -n "$version" ]] || { echo "no version in $build/i686/uninstaller_version.h" >&2; exit 1; }
name="uninstaller-$version"
staged="$dist/staged"
rm -rf "$staged"
mkdir -p "$staged"
cp "$build/i686/Uninstall.exe" "$build/i686/uninstall-check.exe" "$staged/"
cp "$x64/Uninstall.exe" "$staged/Uninstall64.exe"
strip -o "$staged/uninstall-check" "$build/native-release/uninstall-check"
if [[ -n "$cert" ]]; then
  "$root/scripts/sign.sh" "$cert" "$key" ${timestamp:+"$timestamp"} \
    "$staged/Uninstall.exe" "$staged/Uninstall64.exe" "$staged/uninstall-check.exe"
fi

# No zip tool is needed: Python's zipfile writes the archive, its entries in
# a fixed order, each dated by SOURCE_DATE_EPOCH.
python3 - "$root" "$staged" "$dist/$name.zip" "$name" <<'PY'
import os, sys, time, zipfile
root, staged, archive, top = sys.argv[1:]
# Zip dates start in 1980 and have two-second steps.
date = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
contents = [
    (os.path.join(staged, "Uninstall.exe"), "Uninstall.exe", 0o644),
    (os.path.join(staged, "Uninstall64.exe"), "Uninstall64.exe", 0o644),
    (os.path.join(staged, "uninstall-check.exe"), "checker/windows/uninstall-check.exe", 0o644),
    (os.path.join(staged, "uninstall-check"), "checker/linux/uninstall-check", 0o755),
] + [(os.path.join(root, path), path, 0o644) for path in [
    "docs/description-format.md",
    "docs/sample/Uninstall.ini",
    "docs/sample/broken.ini",
    "installer/Uninstaller.nsh",
    "installer/example.nsi",
    "installer/sample/readme.txt",
    "installer/sample/help/manual.txt",
]]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for source, name, mode in contents:
        info = zipfile.ZipInfo(top + "/" + name, date)
        info.external_attr = (0o100000 | mode) << 16  # a regular file with its permissions
        info.create_system = 3  # Unix, whatever machine made it
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(source, "rb") as f:
            z.writestr(info, f.read())
PY
rm -rf "$staged"

# The example installer builds as shipped, from the unpacked archive around
# the program beside it, and from a built checkout, each with the command
# the reference gives.
if ! command -v makensis >/dev/null; then
  echo "makensis (package nsis) is missing: the example installer was not built as a check" >&2
else
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  python3 -m zipfile -e "$dist/$name.zip" "$unpacked"
  (cd "$unpacked/$name" && makensis -V2 -WX installer/example.nsi)
  echo "installer/example.nsi builds from the zip: $(stat -c %s "$unpacked/$name/installer/SampleViewerSetup.exe") bytes"
  (cd "$unpacked/$name" && makensis -V2 -WX "-XTarget amd64-unicode" -DUNINSTALLER_BITS=64 \
    -DOUTFILE=SampleViewerSetup64.exe installer/example.nsi)
  echo "installer/example.nsi builds from the zip around Uninstall64.exe: $(stat -c %s "$unpacked/$name/installer/SampleViewerSetup64.exe") bytes"
  if [[ "$build" == "$root/build" ]]; then
    (cd "$root" && makensis -V2 -WX installer/example.nsi)
    echo "installer/example.nsi builds from the checkout: $(stat -c %s "$root/installer/SampleViewerSetup.exe") bytes"
    rm "$root/installer/SampleViewerSetup.exe"
  fi
fi
echo "$dist/$name.zip:"
python3 -m zipfile -l "$dist/$name.zip"
