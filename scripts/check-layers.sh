#!/usr/bin/env bash
# Keeps the layers pointing one way: a file may include headers of its own
# folder and of the layers below it, never of a layer above or beside it,
# and no chain of includes comes back to where it started.
# From the bottom:
#   rules/        text, paths and decisions: no system header, built natively
#   win/          the system's primitives
#   gate/         everything that deletes, creates, schedules, loads or starts;
#                 gate/detail/ is included by the gate alone
#   description/, controls/
#   removal/, finish/
#   app/          the window and its handlers
# The checker stands beside the program on the rules alone.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case $1 in
    rules) echo 0 ;;
    win) echo 1 ;;
    gate) echo 2 ;;
    description|controls) echo 3 ;;
    removal|finish) echo 4 ;;
    app) echo 5 ;;
    checker) echo checker ;;
    *) echo "" ;;
  esac
}

folders=(rules win gate gate/detail description controls removal finish app checker)
status=0
checked=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for folder in "${folders[@]}"; do
  top=${folder%%/*}
  own=$(rank "$top")
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    checked=$((checked + 1))
    echo "$file $file" >>"$edges"
    while IFS= read -r included; do
      other=${included%%/*}
      [[ -e $included ]] && echo "$file $included" >>"$edges"
      # The gate's inner workings: what its actions are made of, for the
      # gate alone.
      if [[ $included == gate/detail/* && $top != gate ]]; then
        echo "$file includes $included: gate/detail/ is the gate's own" >&2
        status=1
      fi
      [[ $other == "$top" ]] && continue
      theirs=$(rank "$other")
      [[ -z $theirs ]] && continue
      if [[ $own == checker ]]; then
        [[ $other == rules ]] && continue
        echo "$file includes $included: the checker stands on rules/ alone" >&2
        status=1
      elif [[ $theirs == checker ]] || (( theirs >= own )); then
        echo "$file includes $included: $other/ is not below $top/" >&2
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    if [[ $top == rules ]]; then
      while IFS= read -r system; do
        echo "$file includes <$system>: rules/ uses the C++ library alone" >&2
        status=1
      done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\.h\)>.*/\1/p' "$file")
    fi
  done
done

# A cycle among the includes, even within one folder.
if ! tsort "$edges" >/dev/null 2>"$edges.loops"; then
  echo "includes that come back to where they started:" >&2
  grep -v "input contains a loop:$" "$edges.loops" | sed 's/^tsort: /  /' >&2
  status=1
fi
rm -f "$edges.loops"

echo "layers: rules 0 < win 1 < gate 2 < description, controls 3 < removal, finish 4 < app 5;" \
  "checker on rules; $checked files checked, $([[ $status == 0 ]] && echo "no cycle, clean" ||
  echo "violations found")"
exit $status
