// The name of the application's uninstall entry. No system calls.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The application's name with every "." and " " replaced by "_".
std::string AppKeyFromName(std::string_view app_name);

}  // namespace app
