// Deleting one file or shortcut that the description lists.
#pragma once

#include <windows.h>

#include <string>

#include "removal/step_result.h"
#include "win/path_safety.h"

namespace removal {

// Deletes the file through a handle to the file itself, changing no
// attribute. Where the listed path leads elsewhere (a link on the way),
// only when no one but administrators can change a folder or link on it.
// A file that stays because it is in use is scheduled for deletion at the
// next restart where the folder rule allows. Every other failure leaves the
// file as it is.
StepResult DeleteListedFile(const std::string& path, win::PathSafety& safety);

}  // namespace removal
