// A function of a loaded module, found by its name at run time.
#pragma once

#include <windows.h>

#include <type_traits>

namespace win {

// Every function the program finds by name at run time (one that older
// systems lack, or that has no import library) is looked up here, with the
// type it is called with, so that a reviewer reads in one place what is
// called without an import and cannot miss such a call elsewhere:
// scripts/check-gate.sh allows GetProcAddress nowhere else. Function is the
// function's own type, such as BOOL WINAPI(DWORD). Null when the module is
// null or has no such export.
template <typename Function>
Function* SystemFunction(HMODULE module, const char* name) {
    static_assert(std::is_function_v<Function>, "a function type, such as BOOL WINAPI(DWORD)");
    if (!module) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace win
