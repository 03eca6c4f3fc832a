// A Unicode description's reading on arbitrary bytes behind each
// byte-order mark: every value comes back as UTF-16 without loss, within
// the cut, and no line end survives in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/ini_document.h"
#include "rules/utf16_text.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void ReadAll(const description::IniDocument& doc) {
    Check(doc.Form() == description::TextForm::Unicode);
    for (std::string_view section : {"uninstall12", "oth", "lnk", "reg1", "emptydir"}) {
        for (std::string_view key : {"appname", "count", "1", "root", "key", "value", "3", "6"}) {
            const std::string* value = doc.Find(section, key);
            if (!value) continue;
            const std::u16string wide = win::WideUtf8ToUtf16(*value);
            Check(wide.size() <= description::kMaxValueLength);
            Check(wide.find_first_of(u"\r\n") == std::u16string::npos);
            Check(wide.find(u'\0') == std::u16string::npos);
            // The kept form is exactly the UTF-16 text's.
            Check(win::Utf16ToWideUtf8(wide) == *value);
            description::ParseInteger(*value, 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"}) {
        ReadAll(description::IniDocument::ParseFile(mark + bytes));
    }
    // The UTF-16 text of the input survives the round trip, whatever it holds.
    const std::u16string wide = win::Utf16FromBytes(bytes, true);
    Check(win::WideUtf8ToUtf16(win::Utf16ToWideUtf8(wide)) == wide);
    // Strict UTF-8 decoding never turns a byte above 0x7F into ASCII.
    const std::u16string decoded = win::Utf8ToUtf16(bytes);
    size_t ascii_in = 0, ascii_out = 0;
    for (unsigned char c : bytes) ascii_in += c < 0x80;
    for (char16_t u : decoded) ascii_out += u < 0x80;
    Check(ascii_in == ascii_out);
    return 0;
}
