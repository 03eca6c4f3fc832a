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

// A log in a folder that is not there yet: each missing level is made.
TEST(LogFile, MissingFoldersAreMade) {
    ScratchFolder scratch("log-file-new-folder");
    const std::wstring path = Wide(scratch / "Logs\\sample viewer\\run.log");

    app::LogFile log(path);
    log.Line(L"written");

    EXPECT_EQ(ReadFileBytes(path), "written\r\n");
}

TEST(LogFile, OneThatCannotBeOpenedWritesNothingAndStopsNothing) {
    ScratchFolder scratch("log-file-missing");
    WriteFileBytes(scratch / "a file", "kept");
    const std::wstring below_a_file = Wide(scratch / "a file\\below\\run.log");
    for (const std::wstring& path : {below_a_file, Wide(scratch.Path()), std::wstring()}) {
        app::LogFile log(path);
        log.Line(L"nowhere");
    }
    EXPECT_EQ(ReadFileBytes(scratch / "a file"), "kept");
}

// A log whose folder, or the log itself, leads elsewhere is not written
// (links made by make_links.sh): a privileged run would create or append
// to a file of someone else's choosing.
TEST(LogFile, NothingIsWrittenThroughALink) {
    const std::string base = "C:\\uninstaller-links\\gate\\log\\";
    ASSERT_TRUE(FileExists(base + "elsewhere\\victim.txt")) << "make_links.sh did not run";
    for (const char* name : {"linked\\victim.txt", "linked\\new.log", "linked\\new\\run.log",
                             "symlink.log", "hardlink.log"}) {
        SCOPED_TRACE(name);
        app::LogFile log(Wide(base + name));
        log.Line(L"planted");
    }
    EXPECT_EQ(ReadFileBytes(base + "elsewhere\\victim.txt"), "victim\r\n");
    EXPECT_FALSE(Exists(Wide(base + "elsewhere\\new.log")));
    EXPECT_FALSE(Exists(Wide(base + "elsewhere\\new")));
}

}  // namespace
