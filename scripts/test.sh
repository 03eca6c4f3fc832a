#!/usr/bin/env bash
# Sets up, builds both targets and the native tools, runs the native unit
# tests, then every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# The native unit tests (the pure text code and the checker): no Wine.
(cd "$root/build/native" && ctest --output-on-failure)
source "$root/scripts/wine-env.sh"
wine_env_start "$root" test
mkdir -p "$root/build/screenshots"
cd "$root/build/x86_64"
ctest --output-on-failure --timeout 1200 "$@"
# Figures the tests print (the hostile corpus summary).
grep -h "hostile corpus:" Testing/Temporary/LastTest.log || true
