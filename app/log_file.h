// The log file a run asks for with /LOG: UTF-8, one line per call, each
// written at once so that a run that is killed leaves what it had done.
#pragma once

#include <string>

#include "win/handles.h"
#include "win/log.h"

namespace app {

class LogFile final : public win::Log {
public:
    // Appends to the file, creating it and its missing folders, never
    // through a link (gate::OpenForAppending); others may read and
    // append meanwhile (the copy started with more rights writes to the
    // same log). A file that cannot be opened makes a sink that writes
    // nothing: the log never stops the uninstall.
    explicit LogFile(const std::wstring& path);

    void Line(const std::wstring& text) override;

private:
    win::UniqueFile file_;
};

}  // namespace app
