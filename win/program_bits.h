// The bits of the running program: 32 for the shipped i686 build, 64 for
// the x86_64 one. An entry that names no registry view means this one.
#pragma once

namespace win {

constexpr int kProgramBits = static_cast<int>(sizeof(void*)) * 8;

}  // namespace win
