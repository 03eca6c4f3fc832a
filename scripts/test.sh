#!/usr/bin/env bash
# Sets up, builds both targets and the native tools, runs the native unit
# tests (the text rules and the checker) and the fuzzers, then every test
# under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check-layers.sh"
"$root/scripts/check-gate.sh"
"$root/scripts/build.sh"
# No Wine here: the native unit tests, then a short fuzzing run.
ctest --test-dir "$root/build/native" --output-on-failure
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-15}"
source "$root/scripts/wine-env.sh"
wine_env_start "$root" test
mkdir -p "$root/build/screenshots"
cd "$root/build/x86_64"
ctest --output-on-failure --timeout 1200 "$@"
# Figures the tests print (the hostile corpus summary).
grep -h "hostile corpus:" Testing/Temporary/LastTest.log || true
