/*
 * Opens the process token with query rights only, then asks it one thing; a failed open skips the
 * query and gives false.
 */
#include "win/process_token.h"

#include "win/handles.h"

namespace win {

bool QueryProcessToken(TOKEN_INFORMATION_CLASS kind, void* buffer, DWORD size) {
    UniqueKernelHandle token;
    DWORD written = 0;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) &&
           GetTokenInformation(token.get(), kind, buffer, size, &written);
}

}  // namespace win
