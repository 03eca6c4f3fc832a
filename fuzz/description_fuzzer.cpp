// The description's parser and number rules on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "rules/ini_document.h"
#include "rules/numbered_list.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const description::IniDocument doc = description::IniDocument::Parse(bytes);

    // The reads the program makes, over the sections it knows.
    for (std::string_view section : {"uninstall12", "oth", "lnk", "reg1"}) {
        for (std::string_view key : {"appname", "count", "regcount", "1", "1dllocx", "root", "key",
                                     "value", "3", "4", "6"}) {
            if (const std::string* value = doc.Find(section, key)) {
                Check(value->size() <= description::kMaxValueLength);
                Check(value->find_first_of("\r\n") == std::string::npos);
                description::ParseInteger(*value, 0);
            }
        }
        const std::vector<int> numbers = doc.NumberedKeys(section, {"", "dllocx"});
        for (size_t i = 0; i < numbers.size(); ++i) {
            Check(numbers[i] > 0);
            if (i > 0) Check(numbers[i - 1] < numbers[i]);
            // Every number found names a key that reads back.
            const std::string entry = description::EntryName(numbers[i]);
            Check(doc.Find(section, entry) || doc.Find(section, entry + "dllocx"));
        }
        // A count at the top of the range visits every section present.
        const std::vector<int> sections = doc.NumberedSections("reg");
        size_t visited = 0;
        description::WalkNumberedList(std::numeric_limits<int>::max(), sections,
                                      [&](int) { ++visited; });
        Check(visited == sections.size());
    }

    // The number rule on the input itself, and on its entry-number reading.
    description::ParseInteger(bytes, -1);
    std::string_view rest;
    const int n = description::LeadingEntryNumber(bytes, &rest);
    if (n > 0) Check(description::EntryName(n) + std::string(rest) == std::string(bytes));
    return 0;
}
