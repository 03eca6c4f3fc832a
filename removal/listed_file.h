// Deleting one file that the description lists.
#pragma once

#include <windows.h>

#include <string>

#include "win/log.h"

namespace removal {

struct FileDeletion {
    win::Outcome outcome = win::Outcome::Removed;
    DWORD error = 0;  // the system's reason where the file stays
};

// Deletes the file once, changing no attribute. A file that stays because
// it is in use is scheduled for deletion at the next restart. Every other
// failure leaves the file as it is.
FileDeletion DeleteListedFile(const std::string& path);

}  // namespace removal
