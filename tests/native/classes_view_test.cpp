#include "rules/classes_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::wstring>& names) {
    std::string text;
    for (const std::wstring& name : names) {
        if (!text.empty()) text += '\\';
        for (wchar_t c : name) text += static_cast<char>(c);
    }
    return text;
}

TEST(ClassesIn32BitView, SharedClassesStayAndKeptApartOnesMoveBelowWow6432Node) {
    struct Case {
        std::vector<std::wstring> names;
        bool in_classes;
        const char* real;
    } cases[] = {
        {{L"Software", L"Classes", L".sample"}, true, "Software\\Classes\\.sample"},
        {{L"SOFTWARE", L"classes", L"Sample.Document", L"shell"},
         true,
         "SOFTWARE\\classes\\Sample.Document\\shell"},
        {{L"Software", L"Classes", L"CLSID", L"{1}"}, true, "Software\\Classes\\WOW6432Node\\CLSID\\{1}"},
        {{L"Software", L"Classes", L"interface"}, true, "Software\\Classes\\WOW6432Node\\interface"},
        {{L"Software", L"Classes", L"Media Type"}, true, "Software\\Classes\\WOW6432Node\\Media Type"},
        {{L"Software", L"Classes"}, true, "Software\\Classes"},
        // Not the classes: left to the system's view.
        {{L"Software", L"Sample"}, false, "Software\\Sample"},
        {{L"Software", L"Classes2", L"CLSID"}, false, "Software\\Classes2\\CLSID"},
        {{L"Software"}, false, "Software"},
        {{L"Classes", L"CLSID"}, false, "Classes\\CLSID"},
        {{L"Software", L"Wow6432Node", L"Classes"}, false, "Software\\Wow6432Node\\Classes"},
    };
    for (Case& c : cases) {
        const std::string before = Joined(c.names);
        EXPECT_EQ(description::ClassesIn32BitView(c.names), c.in_classes) << before;
        EXPECT_EQ(Joined(c.names), c.real) << before;
    }
}

}  // namespace
