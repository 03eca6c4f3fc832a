#!/usr/bin/env bash
# Keeps every privileged action in one room, win/gate/: the calls that
# delete, rename, schedule for the restart, create, load a library or start
# a program appear nowhere else in the program's code. A reviewer then reads
# the privileged surface in one place. Test helpers (tests/, bench/) are
# exempt.
set -euo pipefail
cd "$(dirname "$0")/.."

# A family of calls, and the way the gate offers instead.
families=(
  'DeleteFile[AW]?\b|win::gate::DeleteOpenEntry (win/gate/entry_deletion.h)'
  'RemoveDirectory[AW]?\b|win::gate::DeleteOpenEntry (win/gate/entry_deletion.h)'
  'MoveFile(Ex|WithProgress|Transacted)?[AW]?\b|win::gate::DeleteAtRestart (win/gate/restart_delete.h)'
  'CreateDirectory(Ex|Transacted)?[AW]?\b|win::gate::CreateFolders / MakeNewFolder (win/gate/folder_creation.h)'
  'RegDelete(Key|Value|Tree)\w*|win::gate::DeleteKeyValue / DeleteOpenedKey (win/gate/registry_key.h)'
  'LoadLibrary\w*|win::gate::LoadSystemLibrary (win/gate/system_library.h)'
  'CreateProcess\w*|win::gate::RunSystemProgram / StartHiddenProgram (win/gate/program_start.h)'
  'ShellExecute\w*|win::gate::StartThroughShell (win/gate/shell_library.h)'
  'FileDispositionInfo\w*|win::gate::DeleteOpenEntry (win/gate/entry_deletion.h)'
  'CREATE_NEW|CREATE_ALWAYS|OPEN_ALWAYS|TRUNCATE_EXISTING|win/gate/folder_creation.h (a file is created only there)'
  'Disposition::(Create|OpenOrCreate)|win/gate/folder_creation.h (a file is created only there)'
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
      echo "  privileged actions go through win/gate/: use $way" >&2
      status=1
    done < <(sed 's://.*$::' "$file" | grep -nE "\\b($pattern)" || true)
  done
done < <(find win description controls removal finish app checker \
           -path win/gate -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
echo "gate: $checked files checked, $([[ $status == 0 ]] && echo clean || echo "calls outside win/gate/ found")"
exit $status
