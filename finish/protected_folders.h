// Folders that are never an installation: the sweep must not empty them.
#pragma once

#include <string>

namespace finish {

// True for roots, for the system's well-known folders (Windows, system,
// program files, program data, the profile and its known folders, the
// application-data and temporary folders) and for folders that contain one.
bool IsProtectedFolder(const std::string& folder);

}  // namespace finish
