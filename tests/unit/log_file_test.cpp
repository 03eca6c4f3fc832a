// The log file against Wine's real file system: UTF-8 lines that reach the
// file as each is written, added to what is there, shared with a second
// writer, and no harm when the file cannot be opened.
#include "app/log_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/scratch.h"

namespace {

using namespace test_support;

TEST(LogFile, EachLineReachesTheFileInUtf8AsItIsWritten) {
    ScratchFolder scratch("log-file-lines");
    // A folder name outside every code page: the log is opened by its
    // Unicode name.
    const std::wstring folder = Wide(scratch.Path()) + L"\u0141\u00f3d\u017a\u3042";
    MakeFolders(folder);
    const std::wstring path = folder + L"\\run.log";
    WriteFileBytes(path, "earlier run\r\n");

    app::LogFile log(path);
    log.Line(L"first");
    // Read while the log is still open, as after a run that was killed.
    EXPECT_EQ(ReadFileBytes(path), "earlier run\r\nfirst\r\n");
    log.Line(L"caf\u00e9 \u0141\u00f3d\u017a \u3042 \U0001F600");
    EXPECT_EQ(ReadFileBytes(path),
              "earlier run\r\nfirst\r\n"
              "caf\xc3\xa9 \xc5\x81\xc3\xb3\x64\xc5\xba \xe3\x81\x82 \xf0\x9f\x98\x80\r\n");
}

TEST(LogFile, TwoWritersAtOnceBothAddAtTheEnd) {
    ScratchFolder scratch("log-file-shared");
    const std::wstring path = Wide(scratch / "shared.log");
    app::LogFile first(path);
    first.Line(L"one");
    {
        // The copy started with more rights logs to the same file.
        app::LogFile second(path);
        second.Line(L"two");
    }
    first.Line(L"three");
    EXPECT_EQ(ReadFileBytes(path), "one\r\ntwo\r\nthree\r\n");
}

TEST(LogFile, OneThatCannotBeOpenedWritesNothingAndStopsNothing) {
    ScratchFolder scratch("log-file-missing");
    const std::wstring folder = Wide(scratch / "no such folder");
    for (const std::wstring& path : {folder + L"\\run.log", Wide(scratch.Path()), std::wstring()}) {
        app::LogFile log(path);
        log.Line(L"nowhere");
    }
    EXPECT_FALSE(Exists(folder));
}

}  // namespace
