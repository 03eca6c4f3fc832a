#include "finish/batch_text.h"

namespace finish {

std::string BatchPath(std::string_view path) {
    std::string quoted = "\"";
    for (char c : path) {
        quoted += c;
        if (c == '%') quoted += '%';
    }
    return quoted + "\"";
}

std::string ShortFolderOf(std::string_view exe_short_path, win::LeadBytePredicate is_lead_byte) {
    std::string folder = win::FolderOfPath(exe_short_path, is_lead_byte);
    if (!folder.empty()) folder.pop_back();
    return folder;
}

std::string SelfDeleteBatchText(std::string_view exe_short_path, bool remove_folder,
                                win::LeadBytePredicate is_lead_byte) {
    const std::string exe = BatchPath(exe_short_path);
    const std::string folder = remove_folder ? ShortFolderOf(exe_short_path, is_lead_byte) : "";
    std::string text;
    text += "@echo off\r\n";
    text += ":uninst\r\n";
    text += "del " + exe + "\r\n";
    text += "if exist " + exe + " goto uninst\r\n";
    text += "rd " + BatchPath(folder) + "\r\n";
    text += "del delme.bat\r\n";
    return text;
}

}  // namespace finish
