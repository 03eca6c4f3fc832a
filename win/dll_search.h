// Where the program's process looks for the libraries it loads.
#pragma once

namespace win {

// Limits the search for libraries loaded from now on to the system folder,
// so that none placed beside the program is loaded in its place. Systems
// without the call keep their search; false then.
bool LimitDllSearchToSystemFolder();

}  // namespace win
