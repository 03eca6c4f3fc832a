#!/usr/bin/env bash
# Runs one Wine test binary of the x86_64 build with a gtest filter, in a
# prefix and an X server of its own, with the environment ctest gives the
# groups: scripts/wine-test.sh system_tests 'Window.*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$1
filter=${2:-*}
cd "$root/build/x86_64"
env_lines=$(ctest --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    if test["name"] == "component_tests":
        for p in test.get("properties", []):
            if p["name"] == "ENVIRONMENT":
                print("\n".join(p["value"]))
')
while IFS= read -r line; do [[ -n $line ]] && export "$line"; done <<< "$env_lines"
exec bash "$root/tests/wine_group.sh" "try-$binary" -- wine "tests/$binary.exe" --gtest_filter="$filter"
