#!/usr/bin/env bash
# Keeps the layers pointing one way: a file may include headers of its own
# folder and of the layers below it, never of a layer above or beside it.
# From the bottom: win/ (with its room for privileged actions, win/gate/);
# description/ and controls/; removal/ and finish/; app/.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case $1 in
    win) echo 0 ;;
    description|controls) echo 1 ;;
    removal|finish) echo 2 ;;
    app) echo 3 ;;
    *) echo "" ;;
  esac
}

status=0
checked=0
for folder in win win/gate description controls removal finish app; do
  top=${folder%%/*}
  own=$(rank "$top")
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    checked=$((checked + 1))
    while IFS= read -r included; do
      other=${included%%/*}
      [[ $other == "$top" ]] && continue
      theirs=$(rank "$other")
      [[ -z $theirs ]] && continue
      if (( theirs >= own )); then
        echo "$file includes $included: $other/ is not below $top/" >&2
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done
echo "layers: $checked files checked, $([[ $status == 0 ]] && echo clean || echo "violations found")"
exit $status
