#include "rules/image_machine.h"

namespace win {
namespace {

unsigned Little(const unsigned char* at, int bytes) {
    unsigned value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

}  // namespace

std::optional<unsigned> ImageMachine(const unsigned char* bytes, size_t size) {
    // "MZ", and at 0x3C the offset of "PE\0\0", which the machine follows.
    if (size < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
    const size_t pe = Little(bytes + 0x3C, 4);
    if (pe > size || size - pe < 6) return std::nullopt;
    if (bytes[pe] != 'P' || bytes[pe + 1] != 'E' || bytes[pe + 2] != 0 || bytes[pe + 3] != 0) {
        return std::nullopt;
    }
    return Little(bytes + pe + 4, 2);
}

int MachineBits(unsigned machine) {
    return machine == kMachineI386 ? 32 : machine == kMachineAmd64 ? 64 : 0;
}

std::wstring MachineHex(unsigned machine) {
    std::wstring text = L"0x0000";
    for (size_t at = text.size(); at > 2; --at, machine >>= 4) {
        text[at - 1] = L"0123456789ABCDEF"[machine & 0xF];
    }
    return text;
}

}  // namespace win
