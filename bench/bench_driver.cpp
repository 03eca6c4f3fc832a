// The benchmark driver: runs one measurement inside Wine and prints its
// figures as "name value" lines for scripts/bench.sh.
//
//   census <folder>                      what a generated tree holds
//   sweep <ours> <rd> <shell> <order>    three identical trees, three ways
//   sweep_parts <earlier> <relative> <by_path> <by_find> <id_check> <order>
//                                        the sweep's calls timed, and variants
//   removal <ours.ini> <floor.ini> <ours_first>
//   removal_parts <parts.ini> <single.ini>
//                                        a listed file's calls timed, and DeleteFileA
//   startup <runs> <name> <exe> [<name> <exe> ...]
//                                        process start to visible window
//   job <ours_dir> <program_dir> <peer_dir> <order>
//   fixed <runs> <empty_program> <empty_program_imports> <installation> <peer_uninstaller> <work>
//                                        the whole job's fixed costs, each alone
//   cleanup                              the benchmark's registry keys
//
// Folders are given without a trailing backslash.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_common.h"
#include "bench/sweep_costs.h"
#include "app/program_state.h"
#include "app/rights_check.h"
#include "rules/batch_text.h"
#include "description/ini_reader.h"
#include "gate/folder_entries.h"
#include "gate/folder_sweep.h"
#include "gate/judged_folder.h"
#include "gate/detail/mark_deletion.h"
#include "win/handles.h"
#include "gate/entry_deletion.h"
#include "gate/detail/native_open.h"
#include "win/open_entry.h"
#include "rules/path_text.h"
#include "win/paths.h"
#include "removal/removal_sequence.h"

using namespace bench;

namespace {

// ---- census ---------------------------------------------------------------

struct Census {
    long files = 0, folders = 0, read_only = 0, hidden = 0, max_depth = 0;
};

void Count(const std::string& folder, int depth, Census& census) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ++census.folders;
            if (depth + 1 > census.max_depth) census.max_depth = depth + 1;
            Count(folder + "\\" + name, depth + 1, census);
        } else {
            ++census.files;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ++census.read_only;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ++census.hidden;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

int CensusCommand(const std::string& folder) {
    Census census;
    Count(folder, 0, census);
    Figure("tree.files", census.files);
    Figure("tree.folders", census.folders);
    Figure("tree.read_only", census.read_only);
    Figure("tree.hidden", census.hidden);
    Figure("tree.max_depth", census.max_depth);
    return 0;
}

// ---- folder sweep -----------------------------------------------------------

// The sweep as the finishing runs it: on the folder held for its length.
void SweepHeld(const std::wstring& folder) {
    std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(folder);
    const gate::FolderJudgement judged = gate::JudgeInstallationFolder(held);
    if (!judged.folder) return;
    gate::PathSafety safety;
    win::NoLog no_log;
    gate::SweepFolder(*judged.folder, safety, no_log, gate::kInstallationSweep);
}

double SweepOurs(const std::string& folder) {
    const double start = NowMs();
    SweepHeld(Wide(folder + "\\"));
    RemoveDirectoryA(folder.c_str());  // the shell deletes remove the folder too
    return NowMs() - start;
}

double ShellRd(const std::string& folder) {
    return RunAndWait("cmd.exe /c rd /s /q \"" + folder + "\"", "C:\\");
}

double ShellFileOperation(const std::string& folder) {
    std::string from = folder;
    from.push_back('\0');  // the list ends with a second zero
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const double start = NowMs();
    SHFileOperationA(&operation);
    return NowMs() - start;
}

int SweepCommand(const std::string& ours, const std::string& rd, const std::string& shell,
                 int order) {
    struct Contender {
        const char* name;
        std::function<double()> run;
        std::string folder;
    };
    std::vector<Contender> contenders = {
        {"ours", [&] { return SweepOurs(ours); }, ours},
        {"rd", [&] { return ShellRd(rd); }, rd},
        {"shfileop", [&] { return ShellFileOperation(shell); }, shell},
    };
    for (size_t i = 0; i < contenders.size(); ++i) {
        Contender& c = contenders[(i + static_cast<size_t>(order)) % contenders.size()];
        Figure(std::string("sweep.") + c.name + "_ms", c.run());
        Figure(std::string("sweep.") + c.name + "_left",
               static_cast<double>(CountEntries(c.folder)));
    }
    // What starting the command interpreter alone costs, to tell it apart.
    std::vector<double> empty;
    for (int i = 0; i < 3; ++i) empty.push_back(RunAndWait("cmd.exe /c rem", "C:\\"));
    Figure("sweep.cmd_start_ms", Median(empty));
    return 0;
}

// Each timed sweep on its own copy of the tree; the emptied folder is
// removed afterwards as in SweepOurs, outside the time.
int SweepPartsCommand(const std::vector<std::string>& folders, int order) {
    struct Contender {
        const char* name;
        std::function<SweepCosts(const std::wstring&)> run;
    };
    const std::vector<Contender> contenders = {
        {"earlier", [](const std::wstring& f) { return SweepEarlierTimed(f); }},
        {"relative", [](const std::wstring& f) { return SweepVariantTimed(f, {}); }},
        {"by_path",
         [](const std::wstring& f) {
             return SweepVariantTimed(f, {false, true, false});
         }},
        {"by_find",
         [](const std::wstring& f) {
             return SweepVariantTimed(f, {true, false, false});
         }},
        {"id_check",
         [](const std::wstring& f) {
             return SweepVariantTimed(f, {true, true, true});
         }},
    };
    for (size_t i = 0; i < contenders.size(); ++i) {
        const size_t k = (i + static_cast<size_t>(order)) % contenders.size();
        const std::string prefix = std::string("sweep_parts.") + contenders[k].name;
        PrintSweepCosts(prefix, contenders[k].run(Wide(folders[k] + "\\")));
        RemoveDirectoryA(folders[k].c_str());
        Figure(prefix + "_left", static_cast<double>(CountEntries(folders[k])));
    }
    return 0;
}

// ---- removal sequence --------------------------------------------------------

// The floor: the same deletions from lists already in memory.
double RemoveFromMemory(const RecordedItems& items) {
    const double start = NowMs();
    for (const std::string& path : items.files) DeleteFileA(path.c_str());
    for (const RegItem& item : items.values) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(item.root, item.key.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, item.value.c_str());
            RegCloseKey(key);
        }
    }
    for (const std::string& path : items.shortcuts) DeleteFileA(path.c_str());
    if (!items.app_key.empty()) {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, UninstallEntry(items.app_key).c_str());
    }
    return NowMs() - start;
}

double RemoveWithOurs(const std::string& ini_path, const std::string& app_key) {
    const double start = NowMs();
    description::IniReader ini(Wide(ini_path));
    win::NoLog no_log;
    removal::RemoveRecordedItems(ini, app_key, L"", no_log);
    return NowMs() - start;
}

// Where the time beyond the floor goes: the parse of the description and
// the reads that the removal sequence makes of it in memory, without
// deleting anything.
void TimeDescriptionReads(const std::string& ini_path, const RecordedItems& items) {
    description::IniReader ini(Wide(ini_path));
    double start = NowMs();
    ini.SetSection("oth");
    ini.ReadInteger("count", 0);
    Figure("removal.parse_ms", NowMs() - start);
    long reads = 0;
    start = NowMs();
    for (size_t n = 1; n <= items.files.size(); ++n) {
        const std::string entry = std::to_string(n);
        ini.ReadString(entry, "");
        ini.ReadBoolean(entry + "dllocx", false);
        reads += 2;
    }
    ini.SetSection("uninstall12");
    ini.ReadInteger("regcount", 0);
    for (size_t n = 1; n <= items.values.size(); ++n) {
        ini.SetSection("reg" + std::to_string(n));
        ini.ReadString("value", "");
        ini.ReadString("key", "");
        ini.ReadString("root", "");
        reads += 3;
    }
    ini.SetSection("lnk");
    ini.ReadInteger("count", 0);
    for (size_t n = 1; n <= items.shortcuts.size(); ++n) {
        ini.ReadString(std::to_string(n), "");
        ++reads;
    }
    reads += 3;
    Figure("removal.reads", static_cast<double>(reads));
    Figure("removal.reads_ms", NowMs() - start);
}

int RemovalCommand(const std::string& ours_ini, const std::string& floor_ini, bool ours_first) {
    const RecordedItems ours = LoadRecordedItems(ours_ini);
    const RecordedItems floor = LoadRecordedItems(floor_ini);
    CreateRegistryItems(ours);
    CreateRegistryItems(floor);
    Figure("removal.items",
           static_cast<double>(ours.files.size() + ours.values.size() + ours.shortcuts.size()));
    const long ours_before = CountLeftItems(ours);
    const long floor_before = CountLeftItems(floor);
    for (int i = 0; i < 2; ++i) {
        SettleRegistry();
        if ((i == 0) == ours_first) {
            Figure("removal.ours_ms", RemoveWithOurs(ours_ini, ours.app_key));
        } else {
            Figure("removal.floor_ms", RemoveFromMemory(floor));
        }
    }
    Figure("removal.ours_present_before", ours_before);
    Figure("removal.floor_present_before", floor_before);
    Figure("removal.ours_left", CountLeftItems(ours, true));
    Figure("removal.floor_left", CountLeftItems(floor, true));
    TimeDescriptionReads(ours_ini, ours);
    return 0;
}

// Where a listed file's deletion goes, call by call, as the removal makes
// them (removal/listed_file.cpp, removal/accepted_deletions.cpp): the full
// path; the open of each folder of files listed one after another; for
// each file, the open relative to its folder, the final path compared with
// the listed one, the disposition and the close; and once for each folder,
// the listing that confirms its files are gone. Beside it DeleteFileA
// alone on another copy. Files and shortcuts of the description.
int RemovalPartsCommand(const std::string& parts_ini, const std::string& single_ini) {
    RecordedItems parts = LoadRecordedItems(parts_ini);
    RecordedItems single = LoadRecordedItems(single_ini);
    for (RecordedItems* items : {&parts, &single}) {
        items->files.insert(items->files.end(), items->shortcuts.begin(), items->shortcuts.end());
    }
    double full_ms = 0, folder_ms = 0, open_ms = 0, final_ms = 0, disposition_ms = 0, close_ms = 0,
           gone_ms = 0;
    size_t folders = 0, still_there = 0, elsewhere = 0;
    std::wstring folder;
    win::UniqueFile held;
    // One listing of the folder once its files are closed: "." and ".."
    // alone are left.
    const auto confirm = [&] {
        const double t = NowMs();
        gate::FolderListing listing(held.get());
        size_t entries = 0;
        while (listing.Next()) ++entries;
        gone_ms += NowMs() - t;
        if (entries > 2) ++still_there;
    };
    gate::NativeRequest request;
    request.access = DELETE | FILE_READ_ATTRIBUTES;
    request.share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    request.kind = gate::Kind::File;
    for (const std::string& path : parts.files) {
        double t = NowMs();
        const std::optional<std::wstring> full = win::FullLongPath(Wide(path));
        full_ms += NowMs() - t;
        if (!full) continue;
        const std::wstring in = win::FolderOfPath(*full);
        if (!win::SamePathIgnoringCase(in, folder)) {
            if (held) confirm();
            folder = in;
            ++folders;
            t = NowMs();
            held.reset(CreateFileW(in.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            folder_ms += NowMs() - t;
        }
        if (!held) continue;
        t = NowMs();
        gate::NativeOpen file =
            gate::OpenNative(held.get(), std::wstring_view(*full).substr(in.size()), request);
        open_ms += NowMs() - t;
        if (!file.handle) continue;
        t = NowMs();
        const std::optional<std::wstring> final_path = win::FinalPathOf(file.handle.get());
        if (!final_path || !win::SamePathIgnoringCase(*final_path, *full)) ++elsewhere;
        final_ms += NowMs() - t;
        t = NowMs();
        (void)gate::detail::MarkForDeletion(file.handle.get());
        disposition_ms += NowMs() - t;
        t = NowMs();
        file.handle.reset();
        close_ms += NowMs() - t;
    }
    if (held) confirm();
    const double start = NowMs();
    for (const std::string& path : single.files) DeleteFileA(path.c_str());
    const double single_ms = NowMs() - start;
    Figure("removal_parts.files", static_cast<double>(parts.files.size()));
    Figure("removal_parts.folders", static_cast<double>(folders));
    Figure("removal_parts.full_path_ms", full_ms);
    Figure("removal_parts.folder_ms", folder_ms);
    Figure("removal_parts.open_ms", open_ms);
    Figure("removal_parts.final_path_ms", final_ms);
    Figure("removal_parts.disposition_ms", disposition_ms);
    Figure("removal_parts.close_ms", close_ms);
    Figure("removal_parts.gone_ms", gone_ms);
    Figure("removal_parts.delete_file_ms", single_ms);
    Figure("removal_parts_elsewhere", static_cast<double>(elsewhere));
    Figure("removal_parts_still_there", static_cast<double>(still_there));
    Figure("removal_parts_left",
           static_cast<double>(CountLeftItems(parts) + CountLeftItems(single)));
    return 0;
}

// ---- start-up and memory -------------------------------------------------------

struct WindowSearch {
    DWORD process_id;
    HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process_id && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct StartupRun {
    double window_ms = -1;        // process start to visible window
    double idle_ms = -1;          // process start to WaitForInputIdle's return
    double peak_working_set = 0;  // bytes, read while the window shows
};

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('\\') + 1);
}

StartupRun StartAndClose(const std::string& exe) {
    StartupRun run;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = "\"" + exe + "\"";
    const std::string folder = FolderOf(exe);
    const double start = NowMs();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return run;
    }
    WaitForInputIdle(process.hProcess, 20000);
    run.idle_ms = NowMs() - start;
    WindowSearch search{process.dwProcessId, nullptr};
    while (NowMs() - start < 20000) {
        EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        Sleep(1);
    }
    if (search.found) run.window_ms = NowMs() - start;
    // Let it paint and settle before its peak is read.
    Sleep(300);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
        run.peak_working_set = static_cast<double>(counters.PeakWorkingSetSize);
    }
    // Closing would take Wine two seconds for any top-level window here (it
    // waits that long for a window manager, and Xvfb has none), so the
    // process is ended instead; its window has been seen and measured.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

int StartupCommand(int runs, const std::vector<std::string>& names,
                   const std::vector<std::string>& exes) {
    // One run of each first, not counted: it loads the files into the cache.
    for (const std::string& exe : exes) StartAndClose(exe);
    for (int r = 0; r < runs; ++r) {
        for (size_t i = 0; i < exes.size(); ++i) {
            const size_t k = (i + static_cast<size_t>(r)) % exes.size();
            StartupRun run = StartAndClose(exes[k]);
            const std::string prefix = "startup." + names[k];
            Figure(prefix + "_window_ms", run.window_ms);
            Figure(prefix + "_idle_ms", run.idle_ms);
            Figure("memory." + names[k] + "_peak_ws_bytes", run.peak_working_set);
        }
    }
    return 0;
}

// ---- the whole job, against the peer ---------------------------------------------

// The batch file deletes the folder after the program has ended; waiting
// for it (untimed) keeps its work out of the next measurement.
void AwaitRemoval(const std::string& folder) {
    const double start = NowMs();
    while (GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES &&
           NowMs() - start < 10000) {
        Sleep(20);
    }
}

double JobInProcess(const std::string& folder, const std::string& app_key) {
    const double start = NowMs();
    description::IniReader ini(Wide(folder + "\\Uninstall.ini"));
    win::NoLog no_log;
    removal::RemoveRecordedItems(ini, app_key, L"", no_log);
    SweepHeld(Wide(folder + "\\"));
    return NowMs() - start;
}

int JobCommand(const std::string& ours, const std::string& program, const std::string& peer,
               int order) {
    const RecordedItems ours_items = LoadRecordedItems(ours + "\\Uninstall.ini");
    const RecordedItems program_items = LoadRecordedItems(program + "\\Uninstall.ini");
    const RecordedItems peer_items = LoadRecordedItems(peer + "\\items.ini");
    for (const RecordedItems* items : {&ours_items, &program_items, &peer_items}) {
        CreateRegistryItems(*items);
    }
    struct Contender {
        const char* name;
        std::function<double()> run;
        const RecordedItems* items;
        std::string tree;
    };
    std::vector<Contender> contenders = {
        {"ours_inprocess", [&] { return JobInProcess(ours, ours_items.app_key); }, &ours_items,
         ours + "\\tree"},
        // The program itself in its silent mode: the removal, the sweep and
        // the batch file that removes the program once it has ended.
        {"ours_process",
         [&] {
             DWORD code = 0;
             double ms = RunAndWait("\"" + program + "\\Uninstall.exe\" /S", program, &code);
             AwaitRemoval(program);
             return code == 0 ? ms : -1;
         },
         &program_items, program + "\\tree"},
        {"peer_process",
         [&] {
             DWORD code = 0;
             double ms = RunAndWait("\"" + peer + "\\uninst.exe\" /S _?=" + peer, peer, &code);
             return code == 0 ? ms : -1;
         },
         &peer_items, peer + "\\tree"},
    };
    for (size_t i = 0; i < contenders.size(); ++i) {
        Contender& c = contenders[(i + static_cast<size_t>(order)) % contenders.size()];
        const long before = CountLeftItems(*c.items);
        SettleRegistry();
        Figure(std::string("job.") + c.name + "_ms", c.run());
        Figure(std::string("job.") + c.name + "_items_before", before);
        Figure(std::string("job.") + c.name + "_items_left", CountLeftItems(*c.items, true));
        Figure(std::string("job.") + c.name + "_tree_left", CountEntries(c.tree));
    }
    return 0;
}

// ---- the whole job's fixed costs ----------------------------------------------------

// What the program pays whatever the size of the job, each part alone: a
// process's start (an empty program, and one that imports what the program
// imports), the program's own start up to where it finds no description,
// the rights probe it makes before anything happens, the start of the batch
// file's interpreter, and the whole program on an installation that lists
// nothing; beside it the peer's uninstaller built for nothing. The
// installation folder holds Uninstall.exe and a description with the
// window texts only; each run works on a folder of its own below work.

using Figures = std::vector<std::pair<std::string, double>>;

void CopyInto(const std::string& from_folder, const std::string& to_folder, const char* name) {
    CopyFileA((from_folder + "\\" + name).c_str(), (to_folder + "\\" + name).c_str(), FALSE);
}

double ProgramRun(const std::string& folder, DWORD expected_code) {
    DWORD code = 0;
    const double ms = RunAndWait("\"" + folder + "\\Uninstall.exe\" /S", folder, &code);
    return code == expected_code ? ms : -1;
}

// The probe as the program makes it, on the installation's own folder and
// the description held from it, as the program holds them from start-up.
double RightsProbe(const std::string& installation) {
    app::InstallDir = Wide(installation + "\\");
    app::InstallFolder = gate::HeldFolder::Open(app::InstallDir);
    if (!app::InstallFolder) return -1;
    app::UninstallIni =
        std::make_unique<description::IniReader>(app::InstallFolder->Handle(), L"Uninstall.ini",
                                                 app::InstallFolder->Path() + L"\\Uninstall.ini");
    app::DescriptionFound = true;
    app::AppKey = "Bench_Viewer";
    win::NoLog no_log;
    const double start = NowMs();
    const app::RightsOutcome outcome = app::CheckRights(false, {}, no_log);
    const double ms = NowMs() - start;
    app::UninstallIni.reset();
    app::InstallFolder.reset();
    return outcome.kind == app::RightsOutcome::Kind::Proceed ? ms : -1;
}

// The interpreter started as the program starts it, on a batch file that
// only deletes itself: the time until CreateProcess returns (what the
// program waits for) and until the interpreter has ended (what the machine
// spends while the program ends).
void BatchInterpreter(const std::string& folder, Figures& figures) {
    CreateDirectoryA(folder.c_str(), nullptr);
    {
        win::UniqueFile file(CreateFileA((folder + "\\delme.bat").c_str(), GENERIC_WRITE, 0,
                                         nullptr, CREATE_NEW, 0, nullptr));
        const char text[] = "@del delme.bat\r\n";
        DWORD written = 0;
        WriteFile(file.get(), text, sizeof text - 1, &written, nullptr);
    }
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    finish::InterpreterStart start =
        finish::BatchStart(std::wstring(system, length < MAX_PATH ? length : 0), Wide(folder));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    const std::wstring parent = Wide(folder.substr(0, folder.rfind('\\')));
    const double t0 = NowMs();
    const bool started =
        CreateProcessW(start.application.c_str(), start.command_line.data(), nullptr, nullptr,
                       FALSE, CREATE_NO_WINDOW, nullptr, parent.c_str(), &startup, &process);
    const double created = NowMs() - t0;
    win::UniqueKernelHandle process_handle(started ? process.hProcess : nullptr);
    win::UniqueKernelHandle thread_handle(started ? process.hThread : nullptr);
    const bool ended = started && WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    const double ran = NowMs() - t0;
    figures.push_back({"fixed.batch_create_ms", started ? created : -1});
    figures.push_back({"fixed.batch_run_ms", ended ? ran : -1});
    figures.push_back({"fixed.batch_left", static_cast<double>(CountEntries(folder))});
}

int FixedCostsCommand(int runs, const std::string& empty_program,
                      const std::string& empty_program_imports, const std::string& installation,
                      const std::string& peer_uninstaller, const std::string& work) {
    using Part = std::function<void(const std::string&, Figures&)>;
    const std::vector<Part> parts = {
        [&](const std::string&, Figures& figures) {
            figures.push_back({"fixed.process_ms", RunAndWait("\"" + empty_program + "\"", work)});
        },
        [&](const std::string&, Figures& figures) {
            figures.push_back({"fixed.process_imports_ms",
                               RunAndWait("\"" + empty_program_imports + "\"", work)});
        },
        [&](const std::string& folder, Figures& figures) {
            CreateDirectoryA(folder.c_str(), nullptr);
            CopyInto(installation, folder, "Uninstall.exe");
            // The program alone, named by no uninstall entry: nothing is installed.
            figures.push_back({"fixed.no_description_ms", ProgramRun(folder, 1605)});
        },
        [&](const std::string&, Figures& figures) {
            figures.push_back({"fixed.rights_probe_ms", RightsProbe(installation)});
        },
        [&](const std::string& folder, Figures& figures) { BatchInterpreter(folder, figures); },
        [&](const std::string& folder, Figures& figures) {
            CreateDirectoryA(folder.c_str(), nullptr);
            CopyInto(installation, folder, "Uninstall.exe");
            CopyInto(installation, folder, "Uninstall.ini");
            figures.push_back({"fixed.empty_job_ms", ProgramRun(folder, 0)});
            AwaitRemoval(folder);
            figures.push_back({"fixed.empty_job_left", static_cast<double>(CountEntries(folder))});
        },
        [&](const std::string& folder, Figures& figures) {
            CreateDirectoryA(folder.c_str(), nullptr);
            CopyFileA(peer_uninstaller.c_str(), (folder + "\\uninst.exe").c_str(), FALSE);
            DWORD code = 0;
            const double ms =
                RunAndWait("\"" + folder + "\\uninst.exe\" /S _?=" + folder, folder, &code);
            figures.push_back({"fixed.peer_empty_job_ms", code == 0 ? ms : -1});
        },
    };
    // One run of each first, not counted: it loads the files into the cache.
    Figures warm_up;
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i](work + "\\warm" + std::to_string(i), warm_up);
    }
    for (int r = 0; r < runs; ++r) {
        for (size_t i = 0; i < parts.size(); ++i) {
            const size_t k = (i + static_cast<size_t>(r)) % parts.size();
            Figures figures;
            parts[k](work + "\\run" + std::to_string(r) + "-" + std::to_string(k), figures);
            for (const auto& [name, value] : figures) Figure(name, value);
        }
    }
    return 0;
}

// ---- cleanup -----------------------------------------------------------------------

int CleanupCommand() {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\UninstallerBench");
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: bench_driver census|sweep|removal|startup|job|cleanup ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "cleanup") return CleanupCommand();
    if (command == "census" && args.size() == 2) return CensusCommand(args[1]);
    if (command == "sweep" && args.size() == 5) {
        return SweepCommand(args[1], args[2], args[3], std::atoi(args[4].c_str()));
    }
    if (command == "sweep_parts" && args.size() == 7) {
        return SweepPartsCommand({args.begin() + 1, args.begin() + 6}, std::atoi(args[6].c_str()));
    }
    if (command == "removal_parts" && args.size() == 3)
        return RemovalPartsCommand(args[1], args[2]);
    if (command == "removal" && args.size() == 4) {
        return RemovalCommand(args[1], args[2], args[3] != "0");
    }
    if (command == "startup" && args.size() >= 4 && args.size() % 2 == 0) {
        std::vector<std::string> names, exes;
        for (size_t i = 2; i + 1 < args.size(); i += 2) {
            names.push_back(args[i]);
            exes.push_back(args[i + 1]);
        }
        return StartupCommand(std::atoi(args[1].c_str()), names, exes);
    }
    if (command == "fixed" && args.size() == 7) {
        return FixedCostsCommand(std::atoi(args[1].c_str()), args[2], args[3], args[4], args[5],
                                 args[6]);
    }
    if (command == "job" && args.size() == 5) {
        return JobCommand(args[1], args[2], args[3], std::atoi(args[4].c_str()));
    }
    return Usage();
}
