// The texts a description gives the program, as written (the patterns are
// formatted afterwards). No system calls: whatever walks a description as
// the program does reads its texts through this one function.
#pragma once

#include <string>

namespace app {

// Where each text goes: the reader's own strings.
struct DescriptionTexts {
    std::string& app_name;       // "appname"
    std::string& cancel;         // "1"
    std::string& title;          // "2"
    std::string& subtitle;       // "3", a pattern; also the window's caption
    std::string& explanation;    // "4", a pattern
    std::string& uninstall;      // "5"
    std::string& final_message;  // "6", a pattern
    std::string& restart_note;   // "7", a pattern
    std::string& rights;         // "8", a pattern
    std::string& left_behind;    // "9", a pattern
    std::string& footer;         // "text"
};

// Source: SetSection and ReadString, as description::IniReader has them.
template <typename Source>
void ReadDescriptionTexts(Source& ini, const DescriptionTexts& texts) {
    ini.SetSection("uninstall12");
    texts.app_name = ini.ReadString("appname", "");
    texts.cancel = ini.ReadString("1", "");
    texts.title = ini.ReadString("2", "");
    texts.subtitle = ini.ReadString("3", "");
    texts.explanation = ini.ReadString("4", "");
    texts.uninstall = ini.ReadString("5", "");
    texts.final_message = ini.ReadString("6", "");
    texts.restart_note = ini.ReadString("7", "");
    texts.rights = ini.ReadString("8", "");
    texts.left_behind = ini.ReadString("9", "");
    texts.footer = ini.ReadString("text", "");
}

}  // namespace app
