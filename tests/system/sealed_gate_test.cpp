// Entries of the whole lists that must stay with everything in them, run
// silently as a deployment tool runs the program: a folder reached through
// a link on its path, other users' profiles, the control sets' keys; and
// names like the program's own deeper in the installation folder, which
// go with the rest of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"
#include "support/registry_links.h"
#include "support/unix_side.h"
#include "win/handles.h"

namespace {

using namespace test_support;

// A silent run's code when something stays for another reason than a
// restart.
constexpr DWORD kLeftBehind = 1603;

const char kProfileList[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
const char kAnnSid[] = "S-1-5-21-1111111111-2222222222-3333333333-1001";
const char kMarker[] = "UninstallerTestsMarker";

// The paths the next restart would delete or rename, as the system keeps
// them ("\??\C:\...").
std::vector<std::string> PendingPaths() {
    std::vector<std::string> paths;
    const std::string data = PendingRestartData();
    for (size_t at = 0; at < data.size();) {
        const size_t end = data.find('\0', at);
        const std::string path = data.substr(at, end == std::string::npos ? end : end - at);
        if (!path.empty()) paths.push_back(path);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return paths;
}

// Whether the text holds the line, whatever ends its lines.
bool HasLine(const std::string& text, const std::string& line) {
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string candidate = text.substr(at, end - at);
        if (!candidate.empty() && candidate.back() == '\r') candidate.pop_back();
        if (candidate == line) return true;
        at = end + 1;
    }
    return false;
}

std::string Upper(std::string text) {
    CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// What is left of a folder, every entry by its path below it.
std::vector<std::string> EntriesBelow(const std::string& folder) {
    std::vector<std::string> entries;
    WIN32_FIND_DATAA found{};
    win::UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!find) return entries;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        entries.push_back(folder + "\\" + name);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            for (std::string& inner : EntriesBelow(folder + "\\" + name))
                entries.push_back(std::move(inner));
        }
    } while (FindNextFileA(find.get(), &found));
    return entries;
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

void SetRegExpandString(HKEY root, const std::string& key, const std::string& name,
                        const std::string& value) {
    win::UniqueKey k;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(),
                              nullptr),
              ERROR_SUCCESS)
        << key;
    ASSERT_EQ(RegSetValueExA(k.get(), name.c_str(), 0, REG_EXPAND_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
}

std::optional<DWORD> RegDword(HKEY root, const std::string& key, const std::string& name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

void SetRegDword(HKEY root, const std::string& key, const std::string& name, DWORD value) {
    win::UniqueKey k;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(),
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(k.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    }
}

void DeleteRegValue(HKEY root, const std::string& key, const std::string& name) {
    win::UniqueKey k;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, k.put()) == ERROR_SUCCESS)
        RegDeleteValueA(k.get(), name.c_str());
}

// What one row made for its run, and how it is put back afterwards.
struct Made {
    explicit Made(const Installation& installation) : inst(installation) {}
    ~Made() {
        in_use.reset();
        for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) (*undo)();
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;

    const Installation& inst;
    std::string listed;                        // the entry as the description lists it
    win::UniqueFile in_use;                    // a file held open through the run
    std::vector<std::function<void()>> undos;  // last made, first undone
    // What must be there after the run as it was made.
    std::vector<std::pair<std::string, std::string>> files;  // with their bytes
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> values;  // below HKEY_LOCAL_MACHINE
};

// One entry of [wholedir] or [wholekey] that stays whole, and why.
struct Entry {
    const char* name;
    const char* root;    // a key's root as listed; null for a folder
    const char* logged;  // the outcome's text in the log
    void (*make)(Made&);
};

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name;
}

void KeepFile(Made& made, const std::string& path, const std::string& bytes) {
    MakeFolders(path.substr(0, path.rfind('\\')));
    WriteFileBytes(path, bytes);
    made.files.emplace_back(path, bytes);
}

// Data\Cache listed, where Data leads to Elsewhere: what Elsewhere holds
// belongs to whoever made the link.
void LinkOnTheWay(Made& made, const std::string& listed_below_data) {
    const ScratchFolder& s = made.inst.Scratch();
    KeepFile(made, s / "Elsewhere\\keep.txt", "keep");
    KeepFile(made, s / "Elsewhere\\Cache\\index.dat", "index");
    KeepFile(made, s / "Elsewhere\\Cache\\pages\\page.bin", "page");
    made.folders.push_back(s / "Elsewhere");
    made.folders.push_back(s / "Elsewhere\\Cache\\pages");
    const std::string link = s / "Data";
    const std::string unix_link = UnixPathOf(link);
    RunUnix({"/bin/ln", "-s", UnixPathOf(s / "Elsewhere"), unix_link},
            [&] { return FolderExists(link + "\\Cache"); });
    // The scratch folder's removal leaves folder links to their makers.
    made.undos.push_back([link, unix_link] {
        RunUnix({"/bin/rm", "-f", unix_link}, [&] { return !FolderExists(link); });
    });
    made.listed = s / "Data\\" + listed_below_data;
    made.folders.push_back(made.listed);
}

// A profile of another user, registered as the system registers one.
void AnnsProfile(Made& made) {
    const std::string profile = "C:\\users\\ann";
    RemoveTree(profile);
    made.undos.push_back([profile] {
        RemoveTree(profile);
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kProfileList) + "\\" + kAnnSid);
    });
    made.folders.push_back(profile + "\\AppData\\Roaming");
    KeepFile(made, profile + "\\NTUSER.DAT", "hive");
    KeepFile(made, profile + "\\Documents\\letter.txt", "letter");
    KeepFile(made, profile + "\\AppData\\Roaming\\Vendor\\settings.ini", "settings");
    SetRegExpandString(HKEY_LOCAL_MACHINE, std::string(kProfileList) + "\\" + kAnnSid,
                       "ProfileImagePath", profile);
}

const Entry kEntries[] = {
    {"FolderBelowALinkedFolder", nullptr, "stays: a link",
     [](Made& made) { LinkOnTheWay(made, "Cache"); }},
    {"FolderTwoBelowALinkedFolder", nullptr, "stays: a link",
     [](Made& made) { LinkOnTheWay(made, "Cache\\pages"); }},
    // Nothing behind the link is the program's to schedule either.
    {"FolderBelowALinkedFolderWithAFileInUse", nullptr, "stays: a link",
     [](Made& made) {
         LinkOnTheWay(made, "Cache");
         const std::string open = made.inst.Scratch() / "Elsewhere\\Cache\\pages\\open.log";
         KeepFile(made, open, "open");
         made.in_use = win::UniqueFile(CreateFileA(open.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                   nullptr, OPEN_EXISTING, 0, nullptr));
         ASSERT_TRUE(made.in_use);
     }},
    {"AnotherUsersRoamingFolder", nullptr, "stays: protected",
     [](Made& made) {
         AnnsProfile(made);
         made.listed = "C:\\users\\ann\\AppData\\Roaming";
     }},
    {"AnotherUsersProfile", nullptr, "stays: protected",
     [](Made& made) {
         AnnsProfile(made);
         made.listed = "C:\\users\\ann";
     }},
    // The profile new users are made from, named where the system names it.
    {"TheDefaultProfile", nullptr, "stays: protected",
     [](Made& made) {
         const std::string profile = "C:\\users\\Default";
         ASSERT_FALSE(FolderExists(profile)) << "the prefix has one already";
         made.undos.push_back([profile] { RemoveTree(profile); });
         if (!RegValueExists(HKEY_LOCAL_MACHINE, kProfileList, "Default")) {
             SetRegExpandString(HKEY_LOCAL_MACHINE, kProfileList, "Default",
                                "%SystemDrive%\\Users\\Default");
             made.undos.push_back(
                 [] { DeleteRegValue(HKEY_LOCAL_MACHINE, kProfileList, "Default"); });
         }
         made.folders.push_back(profile);
         KeepFile(made, profile + "\\NTUSER.DAT", "hive");
         KeepFile(made, profile + "\\AppData\\Roaming\\Vendor\\settings.ini", "settings");
         made.listed = profile;
     }},
    // The system's choice of control set: Wine has it, with Current in it.
    {"TheControlSetChoice", "HKEY_LOCAL_MACHINE", "stays: protected",
     [](Made& made) {
         const std::string key = "SYSTEM\\Select";
         const std::optional<DWORD> current = RegDword(HKEY_LOCAL_MACHINE, key, "Current");
         ASSERT_TRUE(current.has_value()) << "HKEY_LOCAL_MACHINE\\" << key << " has no Current";
         SetRegString(HKEY_LOCAL_MACHINE, key, kMarker, "keep");
         made.undos.push_back([key, current] {
             SetRegDword(HKEY_LOCAL_MACHINE, key, "Current", *current);
             DeleteRegValue(HKEY_LOCAL_MACHINE, key, kMarker);
         });
         made.values.emplace_back(key, "Current");
         made.values.emplace_back(key, kMarker);
         made.listed = key;
     }},
    // A numbered control set is what CurrentControlSet leads to on Windows.
    // Wine has none: it is made here, and removed again only then.
    {"AControlSetsControlKey", "HKEY_LOCAL_MACHINE", "stays: protected",
     [](Made& made) {
         const std::string set = "SYSTEM\\ControlSet001";
         const std::string marker = set + "\\Control\\" + kMarker;
         if (!RegKeyExists(HKEY_LOCAL_MACHINE, set)) {
             made.undos.push_back([set] { DeleteTreeAsItself(HKEY_LOCAL_MACHINE, set); });
         } else {
             made.undos.push_back([marker] { DeleteTreeAsItself(HKEY_LOCAL_MACHINE, marker); });
         }
         SetRegString(HKEY_LOCAL_MACHINE, marker, "Keep", "keep");
         made.values.emplace_back(marker, "Keep");
         made.listed = set + "\\Control";
     }},
};

class WholeEntryStays : public ::testing::TestWithParam<Entry> {
protected:
    void SetUp() override { ClearPendingRestartOperations(); }
    void TearDown() override { ClearPendingRestartOperations(); }
};

TEST_P(WholeEntryStays, WithEverythingInIt) {
    const Entry& entry = GetParam();
    Installation inst(std::string("sealed-") + entry.name);
    inst.WriteFile("viewer.exe");
    Made made(inst);
    entry.make(made);
    if (HasFatalFailure()) return;
    inst.WriteDescription(SampleDescription(
        "[oth]\r\ncount=1\r\n1=" + inst.Folder() + "viewer.exe\r\n" +
        (entry.root
             ? "[wholekey]\r\ncount=1\r\n1=" + made.listed + "\r\n1root=" + entry.root + "\r\n"
             : "[wholedir]\r\ncount=1\r\n1=" + made.listed + "\r\n")));
    const std::string log = inst.Scratch() / "run.log";

    std::optional<DWORD> code;
    {
        ProgramRun run(inst.Exe(), "", "/S \"/LOG=" + log + "\"");
        code = run.WaitForExit(60000);
    }

    EXPECT_EQ(code, std::optional<DWORD>(kLeftBehind));
    const std::string logged = ReadFileBytes(log);
    const std::string subject =
        entry.root ? std::string("key and everything in it ") + entry.root + "\\" + made.listed
                   : "folder and everything in it " + made.listed;
    EXPECT_TRUE(HasLine(logged, subject + ": " + entry.logged))
        << "no line \"" << subject << ": " << entry.logged << "\" in the log:\n"
        << logged;
    for (const auto& [path, bytes] : made.files) EXPECT_EQ(ReadFileBytes(path), bytes) << path;
    for (const std::string& folder : made.folders) EXPECT_TRUE(FolderExists(folder)) << folder;
    for (const auto& [key, value] : made.values) {
        EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, key, value))
            << "HKEY_LOCAL_MACHINE\\" << key << " has no " << value;
    }
    // Nothing of what stays goes at the restart instead.
    for (const std::string& pending : PendingPaths()) {
        const bool kept_below =
            std::any_of(made.folders.begin(), made.folders.end(), [&](const std::string& folder) {
                return Upper(pending).find(Upper(folder)) != std::string::npos;
            });
        EXPECT_FALSE(kept_below) << pending << " is to go at the next restart";
    }
    EXPECT_FALSE(FileExists(inst.Folder() + "viewer.exe"));
}

INSTANTIATE_TEST_SUITE_P(SealedGate, WholeEntryStays, ::testing::ValuesIn(kEntries),
                         CaseName<Entry>);

// Files below the installation folder named like the program and its
// description: only the program's own, at the top, wait for the batch
// file; these go with the rest, and the batch file removes the folder.
struct DeepNames {
    const char* name;
    std::vector<const char*> files;  // below the installation folder
};

void PrintTo(const DeepNames& names, std::ostream* out) {
    *out << names.name;
}

const DeepNames kDeepNames[] = {
    {"APluginsOwnUninstaller",
     {"plugins\\pdf\\Uninstall.exe", "plugins\\pdf\\Uninstall.ini", "plugins\\pdf\\pdf.dll"}},
    {"NamesInAnyCase", {"tools\\UNINSTALL.EXE", "tools\\uninstall.Ini"}},
    {"AFolderNamedLikeTheDescription", {"backup\\Uninstall.ini\\old.txt"}},
};

class InstallationGoesWhole : public ::testing::TestWithParam<DeepNames> {};

TEST_P(InstallationGoesWhole, WithProgramNamesDeeperDown) {
    const DeepNames& names = GetParam();
    Installation inst(std::string("sealed-") + names.name);
    inst.WriteFile("viewer.exe");
    for (const char* file : names.files) inst.WriteFile(file, "plugin");
    inst.WriteDescription(
        SampleDescription("[oth]\r\ncount=1\r\n1=" + inst.Folder() + "viewer.exe\r\n"));
    const std::string log = inst.Scratch() / "run.log";

    std::optional<DWORD> code;
    {
        ProgramRun run(inst.Exe(), "", "/S \"/LOG=" + log + "\"");
        code = run.WaitForExit(60000);
    }

    EXPECT_EQ(code, std::optional<DWORD>(0)) << ReadFileBytes(log);
    EXPECT_TRUE(BatchFilesEnd());
    std::string left;
    const std::string folder = inst.Folder().substr(0, inst.Folder().size() - 1);
    for (const std::string& entry : EntriesBelow(folder)) left += entry + "\n";
    EXPECT_FALSE(FolderExists(folder)) << "left in the folder:\n" << left;
}

INSTANTIATE_TEST_SUITE_P(SealedGate, InstallationGoesWhole, ::testing::ValuesIn(kDeepNames),
                         CaseName<DeepNames>);

}  // namespace
