#include "app/main_form.h"

#include "app/program_state.h"
#include "app/window_texts.h"
#include "controls/common_controls.h"
#include "controls/gdi.h"

namespace app {
namespace {

using controls::FontSpec;
using controls::Label;

const BYTE kCyrillicCharset = RUSSIAN_CHARSET;
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

constexpr FontSpec kFooterFont{"Tahoma", -11, true, kCyrillicCharset, kBlack};
constexpr FontSpec kContentFont{"MS Sans Serif", -11, false, kCyrillicCharset, kBlack};
constexpr FontSpec kTitleFont{"MS Sans Serif", -11, true, kCyrillicCharset, kBlack};
constexpr FontSpec kButtonFont{"MS Sans Serif", -11, false, kCyrillicCharset, kBlack};

}  // namespace

MainForm& CreateMainForm(std::unique_ptr<controls::Form>& window) {
    auto record = std::make_unique<MainForm>();
    MainForm& f = *record;

    window = std::make_unique<controls::Form>(323, 235, 497, 360);
    f.Window = window.get();
    window->Own(std::move(record));
    window->SetIcon("MAINICON", 32);

    f.FinishTimer = &window->Own<controls::Timer>(*window, 30);
    f.FinishTimer->OnTick.Set<FinishTimerTick>(f);

    controls::InitCommonControlsOnce();

    f.Label4 = &window->Add<Label>(Label::Kind::SingleLineAutoSize, 3, 317, 0, 0, L"Label4");
    f.Label4->SetFont(kFooterFont);

    f.FooterLine = &window->Add<controls::SeparatorLine>(0, 315, 200, 2);
    f.BackPanel = &window->Add<controls::Panel>(0, 0, 497, 315, /*composes_area=*/true);

    f.ContentPanel = &f.BackPanel->Add<controls::Panel>(0, 0, 497, 315);
    f.ContentPanel->SetFont(kContentFont);
    f.ContentPanel->SetTransparent(true);

    controls::Panel& content = *f.ContentPanel;
    f.Label1 = &content.Add<Label>(Label::Kind::SingleLineAutoSize, 64, 8, 0, 0, L"Label1");
    f.Label1->SetFont(kTitleFont);
    f.Label1->SetTransparent(true);
    f.Label3 = &content.Add<Label>(Label::Kind::WordWrap, 56, 80, 65, 44, L"Label3");
    f.Label3->SetFont(content.Font());
    f.Label3->SetTransparent(true);
    f.Label2 = &content.Add<Label>(Label::Kind::WordWrap, 64, 24, 64, 44, L"Label2");
    f.Label2->SetFont(content.Font());
    f.Label2->SetTransparent(true);
    f.HeaderLine = &content.Add<controls::SeparatorLine>(0, 59, 200, 3);
    f.ProgressBar = &content.Add<controls::ProgressBar>(24, 160, 457, 17);
    f.ProgressBar->SetFont(content.Font());

    f.CancelButton = &window->Add<controls::PushButton>(408, 328, 72, 25);
    f.CancelButton->SetFont(kButtonFont);
    f.UninstallButton = &window->Add<controls::PushButton>(280, 328, 73, 25);
    f.UninstallButton->SetFont(kButtonFont);

    f.ContentPanel->OnPaint.Set<ContentPanelPaint>(f);
    f.HeaderLine->SetColor(kBlack);
    f.BackPanel->SetColor(kWhite);
    f.CancelButton->OnClick.Set<CancelButtonClick>(f);
    f.UninstallButton->OnClick.Set<UninstallButtonClick>(f);

    LoadWindowTexts(f);
    return f;
}

}  // namespace app
