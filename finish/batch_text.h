// The text of the batch file that deletes the executable once the program
// has ended, removes the installation folder and deletes itself. No system
// calls.
#pragma once

#include <string>
#include <string_view>

#include "win/path_text.h"

namespace finish {

// A path as the command interpreter must see it: in quotation marks (a long
// path may hold blanks), every "%" doubled.
std::string BatchPath(std::string_view path);

// The folder of a path without its trailing separator.
std::string ShortFolderOf(std::string_view exe_short_path, win::LeadBytePredicate is_lead_byte);

// The six lines, each ended by CR LF. The folder is left out of line 5
// (which then removes nothing) when it must stay.
std::string SelfDeleteBatchText(std::string_view exe_short_path, bool remove_folder,
                                win::LeadBytePredicate is_lead_byte);

}  // namespace finish
