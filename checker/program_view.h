// Where the running program really reaches what a description names: the
// shipped 32-bit program on 64-bit Windows sees the 32-bit registry view and
// the 32-bit system folder; an installation for one user has its uninstall
// entry under HKEY_CURRENT_USER.
#pragma once

#include <string>

#include "checker/check.h"

namespace checker {

// Whether the installation is one user's: as the author says, or when the
// installation folder lies in a user's application data.
bool IsPerUser(const CheckOptions& options);

// The registry key a 32-bit program reaches on 64-bit Windows in place of
// root\key, when that differs; empty otherwise.
std::string RedirectedKey(const CheckOptions& options, const std::string& root,
                          const std::string& key);

// The same for a path: the system folder.
std::string RedirectedPath(const CheckOptions& options, const std::string& path);

}  // namespace checker
