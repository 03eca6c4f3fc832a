#include "rules/app_key.h"

namespace app {

std::string AppKeyFromName(std::string_view app_name) {
    std::string key(app_name);
    for (char& c : key) {
        if (c == '.' || c == ' ') c = '_';
    }
    return key;
}

}  // namespace app
