// The deletions themselves, through an entry's own handle: called only
// with what the gate opened and judged.
#pragma once

#include <windows.h>

#include <string>

#include "gate/path_safety.h"
#include "rules/outcome.h"

namespace gate::detail {

// The disposition that deletes the entry at its last close; 0, or the
// system's error code.
DWORD MarkForDeletion(HANDLE entry);

// An entry opened as itself by `asked`, a full path: deleted where it lies
// as asked, or elsewhere where the rule allows it (rule.h).
win::Result DeleteJudged(HANDLE entry, const std::wstring& asked, PathSafety& safety);

// The same at the next restart, under the path as asked, judged again on
// both chains: the restart acts by path.
win::Result ScheduleJudged(HANDLE entry, const std::wstring& asked, PathSafety& safety);

}  // namespace gate::detail
