// Which registry view, and which system folder, a description's entry
// means. On 64-bit Windows the 32-bit and the 64-bit programs see
// HKEY_LOCAL_MACHINE\Software and the system folder each their own way; an
// entry may say which it means ("view=64" in a [regN] section, "Nview=64"
// in a list), the description may say it for all its entries ("view" in
// [uninstall12]), and an entry that says nothing means the view of the
// program that runs, as it always has.
// Pure text logic: no system calls.
#pragma once

#include <string_view>

namespace description {

enum class View : unsigned char {
    Program,  // nothing said: the program's own
    Bits32,
    Bits64,
    Unknown,  // a text other than 32 or 64: nothing is done in a view guessed at
};

// An entry's view from its own text, else from the description's default
// text; an empty text says nothing.
inline View ViewFromText(std::string_view entry, std::string_view description_default) {
    const std::string_view text = entry.empty() ? description_default : entry;
    if (text.empty()) return View::Program;
    if (text == "32") return View::Bits32;
    if (text == "64") return View::Bits64;
    return View::Unknown;
}

// The bits of the view meant, for a program of program_bits (32 or 64);
// 0 for an unknown view.
constexpr int ViewBits(View view, int program_bits) {
    return view == View::Program  ? program_bits
           : view == View::Bits32 ? 32
           : view == View::Bits64 ? 64
                                  : 0;
}

}  // namespace description
