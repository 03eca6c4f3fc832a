#!/usr/bin/env bash
# Runs one Wine test binary of the x86_64 build with a gtest filter, in the
# test prefix and X server of the build tree, with the environment ctest
# gives it: scripts/wine-test.sh system_tests 'Window.*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$1
filter=${2:-*}
source "$root/scripts/wine-env.sh"
wine_env_start "$root" test
cd "$root/build/x86_64"
env_lines=$(ctest --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    if test["name"] == "system_tests":
        for p in test.get("properties", []):
            if p["name"] == "ENVIRONMENT":
                print("\n".join(p["value"]))
')
while IFS= read -r line; do [[ -n $line ]] && export "$line"; done <<< "$env_lines"
wine "tests/$binary.exe" --gtest_filter="$filter"
