// The folder rule applied to what is on a path: each folder and link from
// the root down, opened as itself and judged by its security descriptor.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/change_rule.h"

namespace gate {

// The owner and access list of an open file or folder (it must be open
// with READ_CONTROL); nothing when the system gives none.
std::optional<win::SecurityModel> SecurityModelOf(HANDLE file);

// The running user's SID in its text form; empty when the token gives none.
std::string RunningUserSid();

// Keeps what it found: a folder that passes cannot be changed under the
// program, so its verdict holds for the run.
class PathSafety {
public:
    // Whether only administrators can change each folder and link from a
    // full path's root down to its parent. A path without a root, or a
    // folder that cannot be read, fails.
    bool OnlyAdministratorsCanChange(const std::wstring& full_path);

    // The same for a folder and every folder above it.
    bool OnlyAdministratorsCanChangeFolder(const std::wstring& full_path);

    // The same for a library that is to be loaded, and the library itself;
    // no one else may add to its folder either.
    bool OnlyAdministratorsCanChangeLibrary(const std::wstring& full_path);

private:
    bool Judge(const std::wstring& path, win::Guarded guarded);

    struct Verdict {
        std::wstring path;  // upper-cased
        win::Guarded guarded;
        bool passes;
    };
    // The running user's SID where the rule trusts it, else empty.
    std::optional<std::string> user_;
    std::vector<Verdict> verdicts_;
};

}  // namespace gate
