#include "rules/image_machine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A file's first bytes: "MZ", the header's offset at 0x3C, and there
// "PE\0\0" with the machine after it.
std::vector<unsigned char> Image(unsigned machine, size_t pe_at = 0x80, size_t size = 0x200) {
    std::vector<unsigned char> bytes(size);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<unsigned char>(pe_at >> (8 * i));
    if (pe_at + 6 <= size) {
        bytes[pe_at] = 'P';
        bytes[pe_at + 1] = 'E';
        bytes[pe_at + 4] = static_cast<unsigned char>(machine);
        bytes[pe_at + 5] = static_cast<unsigned char>(machine >> 8);
    }
    return bytes;
}

TEST(ImageMachine, ReadsTheFileHeadersMachine) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::optional<unsigned> machine;
    };
    std::vector<unsigned char> no_mz = Image(0x8664);
    no_mz[0] = 'Z';
    std::vector<unsigned char> no_pe = Image(0x8664);
    no_pe[0x81] = 'X';
    std::vector<unsigned char> pe_not_ended = Image(0x8664);
    pe_not_ended[0x83] = 1;
    const Case cases[] = {
        {"I386", Image(0x014c), 0x014cu},
        {"AMD64", Image(0x8664), 0x8664u},
        {"ARM64", Image(0xAA64), 0xAA64u},
        {"header at the very end", Image(0x8664, 0x1FA), 0x8664u},
        {"header cut off", Image(0x8664, 0x1FB), std::nullopt},
        {"header beyond what was read", Image(0x8664, 0x10000), std::nullopt},
        {"offset that wraps", Image(0x8664, 0xFFFFFFFFu), std::nullopt},
        {"no MZ", no_mz, std::nullopt},
        {"no PE", no_pe, std::nullopt},
        {"PE not followed by two zeros", pe_not_ended, std::nullopt},
        {"too short for the offset", std::vector<unsigned char>{'M', 'Z', 0, 0}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(win::ImageMachine(c.bytes.data(), c.bytes.size()), c.machine);
    }
}

TEST(ImageMachine, OnlyI386AndAmd64HaveATool) {
    EXPECT_EQ(win::MachineBits(0x014c), 32);
    EXPECT_EQ(win::MachineBits(0x8664), 64);
    for (unsigned other : {0x0u, 0xAA64u, 0x01c4u, 0x0200u, 0x14c00u}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(win::MachineBits(other), 0);
    }
}

TEST(ImageMachine, IsWrittenInHexForTheLog) {
    EXPECT_EQ(win::MachineHex(0xAA64), L"0xAA64");
    EXPECT_EQ(win::MachineHex(0x014c), L"0x014C");
    EXPECT_EQ(win::MachineHex(0), L"0x0000");
}

}  // namespace
