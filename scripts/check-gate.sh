#!/usr/bin/env bash
# Keeps every privileged action in one room, gate/: the calls that
# delete, rename, link, schedule for the restart, create, load a library or
# start a program appear nowhere else in the program's code. A reviewer then
# reads the privileged surface in one place. Test helpers (tests/, bench/,
# demo/, fuzz/) are exempt. A function found by name at run time is looked
# up in one place too, win/system_function.h, checked in gate/ as well.
# Comments are text, not calls; string literals are kept, since a name in a
# string can be looked up and called. tests/check_gate_test.sh plants each
# banned call and checks that it is caught.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C  # bytes and ASCII words: the same matches everywhere, and fast

# A family of calls (an extended regular expression, matched from the start
# of a word), and the way the gate offers instead. Outside gate/ only.
nothing='nothing outside gate/ may do this'
families=(
  'DeleteFile(Transacted)?[AW]?\b|use gate::OpenEntry and DeleteEntry (gate/entry_deletion.h)'
  'RemoveDirectory(Transacted)?[AW]?\b|use gate::OpenEntry and DeleteEntry (gate/entry_deletion.h)'
  'FILE_FLAG_DELETE_ON_CLOSE|FILE_DELETE_ON_CLOSE|use gate::OpenEntry and DeleteEntry (gate/entry_deletion.h)'
  'SetFileInformationByHandle|(Nt|Zw)SetInformationFile|FileDispositionInfo\w*|use gate::OpenEntry and DeleteEntry (gate/entry_deletion.h)'
  'FileRenameInfo\w*|FileLinkInfo\w*|ReplaceFile\w*|SHFileOperation\w*|'"$nothing"
  'CreateHardLink\w*|CreateSymbolicLink\w*|FSCTL_(SET|DELETE)_REPARSE_POINT\w*|DefineDosDevice\w*|(Set|Delete)VolumeMountPoint\w*|'"$nothing"
  'MoveFile\w*|use gate::DeleteAtRestart (gate/restart_delete.h); nothing outside gate/ may move or rename'
  'CopyFile\w*|use gate/folder_creation.h (a file is created only there)'
  'CreateDirectory(Ex|Transacted)?[AW]?\b|SHCreateDirectory\w*|use gate::OpenFolderChain / MakeNewFolder (gate/folder_creation.h)'
  'CREATE_NEW|CREATE_ALWAYS|OPEN_ALWAYS|TRUNCATE_EXISTING|OF_(CREATE|DELETE)\b|use gate/folder_creation.h (a file is created only there)'
  'Disposition::(Create|OpenOrCreate)|use gate/folder_creation.h (a file is created only there)'
  '(Nt|Zw)DeleteFile\b|use gate::OpenEntry and DeleteEntry (gate/entry_deletion.h)'
  '(Nt|Zw)CreateFile\b|use gate/folder_creation.h (a file is created only there)'
  '(_w?)?(unlink|rmdir|mkdir)\s*\(|_w?rename\s*\(|std::rename\s*\(|_wremove\s*\(|filesystem::(remove|remove_all|rename|create_\w+|copy\w*)\b|'"$nothing"
  'RegDelete(Key|Value|Tree)\w*|SHDelete\w*|(Nt|Zw)Delete(Value)?Key\b|use gate::DeleteKeyValue / DeleteOpenedKey / DeleteKeyTree (gate/registry_key.h)'
  'RegCreateKey\w*|RegSetValue\w*|RegSetKeyValue\w*|RegRenameKey\b|RegCopyTree\w*|SHSetValue\w*|SHCopyKey\w*|(Nt|Zw)(CreateKey\w*|SetValueKey|RenameKey)\b|'"$nothing"
  'RegRestoreKey\w*|RegLoadKey\w*|RegLoadAppKey\w*|RegReplaceKey\w*|RegSaveKey\w*|'"$nothing"
  'LoadLibrary\w*|LoadPackagedLibrary\b|LdrLoadDll\b|use gate::LoadSystemLibrary (gate/system_library.h)'
  'CreateProcess\w*|WinExec\b|LoadModule\b|system\s*\(|_wsystem\s*\(|(_w?)?spawn[lv]p?e?\s*\(|posix_spawnp?\s*\(|(_w?)?exec[lv]p?e?\s*\(|(_w?)?popen\s*\(|use gate::RunSystemProgram / StartHiddenProgram (gate/program_start.h)'
  '(Nt|Zw)CreateUserProcess\b|(Nt|Zw)CreateProcess\w*|RtlCreateUserProcess\w*|CreateService\w*|StartService\w*|ChangeServiceConfig\w*|'"$nothing"
  'ShellExecute\w*|use gate::StartThroughShell (gate/shell_library.h)'
  'CoCreateInstance\w*|CoGetClassObject\b|CoGetObject\b|CoGetInstanceFrom\w*|'"$nothing"
)
# Checked everywhere, gate/ included, but in the one header that may.
lookup='GetProcAddress\w*|LdrGetProcedureAddress\w*'
lookup_home=win/system_function.h
lookup_way='use win::SystemFunction (win/system_function.h)'

shopt -s globstar extglob nullglob
files=()
for folder in rules win gate description controls removal finish app checker; do
  files+=("$folder"/**/*.@(c|cc|cpp|cxx|h|hpp|inl))
done
(( ${#files[@]} )) || { echo "gate: no source files found" >&2; exit 1; }

# Every line as "file:line:code", each comment replaced by a space; string
# and character literals are kept as they are, and a "//" or "/*" inside one
# starts no comment. Of those, the lines that name a call of any family.
all=$lookup
for family in "${families[@]}"; do all+="|${family%|*}"; done
code_lines=$(awk '
function token_start(text, at,    k) {  # first character of the word ending before `at`
  k = at - 1
  while (k >= 1 && substr(text, k, 1) ~ /[0-9A-Za-z_.'"'"']/) k--
  return substr(text, k + 1, at - k - 1)
}
FNR == 1 { in_block = 0; in_raw = 0; in_line = 0 }
{
  line = $0
  sub(/\r$/, "", line)
  n = length(line)
  out = ""
  if (in_line) {  # a // comment that ended in a backslash goes on
    in_line = (substr(line, n, 1) == "\\")
    next
  }
  if (!in_block && !in_raw && line !~ /[\/"'"'"']/) {  # nothing to strip
    if (line ~ /[^ \t]/) print FILENAME ":" FNR ":" line
    next
  }
  i = 1
  while (i <= n) {
    rest = substr(line, i)
    if (in_block) {
      j = index(rest, "*/")
      if (j == 0) { i = n + 1; break }
      i += j + 1; in_block = 0; out = out " "
      continue
    }
    if (in_raw) {
      j = index(rest, raw_end)
      if (j == 0) { out = out rest; i = n + 1; break }
      out = out substr(rest, 1, j - 1 + length(raw_end))
      i += j - 1 + length(raw_end); in_raw = 0
      continue
    }
    if (!match(rest, /\/\/|\/\*|["'"'"']/)) { out = out rest; break }
    out = out substr(rest, 1, RSTART - 1)
    i += RSTART - 1
    c = substr(line, i, 1)
    two = substr(line, i, 2)
    if (two == "//") { in_line = (substr(line, n, 1) == "\\"); break }
    if (two == "/*") { in_block = 1; i += 2; out = out " "; continue }
    word = token_start(line, i)
    if (c == "'"'"'" && word ~ /^[0-9]/) { out = out c; i++; continue }  # 1'"'"'000
    if (c == "\"" && word ~ /^(u8|[uUL])?R$/) {  # R"delimiter( ... )delimiter"
      paren = index(substr(line, i + 1), "(")
      if (paren > 0) {
        raw_end = ")" substr(line, i + 1, paren - 1) "\""
        out = out substr(line, i, paren + 1); i += paren + 1; in_raw = 1
        continue
      }
    }
    j = i + 1
    while (j <= n) {
      d = substr(line, j, 1)
      if (d == "\\") { j += 2; continue }
      if (d == c) break
      j++
    }
    out = out substr(line, i, j - i + 1)
    i = j + 1
  }
  if (out ~ /[^ \t]/) print FILENAME ":" FNR ":" out
}' "${files[@]}" </dev/null)
found=$(grep -E "^[^:]*:[0-9]+:.*\\b($all)" <<<"$code_lines") || (($? == 1)) ||
  { echo "gate: the search failed" >&2; exit 2; }
candidates=()
[[ -z $found ]] || mapfile -t candidates <<<"$found"

status=0
report() {  # advice
  echo "$file:$line: $code" >&2
  echo "  $1" >&2
  status=1
}
for candidate in "${candidates[@]}"; do
  file=${candidate%%:*}
  line=${candidate#*:}
  code=${line#*:}
  line=${line%%:*}
  code=${code#"${code%%[![:space:]]*}"}
  code=${code%"${code##*[![:space:]]}"}
  if [[ $file != gate/* ]]; then
    for family in "${families[@]}"; do
      pattern="\\b(${family%|*})"
      if [[ $code =~ $pattern ]]; then
        report "privileged actions go through gate/: ${family##*|}"
      fi
    done
  fi
  pattern="\\b($lookup)"
  if [[ $file != "$lookup_home" && $code =~ $pattern ]]; then
    report "functions found by name are looked up in one place: $lookup_way"
  fi
done

inside=0
for file in "${files[@]}"; do [[ $file == gate/* ]] && inside=$((inside + 1)); done
echo "gate: $((${#files[@]} - inside)) files checked, and $inside in gate/ for lookups by name," \
  "$([[ $status == 0 ]] && echo clean || echo "calls outside their place found")"
exit $status
