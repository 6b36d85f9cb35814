// The popup windows of the owner-drawn menus as a person sees them: cut by
// their region, framed in the styler's colours, moved over the cut and open
// towards their bar item.
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/Environment.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/menus/VadMenusForms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/menus/VadMenus.h"

using namespace vad_toolbar;
using toolbar_tests::MeasuredMenuItem;
using toolbar_tests::PixelAt;

namespace {

// A window rendered to PNG, laid once over white and once over black: a
// pixel the two disagree on lies outside the window's region.
struct TRendered {
  std::unique_ptr<TBitmap> OverWhite, OverBlack;
  // Where the window stood on screen when it was rendered, kept because the checks run after the
  // window has closed.
  TRect Screen;
  bool Cut(int x, int y) const { return PixelAt(*OverWhite, x, y) != PixelAt(*OverBlack, x, y); }
  TColor At(int x, int y) const { return PixelAt(*OverWhite, x, y); }
};

// Goes through a PNG file to keep the transparency that marks the cut pixels: the file is written
// to TMPDIR, or to /tmp if that isn't set, read back and drawn over each background. Pending
// messages run first so that the window has painted itself.
TRendered Render(TCustomForm& window, const char* fileName) {
  Application->ProcessMessages();
  const char* dir = std::getenv("TMPDIR");
  const String path = Utf8ToString(std::string(dir ? dir : "/tmp") + "/" + fileName);
  EXPECT_TRUE(RenderControlToPng(window, path));
  TPngImage png;
  png.LoadFromFile(path);
  TRendered out;
  for (auto [bitmap, colour] : {std::pair{&out.OverWhite, clWhite}, std::pair{&out.OverBlack, clBlack}}) {
    *bitmap = toolbar_tests::WhiteBitmap(png.Width(), png.Height());
    (*bitmap)->Canvas()->Brush()->SetColor(colour);
    (*bitmap)->Canvas()->FillRect(Rect(0, 0, png.Width(), png.Height()));
    (*bitmap)->Canvas()->Draw(0, 0, &png);
  }
  out.Screen = Rect(window.Left(), window.Top(), window.Left() + window.Width(), window.Top() + window.Height());
  return out;
}

TMenuItem* NamedItem(TForm& form, const char16_t* name) { return dynamic_cast<TMenuItem*>(form.FindComponent(name)); }

}  // namespace

TEST(VadMenusWindow, PopupWindowsAreCutFramedAndOpenTowardsTheirBarItem) {
  RegisterVadMenuClasses();
  RegisterClasses<TMenuItem>();
  auto form = toolbar_tests::ShowTextForm(kMainMenuForm);
  SetFocus(form->Handle());
  auto* menu = dynamic_cast<TVadMainMenu*>(form->FindComponent(u"mmMain"));
  ASSERT_NE(menu, nullptr);
  TCustomVadMenuStyler& styler = *menu->GetCurrentMenuStyler();
  styler.SetMenuBorderColor(TColor(0x704020));
  const TColor background = styler.Background()->Color();
  TRendered drop, sub;
  TRect file, recent;
  bool chosen = false;
  NamedItem(*form, u"miRecent1")->OnClick = [&chosen](TPersistent*) { chosen = true; };
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // Starts at a value the check refuses, so the test fails if the step in the open menu hasn't
  // run.
  int regionKind = NULLREGION;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               drop = Render(*ActiveMenuWindow(), "vadmenu-frame-dropdown.png");
               file = GetMenuItemRect(NamedItem(*form, u"miFile"));
               regionKind = GetWindowRgn(ActiveMenuWindow()->Handle(), region);
               // The drop-down opens with New selected: Down goes to Save, Down again to Recent,
               // and Right opens its sub-menu.
               toolbar_tests::PressKeys({VK_DOWN, VK_DOWN, VK_RIGHT});
               // There is a menu window already, so the wait needs more than that: a window whose
               // top differs from the drop-down's is the sub-menu.
               WhileModal([&] { return ActiveMenuWindow() && ActiveMenuWindow()->Top() != drop.Screen.Top; },
                          [&] {
                            sub = Render(*ActiveMenuWindow(), "vadmenu-frame-submenu.png");
                            recent = GetMenuItemRect(NamedItem(*form, u"miRecent"));
                            toolbar_tests::PressKeys({VK_RETURN});
                          });
             });
  toolbar_tests::PressKeys({VK_MENU, VK_DOWN});
  Application->ProcessMessages();
  DeleteObject(reinterpret_cast<HGDIOBJ>(region));
  ASSERT_TRUE(drop.OverWhite && sub.OverWhite);
  EXPECT_TRUE(chosen) << "Down, Down, Right and Enter choose the sub-menu's first item";
  EXPECT_EQ(regionKind, SIMPLEREGION) << "the shown drop-down has a region";
  const int w = drop.Screen.Width(), h = drop.Screen.Height(), y = h / 2;
  struct Case {
    const char* name;
    int x, y;
    bool cut;
    TColor colour;
  };
  // For a window 200 wide the cut at the right runs from x = 182 to 199, 17 pixels of strip and
  // the outer pixel, and the border stands at 181. Row 1 at the top has no border under the bar
  // item, so the drop-down and File look joined, and the border goes on beyond it.
  const Case cases[] = {
      {"the outer pixel", 0, y, true, clNone},
      {"the strip at the right", w - 1 - 17, y, true, clNone},
      {"the strip's last pixel", w - 1, y, true, clNone},
      {"the border at the left", 1, y, false, TColor(0x704020)},
      {"the border at the right", w - 2 - 17, y, false, TColor(0x704020)},
      {"the border at the bottom", 40, h - 2, false, TColor(0x704020)},
      {"inside the border", 2, y, false, background},
      {"the top under the bar item", file.Left - drop.Screen.Left + 3, 1, false, background},
      {"the top beyond the bar item", file.Right - drop.Screen.Left + 4, 1, false, TColor(0x704020)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drop.Cut(c.x, c.y), c.cut);
    if (!c.cut) {
      EXPECT_EQ(drop.At(c.x, c.y), c.colour);
    }
  }
  EXPECT_EQ(drop.Screen.Left, file.Left - 1) << "moved over the cut outer pixel";
  EXPECT_TRUE(sub.Cut(sub.Screen.Width() - 1, sub.Screen.Height() / 2));
  EXPECT_EQ(sub.At(1, sub.Screen.Height() / 2), TColor(0x704020));
  // Adding 1 skips the cut outer pixel and gives the sub-menu's first visible column. With the
  // parent's right at 240 it must lie at 223 or less; the next check keeps it from lying more than
  // 4 pixels left of the visible edge of the Recent item.
  EXPECT_LE(sub.Screen.Left + 1, drop.Screen.Right - 17) << "the sub-menu meets its parent's visible edge";
  EXPECT_GE(sub.Screen.Left + 1, recent.Right - 17 - 4);
}

namespace {

const char16_t* const kMdiFrameForm =
    uR"(object MdiFrame: TForm
  Left = 60
  Top = 40
  Width = 520
  Height = 360
  Caption = 'Discs'
  FormStyle = fsMDIForm
  Menu = mmFrame
  WindowMenu = miWindow
  object mmFrame: TVadMainMenu
    object miFile: TMenuItem
      Caption = '&File'
    end
    object miWindow: TMenuItem
      Caption = '&Window'
      object miCascade: TMenuItem
        Caption = '&Cascade'
      end
    end
  end
end
)";

// The form has no owner, so the caller's pointer keeps the child alive and resetting it removes
// the child. The caption is pasted between quotes in the form text and must not contain a quote
// itself.
std::unique_ptr<TForm> MdiChild(const String& caption) {
  auto child = std::make_unique<TForm>(nullptr);
  const String text = u"object Child: TForm\n  Width = 240\n  Height = 160\n  Caption = '" + caption +
                      u"'\n  FormStyle = fsMDIChild\nend\n";
  TMemoryStream stream(ObjectTextToBinary(text));
  TReader(stream).ReadRootComponent(child.get());
  child->Show();
  return child;
}

// Children sit in the main form's client window: the frame is made the main form.
std::unique_ptr<TForm> ShowMdiFrame() {
  RegisterVadMenuClasses();
  RegisterClasses<TMenuItem>();
  TForm* made = nullptr;
  // The first form made through CreateForm becomes the main form, which a plain new TForm
  // wouldn't. The text is read into it afterwards, and the unique_ptr frees it at the end of the
  // test.
  Application->CreateForm(made);
  std::unique_ptr<TForm> frame(made);
  TMemoryStream stream(ObjectTextToBinary(kMdiFrameForm));
  TReader(stream).ReadRootComponent(frame.get());
  frame->Show();
  Application->ProcessMessages();
  return frame;
}

// Gives one string per item with its state tacked on, so a whole menu is compared in one go: " *"
// for a checked item, " hidden" for an invisible one and " bare" for one that isn't hooked. No
// expected list contains "bare", so an unhooked item makes the comparison fail.
std::vector<std::string> WindowList(const TMenuItem& menu, const TVadMainMenu& owner) {
  std::vector<std::string> list;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem& item = *menu.Items(i);
    list.push_back(StringToUtf8(item.Caption()) + (item.Checked() ? " *" : "") + (item.Visible() ? "" : " hidden") +
                   (owner.Core().IsHooked(item) ? "" : " bare"));
  }
  return list;
}

}  // namespace

TEST(VadMenusWindow, AnMdiFramesWindowMenuListsItsChildrenOwnerDrawn) {
  auto frame = ShowMdiFrame();
  auto* menu = dynamic_cast<TVadMainMenu*>(frame->FindComponent(u"mmFrame"));
  ASSERT_NE(menu, nullptr);
  TMenuItem& window = *NamedItem(*frame, u"miWindow");
  EXPECT_EQ(menu->ClientHook().Window(), frame->ClientHandle()) << "the client window is hooked";
  using List = std::vector<std::string>;
  EXPECT_EQ(WindowList(window, *menu), (List{"&Cascade", "- hidden"})) << "no children: the marker is hidden";
  // Disc 2 is made first and Audio last, so Audio is the active child, yet it also comes first in
  // the list: the order follows the captions, not the creation.
  auto disc = MdiChild(u"Disc 2");
  auto audio = MdiChild(u"Audio");
  Application->ProcessMessages();
  const List both{"&Cascade", "-", "1 Audio *", "2 Disc 2"};
  EXPECT_EQ(WindowList(window, *menu), both) << "sorted by caption, the active child checked";
  SendMessage(frame->ClientHandle(), WM_MDIREFRESHMENU, 0, 0);
  EXPECT_EQ(WindowList(window, *menu), both) << "refreshing never grows the menu";
  SetFocus(frame->Handle());
  TRendered dropped;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               dropped = Render(*ActiveMenuWindow(), "vadmenu-mdi-window.png");
               // The menu opens at Cascade; Down steps over the line to Audio, Down again reaches
               // Disc 2 and Enter activates it.
               toolbar_tests::PressKeys({VK_DOWN, VK_DOWN, VK_RETURN});
             });
  // Alt goes to the bar's first item, File, Right to Window, and Down opens it.
  toolbar_tests::PressKeys({VK_MENU, VK_RIGHT, VK_DOWN});
  Application->ProcessMessages();
  ASSERT_TRUE(dropped.OverWhite);
  EXPECT_EQ(frame->ActiveMDIChild(), disc.get()) << "the second child chosen by keys is activated";
  // Shown once, the items got their automatic hot keys.
  EXPECT_EQ(WindowList(window, *menu), (List{"&Cascade", "-", "&1 Audio", "&2 Disc 2 *"}));
  // The children go before the frame whose client window holds them. With none left the line is
  // hidden again but stays in the menu, as it was before the first child.
  audio.reset();
  disc.reset();
  Application->ProcessMessages();
  EXPECT_EQ(WindowList(window, *menu), (List{"&Cascade", "- hidden"}));
}

namespace {

const char16_t* const kSideBarForm =
    uR"(object SideBarForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 320
  ClientHeight = 240
  object pnlTools: TPanel
    Left = 10
    Top = 10
    Width = 300
    Height = 220
    PopupMenu = pmTools
  end
  object pmTools: TVadPopupMenu
    object miErase: TMenuItem
      Caption = '&Smazat disk'
    end
    object miCheck: TMenuItem
      Caption = '&Ověřit po vypálení'
      Checked = True
    end
    object miFinal: TMenuItem
      Caption = '&Uzavřít disk'
      RadioItem = True
      Checked = True
    end
    object miMore: TMenuItem
      Caption = '&Další'
      object miMore1: TMenuItem
        Caption = 'Kopie'
      end
    end
  end
end
)";

}  // namespace

TEST(VadMenusWindow, ASideBarAndABackgroundPictureFillThePopup) {
  RegisterVadMenuClasses();
  RegisterClasses<TPanel, TMenuItem>();
  auto form = toolbar_tests::ShowTextForm(kSideBarForm);
  auto* popup = dynamic_cast<TVadPopupMenu*>(form->FindComponent(u"pmTools"));
  ASSERT_NE(popup, nullptr);
  TCustomVadMenuStyler& styler = *popup->GetCurrentMenuStyler();
  TMenuItem& erase = *NamedItem(*form, u"miErase");
  const int plain = MeasuredMenuItem(erase).cx;
  menus::TSideBar& bar = *styler.SideBar();
  bar.SetVisibleIn(menus::viFirstLevel);
  bar.SetVisible(true);
  bar.SetCaption(u"Vypalování");
  bar.Background()->SetColor(0, TColor(0x804020));
  bar.Background()->SetColor(1, TColor(0xC08040));
  bar.SetSplitterColor(TColor(0x00C0FF));
  bar.SetBorderColor(clNone);
  // 24 pixels of bar and 1 of splitter: an item that measured 100 now measures 125.
  EXPECT_EQ(MeasuredMenuItem(erase).cx, plain + 24 + 1) << "the side bar widens the first column";
  TPicture picture;
  // Bitmap pictures are transparent in their bottom-left pixel's colour: a red square in a white ring.
  picture.Bitmap()->SetSize(10, 10);
  picture.Bitmap()->Canvas()->Brush()->SetColor(clWhite);
  picture.Bitmap()->Canvas()->FillRect(Rect(0, 0, 10, 10));
  // The red square runs from 1 to 8 in both directions, so the bottom-left pixel stays white and
  // white becomes the transparent colour, letting the menu's background show through the ring.
  picture.Bitmap()->Canvas()->Brush()->SetColor(clRed);
  picture.Bitmap()->Canvas()->FillRect(Rect(1, 1, 9, 9));
  styler.Background()->SetPosition(menus::bpBottomRight);
  styler.Background()->SetImage(&picture);
  TRendered shown;
  TRect first;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               shown = Render(*ActiveMenuWindow(), "vadmenu-sidebar.png");
               const TRect r = GetMenuItemRect(&erase);
               first = Rect(r.Left - shown.Screen.Left, r.Top - shown.Screen.Top, r.Right - shown.Screen.Left,
                            r.Bottom - shown.Screen.Top);
               toolbar_tests::PressKeys({VK_ESCAPE});
             });
  auto* panel = dynamic_cast<TControl*>(form->FindComponent(u"pnlTools"));
  InputMouseDown(*panel, mbRight, TPoint(60, 40));
  InputMouseUp(*panel, mbRight, TPoint(60, 40));
  Application->ProcessMessages();
  ASSERT_TRUE(shown.OverWhite);
  // visibleRight is the first cut column: 182 for a width of 200. The picture is 10 wide, so 4
  // pixels left of that, at 178, is in the red square and 13 left, at 169, is beside it.
  const int visibleRight = shown.Screen.Width() - 1 - 17, bottom = shown.Screen.Height() - 6;
  EXPECT_EQ(shown.At(first.Left + 2, first.Top + 1), TColor(0x804020)) << "the side bar starts at its colour";
  EXPECT_EQ(shown.At(first.Left + 24, first.Top + 1), TColor(0x00C0FF)) << "the splitter";
  EXPECT_EQ(shown.At(first.Left + 25, bottom), TColor(0xFFF9F9)) << "the icon bar follows the side bar";
  EXPECT_EQ(shown.At(visibleRight - 4, bottom), clRed) << "the picture in the bottom right corner";
  EXPECT_EQ(shown.At(visibleRight - 13, bottom), styler.Background()->Color()) << "beside the picture";
  EXPECT_EQ(shown.At(visibleRight - 4, first.Top + 4), styler.Background()->Color());
  int captionPixels = 0;
  for (int y = 0; y < shown.Screen.Height(); ++y)
    for (int x = first.Left; x < first.Left + 24; ++x) captionPixels += shown.At(x, y) == clWhite;
  EXPECT_GT(captionPixels, 20) << "the caption in white on the side bar";
}

TEST(VadMenusWindow, SmoothTextKeepsTheLayoutOfEveryPart) {
  TVadPopupMenu popup(nullptr);
  auto* item = new TMenuItem(&popup);
  item->SetCaption(u"&Vypálit\\nZapíše projekt na disk");
  item->SetShortCut(ShortCut(u'B', TShiftState{ssCtrl}));
  popup.Items()->Add(item);
  TCustomVadMenuStyler& styler = *popup.GetCurrentMenuStyler();
  const int height = MeasuredMenuItem(*item).cy, textLeft = styler.IconBar()->Size() + 8;
  auto sheet = toolbar_tests::WhiteBitmap(240, height * 3);
  // Looks at the red byte. The note's grey is 0x80 by default and counts as dark below 0x90; the
  // light background doesn't.
  auto dark = [&](int x, int y) { return (PixelAt(*sheet, x, y) & 0xFF) < 0x90; };
  // The right end of the first line (the short cut) and the left end of the note line.
  struct TLayout {
    // Starting values that the first dark pixel replaces. A half without text keeps them, and in
    // the first row -1 or 1000 then fails the ASSERTs below.
    int keysRight = -1, noteLeft = 1000;
  };
  auto layout = [&](int row) {
    TLayout l;
    // The caption line is in the upper half and the note in the lower one, so one scan can sort
    // dark pixels by their row. The scan begins past the icon bar, 4 pixels before the text, to
    // notice a note that starts too far left.
    const int top = row * height, middle = top + height / 2;
    for (int y = top; y < top + height; ++y)
      for (int x = textLeft - 4; x < 240; ++x) {
        if (!dark(x, y)) continue;
        if (y < middle) l.keysRight = std::max(l.keysRight, x);
        else l.noteLeft = std::min(l.noteLeft, x);
      }
    return l;
  };
  std::vector<TLayout> rows;
  for (TAntiAlias smooth : {aaNone, aaAntiAlias, aaClearType}) {
    styler.SetAntiAlias(smooth);
    const int row = static_cast<int>(rows.size());
    // 257 is the sheet's 240 plus the 17 cut from a popup's right, so the visible part of the item
    // ends at the sheet's edge.
    item->AdvancedDrawItem(sheet->Canvas(), Rect(0, row * height, 257, (row + 1) * height), TOwnerDrawState{}, false);
    rows.push_back(layout(row));
  }
  toolbar_tests::SavePng(*sheet, "vadmenu-antialias.png");
  ASSERT_GT(rows[0].keysRight, 200) << "the short cut ends 10 pixels inside the item";
  ASSERT_LT(rows[0].noteLeft, textLeft + 4) << "the note line starts under the caption";
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i == 1 ? "anti-aliased" : "ClearType");
    EXPECT_NEAR(rows[i].keysRight, rows[0].keysRight, 2) << "right-aligned as without smoothing";
    EXPECT_NEAR(rows[i].noteLeft, rows[0].noteLeft, 2) << "the note line drawn below the caption";
  }
}

TEST(VadMenusWindow, AMaximisedChildsButtonsSitOnTheStyledBar) {
  auto frame = ShowMdiFrame();
  auto* menu = dynamic_cast<TVadMainMenu*>(frame->FindComponent(u"mmFrame"));
  ASSERT_NE(menu, nullptr);
  const TRootItem& root = *menu->GetCurrentMenuStyler()->RootItem();
  auto child = MdiChild(u"Disc 1");
  child->SetWindowState(wsMaximized);
  Application->ProcessMessages();
  TRect file = GetMenuItemRect(NamedItem(*frame, u"miFile")), window = GetMenuItemRect(NamedItem(*frame, u"miWindow"));
  ASSERT_GT(file.Width(), 0);
  POINT origin{0, 0};
  ClientToScreen(frame->Handle(), origin);
  file = Rect(file.Left - origin.x, file.Top - origin.y, file.Right - origin.x, file.Bottom - origin.y);
  window = Rect(window.Left - origin.x, window.Top - origin.y, window.Right - origin.x, window.Bottom - origin.y);
  EXPECT_GT(file.Left, 16) << "the child's icon comes first";
  auto picture = toolbar_tests::RenderToPicture(*frame, "vadmenu-mdi-maximised.png");
  const int y = (file.Top + file.Bottom) / 2, width = frame->ClientWidth();
  // Accepts a colour whose channels lie between the two band colours and which isn't the plain
  // menu colour, because the gradient's exact value at x isn't known here. Red is the low byte, so
  // 0xE5D7D7 has blue 0xE5 and red 0xD7.
  auto inBand = [&](int x) {
    const TColor c = PixelAt(*picture, x, y);
    // Between the root item's colours $E5D7D7 and $F7F2F2, channel by channel.
    const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    return c != TColor(ColorToRGB(clMenu)) && red >= 0xD7 && red <= 0xF2 && green >= 0xD7 && green <= 0xF2 &&
           blue >= 0xE5 && blue <= 0xF7;
  };
  EXPECT_TRUE(inBand(file.Left + 2)) << "the bar items lie on the band";
  EXPECT_TRUE(inBand(window.Right + 20)) << "the last item's band runs on towards the strip's end";
  // Room for three buttons, each SM_CXMENUSIZE wide, is left at the right end: at a width of 19
  // the point is 57 + 20 = 77 pixels from the edge.
  EXPECT_TRUE(inBand(width - 3 * GetSystemMetrics(SM_CXMENUSIZE) - 20)) << "up to near the child's buttons";
  EXPECT_NE(PixelAt(*picture, 3, y), root.Color()) << "the child's icon is drawn over the band";
}

TEST(VadMenusWindow, ANewBackgroundPictureShowsAtTheSamePopupSize) {
  TVadPopupMenu popup(nullptr);
  auto* item = new TMenuItem(&popup);
  item->SetCaption(u"Eject");
  popup.Items()->Add(item);
  menus::TBackground& back = *popup.GetCurrentMenuStyler()->Background();
  back.SetPosition(menus::bpStretched);
  auto sheet = toolbar_tests::WhiteBitmap(217, 24);
  // Menu and rectangle stay the same between the rounds and just the picture changes, so a
  // background remembered by size alone would still show red in the second round.
  for (TColor colour : {clRed, clBlue}) {
    SCOPED_TRACE(colour == clRed ? "the first picture" : "the second picture, same size");
    TPicture picture;
    picture.Bitmap()->SetSize(4, 4);
    picture.Bitmap()->Canvas()->Brush()->SetColor(clWhite);
    picture.Bitmap()->Canvas()->FillRect(Rect(0, 0, 4, 4));
    picture.Bitmap()->Canvas()->Brush()->SetColor(colour);
    // Leaves the left column and the bottom row white, so the bottom-left pixel makes white
    // transparent, and the other 9 pixels are coloured.
    picture.Bitmap()->Canvas()->FillRect(Rect(1, 0, 4, 3));
    back.SetImage(&picture);
    item->AdvancedDrawItem(sheet->Canvas(), Rect(0, 0, 217, 24), TOwnerDrawState{}, false);
    // Stretched over the item, the picture's top row covers the first quarter of the height, so y
    // = 4 of 24 is in it, and x = 150 is well past the white left column.
    EXPECT_EQ(PixelAt(*sheet, 150, 4), colour);
  }
}
