// Deleting one file or shortcut that the description lists.
#pragma once

#include <windows.h>

#include <string>

#include "removal/step_result.h"
#include "win/path_safety.h"

namespace removal {

// What became of a listed file. A deletion the system accepted takes place
// at the close, where a folder's own permissions may still refuse it, and
// some systems say nothing then: such a file is `accepted`, by its full
// path, and counts as removed only once AcceptedDeletions has confirmed it.
struct ListedFileResult {
    StepResult result;
    std::wstring accepted;
};

// Deletes the file (its path as listed, in wide text) through a handle to
// the file itself, changing no attribute. Where the listed path leads
// elsewhere (a link on the way), only when no one but administrators can
// change a folder or link on it. A file that stays because it is in use is
// scheduled for deletion at the next restart where the folder rule allows.
// Every other failure leaves the file as it is.
ListedFileResult DeleteListedFile(const std::wstring& path, win::PathSafety& safety);

}  // namespace removal
