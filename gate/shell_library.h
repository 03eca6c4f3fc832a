// The shell's functions, from shell32 loaded at their first call. Only the
// finishing and a restart with more rights need it, and under Wine it and
// what it loads weigh about 1 MiB of the window's working set. Both targets
// take this one path, so the shipped program runs nothing the tests do not.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace gate {

// The folder a CSIDL names (SHGetFolderPathW); empty when the system names
// none or shell32 cannot be loaded.
std::wstring ShellFolderPath(int csidl);

// ShellExecuteExW; false with ERROR_PROC_NOT_FOUND as the last error when
// shell32 cannot be loaded.
bool StartThroughShell(SHELLEXECUTEINFOW& info);

}  // namespace gate
