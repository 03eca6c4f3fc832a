// The machine a library is built for, from the headers at the start of its
// file, and which registration tool takes it. No system calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace win {

inline constexpr unsigned kMachineI386 = 0x014c;
inline constexpr unsigned kMachineAmd64 = 0x8664;

// What a PE image's file header names as its machine
// (IMAGE_FILE_HEADER.Machine), from the first `size` bytes of the file;
// nothing when they hold no such header.
std::optional<unsigned> ImageMachine(const unsigned char* bytes, size_t size);

// 32 or 64 for the machines whose servers a registration tool takes; 0
// for any other.
int MachineBits(unsigned machine);

// "0x" and four upper-case hex digits, as the machine is written in a log.
std::wstring MachineHex(unsigned machine);

}  // namespace win
