// IniReader: reads values of one INI-format file by section and key. It
// keeps the file's (Unicode) path and the section for the next reads; every read sees
// the file as it is at that moment (a parsed copy is reused only while the
// file's size and time of last change stay the same). It never writes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "description/ini_document.h"

namespace description {

// A value as the wide functions take it: an ANSI description's bytes
// converted with the ANSI code page (as the ANSI functions would), a
// Unicode description's as written.
std::wstring WideText(std::string_view value, TextForm form);

class IniReader {
public:
    explicit IniReader(std::wstring path) : path_(std::move(path)) {}

    void SetSection(std::string section) { section_ = std::move(section); }

    std::string ReadString(std::string_view key, const std::string& default_value);
    int ReadInteger(std::string_view key, int default_value);
    bool ReadBoolean(std::string_view key, bool default_value);

    // For walking numbered lists: the entry numbers present in the current
    // section (keys n followed by one of the suffixes), or among the
    // sections named prefix followed by n; ascending.
    std::vector<int> NumberedKeys(const std::vector<std::string_view>& suffixes);
    std::vector<int> NumberedSections(std::string_view prefix);

    // How the file is written, as the last read found it.
    TextForm Form() { return Current().Form(); }

    // Whether the last read found the file and read all of it: a file over
    // the size limit, locked or unreadable reads as empty and gives false.
    bool ReadInFull() const { return read_in_full_; }

private:
    const IniDocument& Current();

    std::wstring path_;
    std::string section_;

    // The parsed file and the state of the file it was parsed from.
    IniDocument document_;
    bool loaded_ = false;
    bool read_in_full_ = false;
    WIN32_FILE_ATTRIBUTE_DATA stamp_{};
};

}  // namespace description
