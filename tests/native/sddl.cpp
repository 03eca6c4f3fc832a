#include "tests/native/sddl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_native {
namespace {

struct Name {
    const char* text;
    uint32_t value;
};

std::string Sid(std::string_view text) {
    static const std::pair<const char*, const char*> aliases[] = {
        {"SY", "S-1-5-18"},
        {"BA", "S-1-5-32-544"},
        {"BU", "S-1-5-32-545"},
        {"AU", "S-1-5-11"},
        {"WD", "S-1-1-0"},
        {"CO", "S-1-3-0"},
        {"OW", "S-1-3-4"},
        {"IU", "S-1-5-4"},
        {"PU", "S-1-5-32-547"},
        {"TI", "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"},
    };
    for (const auto& [alias, sid] : aliases) {
        if (text == alias) return sid;
    }
    EXPECT_EQ(text.substr(0, 2), "S-") << text;
    return std::string(text);
}

uint32_t Rights(std::string_view text) {
    if (text.substr(0, 2) == "0x") return std::strtoul(std::string(text).c_str(), nullptr, 16);
    static const Name letters[] = {
        {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
        {"SD", 0x00010000}, {"RC", 0x00020000}, {"WD", 0x00040000}, {"WO", 0x00080000},
        {"FA", 0x001f01ff}, {"FR", 0x00120089}, {"FW", 0x00120116}, {"FX", 0x001200a0},
        {"CC", 0x0001},     {"DC", 0x0002},     {"LC", 0x0004},     {"SW", 0x0008},
        {"RP", 0x0010},     {"WP", 0x0020},     {"DT", 0x0040},     {"LO", 0x0080},
        {"CR", 0x0100},
    };
    uint32_t rights = 0;
    for (size_t at = 0; at < text.size(); at += 2) {
        const std::string_view letter = text.substr(at, 2);
        bool known = false;
        for (const Name& name : letters) {
            if (letter == name.text) {
                rights |= name.value;
                known = true;
            }
        }
        EXPECT_TRUE(known) << letter;
    }
    return rights;
}

uint8_t Flags(std::string_view text) {
    static const Name letters[] = {
        {"OI", 0x01}, {"CI", 0x02}, {"NP", 0x04}, {"IO", 0x08}, {"ID", 0x10}};
    uint8_t flags = 0;
    for (size_t at = 0; at < text.size(); at += 2) {
        bool known = false;
        for (const Name& name : letters) {
            if (text.substr(at, 2) == name.text) {
                flags |= static_cast<uint8_t>(name.value);
                known = true;
            }
        }
        EXPECT_TRUE(known) << text.substr(at, 2);
    }
    return flags;
}

std::vector<std::string_view> Fields(std::string_view ace) {
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
        const size_t end = ace.find(';', at);
        fields.push_back(ace.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) return fields;
        at = end + 1;
    }
}

}  // namespace

win::SecurityModel ReadSddl(std::string_view sddl) {
    win::SecurityModel model;
    // The parts: "O:", "G:" and "D:", each up to the next of them.
    while (!sddl.empty()) {
        const char part = sddl[0];
        EXPECT_EQ(sddl.substr(1, 1), ":") << sddl;
        sddl.remove_prefix(2);
        size_t end = sddl.size();
        for (size_t at = 0; at + 1 < sddl.size(); ++at) {
            if (sddl[at] == '(') at = sddl.find(')', at);
            if (at == std::string_view::npos) break;
            if ((sddl[at] == 'O' || sddl[at] == 'G' || sddl[at] == 'D') && sddl[at + 1] == ':') {
                end = at;
                break;
            }
        }
        std::string_view text = sddl.substr(0, end);
        sddl.remove_prefix(end);
        if (part == 'O') {
            model.owner = Sid(text);
        } else if (part == 'D') {
            if (text == "NO_ACCESS_CONTROL") continue;
            model.has_dacl = true;
            text.remove_prefix(std::min(text.find('('), text.size()));  // list flags
            while (!text.empty()) {
                const size_t close = text.find(')');
                const std::vector<std::string_view> fields = Fields(text.substr(1, close - 1));
                EXPECT_EQ(fields.size(), 6u) << text;
                if (fields.size() != 6) break;
                EXPECT_TRUE(fields[0] == "A" || fields[0] == "D") << fields[0];
                model.dacl.push_back(
                    {Sid(fields[5]), Rights(fields[2]), Flags(fields[1]), fields[0] == "A"});
                text.remove_prefix(close + 1);
            }
        }
    }
    return model;
}

}  // namespace test_native
