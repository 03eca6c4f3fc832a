// The text of the batch file that deletes the executable once the program
// has ended, removes the installation folder and deletes itself. No system
// calls.
#pragma once

#include <string>
#include <string_view>

namespace finish {

// The environment variables through which the batch file is given the
// executable's and the folder's paths. The command interpreter reads a
// batch file in the console's code page, so a path written into it could
// name another file; a variable keeps every Unicode character. Arguments
// would too, but the interpreter expands "%name%" in them.
constexpr const char kExeVariable[] = "UninstallerExe";
constexpr const char kFolderVariable[] = "UninstallerFolder";

// How often the executable's deletion is tried, about a second apart,
// before the batch file gives up on it: the program usually ends within
// a second, and one that can never be deleted must not keep the
// interpreter running.
constexpr int kDeleteTries = 60;

// The form of a path the batch file is given: the path itself where the
// interpreter takes it (shorter than 260 characters, and no "%", which
// some interpreters expand once more in a variable's value), otherwise
// its short form where that has neither fault, otherwise the path when it
// holds no "%", and nothing when it does (what it names then stays).
std::wstring PathForInterpreter(std::wstring_view path, std::wstring_view short_path);

// Whether the interpreter takes a path as it is.
bool InterpreterTakes(std::wstring_view path);

// The lines, each ended by CR LF. Line 5's folder is left out (the line
// then removes nothing) when the folder must stay.
std::string SelfDeleteBatchText(bool remove_folder);

}  // namespace finish
