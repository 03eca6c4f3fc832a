// Who may change an installation folder, judged from its path alone by the
// rights Windows gives folders by default: the checker runs on machines
// that are not the one installed to, often on no Windows at all. Pure text
// logic; the program itself judges the real folder when it runs.
#pragma once

#include <string>
#include <string_view>

#include "rules/path_text.h"

namespace checker {

enum class InstallPlace {
    // In C:\Windows (but not its folders where users may create) or in
    // C:\Program Files or C:\Program Files (x86).
    OnlyAdministrators,
    // Anywhere else on a drive: a folder made below a drive's root takes
    // rights from it that let signed-in users change it; so do the Windows
    // folder's Temp, Tasks, tracing and print spooler folders, ProgramData
    // and C:\Users\Public.
    OthersMayChange,
    // \\server\share\...: its rights are the server's.
    Share,
    // A user's own folders (C:\Users\<name>\..., or any AppData): that user
    // may change them.
    OneUsers,
    // Not a plain full path: relative, ".", "..", a short name, a stream, a
    // trailing dot or blank, a device or "\\?\" form. Its name says nothing.
    NotJudged,
};

// The judgement of a folder's path, "\" or "/" between its names. Only
// drive C: holds the Windows and Program Files folders here, as it does on
// nearly every machine; the same names on another drive are plain folders.
InstallPlace JudgeInstallPlace(std::string_view folder, win::LeadBytePredicate is_lead_byte);

// What the checker says of the folder, in the words of the program's log
// line where the program would warn; empty for a folder that only
// administrators may change.
std::string InstallPlaceWarning(std::string_view folder, InstallPlace place);

}  // namespace checker
