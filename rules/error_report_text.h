// The text of the last-resort error report. No system calls.
#pragma once

#include <string>
#include <string_view>

namespace app {

// "Exception <kind> in module <module> at <address>.\r\n<message>[.]\r\n";
// a full stop follows a message that lacks one.
std::string ErrorReportText(std::string_view kind, std::string_view module, const void* address,
                            std::string_view message);

}  // namespace app
