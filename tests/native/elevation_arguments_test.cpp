#include <gtest/gtest.h>

#include <string>

#include "app/elevation_arguments.h"

namespace {

using app::ArgumentTail;
using app::ElevatedArguments;
using app::HasElevatedMarker;

TEST(ElevationArguments, TheTailFollowsTheProgramsName) {
    struct Case {
        const wchar_t* command_line;
        const wchar_t* tail;
    };
    const Case cases[] = {
        {L"Uninstall.exe", L""},
        {L"\"C:\\Program Files\\App\\Uninstall.exe\" /S", L"/S"},
        {L"\"C:\\Program Files\\App\\Uninstall.exe\"/S", L"/S"},
        {L"C:\\App\\Uninstall.exe   /S /LOG=\"C:\\a b.log\"", L"/S /LOG=\"C:\\a b.log\""},
        {L"\"C:\\unclosed quote /S", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::wstring(ArgumentTail(c.command_line)), c.tail)
            << testing::PrintToString(std::wstring(c.command_line));
    }
}

TEST(ElevationArguments, TheMarkerIsOneWholeArgumentInAnyCase) {
    struct Case {
        const wchar_t* command_line;
        bool marked;
    };
    const Case cases[] = {
        {L"u.exe /ELEVATED", true},
        {L"u.exe /S /elevated", true},
        {L"u.exe\t/Elevated\t/S", true},
        {L"\"C:\\x\\u.exe\" /S /ELEVATED ", true},
        {L"u.exe", false},
        {L"u.exe /ELEVATEDX", false},
        {L"u.exe x/ELEVATED", false},
        {L"u.exe \"/ELEVATED\"", false},           // quoted: another argument
        {L"u.exe /LOG=\"a /ELEVATED b\"", false},  // inside another argument
        {L"\"C:\\x /ELEVATED\\u.exe\"", false},    // in the program's name
        {L"C:\\x\\u.exe/ELEVATED", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasElevatedMarker(c.command_line), c.marked)
            << testing::PrintToString(std::wstring(c.command_line));
    }
}

TEST(ElevationArguments, TheElevatedCopyGetsTheSameArgumentsAndTheMarker) {
    EXPECT_EQ(ElevatedArguments(L"\"C:\\a b\\Uninstall.exe\""), L"/ELEVATED");
    EXPECT_EQ(ElevatedArguments(L"\"C:\\a b\\Uninstall.exe\" /S /LOG=\"C:\\x y.log\" "),
              L"/S /LOG=\"C:\\x y.log\" /ELEVATED");
    EXPECT_TRUE(HasElevatedMarker(L"u.exe " + ElevatedArguments(L"u.exe /S")));
}

}  // namespace
