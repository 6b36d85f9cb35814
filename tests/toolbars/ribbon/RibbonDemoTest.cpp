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
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/Messages.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "toolbars/popup/VadOptionSelector.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

// Name goes into the traces and the picture names, which keeps the two languages' pictures apart.
// Texts points at the header's constants, so the table owns nothing.
struct TLanguage {
  const char* Name;
  const ribbon_demo::TDemoTexts* Texts;
};
const TLanguage kLanguages[] = {{"en", &ribbon_demo::kEnglish}, {"cs", &ribbon_demo::kCzech}};

// One window per language goes through the widths from wide to narrow, so each count is reached by
// shrinking the same bar further. At 316 px two of the four quick buttons are hidden, at 286 px
// three.
TEST(RibbonDemo, TheRibbonIsRenderedAtThreeWidthsWithItsQuickAccessBarOverflowing) {
  // The caption buttons keep 66 px of the caption band besides the caption's 100.
  const struct {
    int Width;
    // The number of controls expected to have left the bar; zero also means that the customize
    // button is still shown.
    int Hidden;
  } widths[] = {{620, 0}, {316, 2}, {286, 3}};
  for (const TLanguage& l : kLanguages) {
    TRibbonDemo demo(*l.Texts);
    // No line of the text assigns the bar to the pager: being read as the pager's child object is
    // enough.
    EXPECT_EQ(demo.Ribbon->QuickAccessToolBar(), demo.Qat);
    EXPECT_EQ(demo.Ribbon->VadPageCount(), 3);
    // The index counts from zero, so this is Page2; its Czech caption also checks that the UTF-8
    // text came through whole.
    EXPECT_EQ(demo.Ribbon->VadPages(1)->Caption(), Utf8ToString(l.Texts->Pages[1]));
    for (const auto& w : widths) {
      SCOPED_TRACE(std::string(l.Name) + " " + std::to_string(w.Width));
      demo.SetWidth(w.Width);
      EXPECT_EQ(static_cast<int>(demo.Qat->HiddenControls().size()), w.Hidden);
      EXPECT_EQ(demo.Qat->CustomizeButton()->Visible(), w.Hidden == 0);
      // Strictly less, so at least one pixel stays free between the bar and the caption button.
      EXPECT_LT(demo.Qat->Left() + demo.Qat->Width(), demo.Ribbon->CaptionMinButton()->Left());
      const std::string file = "ribbon-demo-" + std::string(l.Name) + "-" + std::to_string(w.Width) + ".png";
      toolbar_tests::RenderToPicture(*demo.Form, file.c_str());
    }
  }
}

// The window opens on the page its text names, its toolbars shown and the
// other pages hidden, with nothing chosen after reading.
TEST(RibbonDemo, TheWindowOpensOnThePageItsTextNames) {
  for (int named : {1, 2}) {
    SCOPED_TRACE(named);
    // An ActivePage line given here keeps DemoFormText from adding its own for Page1. Object names
    // count from one and ActivePageIndex from zero, so Page2 is index 1.
    TRibbonDemo demo(ribbon_demo::kEnglish, "    ActivePage = Page" + std::to_string(named) + "\n");
    EXPECT_EQ(demo.Ribbon->ActivePageIndex(), named - 1);
    for (int p = 1; p <= 3; ++p) {
      // Find casts without a check, so the type asked for must be the class that the text form
      // gives this name.
      auto* page = demo.Find<TVadPage>("Page" + std::to_string(p));
      EXPECT_EQ(page->Visible(), p == named) << p;
      EXPECT_EQ(demo.Find<TVadToolBar>("Page" + std::to_string(p) + "Bar")->Showing(), p == named) << p;
    }
    const std::string file = "ribbon-demo-opens-on-page-" + std::to_string(named) + ".png";
    toolbar_tests::RenderToPicture(*demo.Form, file.c_str());
  }
}

// The screenshots of docs/pictures/: at every width each tab's caption is whole, the
// page's toolbars stand side by side inside the page in the ribbon's look;
// below 300 px the window keeps only its caption band.
TEST(RibbonDemo, TheScreenshotsShowWholeCaptionsAndToolBarsSideBySide) {
  for (const TLanguage& l : kLanguages) {
    TRibbonDemo demo(*l.Texts);
    for (int width : {1000, 700, 450, 250}) {
      SCOPED_TRACE(std::string(l.Name) + " " + std::to_string(width));
      demo.SetWidth(width);
      TVadToolBarPager& ribbon = *demo.Ribbon;
      EXPECT_EQ(ribbon.HideState(), width < 300);
      // At 250 px the pager hides its pages, so both loops are skipped and right stays 0.
      for (int i = 0; i < ribbon.VadPageCount() && !ribbon.HideState(); ++i)
        EXPECT_GE(ribbon.VadPages(i)->TabClientWidth(), ribbon.VadPages(i)->TabRealClientWidth()) << i;
      TVadPage& page = *ribbon.ActivePage();
      // The right edge of the bar before. Starting from 0, the first bar must begin inside the
      // page and each next one beyond its neighbour: as designed, the first ends at 3 + 200 = 203
      // and the second begins at 206.
      int right = 0;
      for (int i = 0; i < page.VadToolBarCount() && !ribbon.HideState(); ++i) {
        TVadToolBar& bar = *page.VadToolBars(i);
        EXPECT_EQ(bar.CurrentToolBarStyler(), ribbon.CurrentStyler());
        EXPECT_GT(bar.Left(), right);
        right = bar.Left() + bar.Width();
      }
      EXPECT_LE(right, page.Width());
      const std::string file = "ribbon-" + std::string(l.Name) + "-" + std::to_string(width) + ".png";
      toolbar_tests::RenderToPicture(*demo.Form, file.c_str());
    }
  }
}

TEST(RibbonDemo, QuickAccessButtonsWorkOnTheBarAndFromTheOverflowWindow) {
  for (const TLanguage& l : kLanguages) {
    SCOPED_TRACE(l.Name);
    TRibbonDemo demo(*l.Texts);
    // One list for all four buttons, so the comparison at the end catches a wrong order, a doubled
    // click and a stray one alike.
    std::vector<std::string> clicked;
    for (int q = 1; q <= 4; ++q) {
      const std::string name = "Quick" + std::to_string(q);
      // The name is captured by value because it ends with this turn of the loop, while the list
      // lasts through all the clicks.
      demo.Find<TVadGlowButton>(name)->OnClick = [&clicked, name](TPersistent*) { clicked.push_back(name); };
    }
    InputClick(*demo.Find<TVadGlowButton>("Quick1"), TPoint(10, 10));
    // Narrower than 300 px the window keeps only its caption band, so the bar
    // overflows just above that.
    demo.SetWidth(316);
    ASSERT_TRUE(demo.Qat->OverflowButton()->Visible());
    InputClick(*demo.Qat->OverflowButton(), TPoint(5, 10));
    popup_tests::PumpPopups();
    ASSERT_TRUE(demo.Qat->OverflowWindow()->Visible());
    const std::string file = std::string("ribbon-demo-overflow-") + l.Name + ".png";
    toolbar_tests::RenderToPicture(*demo.Qat->OverflowWindow(), file.c_str());
    // The button is found by name through the form, not through the bar, so the lookup works while
    // it stands in the overflow window, and the handler set above is still its own.
    InputClick(*demo.Find<TVadGlowButton>("Quick4"), TPoint(10, 10));
    popup_tests::PumpPopups();
    EXPECT_FALSE(demo.Qat->OverflowWindow()->Visible());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Quick1", "Quick4"}));
    demo.SetWidth(620);
    // Overflowing gives a button another parent, so the parent tells whether widening brought it
    // back to the bar.
    EXPECT_EQ(demo.Find<TVadGlowButton>("Quick4")->Parent(), demo.Qat);
    EXPECT_TRUE(demo.Qat->CustomizeButton()->Visible());
  }
}

TEST(RibbonDemo, TheCustomizeMenuIsChosenFromWithTheKeyboard) {
  TRibbonDemo demo(ribbon_demo::kCzech);
  // The form owns the menu and the menu owns its items, so the test deletes neither.
  auto* menu = new TPopupMenu(demo.Form.get());
  String chosen;
  for (const char16_t* caption : {u"&Zobrazit pod pásem karet", u"&Další příkazy..."}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = [&chosen, caption](TPersistent*) { chosen = caption; };
    menu->Items()->Add(item);
  }
  demo.Qat->SetDropDownPopupMenu(menu);
  // Set up before the click, because an open menu runs its own message loop and the keys must
  // arrive while it does. The first Down selects the first item, the second Down the second, and
  // Return chooses it.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               InputKey(VK_DOWN);
               InputKey(VK_DOWN);
               InputKey(VK_RETURN);
             });
  InputClick(*demo.Qat->CustomizeButton(), TPoint(5, 10));
  Application->ProcessMessages();
  // The handler stores the caption as written in the list, so the ampersand belongs to the
  // expected text.
  EXPECT_EQ(chosen, u"&Další příkazy...");
}

TEST(RibbonDemo, TwoQuickClicksOnTheApplicationIconCloseTheWindowUnlessItRefuses) {
  for (bool refuse : {true, false}) {
    SCOPED_TRACE(refuse);
    TRibbonDemo demo(ribbon_demo::kEnglish);
    TOfficeTones tones;
    tones.Tab.Background.BrushColor = TColor(0xF0F0F0);
    demo.Ribbon->SetOfficeTones(tones, gsOffice2013);
    demo.Qat->Update();
    Application->ProcessMessages();
    toolbar_tests::RenderToPicture(*demo.Form,
                                   refuse ? "ribbon-demo-office-2013.png" : "ribbon-demo-office-2013-b.png");
    // Refusing sets caNone, which leaves the window open; otherwise the action stays as it came
    // and the window closes. Hence Visible must equal refuse at the end.
    demo.Form->OnClose = [refuse](TPersistent*, TCloseAction& action) {
      if (refuse) action = caNone;
    };
    // The first click opens the system menu, left with Escape; the second,
    // 200 ms later, closes.
    int menus = 0;
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [&menus] {
                 ++menus;
                 InputKey(VK_ESCAPE);
               });
    // The argument is the click's time in milliseconds, so the gap between the two clicks is
    // exactly 200 however slowly the test runs.
    demo.Qat->AppIconClickAt(1000);
    Application->ProcessMessages();
    demo.Qat->AppIconClickAt(1200);
    Application->ProcessMessages();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(demo.Form->Visible(), refuse);
  }
}

// The pager's own properties read from the text form: its buttons, the quick
// access toolbar below the pages, and the store its state is read from.
class RibbonDemoTextForm : public toolbar_tests::TempFolderTest {
 protected:
  // Indented as the pager's own property lines, since DemoFormText puts them inside the Ribbon
  // object. The key must be the very path that a test writes its store to.
  std::string StateLines() const {
    return "    Persistence.Location = plIniFile\n    Persistence.Key = '" + StringToUtf8(PathOf("ribbon.ini")) +
           "'\n    Persistence.Section = 'Ribbon'\n    Persistence.Enabled = True\n";
  }
};

TEST_F(RibbonDemoTextForm, TheButtonPropertiesAndTheQuickAccessPlaceAreRead) {
  TRibbonDemo demo(ribbon_demo::kEnglish,
                   "    ShowHelpButton = False\n    ShowExpandCollapsButton = True\n    AutoMDIButtons = True\n"
                   "    ShowQATBelow = True\n");
  TVadToolBarPager& ribbon = *demo.Ribbon;
  EXPECT_FALSE(ribbon.ShowHelpButton());
  EXPECT_TRUE(ribbon.AutoMDIButtons());
  ASSERT_NE(ribbon.ExpandCollapseButton(), nullptr);
  EXPECT_TRUE(ribbon.ExpandCollapseButton()->Visible());
  EXPECT_TRUE(ribbon.ShowQATBelow());
  EXPECT_TRUE(demo.Qat->FullSize());
  // 149 is the height DemoFormText gives the pager; the bar below the pages adds its room to that
  // and does not take it from the pages.
  EXPECT_EQ(ribbon.Height(), 149 + ribbon.GetQATBelowHeight());
  EXPECT_EQ(demo.Qat->Top() + demo.Qat->Height(), ribbon.Height());
  // The pages end one inset and one more pixel above the bar: with the bar at 149 and an inset of
  // 2, the bottom would be 146.
  EXPECT_EQ(ribbon.GetPageRect().Bottom, demo.Qat->Top() - ribbon.PageInset() - 1);
  toolbar_tests::RenderToPicture(*demo.Form, "ribbon-demo-text-form.png");
}

// A picture of 40 x 30 as its text-form lines: a field in the branding colour inside a magenta frame.
constexpr TColor kBrandingColour = TColor(0x2020C0);
// Draws the picture, saves it to memory and writes the bytes as hexadecimal digits between braces,
// the text form's notation for binary data.
std::string BrandingPictureLines() {
  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  TCanvas& c = *bitmap.Canvas();
  c.Brush()->SetColor(TColor(0xFF00FF));
  c.FillRect(TRect(0, 0, 40, 30));
  c.Brush()->SetColor(kBrandingColour);
  // A rectangle's right and bottom edges are not filled, so this covers 38 x 28 and leaves one
  // pixel of magenta on each side.
  c.FillRect(TRect(1, 1, 39, 29));
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  std::string lines = "    BrandingPicture.Data = {";
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < stream.Bytes().size(); ++i) {
    // True for byte 0 too, so the data starts on a line of its own below the brace; each line then
    // holds 32 bytes, or 64 digits.
    if (i % 32 == 0) lines += "\n      ";
    // The high half of the byte comes first: 0x4D gives 4 and then D.
    lines += kHex[stream.Bytes()[i] >> 4];
    lines += kHex[stream.Bytes()[i] & 15];
  }
  return lines + "}\n";
}

TEST_F(RibbonDemoTextForm, TheBrandingPictureIsReadAndDrawnAtThePagesRightEnd) {
  TRibbonDemo demo(ribbon_demo::kEnglish, BrandingPictureLines());
  ASSERT_FALSE(demo.Ribbon->BrandingPicture()->Empty());
  const TRect page = demo.Ribbon->ActivePage()->BoundsRect();
  const int y = (page.Height() - 30) / 2;
  // The gap at the right equals the one above the picture. On a page of 990 x 90, y is (90 - 30) /
  // 2 = 30 and x is 990 - 40 - 30 = 920.
  const int x = page.Width() - 40 - y;
  // The ribbon is rendered and not the form, so the page's bounds within the ribbon serve directly
  // as picture coordinates.
  auto rendered = toolbar_tests::RenderToPicture(*demo.Ribbon, "ribbon-demo-branding.png");
  // 20 and 15 are half the picture's size, so this is its middle; the next check looks 5 px left
  // of it, where the colour must not reach.
  EXPECT_EQ(toolbar_tests::PixelAt(*rendered, page.Left + x + 20, page.Top + y + 15), kBrandingColour);
  EXPECT_NE(toolbar_tests::PixelAt(*rendered, page.Left + x - 5, page.Top + y + 15), kBrandingColour);
}

// As a person narrows the window, the tabs (and their scroll arrow) stay left of the help button.
TEST_F(RibbonDemoTextForm, TheTabsEndLeftOfTheHelpButtonAtEveryWidth) {
  struct Case {
    const char* Lines;
    int Width;
  };
  const Case cases[] = {{"", 620}, {"", 200}, {"", 150}, {"    ShowExpandCollapsButton = True\n", 170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Lines) + std::to_string(c.Width));
    // A new window for each case, so no width is reached from a narrower one before it.
    TRibbonDemo demo(ribbon_demo::kEnglish, c.Lines);
    demo.SetWidth(c.Width);
    TVadToolBarPager& ribbon = *demo.Ribbon;
    ASSERT_NE(ribbon.HelpButton(), nullptr);
    EXPECT_TRUE(ribbon.HelpButton()->Visible());
    int edge = ribbon.HelpButton()->Left();
    // Where the pager has an expand button, that button's left edge is the limit for the tabs
    // instead of the help button's.
    if (TVadGlowButton* button = ribbon.ExpandCollapseButton()) edge = button->Left();
    for (int i = 0; i < ribbon.VadPageCount(); ++i) EXPECT_LT(ribbon.VisibleTabRect(i).Right, edge) << i;
    // The arrow may be missing or hidden, so it is checked only while it shows.
    if (TControl* arrow = ribbon.RightScrollButton(); arrow && arrow->Visible()) {
      EXPECT_LT(arrow->BoundsRect().Right, edge);
    }
    // Only the width tells the pictures apart, so a new case needs a width of its own.
    const std::string png = "ribbon-demo-help-room-" + std::to_string(c.Width) + ".png";
    toolbar_tests::RenderToPicture(*demo.Form, png.c_str());
  }
}

TEST_F(RibbonDemoTextForm, TheStoreNamedInTheTextFormGivesTheSavedState) {
  {
    // This store lives only in the inner block, so it is written and gone before the pager reads
    // the same file.
    TIniFile store(PathOf("ribbon.ini"));
    store.WriteInteger(u"Ribbon", u"Minimized", 1);
    store.WriteInteger(u"Ribbon", u"ShowQATBelow", 1);
    store.UpdateFile();
  }
  TRibbonDemo demo(ribbon_demo::kEnglish, StateLines());
  EXPECT_EQ(demo.Ribbon->Persistence()->Section(), u"Ribbon");
  EXPECT_FALSE(demo.Ribbon->Expanded());
  EXPECT_TRUE(demo.Ribbon->ShowQATBelow());
  // Both settings are turned round from what was stored, so the zeros read at the end can only
  // have been written by this window.
  demo.Ribbon->Expand();
  demo.Ribbon->SetShowQATBelow(false);
  // Ribbon and Qat point into the form and must not be used after this.
  demo.Form.reset();
  // Freed, the pager wrote its state back into the same store.
  TIniFile store(PathOf("ribbon.ini"));
  // The default of -1 tells a missing entry from a stored 0.
  EXPECT_EQ(store.ReadInteger(u"Ribbon", u"Minimized", -1), 0);
  EXPECT_EQ(store.ReadInteger(u"Ribbon", u"ShowQATBelow", -1), 0);
}

}  // namespace
