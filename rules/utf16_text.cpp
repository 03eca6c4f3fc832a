#include "rules/utf16_text.h"

namespace win {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code point of the sequence at text[pos] and its length; length 0
// when no valid sequence starts there.
struct Decoded {
    char32_t code = 0;
    size_t length = 0;
};

Decoded DecodeAt(std::string_view text, size_t pos, bool surrogates_allowed) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (text.size() - pos < length) return {};
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return {};
        code = code << 6 | (byte(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF) return {};
    if (code >= 0xD800 && code <= 0xDFFF && !surrogates_allowed) return {};
    return {code, length};
}

Utf16String Decode(std::string_view text, bool surrogates_allowed) {
    Utf16String out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Decoded d = DecodeAt(text, pos, surrogates_allowed);
        if (d.length == 0) {
            out += kReplacementCharacter;
            ++pos;
            continue;
        }
        if (d.code >= 0x10000) {
            out += static_cast<Utf16Unit>(0xD800 + ((d.code - 0x10000) >> 10));
            out += static_cast<Utf16Unit>(0xDC00 + ((d.code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<Utf16Unit>(d.code);
        }
        pos += d.length;
    }
    return out;
}

void Append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHigh(Utf16Unit u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(Utf16Unit u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

std::string Encode(Utf16View text, char32_t lone_surrogate_as) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const Utf16Unit u = text[i];
        if (IsHigh(u) && i + 1 < text.size() && IsLow(text[i + 1])) {
            Append(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHigh(u) || IsLow(u)) {
            Append(out, lone_surrogate_as ? lone_surrogate_as : u);
        } else {
            Append(out, u);
        }
    }
    return out;
}

}  // namespace

Utf16String Utf8ToUtf16(std::string_view bytes) {
    return Decode(bytes, false);
}

Utf16String Utf16FromBytes(std::string_view bytes, bool little_endian) {
    Utf16String out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        out += static_cast<Utf16Unit>(little_endian ? first | second << 8 : first << 8 | second);
    }
    return out;
}

std::string Utf16ToWideUtf8(Utf16View text) {
    return Encode(text, 0);
}

Utf16String WideUtf8ToUtf16(std::string_view text) {
    return Decode(text, true);
}

std::string Utf16ToUtf8(Utf16View text) {
    return Encode(text, kReplacementCharacter);
}

std::string CutToUtf16Units(std::string_view text, size_t units) {
    // Each unit takes at least one byte, so a text no longer in bytes fits.
    if (text.size() <= units) return std::string(text);
    Utf16String wide = WideUtf8ToUtf16(text);
    if (wide.size() <= units) return std::string(text);
    wide.resize(units);
    return Utf16ToWideUtf8(wide);
}

}  // namespace win
