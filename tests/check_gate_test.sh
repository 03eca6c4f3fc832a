#!/usr/bin/env bash
# The gate check's own test. In a copy of the source folders it plants each
# call that scripts/check-gate.sh bans, one line at a time, and requires the
# check to fail naming the planted file and line; the same calls in
# comments, and names that only look like them, must add no failure. Every
# name in every family of the check needs a planted call here, so a family
# added there without one here fails too. Takes a few seconds.
set -euo pipefail
export LC_ALL=C  # as the check matches
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy=$scratch/copy0
mkdir -p "$copy/scripts"
cp "$root/scripts/check-gate.sh" "$copy/scripts/"
for folder in rules win gate description controls removal finish app checker; do
  cp -R "$root/$folder" "$copy/$folder"
done

# Each line a banned call, planted alone at the end of removal/component.cpp
# as the body of a function.
mapfile -t calls <<'EOF'
DeleteFileW(path.c_str())
DeleteFileA(path.c_str())
DeleteFile(path.c_str())
DeleteFileTransactedW(path.c_str(), transaction)
RemoveDirectoryW(path.c_str())
RemoveDirectoryTransactedW(path.c_str(), transaction)
CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr)
NtOpenFile(&file, DELETE, &attributes, &io, 0, FILE_DELETE_ON_CLOSE)
SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)
NtSetInformationFile(file, &io, &info, sizeof info, kInformationClass)
ZwSetInformationFile(file, &io, &info, sizeof info, kInformationClass)
Send(file, FileDispositionInfo, &disposition)
Send(file, FileDispositionInfoEx, &disposition)
Send(file, FileRenameInfo, &rename)
Send(file, FileRenameInfoEx, &rename)
Send(file, FileLinkInfo, &link)
ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr)
SHFileOperationW(&operation)
CreateHardLinkW(link.c_str(), path.c_str(), nullptr)
CreateHardLinkTransactedW(link.c_str(), path.c_str(), nullptr, transaction)
CreateSymbolicLinkW(link.c_str(), path.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)
CreateSymbolicLinkTransactedW(link.c_str(), path.c_str(), 0, transaction)
DeviceIoControl(file, FSCTL_SET_REPARSE_POINT, buffer, size, nullptr, 0, &bytes, nullptr)
DeviceIoControl(file, FSCTL_DELETE_REPARSE_POINT, buffer, size, nullptr, 0, &bytes, nullptr)
DefineDosDeviceW(DDD_RAW_TARGET_PATH, L"Q:", target.c_str())
SetVolumeMountPointW(L"C:\\mount\\", volume.c_str())
DeleteVolumeMountPointW(L"C:\\mount\\")
MoveFileW(from.c_str(), to.c_str())
MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
MoveFileWithProgressW(from.c_str(), to.c_str(), nullptr, nullptr, 0)
MoveFileTransactedW(from.c_str(), to.c_str(), nullptr, nullptr, 0, transaction)
CopyFileW(from.c_str(), to.c_str(), TRUE)
CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0)
CopyFile2(from.c_str(), to.c_str(), nullptr)
CopyFileTransactedW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0, transaction)
CreateDirectoryW(path.c_str(), nullptr)
CreateDirectoryExW(model.c_str(), path.c_str(), nullptr)
CreateDirectoryTransactedW(model.c_str(), path.c_str(), nullptr, transaction)
SHCreateDirectoryExW(nullptr, path.c_str(), nullptr)
CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)
CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)
CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr)
CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr)
OpenFile(name, &info, OF_CREATE)
OpenFile(name, &info, OF_DELETE)
request.disposition = gate::Disposition::Create
request.disposition = gate::Disposition::OpenOrCreate
NtDeleteFile(&attributes)
ZwDeleteFile(&attributes)
NtCreateFile(&file, access, &attributes, &io, nullptr, 0, 0, kFileCreate, 0, nullptr, 0)
ZwCreateFile(&file, access, &attributes, &io, nullptr, 0, 0, kFileCreate, 0, nullptr, 0)
_wunlink(path.c_str())
_unlink(name)
unlink(name)
_wrmdir(path.c_str())
rmdir(name)
_wmkdir(path.c_str())
mkdir(name)
_wrename(from.c_str(), to.c_str())
std::rename(from, to)
_wremove(path.c_str())
std::filesystem::remove(path)
std::filesystem::remove_all(path)
std::filesystem::rename(from, to)
std::filesystem::create_directories(path)
std::filesystem::create_symlink(path, link)
std::filesystem::copy_file(from, to)
RegDeleteKeyW(root, name.c_str())
RegDeleteKeyExW(root, name.c_str(), KEY_WOW64_64KEY, 0)
RegDeleteValueW(key, name.c_str())
RegDeleteTreeW(key, nullptr)
SHDeleteKeyW(root, name.c_str())
SHDeleteValueW(root, name.c_str(), value.c_str())
SHDeleteEmptyKeyW(root, name.c_str())
NtDeleteKey(key)
ZwDeleteKey(key)
NtDeleteValueKey(key, &name)
ZwDeleteValueKey(key, &name)
RegCreateKeyW(root, name.c_str(), &key)
RegCreateKeyExW(root, name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)
RegCreateKeyTransactedW(root, name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr, transaction, nullptr)
RegSetValueW(key, nullptr, REG_SZ, text, 0)
RegSetValueExW(key, name.c_str(), 0, REG_SZ, data, size)
RegSetKeyValueW(key, nullptr, name.c_str(), REG_SZ, data, size)
RegRenameKey(key, nullptr, name.c_str())
RegCopyTreeW(from, nullptr, to)
SHSetValueW(root, name.c_str(), value.c_str(), REG_SZ, data, size)
SHCopyKeyW(from, nullptr, to, 0)
NtCreateKey(&key, KEY_WRITE, &attributes, 0, nullptr, 0, nullptr)
ZwCreateKey(&key, KEY_WRITE, &attributes, 0, nullptr, 0, nullptr)
NtCreateKeyTransacted(&key, KEY_WRITE, &attributes, 0, nullptr, 0, transaction, nullptr)
NtSetValueKey(key, &name, 0, REG_SZ, data, size)
NtRenameKey(key, &name)
RegRestoreKeyW(key, file.c_str(), 0)
RegLoadKeyW(HKEY_USERS, name.c_str(), file.c_str())
RegLoadAppKeyW(file.c_str(), &key, KEY_ALL_ACCESS, 0, 0)
RegReplaceKeyW(key, nullptr, file.c_str(), old.c_str())
RegSaveKeyW(key, file.c_str(), nullptr)
RegSaveKeyExW(key, file.c_str(), nullptr, REG_LATEST_FORMAT)
LoadLibraryW(name.c_str())
LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)
LoadLibraryA("version.dll")
LoadPackagedLibrary(name.c_str(), 0)
LdrLoadDll(nullptr, nullptr, &name, &module)
CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)
CreateProcessAsUserW(token, nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)
CreateProcessWithLogonW(user, domain, password, 0, nullptr, line.data(), 0, nullptr, nullptr, &start, &process)
CreateProcessWithTokenW(token, 0, nullptr, line.data(), 0, nullptr, nullptr, &start, &process)
WinExec("cmd.exe /c del x", SW_HIDE)
LoadModule("program.exe", &parameters)
system("del x")
std::system("del x")
_wsystem(L"del x")
_spawnl(_P_WAIT, "cmd.exe", "cmd.exe", nullptr)
_wspawnvp(_P_NOWAIT, L"cmd.exe", arguments)
_execv("cmd.exe", arguments)
_wexecvpe(L"cmd.exe", arguments, environment)
execlp("sh", "sh", nullptr)
posix_spawn(&pid, "/bin/sh", nullptr, nullptr, arguments, environ)
_popen("dir", "r")
_wpopen(L"dir", L"r")
popen("ls", "r")
NtCreateUserProcess(&process, &thread, PROCESS_ALL_ACCESS, THREAD_ALL_ACCESS, nullptr, nullptr, 0, 0, parameters, &info, nullptr)
ZwCreateProcessEx(&process, PROCESS_ALL_ACCESS, nullptr, parent, 0, section, nullptr, nullptr, 0)
RtlCreateUserProcess(&image, 0, parameters, nullptr, nullptr, nullptr, FALSE, nullptr, nullptr, &information)
CreateServiceW(manager, name, name, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, path, nullptr, nullptr, nullptr, nullptr, nullptr)
StartServiceW(service, 0, nullptr)
ChangeServiceConfigW(service, SERVICE_NO_CHANGE, SERVICE_DEMAND_START, SERVICE_NO_CHANGE, path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOW)
ShellExecuteExW(&info)
CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &link)
CoCreateInstanceEx(clsid, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 1, &result)
CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory)
CoGetObject(L"Elevation:Administrator!new:{x}", &options, IID_IUnknown, &object)
CoGetInstanceFromFile(nullptr, &clsid, nullptr, CLSCTX_ALL, STGM_READ, name, 1, &result)
auto* const lookup = GetProcAddress(module, "GetTempPath2W")
LdrGetProcedureAddress(module, &name, 0, &address)
EOF

# Each line where, whether the check must catch it, and what: the calls
# looked up by name, the gate's own room, and code around a call that a
# comment stripper could take for a comment. "\n" starts another line; the
# call caught is on the last one.
mapfile -t cases <<'EOF'
caught  win/paths.cpp          FARPROC function = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W");
caught  gate/rule.cpp          FARPROC function = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryKey");
allowed gate/rule.cpp          BOOL deleted = DeleteFileW(path.c_str());
allowed win/system_function.h  FARPROC function = GetProcAddress(module, name);
caught  removal/component.cpp  auto* const call = win::SystemFunction<Call>(kernel32, "DeleteFileW");
caught  removal/component.cpp  Log(L"http://example.com/"); DeleteFileW(path.c_str());
caught  removal/component.cpp  /* a comment */ DeleteFileW(path.c_str());
caught  removal/component.cpp  /* one\ntwo */ DeleteFileW(path.c_str());
caught  removal/component.cpp  const char* text = "\" /*"; DeleteFileW(path.c_str());
caught  removal/component.cpp  const char* text = R"(" // )"; DeleteFileW(path.c_str());
caught  removal/component.cpp  const char* text = R"x(\n/* )x";\nDeleteFileW(path.c_str());
allowed removal/component.cpp  const char* text = R"(")"; // "DeleteFileW(path.c_str());
allowed removal/component.cpp  const char quote = '"'; // "DeleteFileW(path.c_str());
allowed removal/component.cpp  const char slash = '/'; // '/' DeleteFileW(path.c_str());
allowed removal/component.cpp  const int count = 1'000; // it's DeleteFileW(path.c_str());
EOF

# Names that only look like a banned call, planted together; none may fail.
mapfile -t lookalikes <<'EOF'
const std::wstring system_folder = win::SystemFolderW();
const auto now = std::chrono::system_clock::now();
const bool filesystem_checked = FileSystemChecked(file_system(path));
int execution = my_execl(1) + _exec + spawned + popen_count;
timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
SHELLEXECUTEINFOW info{};
bool DeleteFileWhenDone(); bool RemoveDirectoryOnce(); void OnCreateDirectoryDone();
const int kDeleteFileCount = ListedDeleteFile(path) + MyLoadModuleCount;
const bool remove_all_done = rename_count > 0 && unlinked && spawnl_count;
/* DeleteFileW(path.c_str());
   CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &s, &p);
*/ int after_the_comment = 0;
// A comment that goes on \
   DeleteFileW(path.c_str());
EOF

# Every plant as "expectation<TAB>file<TAB>text": the calls one by one,
# the cases, then each call once in a // comment and once in a /* */ one,
# and the look-alikes, each of those two sets planted at once, one line
# each, so that a failure names the line and with it what was planted.
tab=$'\t'
jobs=()
comments=()
for call in "${calls[@]}"; do
  jobs+=("caught${tab}removal/component.cpp${tab}void PlantedCall() { $call; }")
  comments+=("// $call;" "    /* $call; */")
done
for case in "${cases[@]}"; do
  read -r expectation file text <<<"$case"
  jobs+=("$expectation$tab$file$tab$text")
done
jobs+=("allowed${tab}removal/component.cpp$tab$(printf '%s\\n' "${comments[@]}")")
jobs+=("allowed${tab}removal/component.cpp$tab$(printf '%s\\n' "${lookalikes[@]}")")
for job in "${jobs[@]}"; do
  IFS=$tab read -r expectation file text <<<"$job"
  if [[ ! -f $copy/$file ]]; then
    echo "check-gate test: $file, where calls are planted, is gone; plant them elsewhere" >&2
    exit 1
  fi
done

# The check on the copy as it is: its failures (the gate's own lookups by
# name, until they go through win/system_function.h) are what every plant is
# compared with.
declare -A clean_errors=()
run_check() {  # sets status and new_errors, the lines not there before
  status=0
  bash "$copy/scripts/check-gate.sh" >/dev/null 2>"$copy.errors" || status=$?
  local line
  new_errors=()
  while IFS= read -r line; do
    [[ -n ${clean_errors[$line]+x} ]] || new_errors+=("$line")
  done <"$copy.errors"
}
run_check
clean_status=$status
while IFS= read -r line; do clean_errors[$line]=1; done <"$copy.errors"

original=()
plant() {  # file, text ("\n" between lines): appended; planted_at is the first line's number
  target=$copy/$1
  mapfile -t original <"$target"
  planted_at=$((${#original[@]} + 1))
  printf '%s\n' "${original[@]}" "${2//'\n'/$'\n'}" >"$target"
}
unplant() { printf '%s\n' "${original[@]}" >"$target"; }
named() {  # file, line: whether a new error names them
  local error
  for error in "${new_errors[@]}"; do [[ $error == "$1:$2: "* ]] && return 0; done
  return 1
}
expect_caught() {  # file, text; prints the result
  plant "$1" "$2"
  run_check
  unplant
  local text=${2//'\n'/$'\n'}
  local breaks=${text//[!$'\n']/}  # the call is on the last planted line
  if ((status != 0)) && named "$1" $((planted_at + ${#breaks})); then
    echo caught
  else
    echo "missed${tab}not caught in $1: $2"
  fi
}
expect_allowed() {  # file, text; prints the result
  plant "$1" "$2"
  run_check
  unplant
  if ((status == clean_status)) && ((${#new_errors[@]} == 0)); then
    echo allowed
  else
    local error
    echo "missed${tab}caught, but allowed in $1: ${2:0:200}"
    for error in "${new_errors[@]}"; do echo "detail${tab}    $error"; done
  fi
}

# Side by side, each worker in its own copy, on every worker-th plant.
workers=$(nproc 2>/dev/null || echo 2)
if ((workers > 4)); then workers=4; fi
for ((w = 1; w < workers; w++)); do cp -R "$scratch/copy0" "$scratch/copy$w"; done
pids=()
for ((w = 0; w < workers; w++)); do
  (
    copy=$scratch/copy$w
    for ((j = w; j < ${#jobs[@]}; j += workers)); do
      IFS=$tab read -r expectation file text <<<"${jobs[j]}"
      "expect_$expectation" "$file" "$text"
    done
  ) >"$scratch/results$w" &
  pids+=($!)
done
missed=()
for pid in "${pids[@]}"; do wait "$pid" || missed+=("a worker stopped early"); done
caught=0 allowed=0 results=0
while IFS=$tab read -r result detail; do
  case $result in
    caught) caught=$((caught + 1)) ;;
    allowed) allowed=$((allowed + 1)) ;;
    detail) missed+=("$detail"); continue ;;
    *) missed+=("$detail") ;;
  esac
  results=$((results + 1))
done < <(cat "$scratch"/results*)
((results == ${#jobs[@]})) || missed+=("$results results for ${#jobs[@]} plants")

# Every name of every family has a planted call: the families as the check
# defines them, each split at its top-level "|".
families=() lookup=
eval "$(sed -n '/^nothing=/,/^)$/p; /^lookup=/p' "$root/scripts/check-gate.sh")"
patterns=("$lookup")
for family in "${families[@]}"; do patterns+=("${family%|*}"); done
names=0
for pattern in "${patterns[@]}"; do
  depth=0 name=
  for ((i = 0; i <= ${#pattern}; i++)); do
    c=${pattern:i:1}
    if [[ -z $c || ($c == '|' && $depth == 0) ]]; then
      names=$((names + 1))
      regex="\\b($name)"
      found=
      for call in "${calls[@]}"; do
        if [[ $call =~ $regex ]]; then found=1; break; fi
      done
      [[ -n $found ]] || missed+=("no planted call for $name")
      name=
      continue
    fi
    [[ $c == '(' ]] && depth=$((depth + 1))
    [[ $c == ')' ]] && depth=$((depth - 1))
    name+=$c
  done
done

if ((${#missed[@]})); then
  printf 'check-gate test: %s\n' "${missed[@]}" >&2
  exit 1
fi
echo "check-gate test: $caught planted calls caught, $((${#calls[@]} * 2)) comments ignored," \
  "$((${#lookalikes[@]} + allowed - 2)) look-alike and allowed lines passed," \
  "$names names in $((${#families[@]} + 1)) families covered"
