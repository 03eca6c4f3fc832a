// What the access token of this process says of the user it runs for.
#pragma once

#include <windows.h>

namespace win {

// One kind of the token's information (TokenUser, TokenElevation, ...) into
// the buffer; false when the system does not answer.
bool QueryProcessToken(TOKEN_INFORMATION_CLASS kind, void* buffer, DWORD size);

}  // namespace win
