/*
 * Reads the attribute-and-tag record through an open handle and hands back only its attributes.
 */
#include "win/open_entry.h"

namespace win {

std::optional<DWORD> AttributesOf(HANDLE entry) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag))
        return std::nullopt;
    return tag.FileAttributes;
}

}  // namespace win
