// The application manifest and the icon of the program, read back from the
// resources of both builds as data (the i686 one cannot run here).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/scratch.h"
#include "win/handles.h"

namespace {

using test_support::FileExists;
using test_support::PathFromEnvironment;

struct LibraryTraits {
    using Handle = HMODULE;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};

using Module = win::UniqueHandle<LibraryTraits>;

Module OpenAsData(const std::string& exe) {
    return Module(LoadLibraryExA(exe.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

std::string ResourceBytes(HMODULE module, const char* name, const char* type) {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// The text of the manifest resource the loader reads at process start
// (RT_MANIFEST, ID 1); empty when there is none.
std::string ManifestOf(const std::string& exe) {
    Module module = OpenAsData(exe);
    if (!module) return {};
    return ResourceBytes(module.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
}

// The width of the image of MAINICON that the system picks for a size, as
// the window's icon is loaded at each DPI; 0 when there is none.
int PickedIconWidth(HMODULE module, int size) {
    std::string group = ResourceBytes(module, "MAINICON", MAKEINTRESOURCEA(14));
    if (group.empty()) return 0;
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(group.data()), TRUE, size,
                                               size, LR_DEFAULTCOLOR);
    const std::string image = ResourceBytes(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
    if (image.size() < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER header{};
    memcpy(&header, image.data(), sizeof header);
    return header.biWidth;
}

// What lies between <tag ...> and </tag>; empty when the element is missing.
std::string Element(const std::string& text, const std::string& tag) {
    const size_t open = text.find("<" + tag);
    if (open == std::string::npos) return {};
    const size_t content = text.find('>', open);
    const size_t close = text.find("</" + tag + ">", open);
    if (content == std::string::npos || close == std::string::npos || close < content) return {};
    return text.substr(content + 1, close - content - 1);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void ExpectManifest(const std::string& exe, const char* arch) {
    SCOPED_TRACE(exe);
    const std::string manifest = ManifestOf(exe);
    ASSERT_FALSE(manifest.empty());

    // Visual styles of the common controls, as before.
    const std::string dependency = Element(manifest, "dependency");
    EXPECT_TRUE(Contains(dependency, "name=\"Microsoft.Windows.Common-Controls\""));
    EXPECT_TRUE(Contains(dependency, "version=\"6.0.0.0\""));
    EXPECT_TRUE(Contains(dependency, std::string("processorArchitecture=\"") + arch + "\""));

    // No installer detection and no virtualization: the rights check and
    // the elevated copy decide about elevation.
    EXPECT_TRUE(Contains(manifest, "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">"));
    const std::string trust = Element(manifest, "trustInfo");
    EXPECT_TRUE(Contains(Element(trust, "requestedPrivileges"),
                         "<requestedExecutionLevel level=\"asInvoker\""))
        << trust;

    // Windows 7, 8, 8.1 and 10/11.
    EXPECT_TRUE(
        Contains(manifest, "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">"));
    const std::string compatibility = Element(Element(manifest, "compatibility"), "application");
    for (const char* id :
         {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_TRUE(Contains(compatibility, std::string("<supportedOS Id=\"") + id + "\"/>")) << id;
    }

    // Per-monitor DPI awareness, the newest form first.
    const std::string settings = Element(manifest, "windowsSettings");
    EXPECT_EQ(Element(settings, "dpiAware"), "true/pm") << settings;
    EXPECT_EQ(Element(settings, "dpiAwareness"), "PerMonitorV2, PerMonitor") << settings;
    EXPECT_TRUE(Contains(
        settings, "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"));
    EXPECT_TRUE(
        Contains(settings,
                 "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"));
}

// The window's large icon is 32 pixels at 96 DPI, 48 at 144 and 64 at
// 192: each has an image of its own, none a smaller one stretched.
void ExpectIconImages(const std::string& exe) {
    SCOPED_TRACE(exe);
    Module module = OpenAsData(exe);
    ASSERT_TRUE(module);
    for (int size : {32, 48, 64}) EXPECT_EQ(PickedIconWidth(module.get(), size), size);
}

TEST(Icon, HasAnImageForTheLargeIconAtEachScale) {
    ExpectIconImages(PathFromEnvironment("UNINSTALLER_EXE"));
    const std::string shipped = PathFromEnvironment("SHIPPED_UNINSTALLER_EXE");
    if (FileExists(shipped)) ExpectIconImages(shipped);
}

TEST(Manifest, TheProgramRunsAsInvokerOnSupportedSystemsAwareOfEachMonitorsDpi) {
    ExpectManifest(PathFromEnvironment("UNINSTALLER_EXE"), "amd64");
}

TEST(Manifest, TheShippedProgramCarriesTheSame) {
    const std::string shipped = PathFromEnvironment("SHIPPED_UNINSTALLER_EXE");
    if (!FileExists(shipped)) GTEST_SKIP() << "no i686 build beside this one: " << shipped;
    ExpectManifest(shipped, "x86");
}

}  // namespace
