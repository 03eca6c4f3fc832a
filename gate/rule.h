// When the gate applies the rule over the folders on a path, and to which.
#pragma once

#include <optional>
#include <string>

#include "gate/path_safety.h"

namespace gate {

// When the action happens later, or by path in another process (at the
// restart, a library loaded, a program started, a file made in a folder),
// or when the object was found at another place than asked (a link on the
// way), a privileged process acts only where no one but administrators
// can change a folder or link on either chain: the path as asked, and the
// path where the object really is. An unprivileged process can do nothing
// that its own user could not, so the rule does not hold it back.
// `final` may be empty when it cannot be told: only the asked chain counts.
bool RuleAllows(const std::wstring& asked, const std::wstring& final, bool by_path_later,
                PathSafety& safety);

// The same for a library to be loaded, or a program to be started: the
// file itself and its folder may not take additions either.
bool RuleAllowsLibrary(const std::wstring& asked, const std::wstring& final, PathSafety& safety);

// Whether a privileged process may have a library loaded, or a program
// started, from a full path: RuleAllowsLibrary on the path and on where
// the file really is, found by opening it as the loader will.
bool MayLoadOrStart(const std::wstring& full_path, PathSafety& safety);

// A library that another process is to load, judged as MayLoadOrStart
// judges it, and the machine its headers name (rules/image_machine.h),
// read through the handle that was judged: what the choice of the process
// rests on is the file the rule let through.
struct JudgedLibrary {
    bool allowed = false;
    std::optional<unsigned> machine;  // nothing when it cannot be read as a PE image
};
JudgedLibrary JudgeLibrary(const std::wstring& full_path, PathSafety& safety);

}  // namespace gate
