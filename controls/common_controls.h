// Initialisation of the system's common controls.
#pragma once

namespace controls {

// Loads the common controls' library (the version the manifest asks for)
// and registers their classes. The library comes with the window, not with
// the program: a silent run shows none, and under Wine loading the library
// costs about as much as starting an empty process.
void InitCommonControlsOnce();

}  // namespace controls
