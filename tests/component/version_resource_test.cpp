// The version resources of the program and the checker, read through the
// system's own version functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

using test_support::FileExists;
using test_support::PathFromEnvironment;

struct VersionInfo {
    bool found = false;
    DWORD file_ms = 0, file_ls = 0, product_ms = 0, product_ls = 0;
    std::vector<char> data;

    std::string String(const char* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::string query = std::string("\\StringFileInfo\\040904b0\\") + name;
        if (!VerQueryValueA(data.data(), query.c_str(), &value, &length) || length == 0) {
            return "<missing>";
        }
        return std::string(static_cast<const char*>(value), length - 1);
    }
};

VersionInfo ReadVersion(const std::string& exe) {
    VersionInfo info;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    if (size == 0) return info;
    info.data.resize(size);
    if (!GetFileVersionInfoA(exe.c_str(), 0, size, info.data.data())) return info;
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data.data(), "\\", &fixed, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return info;
    }
    const auto* f = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    info.found = f->dwSignature == VS_FFI_SIGNATURE;
    info.file_ms = f->dwFileVersionMS;
    info.file_ls = f->dwFileVersionLS;
    info.product_ms = f->dwProductVersionMS;
    info.product_ls = f->dwProductVersionLS;
    return info;
}

struct ExeCase {
    std::string path;
    const char* description;
    const char* original_name;
};

void ExpectVersionResource(const ExeCase& c) {
    SCOPED_TRACE(c.path);
    const VersionInfo info = ReadVersion(c.path);
    ASSERT_TRUE(info.found);
    const DWORD ms = MAKELONG(UNINSTALLER_VERSION_MINOR, UNINSTALLER_VERSION_MAJOR);
    const DWORD ls = MAKELONG(0, UNINSTALLER_VERSION_PATCH);
    EXPECT_EQ(info.file_ms, ms);
    EXPECT_EQ(info.file_ls, ls);
    EXPECT_EQ(info.product_ms, ms);
    EXPECT_EQ(info.product_ls, ls);
    EXPECT_EQ(info.String("FileVersion"), UNINSTALLER_VERSION);
    EXPECT_EQ(info.String("ProductVersion"), UNINSTALLER_VERSION);
    EXPECT_EQ(info.String("FileDescription"), c.description);
    EXPECT_EQ(info.String("OriginalFilename"), c.original_name);
}

TEST(VersionResource, TheProgramAndTheCheckerCarryTheProjectsVersion) {
    const ExeCase cases[] = {
        {PathFromEnvironment("UNINSTALLER_EXE"), "Application uninstaller", "Uninstall.exe"},
        {PathFromEnvironment("UNINSTALL_CHECK_EXE"), "Uninstall description checker",
         "uninstall-check.exe"},
    };
    for (const ExeCase& c : cases) ExpectVersionResource(c);
}

// The shipped 32-bit build, read as data (it cannot run here).
TEST(VersionResource, TheShippedProgramCarriesItToo) {
    const std::string shipped = PathFromEnvironment("SHIPPED_UNINSTALLER_EXE");
    if (!FileExists(shipped)) GTEST_SKIP() << "no i686 build beside this one: " << shipped;
    ExpectVersionResource({shipped, "Application uninstaller", "Uninstall.exe"});
}

}  // namespace
