#!/usr/bin/env bash
# Keeps every privileged action in one room, gate/: the calls that
# delete, rename, schedule for the restart, create, load a library or start
# a program appear nowhere else in the program's code. A reviewer then reads
# the privileged surface in one place. Test helpers (tests/, bench/) are
# exempt.
set -euo pipefail
cd "$(dirname "$0")/.."

# A family of calls, and the way the gate offers instead.
families=(
  'DeleteFile[AW]?\b|gate::DeleteOpenEntry (gate/entry_deletion.h)'
  'RemoveDirectory[AW]?\b|gate::DeleteOpenEntry (gate/entry_deletion.h)'
  'MoveFile(Ex|WithProgress|Transacted)?[AW]?\b|gate::DeleteAtRestart (gate/restart_delete.h)'
  'CreateDirectory(Ex|Transacted)?[AW]?\b|gate::CreateFolders / MakeNewFolder (gate/folder_creation.h)'
  'RegDelete(Key|Value|Tree)\w*|gate::DeleteKeyValue / DeleteOpenedKey (gate/registry_key.h)'
  'LoadLibrary\w*|gate::LoadSystemLibrary (gate/system_library.h)'
  'CreateProcess\w*|gate::RunSystemProgram / StartHiddenProgram (gate/program_start.h)'
  'ShellExecute\w*|gate::StartThroughShell (gate/shell_library.h)'
  'FileDispositionInfo\w*|gate::DeleteOpenEntry (gate/entry_deletion.h)'
  'CREATE_NEW|CREATE_ALWAYS|OPEN_ALWAYS|TRUNCATE_EXISTING|gate/folder_creation.h (a file is created only there)'
  'Disposition::(Create|OpenOrCreate)|gate/folder_creation.h (a file is created only there)'
)

status=0
checked=0
while IFS= read -r file; do
  checked=$((checked + 1))
  for family in "${families[@]}"; do
    pattern=${family%|*}
    way=${family##*|}
    # Comments are text, not calls.
    while IFS=: read -r line text; do
      echo "$file:$line: ${text#"${text%%[![:space:]]*}"}" >&2
      echo "  privileged actions go through gate/: use $way" >&2
      status=1
    done < <(sed 's://.*$::' "$file" | grep -nE "\\b($pattern)" || true)
  done
done < <(find rules win description controls removal finish app checker \
           -path gate -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
echo "gate: $checked files checked, $([[ $status == 0 ]] && echo clean || echo "calls outside gate/ found")"
exit $status
