// The rules an entry of the lists of what goes when empty must meet.
// Pure text logic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rules/path_text.h"

namespace checker {

// Whether a full folder path, by its text, is a root or one of the
// system's folders in their usual places (Windows, the program files and
// their common files, program data's Start Menu Programs, the profiles
// folders, every user's profile and its known folders, the default,
// public and all-users profiles, and the system and service accounts'
// profiles and their known folders), or holds one. The program compares
// by what the system resolves, which this cannot see: a folder reached
// by another name is caught there only.
bool IsWellKnownFolderText(std::string_view path, win::LeadBytePredicate is_lead_byte);

// What makes a listed folder unfit, or empty when nothing does: empty,
// a device, wildcards, not a full path, a protected folder, or the
// installation folder (install_dir when known, with a trailing backslash).
std::string FolderProblem(std::string_view path, win::LeadBytePredicate is_lead_byte,
                          std::string_view install_dir);

// The same for a folder removed with everything in it, which may not
// hold the installation folder either.
std::string WholeFolderProblem(std::string_view path, win::LeadBytePredicate is_lead_byte,
                               std::string_view install_dir);

// What makes a listed key unfit, or empty when nothing does: wildcards, or
// a key the program never removes.
std::string KeyProblem(size_t root_index, std::string_view key,
                       win::LeadBytePredicate is_lead_byte);

}  // namespace checker
