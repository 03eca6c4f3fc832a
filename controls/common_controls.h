// Initialisation of the system's common controls.
#pragma once

namespace controls {

// InitCommonControls: registers the classes of the common controls.
void InitCommonControlsOnce();

}  // namespace controls
