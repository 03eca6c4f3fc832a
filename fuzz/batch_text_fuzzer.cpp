// The batch file's text from any path of the executable: the first byte
// chooses whether the folder is removed and whether 0x81..0x9F open
// two-byte characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "finish/batch_text.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool ShiftJisLike(unsigned char byte) {
    return byte >= 0x81 && byte <= 0x9F;
}

// The path back from its quoted form, or nothing when the quoting is broken.
bool Unquote(std::string_view quoted, std::string& path) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
    quoted = quoted.substr(1, quoted.size() - 2);
    path.clear();
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '"') return false;
        if (quoted[i] == '%') {
            if (i + 1 >= quoted.size() || quoted[i + 1] != '%') return false;
            ++i;
        }
        path += quoted[i];
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool remove_folder = data[0] & 1;
    const win::LeadBytePredicate lead = (data[0] & 2) ? ShiftJisLike : nullptr;
    const std::string_view path(reinterpret_cast<const char*>(data + 1), size - 1);
    // A file name never holds these; the text's line structure relies on it.
    if (path.find_first_of("\r\n\"") != std::string_view::npos) return 0;

    const std::string quoted = finish::BatchPath(path);
    std::string back;
    Check(Unquote(quoted, back) && back == path);

    const std::string folder = finish::ShortFolderOf(path, lead);
    Check(path.substr(0, folder.size()) == folder);

    const std::string text = finish::SelfDeleteBatchText(path, remove_folder, lead);
    size_t lines = 0;
    for (size_t at = 0; at < text.size(); ++lines) {
        const size_t end = text.find("\r\n", at);
        Check(end != std::string::npos);
        at = end + 2;
    }
    Check(lines == 6);
    Check(text.compare(text.size() - 15, 15, "del delme.bat\r\n") == 0);
    return 0;
}
