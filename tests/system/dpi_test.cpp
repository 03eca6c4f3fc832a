// The window at the display scale of its monitor: every figure of the
// 96-DPI layout scaled by DPI/96, fonts and pictures too, and the system's
// message boxes scaled by the system. Run in prefixes set to 96, 144 and
// 192 DPI (the groups system_tests_dpi_*).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"

namespace {

using namespace test_support;

int Scaled(int figure) {
    return MulDiv(figure, static_cast<int>(TestDpi()), 96);
}

template <typename Function>
Function* User32(const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

const DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The window's outer size at a DPI around a client area of that DPI.
SIZE OuterSize(int client_width, int client_height, UINT dpi) {
    using Call = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
    Call* const adjust = User32<Call>("AdjustWindowRectExForDpi");
    RECT r{0, 0, client_width, client_height};
    if (!adjust || !adjust(&r, kWindowStyle, FALSE, 0, dpi)) return {0, 0};
    return {r.right - r.left, r.bottom - r.top};
}

enum class Parent { Window, BackPanel, ContentPanel };

const int kAutoSized = -1;    // the size follows the text
const int kWindowWidth = -2;  // the window's outer width at 96 DPI

struct Figure {
    const char* role;
    Parent parent;
    int x, y, width, height;
    const char* class_name;
};

// Every control of the window at 96 DPI.
const Figure kLayout[] = {
    {"Label4", Parent::Window, 3, 317, kAutoSized, kAutoSized, "Static"},
    {"FooterLine", Parent::Window, 0, 315, kWindowWidth, 2, "UninstallerControl"},
    {"BackPanel", Parent::Window, 0, 0, 497, 315, "UninstallerControl"},
    {"CancelButton", Parent::Window, 408, 328, 72, 25, "Button"},
    {"UninstallButton", Parent::Window, 280, 328, 73, 25, "Button"},
    {"ContentPanel", Parent::BackPanel, 0, 0, 497, 315, "UninstallerControl"},
    {"Label1", Parent::ContentPanel, 64, 8, kAutoSized, kAutoSized, "Static"},
    {"Label3", Parent::ContentPanel, 56, 80, 400, 48, "Static"},
    {"Label2", Parent::ContentPanel, 64, 24, 300, 32, "Static"},
    {"HeaderLine", Parent::ContentPanel, 0, 59, 497, 3, "UninstallerControl"},
    {"ProgressBar", Parent::ContentPanel, 24, 160, 457, 17, "msctls_progress32"},
};

struct FontFigure {
    const char* role;
    Parent parent;
    int x, y;
    const char* face;
    int height;
    bool bold;
    UINT format;  // how the control lays out its text
    COLORREF background;
};

const UINT kLabelFormat = DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS;
const UINT kButtonFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const COLORREF kWhite = RGB(255, 255, 255);

// The font of each control that shows text, at 96 DPI.
const FontFigure kFonts[] = {
    {"Label4", Parent::Window, 3, 317, "Tahoma", -11, true, kLabelFormat | DT_SINGLELINE,
     GetSysColor(COLOR_BTNFACE)},
    {"CancelButton", Parent::Window, 408, 328, "MS Sans Serif", -11, false, kButtonFormat,
     GetSysColor(COLOR_BTNFACE)},
    {"UninstallButton", Parent::Window, 280, 328, "MS Sans Serif", -11, false, kButtonFormat,
     GetSysColor(COLOR_BTNFACE)},
    {"Label1", Parent::ContentPanel, 64, 8, "MS Sans Serif", -11, true,
     kLabelFormat | DT_SINGLELINE, kWhite},
    {"Label3", Parent::ContentPanel, 56, 80, "MS Sans Serif", -11, false,
     kLabelFormat | DT_WORDBREAK, kWhite},
    {"Label2", Parent::ContentPanel, 64, 24, "MS Sans Serif", -11, false,
     kLabelFormat | DT_WORDBREAK, kWhite},
};

const FontFigure& FontFor(const std::string& role) {
    for (const FontFigure& f : kFonts) {
        if (role == f.role) return f;
    }
    return kFonts[0];
}

HFONT MakeFont(const FontFigure& f) {
    return CreateFontA(Scaled(f.height), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, f.face);
}

struct Window {
    HWND main = nullptr, back = nullptr, content = nullptr;

    HWND Of(Parent parent) const {
        return parent == Parent::Window ? main : parent == Parent::BackPanel ? back : content;
    }
};

Window FindWindowParts(HWND main) {
    Window w;
    w.main = main;
    if (auto back = ChildAt(main, 0, 0)) w.back = back->handle;
    if (!w.back) return w;
    if (auto content = ChildAt(w.back, 0, 0)) w.content = content->handle;
    return w;
}

// The text's extent in a font, as one line, as the program measures an
// auto-sized label.
SIZE TextExtent(const std::string& text, HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    RECT r{0, 0, 0, 0};
    DrawTextA(screen, text.c_str(), static_cast<int>(text.size()), &r,
              DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return {r.right - r.left, r.bottom - r.top};
}

std::string ScreenshotPath(const std::string& name) {
    std::string dir = PathFromEnvironment("SCREENSHOT_DIR");
    return dir.empty() ? std::string() : dir + "\\" + name + ".bmp";
}

std::string DpiSuffix() {
    return "-" + std::to_string(TestDpi()) + "dpi";
}

class Dpi : public ::testing::Test {
protected:
    void SetUp() override {
        inst_.WriteDescription(SampleDescription());
        run_ = std::make_unique<ProgramRun>(inst_.Exe());
        main_ = run_->WaitForMainWindow();
        ASSERT_NE(main_, nullptr);
        ASSERT_EQ(DpiOf(main_), TestDpi()) << "the prefix's LogPixels did not take";
        window_ = FindWindowParts(main_);
        ASSERT_NE(window_.content, nullptr);
    }

    void TearDown() override {
        if (!main_ || run_->WaitForExit(0)) return;
        if (HWND cancel = CancelButtonOf(main_)) run_->Click(cancel);
        run_->WaitForExit();
    }

    Installation inst_{"dpi-window"};
    std::unique_ptr<ProgramRun> run_;
    HWND main_ = nullptr;
    Window window_;
};

TEST_F(Dpi, TheWindowAndEveryControlTakeTheFiguresScaled) {
    RECT outer{}, client{};
    GetWindowRect(main_, &outer);
    GetClientRect(main_, &client);
    EXPECT_EQ(outer.left, Scaled(323));
    EXPECT_EQ(outer.top, Scaled(235));
    EXPECT_EQ(client.right, Scaled(497));
    EXPECT_EQ(client.bottom, Scaled(360));
    const SIZE outer96 = OuterSize(497, 360, 96);
    ASSERT_GT(outer96.cx, 497);
    if (TestDpi() == 96) {
        EXPECT_EQ(outer.right - outer.left, outer96.cx);
    }

    for (const Figure& f : kLayout) {
        SCOPED_TRACE(f.role);
        const auto c = ChildAt(window_.Of(f.parent), Scaled(f.x), Scaled(f.y));
        ASSERT_TRUE(c.has_value()) << "nothing at (" << Scaled(f.x) << ", " << Scaled(f.y) << ")";
        EXPECT_STREQ(c->class_name.c_str(), f.class_name);
        EXPECT_TRUE(c->visible);
        const int width = c->bounds.right - c->bounds.left;
        const int height = c->bounds.bottom - c->bounds.top;
        if (f.width == kAutoSized) {
            // One line of its text in its font at the DPI, one pixel more
            // each way.
            HFONT font = MakeFont(FontFor(f.role));
            const SIZE text = TextExtent(c->text, font);
            DeleteObject(font);
            EXPECT_EQ(width, text.cx + 1);
            EXPECT_EQ(height, text.cy + 1);
            EXPECT_GE(height, Scaled(11));
            continue;
        }
        EXPECT_EQ(width, Scaled(f.width == kWindowWidth ? outer96.cx : f.width));
        EXPECT_EQ(height, Scaled(f.height));
    }
    EXPECT_EQ(ChildrenOf(window_.main).size(), 5u);
    EXPECT_EQ(ChildrenOf(window_.back).size(), 1u);
    EXPECT_EQ(ChildrenOf(window_.content).size(), 5u);

    if (TestDpi() != 96) {
        ASSERT_TRUE(WaitUntilPainted(main_));
        const std::string shot = ScreenshotPath("window" + DpiSuffix());
        if (!shot.empty()) SaveScreenshot(main_, shot);
    }
}

// A font of another process cannot be read back, so each control's text
// as shown is compared with the same text drawn here in the font its
// figures give at the DPI: the ink covers the same box.
TEST_F(Dpi, FontsAreTheirHeightsScaled) {
    ASSERT_TRUE(WaitUntilPainted(main_));
    for (const FontFigure& f : kFonts) {
        SCOPED_TRACE(f.role);
        const auto c = ChildAt(window_.Of(f.parent), Scaled(f.x), Scaled(f.y));
        ASSERT_TRUE(c.has_value());
        const int width = c->bounds.right - c->bounds.left;
        const int height = c->bounds.bottom - c->bounds.top;
        POINT origin{0, 0};
        ClientToScreen(c->handle, &origin);
        HFONT font = MakeFont(f);
        const SIZE shown = InkSize(ScreenPixels(origin, width, height), width, height);
        const SIZE drawn =
            InkSize(DrawnText(c->text, font, f.format, f.background, width, height), width, height);
        DeleteObject(font);
        EXPECT_GE(shown.cy, Scaled(7)) << "no text to be seen";
        EXPECT_EQ(shown.cx, drawn.cx);
        EXPECT_EQ(shown.cy, drawn.cy);
    }
}

// The banner fills exactly its scaled rectangle (its own background is a
// shade off white).
TEST_F(Dpi, TheBannerTakesTheScaledSize) {
    ASSERT_TRUE(WaitUntilPainted(main_));
    POINT origin{0, 0};
    ClientToScreen(window_.content, &origin);
    // Left of the title and above the header line: only the banner lies there.
    const int width = Scaled(64), height = Scaled(59);
    const std::vector<COLORREF> shown = ScreenPixels(origin, width, height);
    RECT found{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shown[static_cast<size_t>(y * width + x)] == RGB(255, 255, 255)) continue;
            found = {std::min<LONG>(found.left, x), std::min<LONG>(found.top, y),
                     std::max<LONG>(found.right, x + 1), std::max<LONG>(found.bottom, y + 1)};
        }
    }
    EXPECT_EQ(found.left, Scaled(10));
    EXPECT_EQ(found.top, Scaled(2));
    EXPECT_EQ(found.right, Scaled(10) + Scaled(48));
    EXPECT_EQ(found.bottom, Scaled(2) + Scaled(48));
}

// The closing message is the system's box: its text and button come in the
// system's message font for the DPI, larger than at 96 DPI.
TEST_F(Dpi, TheClosingMessageIsScaledByTheSystem) {
    run_->Click(UninstallButtonOf(main_));
    auto box = run_->WaitForMessageBox(30000);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "Sample Viewer 1.5 has been removed from this computer.");
    HWND text = MessageBoxTextOf(*box);
    ASSERT_NE(text, nullptr);
    ExpectSystemMessageFont(text, TestDpi());

    if (TestDpi() != 96) {
        const std::string shot = ScreenshotPath("closing-message" + DpiSuffix());
        if (!shot.empty()) SaveScreenshot(box->handle, shot);
    }
    run_->AnswerMessageBox(*box);
    EXPECT_EQ(run_->WaitForExit(), 0u);
}

}  // namespace
