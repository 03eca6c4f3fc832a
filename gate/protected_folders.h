// Folders that are never an installation: the sweep must not empty them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gate/held_folder.h"

namespace gate {

// Where a listed folder may not be: the protected folders as FinalPathsOf
// resolves them, and the installation folder's final path (empty when it
// is not known: then no folder is removed).
struct FolderLimits {
    std::vector<std::wstring> protected_folders;
    std::wstring install_folder;
};

// What the system says about its folders; each gives empty text for what
// it does not know. Tests give their own answers.
struct FolderQueries {
    std::wstring (*known_folder)(int csidl);
    std::wstring (*environment)(const wchar_t* name);
    std::wstring (*temp_folder)();
    // The profiles folder, then every user's profile the system lists and
    // its Default and Public profiles; null for none.
    std::vector<std::wstring> (*profiles)() = nullptr;
};

// The answers of the running system.
const FolderQueries& SystemFolderQueries();

// The system's well-known folders: Windows, system, program files (the
// native ones too, which a 32-bit program on 64-bit Windows is not given by
// the folder calls) and their common files, program data, the profile and
// its known folders, application data, per-user programs, the Start Menu
// and its Programs, fonts and the temporary folder; and every user's
// profile with its known folders, the profiles folder, the shared
// profiles and the system and service accounts' profiles
// (rules/profile_folders.h).
std::vector<std::wstring> ProtectedFolders(const FolderQueries& queries);

// True for roots, for the given folders and for folders that contain one,
// compared by what the system resolves them to: a link, a drive alias, a
// "\\?\" form or ".." naming one of them is the same folder. The folder is
// judged by where its held handle lies; one that could not be held counts
// as protected.
bool IsProtectedFolder(const std::optional<HeldFolder>& folder,
                       const std::vector<std::wstring>& protected_folders);

// Where the system resolves those of the folders that exist: what
// IsProtectedFinalPath compares with, resolved once for many checks.
std::vector<std::wstring> FinalPathsOf(const std::vector<std::wstring>& folders);

// The running system's protected folders as FinalPathsOf resolves them,
// asked for at the first call and kept: the removal and the finishing
// judge against the same list, which takes many opens to make.
const std::vector<std::wstring>& SystemProtectedFinalPaths();

// The same for a folder known by the final path of an open handle to it,
// against protected folders as FinalPathsOf resolves them.
bool IsProtectedFinalPath(const std::wstring& identity,
                          const std::vector<std::wstring>& protected_final_paths);

}  // namespace gate
