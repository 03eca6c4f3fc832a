#include "win/user32_function.h"

#include <type_traits>

#include "win/system_function.h"

namespace win {

// user32 is among the program's imports, so the system loaded it from its
// own folder before any of our code ran: the module is taken as it is, and
// no library is searched for or loaded here.
FARPROC User32Function(const char* name) {
    return SystemFunction<std::remove_pointer_t<FARPROC>>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace win
