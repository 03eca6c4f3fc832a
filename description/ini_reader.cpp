#include "description/ini_reader.h"

#include <optional>

#include "win/code_page.h"
#include "win/handles.h"

namespace description {
namespace {

bool SameStamp(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0 &&
           a.dwFileAttributes == b.dwFileAttributes;
}

// The whole file, or nothing when it cannot be read whole or is too large.
std::optional<std::string> ReadWholeFile(const std::wstring& path,
                                         const WIN32_FILE_ATTRIBUTE_DATA& stamp) {
    if (stamp.nFileSizeHigh != 0 || stamp.nFileSizeLow > kMaxDescriptionBytes) return {};
    win::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string bytes(stamp.nFileSizeLow, '\0');
    DWORD total = 0;
    while (total < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + total, static_cast<DWORD>(bytes.size()) - total,
                      &got, nullptr) ||
            got == 0) {
            break;
        }
        total += got;
    }
    if (total != bytes.size()) return {};
    return bytes;
}

}  // namespace

std::wstring WideText(std::string_view value, TextForm form) {
    return form == TextForm::Unicode ? win::FromWideUtf8(value) : win::Widen(value, CP_ACP);
}

const IniDocument& IniReader::Current() {
    WIN32_FILE_ATTRIBUTE_DATA stamp{};
    bool present = !path_.empty() &&
                   GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &stamp) &&
                   !(stamp.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!present) {
        document_ = IniDocument();
        loaded_ = false;
        read_in_full_ = false;
    } else if (!loaded_ || !SameStamp(stamp, stamp_)) {
        std::optional<std::string> bytes = ReadWholeFile(path_, stamp);
        read_in_full_ = bytes.has_value();
        document_ = IniDocument::ParseFile(bytes.value_or(""));
        stamp_ = stamp;
        // A file that could not be read is tried again at the next read.
        loaded_ = read_in_full_;
    }
    return document_;
}

std::string IniReader::ReadString(std::string_view key, const std::string& default_value) {
    return Current().ReadString(section_, key, default_value);
}

int IniReader::ReadInteger(std::string_view key, int default_value) {
    return Current().ReadInteger(section_, key, default_value);
}

bool IniReader::ReadBoolean(std::string_view key, bool default_value) {
    return Current().ReadBoolean(section_, key, default_value);
}

std::vector<int> IniReader::NumberedKeys(const std::vector<std::string_view>& suffixes) {
    return Current().NumberedKeys(section_, suffixes);
}

std::vector<int> IniReader::NumberedSections(std::string_view prefix) {
    return Current().NumberedSections(prefix);
}

}  // namespace description
