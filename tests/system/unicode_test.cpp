// A Unicode description, end to end: a per-user installation under a
// profile whose name the ANSI code page cannot hold, and a Cyrillic name
// under a Japanese code page. The names on disk, in the registry, in the
// window and in the closing message are the ones the description wrote.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"
#include "support/scratch.h"

namespace {

using namespace test_support;

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void CreateKey(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened,
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(opened, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"x"),
                       2 * sizeof(wchar_t));
        RegCloseKey(opened);
    }
}

bool KeyExists(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// Environment variables of the test's process, set for the programs it
// starts and restored at the end.
class ScopedEnvironment {
public:
    void Set(const wchar_t* name, const std::wstring& value) {
        wchar_t saved[32767] = {};
        const DWORD length = GetEnvironmentVariableW(name, saved, 32767);
        saved_.push_back({name, length ? std::wstring(saved) : std::wstring(), length != 0});
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedEnvironment() {
        for (const Saved& s : saved_)
            SetEnvironmentVariableW(s.name, s.had ? s.value.c_str() : nullptr);
    }

private:
    struct Saved {
        const wchar_t* name;
        std::wstring value;
        bool had;
    };
    std::vector<Saved> saved_;
};

// One user's installation of an application, all under a profile folder.
struct PerUserInstallation {
    PerUserInstallation(const ScratchFolder& scratch, const std::wstring& user,
                        const std::wstring& app)
        : profile(Wide(scratch.Path()) + user + L"\\"),
          folder(profile + L"AppData\\Local\\Programs\\" + app + L"\\"),
          shortcut(profile + L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\" + app +
                   L".lnk") {
        MakeFolders(folder);
        MakeFolders(profile + L"AppData\\Local\\Temp");
        MakeFolders(shortcut.substr(0, shortcut.rfind(L'\\')));
        WriteFileBytes(shortcut, "shortcut");
        WriteFileBytes(folder + L"notes.exe", "program");
        const std::string exe = ReadFileBytes(Wide(PathFromEnvironment("UNINSTALLER_EXE")));
        WriteFileBytes(folder + L"Uninstall.exe", exe);
    }
    std::wstring profile, folder, shortcut;
};

struct UnicodeCase {
    const char* scratch;
    std::wstring user;
    std::wstring app;
    std::wstring app_key;
    std::wstring uninstall;  // key 5
    std::wstring caption_pattern;
    std::wstring closing_pattern;
    std::wstring caption;
    std::wstring closing;
    const char* screenshot;
};

void RunPerUserCase(const UnicodeCase& c) {
    ScratchFolder scratch(c.scratch);
    PerUserInstallation inst(scratch, c.user, c.app);
    const std::wstring entry = kUninstallKey + c.app_key;
    CreateKey(HKEY_CURRENT_USER, entry);
    WriteFileBytes(inst.folder + L"Uninstall.ini",
                   Utf16Bytes(L"[uninstall12]\r\nappname=" + c.app + L"\r\n1=Anuluj\r\n2=" + c.app +
                              L"\r\n3=" + c.caption_pattern + L"\r\n5=" + c.uninstall + L"\r\n6=" +
                              c.closing_pattern + L"\r\n[oth]\r\ncount=1\r\n1=" + inst.folder +
                              L"notes.exe\r\n[lnk]\r\ncount=1\r\n1=" + inst.shortcut + L"\r\n"));

    ScopedEnvironment environment;
    environment.Set(L"USERPROFILE", inst.profile);
    environment.Set(L"APPDATA", inst.profile + L"AppData\\Roaming");
    environment.Set(L"LOCALAPPDATA", inst.profile + L"AppData\\Local");
    environment.Set(L"TEMP", inst.profile + L"AppData\\Local\\Temp");
    environment.Set(L"TMP", inst.profile + L"AppData\\Local\\Temp");
    ProgramRun run(inst.folder + L"Uninstall.exe");
    ASSERT_TRUE(run.Started());

    HWND main = run.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WideTextOf(main), c.caption);
    EXPECT_EQ(WideTextOf(UninstallButtonOf(main)), c.uninstall);
    const std::string dir = PathFromEnvironment("SCREENSHOT_DIR");
    if (!dir.empty()) SaveScreenshot(main, dir + "\\" + c.screenshot + ".bmp");

    run.Click(UninstallButtonOf(main));
    const std::optional<MessageBoxInfo> box = run.WaitForMessageBox(30000);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->wide_text, c.closing);
    EXPECT_EQ(box->wide_caption, c.caption);
    run.AnswerMessageBox(*box);
    EXPECT_EQ(run.WaitForExit(30000), 0u);

    EXPECT_FALSE(Exists(inst.shortcut));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, entry));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(inst.folder); }, kBatchFileBound));
    EXPECT_TRUE(Exists(inst.profile + L"AppData\\Local\\Programs"));
}

// A Polish user on a Western system (code page 1252): neither "Ł" nor
// "ż", "ł", "ć" exist in it.
TEST(Unicode, PerUserInstallationUnderAProfileOutsideTheCodePage) {
    RunPerUserCase(
        {"unicode-lukasz", L"\u0141ukasz", L"Za\u017C\u00F3\u0142\u0107 Notes",
         L"Za\u017C\u00F3\u0142\u0107_Notes", L"&Odinstaluj", L"Odinstaluj %s",
         L"%s zosta\u0142 usuni\u0119ty.", L"Odinstaluj Za\u017C\u00F3\u0142\u0107 Notes",
         L"Za\u017C\u00F3\u0142\u0107 Notes zosta\u0142 usuni\u0119ty.", "unicode-lukasz"});
}

// A Cyrillic name under a Japanese code page (932), which holds Cyrillic
// letters only as double-byte characters and "ё" not in its best form.
TEST(UnicodeJapaneseCodePage, RussianNameWithWidthsCountedInCharacters) {
    ASSERT_EQ(GetACP(), 932u) << "run with LANG=ja_JP.UTF-8";
    RunPerUserCase(
        {"unicode-japanese", L"\u0410\u043B\u0451\u043D\u0430", L"\u0401\u043B\u043A\u0430 1.0",
         L"\u0401\u043B\u043A\u0430_1_0", L"&\u0423\u0434\u0430\u043B\u0438\u0442\u044C",
         L"\u0423\u0434\u0430\u043B\u0435\u043D\u0438\u0435 [%-10s]",
         L"%.4s \u0443\u0434\u0430\u043B\u0435\u043D\u0430.",
         L"\u0423\u0434\u0430\u043B\u0435\u043D\u0438\u0435 [\u0401\u043B\u043A\u0430 1.0  ]",
         L"\u0401\u043B\u043A\u0430 \u0443\u0434\u0430\u043B\u0435\u043D\u0430.",
         "unicode-japanese"});
}

}  // namespace
