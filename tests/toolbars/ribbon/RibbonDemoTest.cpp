// The demonstration ribbon driven as a person would: quick access buttons
// clicked, the window narrowed until they overflow, the overflow window and
// the customize menu used, and the application icon clicked; rendered to PNG
// at three widths in English and Czech.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/Messages.h"
#include "tests/platform/vclsvc/WhileModal.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "toolbars/popup/VadOptionSelector.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

struct TLanguage {
  const char* Name;
  const ribbon_demo::TDemoTexts* Texts;
};
const TLanguage kLanguages[] = {{"en", &ribbon_demo::kEnglish}, {"cs", &ribbon_demo::kCzech}};

TEST(RibbonDemo, TheRibbonIsRenderedAtThreeWidthsWithItsQuickAccessBarOverflowing) {
  // The caption buttons keep 66 px of the caption band besides the caption's 100.
  const struct {
    int Width;
    int Hidden;
  } widths[] = {{620, 0}, {316, 2}, {286, 3}};
  for (const TLanguage& L : kLanguages) {
    TRibbonDemo Demo(*L.Texts);
    EXPECT_EQ(Demo.Ribbon->QuickAccessToolBar(), Demo.Qat);
    EXPECT_EQ(Demo.Ribbon->VadPageCount(), 3);
    EXPECT_EQ(Demo.Ribbon->VadPages(1)->Caption(), Utf8ToString(L.Texts->Pages[1]));
    for (const auto& W : widths) {
      SCOPED_TRACE(std::string(L.Name) + " " + std::to_string(W.Width));
      Demo.SetWidth(W.Width);
      EXPECT_EQ(static_cast<int>(Demo.Qat->HiddenControls().size()), W.Hidden);
      EXPECT_EQ(Demo.Qat->CustomizeButton()->Visible(), W.Hidden == 0);
      EXPECT_LT(Demo.Qat->Left() + Demo.Qat->Width(), Demo.Ribbon->CaptionMinButton()->Left());
      const std::string File = "ribbon-demo-" + std::string(L.Name) + "-" + std::to_string(W.Width) + ".png";
      toolbar_tests::RenderToPicture(*Demo.Form, File.c_str());
    }
  }
}

// The screenshots of docs/: at every width each tab's caption is whole, the
// page's toolbars stand side by side inside the page in the ribbon's look;
// below 300 px the window keeps only its caption band.
TEST(RibbonDemo, TheScreenshotsShowWholeCaptionsAndToolBarsSideBySide) {
  for (const TLanguage& L : kLanguages) {
    TRibbonDemo Demo(*L.Texts);
    for (int Width : {1000, 700, 450, 250}) {
      SCOPED_TRACE(std::string(L.Name) + " " + std::to_string(Width));
      Demo.SetWidth(Width);
      TVadToolBarPager& Ribbon = *Demo.Ribbon;
      EXPECT_EQ(Ribbon.HideState(), Width < 300);
      for (int I = 0; I < Ribbon.VadPageCount() && !Ribbon.HideState(); ++I)
        EXPECT_GE(Ribbon.VadPages(I)->TabClientWidth(), Ribbon.VadPages(I)->TabRealClientWidth()) << I;
      TVadPage& Page = *Ribbon.ActivePage();
      int Right = 0;
      for (int I = 0; I < Page.VadToolBarCount() && !Ribbon.HideState(); ++I) {
        TVadToolBar& Bar = *Page.VadToolBars(I);
        EXPECT_EQ(Bar.CurrentToolBarStyler(), Ribbon.CurrentStyler());
        EXPECT_GT(Bar.Left(), Right);
        Right = Bar.Left() + Bar.Width();
      }
      EXPECT_LE(Right, Page.Width());
      const std::string File = "ribbon-" + std::string(L.Name) + "-" + std::to_string(Width) + ".png";
      toolbar_tests::RenderToPicture(*Demo.Form, File.c_str());
    }
  }
}

TEST(RibbonDemo, QuickAccessButtonsWorkOnTheBarAndFromTheOverflowWindow) {
  for (const TLanguage& L : kLanguages) {
    SCOPED_TRACE(L.Name);
    TRibbonDemo Demo(*L.Texts);
    std::vector<std::string> Clicked;
    for (int Q = 1; Q <= 4; ++Q) {
      const std::string Name = "Quick" + std::to_string(Q);
      Demo.Find<TVadGlowButton>(Name)->OnClick = [&Clicked, Name](TPersistent*) { Clicked.push_back(Name); };
    }
    InputClick(*Demo.Find<TVadGlowButton>("Quick1"), TPoint(10, 10));
    // Narrower than 300 px the window keeps only its caption band, so the bar
    // overflows just above that.
    Demo.SetWidth(316);
    ASSERT_TRUE(Demo.Qat->OverflowButton()->Visible());
    InputClick(*Demo.Qat->OverflowButton(), TPoint(5, 10));
    popup_tests::PumpPopups();
    ASSERT_TRUE(Demo.Qat->OverflowWindow()->Visible());
    const std::string File = std::string("ribbon-demo-overflow-") + L.Name + ".png";
    toolbar_tests::RenderToPicture(*Demo.Qat->OverflowWindow(), File.c_str());
    InputClick(*Demo.Find<TVadGlowButton>("Quick4"), TPoint(10, 10));
    popup_tests::PumpPopups();
    EXPECT_FALSE(Demo.Qat->OverflowWindow()->Visible());
    EXPECT_EQ(Clicked, (std::vector<std::string>{"Quick1", "Quick4"}));
    Demo.SetWidth(620);
    EXPECT_EQ(Demo.Find<TVadGlowButton>("Quick4")->Parent(), Demo.Qat);
    EXPECT_TRUE(Demo.Qat->CustomizeButton()->Visible());
  }
}

TEST(RibbonDemo, TheCustomizeMenuIsChosenFromWithTheKeyboard) {
  TRibbonDemo Demo(ribbon_demo::kCzech);
  auto* Menu = new TPopupMenu(Demo.Form.get());
  String Chosen;
  for (const char16_t* Caption : {u"&Zobrazit pod pásem karet", u"&Další příkazy..."}) {
    auto* Item = new TMenuItem(Menu);
    Item->SetCaption(Caption);
    Item->OnClick = [&Chosen, Caption](TPersistent*) { Chosen = Caption; };
    Menu->Items()->Add(Item);
  }
  Demo.Qat->SetDropDownPopupMenu(Menu);
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { InputKey(VK_DOWN); InputKey(VK_DOWN); InputKey(VK_RETURN); });
  InputClick(*Demo.Qat->CustomizeButton(), TPoint(5, 10));
  Application->ProcessMessages();
  EXPECT_EQ(Chosen, u"&Další příkazy...");
}

TEST(RibbonDemo, TwoQuickClicksOnTheApplicationIconCloseTheWindowUnlessItRefuses) {
  for (bool Refuse : {true, false}) {
    SCOPED_TRACE(Refuse);
    TRibbonDemo Demo(ribbon_demo::kEnglish);
    TOfficeTones Tones;
    Tones.Tab.Background.BrushColor = TColor(0xF0F0F0);
    Demo.Ribbon->SetOfficeTones(Tones, gsOffice2013);
    Demo.Qat->Update();
    Application->ProcessMessages();
    toolbar_tests::RenderToPicture(*Demo.Form, Refuse ? "ribbon-demo-office-2013.png" : "ribbon-demo-office-2013-b.png");
    Demo.Form->OnClose = [Refuse](TPersistent*, TCloseAction& Action) {
      if (Refuse) Action = caNone;
    };
    // The first click opens the system menu, left with Escape; the second,
    // 200 ms later, closes.
    int Menus = 0;
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [&Menus] {
                 ++Menus;
                 InputKey(VK_ESCAPE);
               });
    Demo.Qat->AppIconClickAt(1000);
    Application->ProcessMessages();
    Demo.Qat->AppIconClickAt(1200);
    Application->ProcessMessages();
    EXPECT_EQ(Menus, 1);
    EXPECT_EQ(Demo.Form->Visible(), Refuse);
  }
}

// The pager's own properties read from the text form: its buttons, the quick
// access toolbar below the pages, and the store its state is read from.
class RibbonDemoTextForm : public toolbar_tests::TempFolderTest {
 protected:
  std::string StateLines() const {
    return "    Persistence.Location = plIniFile\n    Persistence.Key = '" + StringToUtf8(PathOf("ribbon.ini")) +
           "'\n    Persistence.Section = 'Ribbon'\n    Persistence.Enabled = True\n";
  }
};

TEST_F(RibbonDemoTextForm, TheButtonPropertiesAndTheQuickAccessPlaceAreRead) {
  TRibbonDemo Demo(ribbon_demo::kEnglish,
                   "    ShowHelpButton = False\n    ShowExpandCollapsButton = True\n    AutoMDIButtons = True\n"
                   "    ShowQATBelow = True\n");
  TVadToolBarPager& Ribbon = *Demo.Ribbon;
  EXPECT_FALSE(Ribbon.ShowHelpButton());
  EXPECT_TRUE(Ribbon.AutoMDIButtons());
  ASSERT_NE(Ribbon.ExpandCollapseButton(), nullptr);
  EXPECT_TRUE(Ribbon.ExpandCollapseButton()->Visible());
  EXPECT_TRUE(Ribbon.ShowQATBelow());
  EXPECT_TRUE(Demo.Qat->FullSize());
  EXPECT_EQ(Ribbon.Height(), 149 + Ribbon.GetQATBelowHeight());
  EXPECT_EQ(Demo.Qat->Top() + Demo.Qat->Height(), Ribbon.Height());
  EXPECT_EQ(Ribbon.GetPageRect().Bottom, Demo.Qat->Top() - Ribbon.PageInset() - 1);
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-demo-text-form.png");
}

// A picture of 40 x 30 as its text-form lines: a field in the branding colour inside a magenta frame.
constexpr TColor kBrandingColour = TColor(0x2020C0);
std::string BrandingPictureLines() {
  TBitmap Bitmap;
  Bitmap.SetSize(40, 30);
  TCanvas& C = *Bitmap.Canvas();
  C.Brush()->SetColor(TColor(0xFF00FF));
  C.FillRect(TRect(0, 0, 40, 30));
  C.Brush()->SetColor(kBrandingColour);
  C.FillRect(TRect(1, 1, 39, 29));
  TMemoryStream Stream;
  Bitmap.SaveToStream(Stream);
  std::string Lines = "    BrandingPicture.Data = {";
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t I = 0; I < Stream.Bytes().size(); ++I) {
    if (I % 32 == 0) Lines += "\n      ";
    Lines += kHex[Stream.Bytes()[I] >> 4];
    Lines += kHex[Stream.Bytes()[I] & 15];
  }
  return Lines + "}\n";
}

TEST_F(RibbonDemoTextForm, TheBrandingPictureIsReadAndDrawnAtThePagesRightEnd) {
  TRibbonDemo Demo(ribbon_demo::kEnglish, BrandingPictureLines());
  ASSERT_FALSE(Demo.Ribbon->BrandingPicture()->Empty());
  const TRect Page = Demo.Ribbon->ActivePage()->BoundsRect();
  const int Y = (Page.Height() - 30) / 2;
  const int X = Page.Width() - 40 - Y;
  auto Rendered = toolbar_tests::RenderToPicture(*Demo.Ribbon, "ribbon-demo-branding.png");
  EXPECT_EQ(toolbar_tests::PixelAt(*Rendered, Page.Left + X + 20, Page.Top + Y + 15), kBrandingColour);
  EXPECT_NE(toolbar_tests::PixelAt(*Rendered, Page.Left + X - 5, Page.Top + Y + 15), kBrandingColour);
}

// As a person narrows the window, the tabs (and their scroll arrow) stay left of the help button.
TEST_F(RibbonDemoTextForm, TheTabsEndLeftOfTheHelpButtonAtEveryWidth) {
  struct Case {
    const char* Lines;
    int Width;
  };
  const Case Cases[] = {{"", 620}, {"", 200}, {"", 150}, {"    ShowExpandCollapsButton = True\n", 170}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Lines) + std::to_string(C.Width));
    TRibbonDemo Demo(ribbon_demo::kEnglish, C.Lines);
    Demo.SetWidth(C.Width);
    TVadToolBarPager& Ribbon = *Demo.Ribbon;
    ASSERT_NE(Ribbon.HelpButton(), nullptr);
    EXPECT_TRUE(Ribbon.HelpButton()->Visible());
    int Edge = Ribbon.HelpButton()->Left();
    if (TVadGlowButton* Button = Ribbon.ExpandCollapseButton()) Edge = Button->Left();
    for (int I = 0; I < Ribbon.VadPageCount(); ++I) EXPECT_LT(Ribbon.VisibleTabRect(I).Right, Edge) << I;
    if (TControl* Arrow = Ribbon.RightScrollButton(); Arrow && Arrow->Visible()) {
      EXPECT_LT(Arrow->BoundsRect().Right, Edge);
    }
    const std::string Png = "ribbon-demo-help-room-" + std::to_string(C.Width) + ".png";
    toolbar_tests::RenderToPicture(*Demo.Form, Png.c_str());
  }
}

TEST_F(RibbonDemoTextForm, TheStoreNamedInTheTextFormGivesTheSavedState) {
  {
    TIniFile Store(PathOf("ribbon.ini"));
    Store.WriteInteger(u"Ribbon", u"Minimized", 1);
    Store.WriteInteger(u"Ribbon", u"ShowQATBelow", 1);
    Store.UpdateFile();
  }
  TRibbonDemo Demo(ribbon_demo::kEnglish, StateLines());
  EXPECT_EQ(Demo.Ribbon->Persistence()->Section(), u"Ribbon");
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_TRUE(Demo.Ribbon->ShowQATBelow());
  Demo.Ribbon->Expand();
  Demo.Ribbon->SetShowQATBelow(false);
  Demo.Form.reset();
  // Freed, the pager wrote its state back into the same store.
  TIniFile Store(PathOf("ribbon.ini"));
  EXPECT_EQ(Store.ReadInteger(u"Ribbon", u"Minimized", -1), 0);
  EXPECT_EQ(Store.ReadInteger(u"Ribbon", u"ShowQATBelow", -1), 0);
}

}  // namespace
