/*
 * Scans from the start, so a trailing byte equal to "\" never counts as a separator.
 */
#include "win/lead_byte.h"

#include <windows.h>

namespace win {

bool IsLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

bool EndsWithBackslash(std::string_view text) {
    bool last_is_backslash = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte that is the last byte has no trailing byte and is judged alone; for
        // "<lead>\" the pair is skipped and the result is false.
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
            last_is_backslash = false;
        } else {
            last_is_backslash = text[i] == '\\';
        }
    }
    return last_is_backslash;
}

}  // namespace win
