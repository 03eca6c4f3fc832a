// Deleting the files and shortcuts that the description lists.
#pragma once

#include <windows.h>

#include <string>

#include "removal/step_result.h"
#include "win/handles.h"
#include "gate/path_safety.h"

namespace removal {

// What became of a listed file. A deletion the system accepted takes place
// at the close, where a folder's own permissions may still refuse it, and
// some systems say nothing then: such a file is `accepted`, by its full
// path, and counts as removed only once AcceptedDeletions has confirmed it.
struct ListedFileResult {
    StepResult result;
    std::wstring accepted;
};

// Deletes listed files one after another, each through a handle to the
// file itself, changing no attribute. The folder of the files listed one
// after another in it is opened once and held, so that no one can rename
// it meanwhile, and each file is opened by its name relative to it (where
// the folder cannot be held, by its full path). Where a file lies
// elsewhere than listed (a link on the way, or the file itself a link), it
// goes only when no one but administrators can change a folder or link on
// either way. A file that stays because it is in use is scheduled for
// deletion at the next restart where the folder rule allows. Every other
// failure leaves the file as it is.
class ListedFiles {
public:
    // `full` is the listed path made full (win::FullLongPath).
    ListedFileResult Delete(const std::wstring& full, gate::PathSafety& safety);

    // The folder held, when it is `folder` (ending in a backslash); else null.
    HANDLE Held(const std::wstring& folder) const;
    // Lets go of the folder held, which would stand in the way of its removal.
    void Release();

private:
    void Hold(const std::wstring& folder);

    std::wstring folder_;   // as asked, ending in a backslash
    win::UniqueFile held_;  // null where it cannot be held
};

}  // namespace removal
