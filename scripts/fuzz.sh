#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60),
# starting from its checked-in seed corpus. Prints one line per target and
# exits non-zero when any target found a crash, leak or time-out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/fuzz"

cmake -S "$root/native" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DUNINSTALLER_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

status=0
for source in "$root"/fuzz/*_fuzzer.cpp; do
  target=$(basename "$source" .cpp)
  # The seeds stay as checked in; what the run adds goes to a work folder.
  work="$build/work/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$root/fuzz/corpus/$target/"* "$work/corpus/"
  log="$work/run.log"
  "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  findings=$(find "$work/artifacts" -type f | wc -l)
  echo "fuzz: $target ${runs:-0} runs, $findings findings"
  if ((findings > 0)) || [[ -z $runs ]]; then
    status=1
    tail -30 "$log" >&2
  fi
done
exit $status
