// The reads of IniReader over a description already in memory, for tools
// that walk a description as the program does without reading the file at
// every step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/ini_document.h"

namespace description {

class DocumentReader {
public:
    explicit DocumentReader(const IniDocument& document) : document_(document) {}

    void SetSection(std::string section) { section_ = std::move(section); }

    std::string ReadString(std::string_view key, const std::string& default_value) const {
        return document_.ReadString(section_, key, default_value);
    }
    int ReadInteger(std::string_view key, int default_value) const {
        return document_.ReadInteger(section_, key, default_value);
    }
    bool ReadBoolean(std::string_view key, bool default_value) const {
        return document_.ReadBoolean(section_, key, default_value);
    }
    std::vector<int> NumberedKeys(const std::vector<std::string_view>& suffixes) const {
        return document_.NumberedKeys(section_, suffixes);
    }
    std::vector<int> NumberedSections(std::string_view prefix) const {
        return document_.NumberedSections(prefix);
    }
    TextForm Form() const { return document_.Form(); }

private:
    const IniDocument& document_;
    std::string section_;
};

}  // namespace description
