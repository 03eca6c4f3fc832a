/*
 * Checks IniReader, which takes a file path, then answers string, integer and flag reads in the
 * section set last, giving the caller's default where a value is missing. The tests show that
 * section and key names match regardless of case, that values are trimmed and cut after 2047
 * bytes, and that the file is read again at every call, so any later change shows. Form and
 * ReadInFull report the text form and whether the file was read whole. Each test writes its own
 * Uninstall.ini in a fresh scratch folder.
 */
#include "description/ini_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/scratch.h"
#include "win/code_page.h"
#include "win/handles.h"

namespace {

using description::IniReader;
using test_support::ScratchFolder;
using test_support::Wide;
using test_support::WriteFileBytes;

// Upper-case names and blanks around the value test case-blind lookup and trimming. "2 entries"
// reads as the integer 2, and the dllocx keys give one flag value of each kind.
const char kDescription[] =
    "[UNINSTALL12]\r\n"
    "APPNAME = Sample Viewer 1.5 \r\n"
    "regcount=2 entries\r\n"
    "[oth]\r\n"
    "count=3\r\n"
    "1dllocx=true\r\n"
    "2dllocx=1\r\n"
    "3dllocx=5\r\n"
    "4dllocx=0\r\n"
    "5dllocx=\r\n";

// scratch_ is declared before path_, and members are initialised in declaration order, so scratch_
// is constructed before path_ is built from it.
class IniReaderTest : public ::testing::Test {
protected:
    ScratchFolder scratch_{"ini-reader"};
    std::string path_ = scratch_ / "Uninstall.ini";
};

TEST_F(IniReaderTest, ReadsValuesOfARealFile) {
    WriteFileBytes(path_, kDescription);
    IniReader reader(Wide(path_));
    reader.SetSection("uninstall12");
    EXPECT_EQ(reader.ReadString("appname", ""), "Sample Viewer 1.5");
    EXPECT_EQ(reader.ReadInteger("regcount", 0), 2);
    reader.SetSection("Oth");
    EXPECT_EQ(reader.ReadInteger("COUNT", 0), 3);
    EXPECT_EQ(reader.ReadString("appname", "none"), "none");
}

// Flags are numbers. "true" is not a number and reads false; 1 and 5 read true; 0 and an empty
// value read false; the absent 6dllocx gives its default.
TEST_F(IniReaderTest, ReadsFlagsAsNonZeroNumbers) {
    WriteFileBytes(path_, kDescription);
    IniReader reader(Wide(path_));
    reader.SetSection("oth");
    struct Case {
        const char* key;
        bool expected;
    };
    const Case cases[] = {
        {"1dllocx", false}, {"2dllocx", true},  {"3dllocx", true},
        {"4dllocx", false}, {"5dllocx", false}, {"6dllocx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(reader.ReadBoolean(c.key, false), c.expected);
    }
    // The default counts only where the value is missing or empty.
    EXPECT_TRUE(reader.ReadBoolean("5dllocx", true));
    EXPECT_TRUE(reader.ReadBoolean("6dllocx", true));
    // "true" is present and non-empty, so the default true is ignored and the value reads as
    // false.
    EXPECT_FALSE(reader.ReadBoolean("1dllocx", true));
}

TEST_F(IniReaderTest, GivesTheDefaultsForWhatIsMissing) {
    WriteFileBytes(path_, kDescription);
    struct Case {
        const char* name;
        std::string path;
        const char* section;
        const char* key;
    };
    // Five ways the value can be missing: no file, an empty path, a folder at the path, a missing
    // section and a missing key. Each must give the default from every reader.
    const Case cases[] = {
        {"missing file", scratch_ / "Absent.ini", "uninstall12", "appname"},
        {"empty path", "", "uninstall12", "appname"},
        {"folder", scratch_.Path(), "uninstall12", "appname"},
        {"missing section", path_, "lnk", "appname"},
        {"missing key", path_, "uninstall12", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniReader reader(Wide(c.path));
        reader.SetSection(c.section);
        EXPECT_EQ(reader.ReadString(c.key, "default"), "default");
        EXPECT_EQ(reader.ReadInteger(c.key, 42), 42);
        // Both defaults are tried, so the result is shown to be the default passed in, not a fixed
        // false.
        EXPECT_FALSE(reader.ReadBoolean(c.key, false));
        EXPECT_TRUE(reader.ReadBoolean(c.key, true));
    }
}

TEST_F(IniReaderTest, CutsLongValuesAfter2047Bytes) {
    // 2047 bytes are kept whole; 2047 'l' plus "cut" loses exactly the three bytes past the limit.
    const std::string exact(2047, 'e');
    const std::string longer = std::string(2047, 'l') + "cut";
    WriteFileBytes(path_, "[s]\r\nexact=" + exact + "\r\nlonger=" + longer + "\r\n");
    IniReader reader(Wide(path_));
    reader.SetSection("s");
    EXPECT_EQ(reader.ReadString("exact", ""), exact);
    EXPECT_EQ(reader.ReadString("longer", ""), std::string(2047, 'l'));
}

// A file with a byte-order mark is Unicode: its values name things as
// written, whatever the code page holds; one without is ANSI, byte for byte.
TEST_F(IniReaderTest, ReadsUnicodeFilesWithByteOrderMarkAsWritten) {
    // A name with characters outside ASCII, compared in wide form after the round trip through the
    // reader.
    const std::wstring name = L"Za\u017C\u00F3\u0142\u0107 \u65E5\u672C";
    // UTF-16LE built by hand: the mark FF FE, then each 16-bit character as its low byte followed
    // by its high byte. The range-for over the std::wstring skips the terminating null.
    std::string utf16 = "\xFF\xFE";
    for (wchar_t c : L"[uninstall12]\r\nappname=" + name + L"\r\n") {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    const std::string utf8 = "\xEF\xBB\xBF[uninstall12]\r\nappname=" + win::Narrow(name, CP_UTF8) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"UTF-8", utf8}, {"UTF-16LE", utf16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path_, c.bytes);
        IniReader reader(Wide(path_));
        reader.SetSection("uninstall12");
        const std::string value = reader.ReadString("appname", "");
        EXPECT_EQ(reader.Form(), description::TextForm::Unicode);
        EXPECT_EQ(description::WideText(value, reader.Form()), name);
    }
    // Without a mark, the non-ASCII byte comes back unchanged and the form is Ansi, so WideText
    // converts through the ANSI code page, as Widen with CP_ACP does.
    WriteFileBytes(path_, "[uninstall12]\r\nappname=Caf\xe9 Viewer\r\n");
    IniReader reader(Wide(path_));
    reader.SetSection("uninstall12");
    EXPECT_EQ(reader.ReadString("appname", ""), "Caf\xe9 Viewer");
    EXPECT_EQ(reader.Form(), description::TextForm::Ansi);
    EXPECT_EQ(description::WideText("Caf\xe9 Viewer", reader.Form()),
              win::Widen("Caf\xe9 Viewer", CP_ACP));
}

TEST_F(IniReaderTest, SeesTheFileAsItIsAtEachRead) {
    // The reader is made before the file exists and keeps nothing across calls, so each read sees
    // the file as it is then.
    IniReader reader(Wide(path_));
    reader.SetSection("uninstall12");
    EXPECT_EQ(reader.ReadString("appname", "none"), "none");

    WriteFileBytes(path_, "[uninstall12]\r\nappname=First\r\n");
    EXPECT_EQ(reader.ReadString("appname", "none"), "First");

    WriteFileBytes(path_, "[uninstall12]\r\nappname=A second, longer name\r\nregcount=4\r\n");
    EXPECT_EQ(reader.ReadString("appname", "none"), "A second, longer name");
    EXPECT_EQ(reader.ReadInteger("regcount", 0), 4);

    ASSERT_TRUE(DeleteFileA(path_.c_str()));
    EXPECT_EQ(reader.ReadString("appname", "none"), "none");
    EXPECT_EQ(reader.ReadInteger("regcount", 0), 0);
}

// A description that is there but cannot be read whole counts as missing
// for the sweep: the reader tells it apart from one that was read.
TEST_F(IniReaderTest, TellsWhetherTheFileWasReadInFull) {
    struct Case {
        const char* name;
        std::string bytes;
        bool held_without_sharing;
        bool read_in_full;
    };
    // The content only marks the case: the loop grows the file whose bytes equal it.
    const std::string over_limit = "oversized";  // grown to the limit below
    const Case cases[] = {
        {"readable", kDescription, false, true},
        {"empty", "", false, true},
        {"open elsewhere without sharing", kDescription, true, false},
        {"over the size limit", over_limit, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path_, c.bytes);
        if (c.bytes == over_limit) {
            // The file is opened for writing, the pointer is set one byte past
            // kMaxDescriptionBytes, and SetEndOfFile extends the file to there. 1LL makes the sum
            // 64-bit.
            win::UniqueFile grow(
                CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            LARGE_INTEGER size{};
            size.QuadPart = description::kMaxDescriptionBytes + 1LL;
            ASSERT_TRUE(SetFilePointerEx(grow.get(), size, nullptr, FILE_BEGIN));
            ASSERT_TRUE(SetEndOfFile(grow.get()));
        }
        // Share mode 0 on a read handle keeps the reader from opening the file while held lives,
        // which is the rest of this iteration.
        win::UniqueFile held;
        if (c.held_without_sharing) {
            held.reset(
                CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        IniReader reader(Wide(path_));
        reader.SetSection("uninstall12");
        const std::string name = reader.ReadString("appname", "");
        EXPECT_EQ(reader.ReadInFull(), c.read_in_full);
        if (!c.read_in_full) {
            EXPECT_EQ(name, "");  // as if missing
        }
    }
    // A missing file is not read in full, though an empty one is.
    DeleteFileA(path_.c_str());
    IniReader missing(Wide(path_));
    missing.ReadString("appname", "");
    EXPECT_FALSE(missing.ReadInFull());
}

// Writes over the start of an existing file, which stays the same file, and
// dates the write two seconds later than the file's time so far: within one
// test the file system's clock need not have moved on since the last write.
void OverwriteLater(const std::string& path, std::string_view bytes) {
    win::UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    // Writes over the first bytes only. With "Before" and "Beyond" of equal length, the size stays
    // the same and only the bytes and the time change.
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr));
    FILETIME written_at{};
    ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &written_at));
    // FILETIME counts 100-nanosecond units, so two seconds are 2 * 10,000,000 units.
    ULARGE_INTEGER later{{written_at.dwLowDateTime, written_at.dwHighDateTime}};
    later.QuadPart += 2 * 10000000ull;
    written_at = {later.LowPart, later.HighPart};
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written_at));
}

// Each change happens after one read; the next read must show the new state, or "none" where no
// readable file remains at the path.
TEST_F(IniReaderTest, SeesEachKindOfChangeBetweenTwoReads) {
    const std::string before = "[uninstall12]\r\nappname=Before\r\n";
    const std::string side = scratch_ / "Side.ini";
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* expected;  // "none" where the file is gone
    };
    const Case cases[] = {
        {"rewritten longer",
         [&] { WriteFileBytes(path_, "[uninstall12]\r\nappname=Rewritten longer\r\n"); },
         "Rewritten longer"},
        {"rewritten shorter", [&] { WriteFileBytes(path_, "[uninstall12]\r\nappname=B\r\n"); },
         "B"},
        {"rewritten in place, same size, later",
         [&] { OverwriteLater(path_, "[uninstall12]\r\nappname=Beyond\r\n"); }, "Beyond"},
        {"replaced by rename",
         [&] {
             WriteFileBytes(side, "[uninstall12]\r\nappname=Renamed over it\r\n");
             ASSERT_TRUE(MoveFileExA(side.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING));
         },
         "Renamed over it"},
        {"deleted", [&] { ASSERT_TRUE(DeleteFileA(path_.c_str())); }, "none"},
        {"renamed away", [&] { ASSERT_TRUE(MoveFileA(path_.c_str(), side.c_str())); }, "none"},
        {"deleted and written anew",
         [&] {
             ASSERT_TRUE(DeleteFileA(path_.c_str()));
             WriteFileBytes(path_, "[uninstall12]\r\nappname=Anew\r\n");
         },
         "Anew"},
        {"replaced by a folder",
         [&] {
             ASSERT_TRUE(DeleteFileA(path_.c_str()));
             ASSERT_TRUE(CreateDirectoryA(path_.c_str(), nullptr));
         },
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what earlier cases left: a folder at path_, the file, or Side.ini. Failures where
        // nothing is there are ignored.
        RemoveDirectoryA(path_.c_str());
        DeleteFileA(path_.c_str());
        DeleteFileA(side.c_str());
        WriteFileBytes(path_, before);
        IniReader reader(Wide(path_));
        reader.SetSection("uninstall12");
        // Asserting a first read makes the case check a change after a read, not a first read.
        ASSERT_EQ(reader.ReadString("appname", "none"), "Before");
        c.change();
        EXPECT_EQ(reader.ReadString("appname", "none"), c.expected);
    }
    RemoveDirectoryA(path_.c_str());
}

}  // namespace
