// Deleting one file or shortcut that the description lists.
#pragma once

#include <windows.h>

#include <string>

#include "win/log.h"
#include "win/path_safety.h"

namespace removal {

struct ListedDeletion {
    win::Outcome outcome = win::Outcome::Failed;
    DWORD error = 0;  // the system's error code of a failure
};

// Deletes the file through a handle to the file itself, changing no
// attribute. Where the listed path leads elsewhere (a link on the way),
// only when no one but administrators can change a folder or link on it.
// A file that stays because it is in use is scheduled for deletion at the
// next restart where the folder rule allows. Every other failure leaves the
// file as it is.
ListedDeletion DeleteListedFile(const std::string& path, win::PathSafety& safety);

}  // namespace removal
