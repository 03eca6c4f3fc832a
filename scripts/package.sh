#!/usr/bin/env bash
# A release: build/dist/uninstaller-<version>.zip with the shipped program
# (i686), the description checker for Windows (i686) and Linux, the
# description format reference, its annotated sample and the faulty one,
# and the NSIS include with its example installer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DUNINSTALLER_TESTS=OFF >/dev/null
cmake --build "$root/build/i686" -j "$jobs" --target uninstall uninstall_check
# The released checker is built without the sanitizers the tests use.
cmake -S "$root/native" -B "$root/build/native-release" -DCMAKE_BUILD_TYPE=Release \
  -DUNINSTALLER_SANITIZE=OFF >/dev/null
cmake --build "$root/build/native-release" -j "$jobs" --target uninstall-check

# The version the resources carry.
version=$(sed -n 's/^#define UNINSTALLER_VERSION "\(.*\)"$/\1/p' "$root/build/i686/uninstaller_version.h")
[[ -n "$version" ]] || { echo "no version in build/i686/uninstaller_version.h" >&2; exit 1; }
name="uninstaller-$version"
mkdir -p "$root/build/dist"
strip -o "$root/build/dist/uninstall-check" "$root/build/native-release/uninstall-check"

# No zip tool is needed: Python's zipfile writes the archive.
python3 - "$root" "$root/build/dist/$name.zip" "$name" <<'PY'
import os, sys, zipfile
root, archive, top = sys.argv[1:]
contents = [
    ("build/i686/Uninstall.exe", "Uninstall.exe", 0o644),
    ("build/i686/uninstall-check.exe", "checker/windows/uninstall-check.exe", 0o644),
    ("build/dist/uninstall-check", "checker/linux/uninstall-check", 0o755),
    ("docs/description-format.md", "docs/description-format.md", 0o644),
    ("docs/sample/Uninstall.ini", "docs/sample/Uninstall.ini", 0o644),
    ("docs/sample/broken.ini", "docs/sample/broken.ini", 0o644),
    ("installer/Uninstaller.nsh", "installer/Uninstaller.nsh", 0o644),
    ("installer/example.nsi", "installer/example.nsi", 0o644),
    ("installer/sample/readme.txt", "installer/sample/readme.txt", 0o644),
    ("installer/sample/help/manual.txt", "installer/sample/help/manual.txt", 0o644),
]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for source, name, mode in contents:
        info = zipfile.ZipInfo.from_file(os.path.join(root, source), top + "/" + name)
        info.external_attr = (0o100000 | mode) << 16  # a regular file with its permissions
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(root, source), "rb") as f:
            z.writestr(info, f.read())
PY
rm "$root/build/dist/uninstall-check"

# The example installer builds as shipped: from the unpacked archive, around
# the program beside it.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
python3 -m zipfile -e "$root/build/dist/$name.zip" "$unpacked"
makensis -V2 -WX "$unpacked/$name/installer/example.nsi"
echo "installer/example.nsi builds: $(stat -c %s "$unpacked/$name/installer/SampleViewerSetup.exe") bytes"
echo "build/dist/$name.zip:"
python3 -m zipfile -l "$root/build/dist/$name.zip"
