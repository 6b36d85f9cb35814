// The owner-drawn menus: what their items measure, how stylers come and go,
// which items are hooked, where a popup opens, and a styled popup menu read
// from a text form, opened by a right click, driven by keys and rendered.
#include <gtest/gtest.h>

#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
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
using toolbar_tests::WhiteBitmap;

namespace {

// Builds menus in two ways: some tests create items in code and measure or draw them straight onto
// a bitmap, others read a form from text, show it and send it mouse and key input. For an open
// popup a step is handed to WhileModal before the input that opens the menu, because the opening
// call comes back after the menu has closed. That step takes the pictures and sends the keys that
// end the menu, and the checks on what it stored follow afterwards.
const char16_t* const kMenuForm =
    uR"(object MenuForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 320
  ClientHeight = 200
  object pnlDisc: TPanel
    Left = 10
    Top = 10
    Width = 300
    Height = 180
    Caption = 'Disc layout'
    PopupMenu = pmDisc
  end
  object pmDisc: TVadPopupMenu
    object miOpen: TMenuItem
      Caption = '&Open project'
      ShortCut = 16463
    end
    object miBurn: TMenuItem
      Caption = '&Burn\nWrites the layout to the disc'
    end
    object miLine: TMenuItem
      Caption = '-'
    end
    object miVerify: TMenuItem
      Caption = '&Verify after burning'
      Checked = True
    end
    object miErase: TMenuItem
      Caption = '&Erase disc'
      Enabled = False
    end
    object miEject: TMenuItem
      Caption = 'E&ject'
      ShortCut = 16453
    end
  end
end
)";

// The text names its classes by string, so the menu, panel and item classes are registered before
// it is read. The returned pointer owns the form, and the components found in it live no longer
// than it does.
std::unique_ptr<TForm> ShowForm(const char16_t* text) {
  RegisterVadMenuClasses();
  RegisterClasses<TPanel, TMenuItem>();
  return toolbar_tests::ShowTextForm(text);
}

// The menu is the item's owner and frees it, but ownership alone doesn't place the item in the
// menu: callers still add it to Items() or to a parent item.
// HookingKeepsUserHandlersAndFollowsUpdates uses this gap to set a handler or start an update
// first.
TMenuItem* NewItem(TMenu& menu, const String& caption) {
  auto* item = new TMenuItem(&menu);
  item->SetCaption(caption);
  return item;
}

// Each channel within a gradient step or two.
bool Near(TColor a, TColor b) {
  // A TColor holds red in its low byte, then green, then blue. A difference of 4 in a channel
  // still passes: 0xF5 is near 0xF1 but not near 0xF0.
  for (int shift : {0, 8, 16})
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 4) return false;
  return true;
}

}  // namespace

// Each case adds one more item to a menu shared by the cases and measures just that item. Hidden
// items take no room, and a separator's height is its line width plus 2: 1 gives 3 and 3 gives 5.
TEST(VadMenus, ItemsMeasureByTheirKind) {
  TVadPopupMenu popup(nullptr);
  TVadMainMenu main(nullptr);
  struct Case {
    const char* name;
    TMenu* menu;
    TVadMenuCore* core;
    const char16_t* caption;
    bool visible;
    int separatorWidth;
    TSize expected;
  };
  const Case cases[] = {
      {"an invisible popup item", &popup, &popup.Core(), u"Hidden", false, 1, TSize{0, 0}},
      {"an invisible bar item", &main, &main.Core(), u"Hidden", false, 1, TSize{0, 0}},
      {"a separator", &popup, &popup.Core(), u"-", true, 1, TSize{-2, 3}},
      {"a separator 3 wide", &popup, &popup.Core(), u"-", true, 3, TSize{-2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dynamic_cast<IVadMenu*>(c.menu)->GetCurrentMenuStyler()->Separator()->SetWidth(c.separatorWidth);
    TMenuItem* item = NewItem(*c.menu, c.caption);
    item->SetVisible(c.visible);
    c.menu->Items()->Add(item);
    // By default a main menu doesn't hook an item added outside an update, so hooking is asked for
    // here before measuring; the popup has already hooked its item when it was added.
    c.core->HookMenuItems(nullptr);
    const TSize size = MeasuredMenuItem(*item);
    EXPECT_EQ(size.cx, c.expected.cx);
    EXPECT_EQ(size.cy, c.expected.cy);
  }
}

TEST(VadMenus, ShortCutsAndNotesWidenAndHeightenPopupItems) {
  TVadPopupMenu popup(nullptr);
  TMenuItem* plain = NewItem(popup, u"Burn");
  TMenuItem* keyed = NewItem(popup, u"Burn");
  keyed->SetShortCut(ShortCut(VK_F5, TShiftState{ssCtrl, ssShift}));
  // The doubled backslash puts a backslash and the letter n into the caption, not a line break.
  // The menu splits the text there into caption and note, as it does for miBurn in the form text.
  TMenuItem* noted = NewItem(popup, u"Burn\\nWrites the layout to the disc");
  for (TMenuItem* item : {plain, keyed, noted}) popup.Items()->Add(item);
  const TSize p = MeasuredMenuItem(*plain), k = MeasuredMenuItem(*keyed), n = MeasuredMenuItem(*noted);
  EXPECT_EQ(p.cy % 2, 0) << "popup items are an even number of pixels high";
  EXPECT_GT(k.cx, p.cx);
  EXPECT_EQ(k.cy, p.cy);
  EXPECT_GT(n.cy, p.cy) << "the note adds a line";
  EXPECT_GE(n.cx, popup.GetCurrentMenuStyler()->IconBar()->Size() + 25 + 100);
  popup.SetShowNotes(false);
  EXPECT_GT(MeasuredMenuItem(*noted).cx, n.cx - 40) << "without notes the whole caption is one line";
  EXPECT_EQ(MeasuredMenuItem(*noted).cy, p.cy);
}

TEST(VadMenus, NotesAreTwoPointsSmallerThanTheirItemsCaption) {
  TVadPopupMenu popup(nullptr);
  const TCustomVadMenuStyler& styler = *popup.GetCurrentMenuStyler();
  struct Case {
    const char* name;
    const TFont* font;
    TColor colour;
  };
  for (const Case& c : {Case{"unselected", styler.NotesFont(), TColor(0x808080)},
                        Case{"selected", styler.SelectedItem()->NotesFont(), clWindowText}}) {
    EXPECT_EQ(c.font->Size(), Screen->MenuFont()->Size() - 2) << c.name;
    EXPECT_EQ(c.font->Color(), c.colour) << c.name;
  }
  // The note adds one line of the smaller font to the item text's height.
  TMenuItem* noted = NewItem(popup, u"Burn\\nWrites the layout to the disc");
  popup.Items()->Add(noted);
  // The bitmap is there for its canvas. The item text is measured with the font the canvas starts
  // with, so this must come before the menu font is assigned below; the note line is then measured
  // with the menu font at two points less.
  auto canvas = toolbar_tests::WhiteBitmap(10, 10);
  const int itemText = canvas->Canvas()->TextHeight(u"Burn");
  canvas->Canvas()->Font()->Assign(*Screen->MenuFont());
  canvas->Canvas()->Font()->SetSize(Screen->MenuFont()->Size() - 2);
  const int noteLine = canvas->Canvas()->TextHeight(u"gh");
  // Heights add up as item text, 6 pixels and note line, with a floor of 22. Text of 13 and a note
  // line of 11 would give 30; 8 and 7 add up to 21 and give 22.
  EXPECT_EQ(MeasuredMenuItem(*noted).cy, std::max(22, itemText + 6 + noteLine));
}

TEST(VadMenus, StylersComeAndGoThroughTheInterface) {
  TVadPopupMenu popup(nullptr);
  IVadMenu& menu = popup;
  EXPECT_EQ(menu.GetMenu(), &popup);
  EXPECT_TRUE(popup.OwnerDraw());
  EXPECT_EQ(menu.GetOpacity(), 255);
  EXPECT_TRUE(menu.GetShowNotes());
  EXPECT_FALSE(menu.GetIntlKeybShortCuts());
  EXPECT_EQ(popup.Version(), u"2.6.0.1");
  EXPECT_EQ(popup.VersionNumber(), 0x02060001u);
  // GetMenuStyler reports a styler set from outside and is null here, while GetCurrentMenuStyler
  // falls back to an internal one. Code that wants colours or sizes asks for the current one.
  EXPECT_EQ(menu.GetMenuStyler(), nullptr);
  ASSERT_NE(menu.GetCurrentMenuStyler(), nullptr);
  EXPECT_EQ(menu.GetCurrentMenuStyler()->Name(), u"InternalMenuStyler");
  EXPECT_EQ(menu.GetCurrentMenuStyler()->Owner(), &popup);

  auto* styler = new TVadMenuStyler(nullptr);
  styler->IconBar()->SetColor(0, TColor(0x123456));
  menu.SetMenuStyler(styler);
  EXPECT_EQ(menu.GetMenuStyler(), styler);
  EXPECT_EQ(menu.GetCurrentMenuStyler(), styler);
  EXPECT_EQ(styler->Menu(), &popup);
  EXPECT_EQ(popup.FindComponent(u"InternalMenuStyler"), nullptr) << "the internal styler is freed";

  // The menu has to hear of the deletion and drop its pointer; otherwise the next lines would read
  // a freed styler. A new internal styler takes over.
  delete styler;
  EXPECT_EQ(menu.GetMenuStyler(), nullptr);
  ASSERT_NE(menu.GetCurrentMenuStyler(), nullptr);
  EXPECT_EQ(menu.GetCurrentMenuStyler()->IconBar()->Color(), TColor(0xFFF9F9)) << "a fresh styler at its defaults";
  menu.SetMenuStyler(nullptr);
  EXPECT_EQ(menu.GetCurrentMenuStyler()->Name(), u"InternalMenuStyler");
}

TEST(VadMenus, HookingKeepsUserHandlersAndFollowsUpdates) {
  TVadMainMenu main(nullptr);
  TVadPopupMenu popup(nullptr);
  TMenuItem* file = NewItem(main, u"&File");
  main.Items()->Add(file);
  main.Core().HookMenuItems(nullptr);
  bool userDrew = false;
  TMenuItem* own = NewItem(main, u"Own");
  own->OnDrawItem = [&](TPersistent*, TCanvas*, TRect, bool) { userDrew = true; };
  // The end of the update is what hooks the item added during it. The item late is created here
  // but not yet added, so this update doesn't reach it.
  main.BeginUpdate();
  file->Add(own);
  TMenuItem* late = NewItem(main, u"Late");
  main.EndUpdate();
  EXPECT_TRUE(main.Core().IsHooked(*file));
  EXPECT_FALSE(main.Core().IsHooked(*own)) << "a user handler stays";
  auto canvas = WhiteBitmap(50, 20);
  own->AdvancedDrawItem(canvas->Canvas(), Rect(0, 0, 50, 20), {}, false);
  EXPECT_TRUE(userDrew);

  file->Add(late);
  EXPECT_FALSE(main.Core().IsHooked(*late)) << "outside an update a main menu waits";
  // An empty update is enough: hooking walks the items already in the menu, not just those added
  // between the two calls.
  main.BeginUpdate();
  main.EndUpdate();
  EXPECT_TRUE(main.Core().IsHooked(*late));
  main.Core().SetDirectUpdate(true);
  TMenuItem* direct = NewItem(main, u"Direct");
  file->Add(direct);
  EXPECT_TRUE(main.Core().IsHooked(*direct)) << "with DirectUpdate at once";

  // keeper owns the item, so the item survives the menu it was added to. On its way out the menu
  // must take its handlers off, or a later draw would call into a destroyed object.
  TComponent keeper(nullptr);
  auto* kept = new TMenuItem(&keeper);
  {
    TVadPopupMenu shortLived(nullptr);
    shortLived.Items()->Add(kept);
    EXPECT_TRUE(shortLived.Core().IsHooked(*kept));
  }
  EXPECT_FALSE(kept->OnAdvancedDrawItem) << "an item that outlives its menu no longer calls into it";

  TMenuItem* popped = NewItem(popup, u"Popped");
  popup.Items()->Add(popped);
  EXPECT_TRUE(popup.Core().IsHooked(*popped)) << "a popup menu hooks at once";
  popup.BeginUpdate();
  TMenuItem* waiting = NewItem(popup, u"Waiting");
  popup.Items()->Add(waiting);
  EXPECT_FALSE(popup.Core().IsHooked(*waiting));
  popup.EndUpdate();
  EXPECT_TRUE(popup.Core().IsHooked(*waiting));
}

namespace {

// GetWindowRgn copies into a region that must already exist, so an empty one is made first and
// deleted afterwards. ERROR means the window has no region; an empty region would still count as
// one.
bool HasRegion(TCustomForm& window) {
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool has = GetWindowRgn(window.Handle(), region) != ERROR;
  DeleteObject(AsObject(region));
  return has;
}

}  // namespace

TEST(VadMenus, PopupMovesByTheCutAwayStrip) {
  TVadPopupMenu popup(nullptr);
  popup.Items()->Add(NewItem(popup, u"Open project"));
  struct Case {
    const char* name;
    TPopupAlignment alignment;
    int x;
    int shift;
  };
  // A strip of 17 pixels is cut from the window's right, so a right-aligned popup is moved right
  // by 17 to bring its visible edge to x: asked for 400, its uncut edge is at 417. A centred one
  // moves by half, 17 / 2 = 8 in whole pixels. Close to the left edge the popup isn't shifted.
  const Case cases[] = {
      {"left", paLeft, 100, 0},
      {"right, far enough in", paRight, 400, 17},
      {"right, too near the left edge", paRight, 20, 0},
      {"centre", paCenter, 300, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popup.SetAlignment(c.alignment);
    TRect shown;
    // The window is cut and moved when its first item is drawn.
    WhileModal([] { return ActiveMenuWindow() != nullptr && HasRegion(*ActiveMenuWindow()); },
               [&] {
                 TCustomForm* window = ActiveMenuWindow();
                 // Where the platform put it: the window moved one pixel left over the outer pixel its region cuts.
                 shown = Rect(window->Left() + 1, window->Top(), window->Left() + 1 + window->Width(), window->Top());
                 toolbar_tests::PressKeys({VK_ESCAPE});
               });
    popup.Popup(c.x, 100);
    const int anchor = c.alignment == paLeft    ? shown.Left
                       : c.alignment == paRight ? shown.Right
                                                : (shown.Left + shown.Right) / 2;
    EXPECT_NEAR(anchor, c.x + c.shift, c.alignment == paCenter ? 1 : 0);
  }
}

TEST(VadMenus, AStyledPopupOpenedByRightClickIsDrivenByKeys) {
  auto form = ShowForm(kMenuForm);
  auto* popup = dynamic_cast<TVadPopupMenu*>(form->FindComponent(u"pmDisc"));
  ASSERT_NE(popup, nullptr);
  // Declared after the form, the styler is destroyed before it while the popup still refers to it.
  // That works because the menu forgets a styler that is deleted, as
  // StylersComeAndGoThroughTheInterface checks.
  TVadMenuStyler styler(nullptr);
  styler.IconBar()->SetColor(0, TColor(0xF5E6D9));
  styler.IconBar()->SetColor(1, TColor(0xC89F7E));
  styler.IconBar()->SetSeparatorColor(TColor(0xA07850));
  styler.SelectedItem()->SetColor(0, TColor(0xC2EEFF));
  styler.SelectedItem()->SetColorMirror(TColor(0x8FD8FF));
  styler.SelectedItem()->SetColorMirrorTo(TColor(0xB5E6FF));
  styler.Separator()->SetGradientWidth(30);
  popup->SetMenuStyler(&styler);
  for (const char16_t* name : {u"miOpen", u"miBurn", u"miVerify", u"miEject"})
    EXPECT_TRUE(popup->Core().IsHooked(*dynamic_cast<TMenuItem*>(form->FindComponent(name)))) << "hooked at loading";
  std::vector<String> chosen;
  for (const char16_t* name : {u"miOpen", u"miBurn", u"miVerify", u"miEject"})
    dynamic_cast<TMenuItem*>(form->FindComponent(name))->OnClick = [&chosen, name](TPersistent*) {
      chosen.push_back(name);
    };
  std::unique_ptr<TBitmap> opened, selected;
  TRect burn;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               Application->ProcessMessages();
               opened = toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "vadmenu-opened.png");
               // The first Down selects miOpen and the second miBurn. The nested step then has
               // nothing further to wait for, and its picture shows miBurn selected.
               toolbar_tests::PressKeys({VK_DOWN, VK_DOWN});
               WhileModal([] { return true; },
                          [&] {
                            Application->ProcessMessages();
                            selected = toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "vadmenu-burn-selected.png");
                            // The item's rectangle comes in screen coordinates; taking off the
                            // window's corner turns it into pixels of the picture. An item at 110
                            // in a window at 100 is at 10.
                            const TRect r = GetMenuItemRect(dynamic_cast<TMenuItem*>(form->FindComponent(u"miBurn")));
                            const TCustomForm* window = ActiveMenuWindow();
                            burn = Rect(r.Left - window->Left(), r.Top - window->Top(), r.Right - window->Left(),
                                        r.Bottom - window->Top());
                            toolbar_tests::PressKeys({VK_DOWN, VK_RETURN});
                          });
             });
  auto* panel = dynamic_cast<TControl*>(form->FindComponent(u"pnlDisc"));
  InputMouseDown(*panel, mbRight, TPoint(60, 40));
  InputMouseUp(*panel, mbRight, TPoint(60, 40));
  Application->ProcessMessages();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], u"miVerify") << "the separator is stepped over";
  ASSERT_TRUE(opened && selected);
  ASSERT_GT(burn.Height(), 0);
  // The icon bar runs from its colour at the left; the selected item is a mirror box.
  // The popup's frame takes the item's outer column.
  EXPECT_TRUE(Near(PixelAt(*opened, burn.Left + 1, burn.Top + 3), TColor(0xF5E6D9)));
  EXPECT_EQ(PixelAt(*selected, burn.Left + 120, burn.Top + 3), TColor(0xC2EEFF));
  EXPECT_EQ(PixelAt(*selected, burn.Left + 120, burn.Top + burn.Height() / 2), TColor(0x8FD8FF))
      << "the lower half starts at the mirror colour";
  EXPECT_EQ(PixelAt(*opened, burn.Left + 120, burn.Top + 3), TColor(0xFFFAFD)) << "the menu's background";
}

// The program measures the first item itself as a right click opens the menu, and its handler
// frees the menu or the whole form: the right click ends with what is left.
TEST(VadMenus, AMeasureHandlerFreeingItsMenuOrTheFormEndsTheRightClick) {
  for (const bool wholeForm : {false, true}) {
    SCOPED_TRACE(wholeForm ? "the form" : "the menu");
    auto form = ShowForm(kMenuForm);
    auto* popup = dynamic_cast<TVadPopupMenu*>(form->FindComponent(u"pmDisc"));
    ASSERT_NE(popup, nullptr);
    bool freed = false;
    // The handler sits on the item that it destroys, so freeing is the last thing it does.
    // std::exchange sets the flag and returns the old value, so a second measuring leaves without
    // freeing again.
    popup->Items()->Items(0)->OnMeasureItem = [&](TPersistent*, TCanvas*, int&, int&) {
      if (std::exchange(freed, true)) return;
      if (wholeForm) form.reset();
      else delete popup;
    };
    auto* panel = dynamic_cast<TControl*>(form->FindComponent(u"pnlDisc"));
    InputMouseDown(*panel, mbRight, TPoint(60, 40));
    // The panel belongs to the form, so the button is released on it just while the form still
    // exists.
    if (form) InputMouseUp(*panel, mbRight, TPoint(60, 40));
    Application->ProcessMessages();
    EXPECT_TRUE(freed);
    EXPECT_EQ(ActiveMenuWindow(), nullptr);
  }
}

TEST(VadMenus, AMainMenusDropDownIsStyledAndDrivenByKeys) {
  auto form = ShowForm(kMainMenuForm);
  SetFocus(form->Handle());
  auto* menu = dynamic_cast<TVadMainMenu*>(form->FindComponent(u"mmMain"));
  ASSERT_NE(menu, nullptr);
  auto* save = dynamic_cast<TMenuItem*>(form->FindComponent(u"miSave"));
  EXPECT_TRUE(menu->Core().IsHooked(*save)) << "hooked at loading";
  menu->GetCurrentMenuStyler()->IconBar()->SetSeparatorColor(TColor(0xA07850));
  bool saved = false;
  save->OnClick = [&saved](TPersistent*) { saved = true; };
  std::unique_ptr<TBitmap> dropped;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               Application->ProcessMessages();
               dropped = toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "vadmenu-main-dropdown.png");
               toolbar_tests::PressKeys({VK_DOWN, VK_RETURN});
             });
  toolbar_tests::PressKeys({VK_MENU, VK_DOWN});
  Application->ProcessMessages();
  EXPECT_TRUE(saved) << "Alt, Down opens File at its first item; Down, Enter chooses the second";
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(Near(PixelAt(*dropped, 3, dropped->Height() - 4), TColor(0xFFF9F9)))
      << "the icon bar starts at its default colour";
}

TEST(VadMenus, PicturesComeFromTheImageListsByState) {
  auto solid = [](TColor colour) {
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetSize(16, 16);
    auto bitmap = toolbar_tests::WhiteBitmap(16, 16);
    bitmap->Canvas()->Brush()->SetColor(colour);
    bitmap->Canvas()->FillRect(Rect(0, 0, 16, 16));
    list->Add(bitmap.get(), nullptr);
    return list;
  };
  auto images = solid(clRed);
  // A raw pointer, as the last case deletes the list while the menu still refers to it. That case
  // must stay last and be the single one without the list, or the list would be used after
  // deletion or deleted twice.
  auto* disabled = solid(clBlue).release();
  TVadPopupMenu popup(nullptr);
  popup.SetImages(images.get());
  popup.Core().SetDisabledImages(disabled);
  struct Case {
    const char* name;
    bool enabled;
    bool withDisabledList;
    TColor expected;
  };
  const Case cases[] = {
      {"enabled: the menu's images", true, true, clRed},
      {"disabled: the disabled images, drawn as they are", false, true, clBlue},
      {"disabled without a disabled list: the images greyed", false, false, TColor(-1)},
  };
  auto sheet = toolbar_tests::WhiteBitmap(200, 24 * 3);
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.withDisabledList) delete disabled;
    EXPECT_EQ(popup.Core().DisabledImages(), c.withDisabledList ? disabled : nullptr) << "a freed list is forgotten";
    TMenuItem* item = NewItem(popup, u"Copy");
    item->SetImageIndex(0);
    item->SetEnabled(c.enabled);
    popup.Items()->Add(item);
    // Rows are 24 pixels high, one per case, starting at 0, 24 and 48. The item is 217 wide on a
    // sheet of 200, the difference being the 17 pixels cut from a popup's right.
    const TRect r = Rect(0, row * 24, 217, row * 24 + 24);
    item->AdvancedDrawItem(sheet->Canvas(), r, c.enabled ? TOwnerDrawState{} : TOwnerDrawState{odDisabled}, false);
    const TColor centre = PixelAt(*sheet, 12, r.Top + 12);
    if (c.expected == TColor(-1)) {
      EXPECT_NE(centre, TColor(clRed));
      EXPECT_NE(centre, TColor(clBlue));
    } else {
      EXPECT_EQ(centre, c.expected);
    }
    ++row;
  }
  toolbar_tests::SavePng(*sheet, "vadmenu-pictures.png");
}

TEST(VadMenus, BarItemsAreAtLeastAsHighAsTheDesktopsMenuBarButtons) {
  TVadMainMenu main(nullptr);
  TMenuItem* file = NewItem(main, u"&File");
  main.Items()->Add(file);
  main.Core().HookMenuItems(nullptr);
  TRootItem& root = *main.GetCurrentMenuStyler()->RootItem();
  root.SetUseSystemFont(false);
  root.Font()->SetSize(6);  // text lower than any button
  for (int buttonHeight : {19, 40}) {
    // Copies the current environment and changes a single metric, so the rest of the desktop stays
    // as it was. The second round starts from the first round's 19 and overwrites it with 40.
    EnvironmentProfile profile = Environment();
    profile.SystemMetrics[SM_CYMENUSIZE] = buttonHeight;
    SetEnvironment(profile);
    EXPECT_EQ(MeasuredMenuItem(*file).cy, buttonHeight);
  }
  // The environment outlives the test, so it is put back for the tests that follow. The height
  // check is an EXPECT, so a failure there still reaches this line.
  ResetEnvironment();
}

TEST(VadMenus, BarItemsTakeTheRootItemsLookByState) {
  TVadMainMenu main(nullptr);
  TMenuItem* file = NewItem(main, u"&File");
  main.Items()->Add(file);
  file->Add(NewItem(main, u"&Open"));
  main.Core().HookMenuItems(nullptr);
  const TRootItem& root = *main.GetCurrentMenuStyler()->RootItem();
  struct Case {
    const char* name;
    TOwnerDrawState state;
    TColor top, inside, bottom;  // inside: where the box's gradient starts
  };
  const Case cases[] = {
      {"plain: the bar's band", {}, root.Color(), root.Color(), root.Color()},
      {"hot: the hover box", {odHotLight}, root.HoverBorderColor(), root.HoverColor(0), root.HoverBorderColor()},
      {"selected with a drop-down: joined to it",
       {odSelected},
       root.SelectedBorderColor(),
       root.SelectedColor(0),
       main.GetCurrentMenuStyler()->Background()->Color()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = toolbar_tests::WhiteBitmap(60, 22);
    file->AdvancedDrawItem(bar->Canvas(), Rect(0, 0, 60, 22), c.state, true);
    // The box fills the whole 60 by 22 rectangle, so (0, 0) is on its border, (1, 1) just inside
    // and (0, 21) in its last row.
    EXPECT_EQ(PixelAt(*bar, 0, 0), c.top);
    EXPECT_TRUE(Near(PixelAt(*bar, 1, 1), c.inside)) << std::hex << PixelAt(*bar, 1, 1);
    EXPECT_EQ(PixelAt(*bar, 0, 21), c.bottom);
  }
}
