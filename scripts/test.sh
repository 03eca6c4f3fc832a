#!/usr/bin/env bash
# Every test, from any folder the checkout lies in:
#
#   scripts/test.sh           sets up, checks the layers, the gate and the
#                             gate's check, builds, runs the native tests,
#                             checks that the release builds reproducibly,
#                             fuzzes, then runs every group under Wine, side
#                             by side
#   scripts/test.sh --quick   the edit-and-test loop: builds, then only the
#                             native tests and the Wine component tests
#
# Further arguments go to ctest (-R system_tests_0, -L component, -j 2).
# Ends with the time each step and each Wine group took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=
if [[ ${1:-} == --quick ]]; then
  quick=1
  shift
fi

timings=()
step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  timings+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
}
print_timings() {
  echo
  echo "Time taken, step by step:"
  printf '  %s\n' "${timings[@]}"
  local junit="$root/build/x86_64/wine-groups/junit.xml"
  if [[ -f $junit ]]; then
    echo "Wine groups, each on its own (they run side by side):"
    python3 - "$junit" <<'EOF'
import sys, xml.etree.ElementTree as ET
cases = sorted(ET.parse(sys.argv[1]).getroot().iter("testcase"),
               key=lambda c: -float(c.get("time", 0)))
width = max((len(c.get("name")) for c in cases), default=0)
for case in cases:
    status = case.get("status", "")
    print(f"  {case.get('name'):<{width}} {float(case.get('time', 0)):4.0f} s"
          + ("" if status == "run" else "  " + status))
EOF
  fi
  echo "All: $((SECONDS / 60)) min $((SECONDS % 60)) s"
}
trap print_timings EXIT
rm -f "$root/build/x86_64/wine-groups/junit.xml"  # a run that stops early shows no old times

step setup "$root/scripts/setup.sh"
step "check layers" "$root/scripts/check-layers.sh"
step "check gate" "$root/scripts/check-gate.sh"
# The gate check's own test: each banned call planted in a copy is caught.
step "check gate test" "$root/tests/check_gate_test.sh"
step build "$root/scripts/build.sh"
# No Wine here: the text rules and the checker under the sanitizers.
step "native tests" ctest --test-dir "$root/build/native" --output-on-failure
if [[ -z $quick ]]; then
  # The release, built twice in two build folders, must come out the same.
  step "reproducible release" "$root/scripts/check-reproducible.sh"
  step fuzzers "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-15}"
fi

mkdir -p "$root/build/screenshots" "$root/build/x86_64/wine-groups"
labels=()
[[ -n $quick ]] && labels=(-L component)
# Most of a group's time is spent waiting on Wine's processes, so more
# groups than cores run at once.
run_wine_groups() {
  ctest --test-dir "$root/build/x86_64" --output-on-failure --timeout 1200 \
    -j "${WINE_GROUPS_AT_ONCE:-6}" --output-junit wine-groups/junit.xml "${labels[@]}" "$@"
}
step "Wine groups (wall time)" run_wine_groups "$@"
# Figures the tests print (the hostile corpus summary).
grep -h "hostile corpus:" "$root/build/x86_64/Testing/Temporary/LastTest.log" || true
