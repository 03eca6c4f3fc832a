// The installation folder judged by its path: who may change it where
// Windows gives a folder its default rights, and what the checker says.
#include "checker/install_place.h"

#include <gtest/gtest.h>

#include <string>

#include "checker/path_rules.h"
#include "rules/log_texts.h"

namespace {

using checker::InstallPlace;

TEST(InstallPlace, EachPlaceIsJudgedByTheRightsWindowsGivesIt) {
    struct Case {
        const char* folder;
        InstallPlace place;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Sample Viewer\\", InstallPlace::OnlyAdministrators},
        {"c:/program files (x86)/Sample", InstallPlace::OnlyAdministrators},
        {"C:\\Program Files", InstallPlace::OnlyAdministrators},
        {"C:\\Windows\\Sample\\", InstallPlace::OnlyAdministrators},
        {"C:\\Windows\\System32\\Sample\\", InstallPlace::OnlyAdministrators},
        {"C:\\Windows\\Temp\\Sample\\", InstallPlace::OthersMayChange},
        {"C:\\WINDOWS\\tasks\\", InstallPlace::OthersMayChange},
        {"C:\\Windows\\tracing\\Sample", InstallPlace::OthersMayChange},
        {"C:\\Windows\\System32\\spool\\drivers\\color\\", InstallPlace::OthersMayChange},
        {"C:\\Windows\\SysWOW64\\Tasks\\Sample", InstallPlace::OthersMayChange},
        {"C:\\Apps\\Sample\\", InstallPlace::OthersMayChange},
        {"C:\\Program Files Extra\\Sample\\", InstallPlace::OthersMayChange},
        {"C:\\ProgramData\\Sample\\", InstallPlace::OthersMayChange},
        {"C:\\Users\\Public\\Sample\\", InstallPlace::OthersMayChange},
        {"C:\\", InstallPlace::OthersMayChange},
        // The system's folders are on C:; the same names elsewhere are plain folders.
        {"D:\\Program Files\\Sample\\", InstallPlace::OthersMayChange},
        {"e:\\Windows\\Sample\\", InstallPlace::OthersMayChange},
        {"\\\\server\\share\\Sample\\", InstallPlace::Share},
        {"//server/share/Sample/", InstallPlace::Share},
        {"C:\\Users\\ann\\Programs\\Sample\\", InstallPlace::OneUsers},
        {"C:\\Users\\ann\\AppData\\Local\\Programs\\Sample\\", InstallPlace::OneUsers},
        {"D:\\Profiles\\ann\\AppData\\Roaming\\Sample\\", InstallPlace::OneUsers},
        // Names that say nothing of where the folder is.
        {"C:\\Program Files\\..\\Apps\\", InstallPlace::NotJudged},
        {"C:\\Users\\ann\\AppData\\..\\..\\Public\\", InstallPlace::NotJudged},
        {"C:\\Program Files\\.\\Sample\\", InstallPlace::NotJudged},
        {"C:\\PROGRA~1\\Sample\\", InstallPlace::NotJudged},
        {"C:\\Program Files.\\Sample\\", InstallPlace::NotJudged},
        {"C:\\Program Files \\Sample\\", InstallPlace::NotJudged},
        {"C:\\Program Files\\Sample:stream\\", InstallPlace::NotJudged},
        {"C:\\Program Files\\NUL\\", InstallPlace::NotJudged},
        {"C:\\Program Files\\Sa*ple\\", InstallPlace::NotJudged},
        {"\\\\?\\C:\\Program Files\\Sample\\", InstallPlace::NotJudged},
        {"\\\\.\\C:\\Program Files\\Sample\\", InstallPlace::NotJudged},
        {"\\\\server\\", InstallPlace::NotJudged},
        {"\\Program Files\\Sample\\", InstallPlace::NotJudged},
        {"C:Program Files\\Sample\\", InstallPlace::NotJudged},
        {"Program Files\\Sample\\", InstallPlace::NotJudged},
        {"", InstallPlace::NotJudged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(checker::JudgeInstallPlace(c.folder, nullptr), c.place);
    }
}

// In code page 932, the second byte of a character may be "~" or "|":
// part of the name, not a short name's mark or a wildcard.
TEST(InstallPlace, TheSecondByteOfACharacterIsNoMark) {
    const std::string folder = "C:\\Program Files\\\x83\x7E\x83\x7C\\";
    EXPECT_EQ(checker::JudgeInstallPlace(folder, checker::LeadByteRule(932)),
              InstallPlace::OnlyAdministrators);
    EXPECT_EQ(checker::JudgeInstallPlace(folder, nullptr), InstallPlace::NotJudged);
}

std::string Narrow(const wchar_t* text) {
    return std::string(text, text + std::char_traits<wchar_t>::length(text));
}

// Where the program would warn in its log, the checker says the same words.
TEST(InstallPlace, TheWarningIsTheLogsLine) {
    const std::string folder = "C:\\Apps\\Sample\\";
    const std::string logged =
        Narrow(win::log_text::kOpenFolder) + folder + Narrow(win::log_text::kOpenFolderEnd);
    EXPECT_EQ(checker::InstallPlaceWarning(folder, InstallPlace::OnlyAdministrators), "");
    for (InstallPlace place :
         {InstallPlace::OthersMayChange, InstallPlace::Share, InstallPlace::OneUsers}) {
        EXPECT_EQ(checker::InstallPlaceWarning(folder, place).rfind(logged + ": ", 0), 0u)
            << static_cast<int>(place);
    }
    const std::string one_user = checker::InstallPlaceWarning(folder, InstallPlace::OneUsers);
    EXPECT_NE(one_user.find("another account"), std::string::npos) << one_user;
    EXPECT_NE(one_user.find("the system account"), std::string::npos) << one_user;
    const std::string unjudged = checker::InstallPlaceWarning(folder, InstallPlace::NotJudged);
    EXPECT_NE(unjudged.find("cannot be judged"), std::string::npos) << unjudged;
}

}  // namespace
