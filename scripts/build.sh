#!/usr/bin/env bash
# Builds both targets: i686 (the shipped program) and x86_64 (the same
# sources with the tests, run under wine64 here); then, for this machine and
# under the sanitizers, the text rules, the description checker
# (build/native/uninstall-check) and their unit tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

cmake -S "$root" -B "$root/build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DUNINSTALLER_TESTS=OFF >/dev/null
cmake --build "$root/build/i686" -j "$jobs"

cmake -S "$root" -B "$root/build/x86_64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" >/dev/null
cmake --build "$root/build/x86_64" -j "$jobs"

cmake -S "$root/native" -B "$root/build/native" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build/native" -j "$jobs"

imported_dlls() {
  objdump -p "$1" | awk '/DLL Name:/ {print tolower($3)}' | sort -u
}

for exe in "$root"/build/{i686,x86_64}/{Uninstall,uninstall-check}.exe; do
  imports=$(imported_dlls "$exe" | tr '\n' ' ')
  echo "$(basename "$(dirname "$exe")")/$(basename "$exe"): $(stat -c %s "$exe") bytes, imports: $imports"
  for dll in $imports; do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|advapi32.dll|shell32.dll|msvcrt.dll) ;;
      *) echo "unexpected import $dll" >&2; exit 1 ;;
    esac
  done
done

# Both programs take one run-time path: the same DLLs, and the same system
# functions called from our own code (the runtimes' start-up code differs
# by target and is not ours). On i686 the pointer-sized window-long calls
# are the plain ones under another name.
# i686 names carry one more leading underscore than x86_64 ones.
own_imports() {
  local prefix=__imp_
  [[ $1 == i686 ]] && prefix=__imp__
  # The objects' ordinary symbol tables: nm would list their
  # whole-program form instead, which names no import.
  "$2-objdump" -t "$root/build/$1/libuninstaller_core.a" \
      "$root/build/$1"/CMakeFiles/uninstall.dir/app/*.obj |
    awk '/\(sec +0\)/ && $NF ~ /__imp_/ {print $NF}' |
    sed -E "s/^$prefix//; s/@[0-9]+\$//; s/LongPtr/Long/" | sort -u
}
for name in Uninstall uninstall-check; do
  if ! diff <(imported_dlls "$root/build/i686/$name.exe") \
            <(imported_dlls "$root/build/x86_64/$name.exe") >&2; then
    echo "$name.exe: the i686 and x86_64 programs import different DLLs" >&2
    exit 1
  fi
done
own_i686=$(own_imports i686 i686-w64-mingw32)
if ! diff <(echo "$own_i686") <(own_imports x86_64 x86_64-w64-mingw32) >&2; then
  echo "the i686 and x86_64 programs call different system functions" >&2
  exit 1
fi
echo "i686 and x86_64: the same DLLs and $(wc -l <<< "$own_i686") system functions"
