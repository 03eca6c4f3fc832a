// A listed folder opened as itself, and confirmed to be the folder its
// path names.
#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace removal {

// The folder itself, never what a link names where the system can tell
// the two apart; without delete sharing, so that nothing can swap it for
// a link between the checks and the removal.
win::UniqueFile OpenFolder(const std::wstring& path, DWORD access);

// An opened folder, no link and at `final`, is the one its full path names
// when the system places it in its parent under that name. Some systems
// open a link's target even when asked for the link: it then lies elsewhere.
bool IsNamedFolder(const std::wstring& final, const std::wstring& full);

}  // namespace removal
