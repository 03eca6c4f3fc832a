// UTF-16 text and the byte forms it is kept and read in. Values of a
// Unicode description travel through the program as "wide UTF-8": UTF-8
// in which a lone surrogate keeps its own three bytes, so that any UTF-16
// text, well formed or not, comes back unchanged. No system calls.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace win {

// A UTF-16 code unit: the system's wide character where it is one, so that
// UTF-16 text shares the wide strings' code, and char16_t elsewhere.
using Utf16Unit = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using Utf16String = std::basic_string<Utf16Unit>;
using Utf16View = std::basic_string_view<Utf16Unit>;

constexpr Utf16Unit kReplacementCharacter = 0xFFFD;

// UTF-8 bytes as UTF-16. Strict: an overlong form, an encoded surrogate, a
// code point above U+10FFFF, a stray or missing continuation byte each
// give U+FFFD for every byte that starts no valid sequence, so no
// malformed form can stand for a "." or a "\".
Utf16String Utf8ToUtf16(std::string_view bytes);

// UTF-16 bytes in either byte order; a last odd byte is dropped.
Utf16String Utf16FromBytes(std::string_view bytes, bool little_endian);

// UTF-16 as wide UTF-8, and back. Decoding is strict as above, except that
// the three-byte forms of surrogates are taken as the lone units they are.
std::string Utf16ToWideUtf8(Utf16View text);
Utf16String WideUtf8ToUtf16(std::string_view text);

// UTF-16 as UTF-8 for people and tools to read: a lone surrogate becomes
// U+FFFD, the one character plain UTF-8 cannot carry.
std::string Utf16ToUtf8(Utf16View text);

// Wide UTF-8 text cut after its first units UTF-16 units, as a buffer of
// that many units would cut it (a surrogate pair may lose its second half).
std::string CutToUtf16Units(std::string_view text, size_t units);

}  // namespace win
