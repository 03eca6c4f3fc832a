#include "app/window_texts.h"

#include "app/app_key.h"
#include "app/pattern.h"
#include "app/program_state.h"
#include "win/path_text.h"
#include "win/paths.h"

namespace app {
namespace {

// Formats a pattern with AppName; on failure the window is failed and
// false returned.
bool FormatWithAppName(MainForm& form, const std::string& pattern, std::string& out) {
    FormatResult r = FormatPattern(pattern, AppName);
    switch (r.status) {
        case FormatResult::Status::Ok:
            out = std::move(r.text);
            return true;
        case FormatResult::Status::Malformed:
            form.Window->FailHere(win::ErrorKind::FormatError, r.message);
            return false;
        case FormatResult::Status::TooLarge:
            form.Window->FailHere(win::ErrorKind::OutOfMemory, "Out of memory");
            return false;
    }
    return false;
}

// The words for the rights that are missing and for what stays, where the
// description has none of its own.
const char kRightsDefault[] =
    "You do not have the rights to remove %s. Ask an administrator to remove it.";
const char kLeftBehindDefault[] = "Some items could not be removed.";

std::string TextOrDefault(std::string text, const char* fallback) {
    return text.empty() ? fallback : text;
}

}  // namespace

void LoadWindowTexts(MainForm& form) {
    // The Unicode path: a folder whose name has no exact ANSI form is still
    // found, and so is its description.
    std::optional<std::wstring> module = win::ModulePathW();
    InstallDir = module ? win::FolderOfPath(*module) : std::wstring();

    form.FooterLine->SetWidth(form.Window->Width());
    form.HeaderLine->SetWidth(form.ContentPanel->Width());

    // Without a folder there is no description to read: an empty path
    // reads as a missing file.
    std::wstring ini_path =
        InstallDir.empty() ? std::wstring() : win::LongPathOf(InstallDir + L"Uninstall.ini");
    UninstallIni = std::make_unique<description::IniReader>(ini_path);
    UninstallIni->SetSection("uninstall12");

    description::IniReader& ini = *UninstallIni;
    AppName = ini.ReadString("appname", "");
    DescriptionFound = ini.ReadInFull();
    AppKey = AppKeyFromName(AppName);

    form.Label2->SetWidth(300);
    form.Label2->SetHeight(32);
    form.Label3->SetWidth(400);
    form.Label3->SetHeight(48);

    form.Label1->SetText(ini.ReadString("2", ""));
    std::string text;
    if (!FormatWithAppName(form, ini.ReadString("3", ""), text)) return;
    form.Label2->SetText(text);
    form.Window->SetText(form.Label2->Text());
    form.CancelButton->SetText(ini.ReadString("1", ""));
    form.UninstallButton->SetText(ini.ReadString("5", ""));
    if (!FormatWithAppName(form, ini.ReadString("4", ""), text)) return;
    form.Label3->SetText(text);
    form.Label4->SetText(ini.ReadString("text", ""));
    if (!FormatWithAppName(form, ini.ReadString("6", ""), FinalMessage)) return;
    if (!FormatWithAppName(form, ini.ReadString("7", ""), RestartNote)) return;
    if (!FormatWithAppName(form, TextOrDefault(ini.ReadString("8", ""), kRightsDefault),
                           RightsMessage)) {
        return;
    }
    if (!FormatWithAppName(form, TextOrDefault(ini.ReadString("9", ""), kLeftBehindDefault),
                           LeftBehindNote)) {
        return;
    }
}

}  // namespace app
