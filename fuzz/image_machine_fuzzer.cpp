// The machine of any file's first bytes: read only from within them, and
// the same whatever follows the header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/image_machine.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of just the size given: AddressSanitizer sees any read past it.
    const std::vector<unsigned char> bytes(data, data + size);
    const std::optional<unsigned> machine = win::ImageMachine(bytes.data(), bytes.size());
    if (!machine) return 0;
    Check(*machine <= 0xFFFF);
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0xFF);
    Check(win::ImageMachine(longer.data(), longer.size()) == machine);
    Check(win::MachineHex(*machine).size() == 6);
    return 0;
}
