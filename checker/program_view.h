// Where the running program really reaches what a description names: on
// 64-bit Windows an entry is done in the registry view and with the system
// folder that it names, else in the program's own (the shipped 32-bit
// program's: the 32-bit view and SysWOW64); an installation for one user
// has its uninstall entry under HKEY_CURRENT_USER.
#pragma once

#include <string>

#include "checker/check.h"

namespace checker {

// Whether the installation is one user's: as the author says, or when the
// installation folder lies in a user's application data.
bool IsPerUser(const CheckOptions& options);

// The bits of the view a step is done in: the view its entry names, else
// the program's own; 0 for a view that is neither, where nothing is done.
int StepViewBits(const CheckOptions& options, description::View view);

// The registry key reached on 64-bit Windows in place of root\key in the
// view of view_bits, when that differs (in the 32-bit view); empty
// otherwise.
std::string RedirectedKey(int view_bits, const std::string& root, const std::string& key);

// The same for a path: the system folder.
std::string RedirectedPath(int view_bits, const std::string& path);

}  // namespace checker
