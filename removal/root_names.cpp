#include "removal/root_names.h"

namespace removal {
namespace {

const size_t kCurrentUser = 1;

// Equal once a..z of the text are upper-cased; other bytes compare as they are.
bool SameName(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i]) return false;
    }
    return true;
}

int Find(std::string_view text) {
    for (size_t i = 0; i < kRootNameCount; ++i) {
        if (SameName(text, kRootNames[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const char* const kRootNames[kRootNameCount] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

bool IsRootName(std::string_view text) {
    return Find(text) >= 0;
}

size_t RootIndexFromName(std::string_view text) {
    int index = Find(text);
    return index < 0 ? kCurrentUser : static_cast<size_t>(index);
}

}  // namespace removal
