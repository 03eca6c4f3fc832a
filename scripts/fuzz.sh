#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60),
# starting from its checked-in seed corpus, as many at once as there are
# cores. Prints one line per target and
# exits non-zero when any target found a crash, leak or time-out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/fuzz"

cmake -S "$root/native" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DUNINSTALLER_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# One fuzzer a core: each has its own work folder and log.
run_one() {
  local target=$1 work="$build/work/$1"
  # The seeds stay as checked in; what the run adds goes to a work folder.
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$root/fuzz/corpus/$target/"* "$work/corpus/"
  "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/run.log" 2>&1 || true
}
export -f run_one
export root build seconds
targets=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'

status=0
for target in "${targets[@]}"; do
  work="$build/work/$target"
  log="$work/run.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  findings=$(find "$work/artifacts" -type f | wc -l)
  echo "fuzz: $target ${runs:-0} runs, $findings findings"
  if ((findings > 0)) || [[ -z $runs ]]; then
    status=1
    tail -30 "$log" >&2
  fi
done
exit $status
