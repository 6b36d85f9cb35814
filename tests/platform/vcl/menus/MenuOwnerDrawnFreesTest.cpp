// Owner-drawn menus run their items' OnDrawItem and OnMeasureItem in the middle of their work:
// the strip paints the item it opens as selected before its sub-menu opens, and a popup menu's
// level measures and paints its rows in turn. The handler may free its item, the next one, the
// menu (and the strip with it) or the form; what is left goes on and no menu or capture stays
// behind. Run under ASan, each case in a child with a time limit: a read of what the handler
// freed, or a menu that waits for input no window takes, is the failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/InputQueue.h"
#include "tests/platform/vcl/menus/MenuTestSupport.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/FormText.h"

namespace menu_owner_drawn_frees {

// The window whose text binds the items' drawing and measuring. The step runs once: the first
// time File is drawn selected, or the first time a popup's item draws or measures itself.
class TDrawnMenuForm : public TForm {
  KES_CLASS(TDrawnMenuForm, TForm)

 public:
  using TForm::TForm;
  void FileDraw(TPersistent*, TCanvas*, TRect, bool selected) {
    if (selected) Run();
    else if (ClosingStep) std::exchange(ClosingStep, nullptr)();
  }
  void ItemDraw(TPersistent*, TCanvas*, TRect, bool) { Run(); }
  void ItemMeasure(TPersistent*, TCanvas*, int&, int&) { Run(); }

  std::function<void()> Step;
  // Runs once, the first time File is drawn closed after it was set.
  std::function<void()> ClosingStep;
  // The items whose sub-menus the form was told of (WM_INITMENUPOPUP), by name.
  std::vector<std::string> Opened;

  void WndProc(TMessage& message) override {
    const TGuard<TDrawnMenuForm> self(this);
    TForm::WndProc(message);
    if (!self || message.Msg != WM_INITMENUPOPUP) return;
    const TMenuItem* item = menu_test_support::NamedItem(message);
    Opened.push_back(item ? StringToUtf8(item->Name()) : "(gone)");
  }

 private:
  void Run() {
    if (Step) std::exchange(Step, nullptr)();
  }
};

KES_PUBLISHED(TDrawnMenuForm) {
  b.Method(u"FileDraw", &TDrawnMenuForm::FileDraw);
  b.Method(u"ItemDraw", &TDrawnMenuForm::ItemDraw);
  b.Method(u"ItemMeasure", &TDrawnMenuForm::ItemMeasure);
}

// An owner-drawn main menu: File (Open, Save), Edit (Copy) and Help (About); File draws itself.
const char16_t* const kForm =
    uR"(object DrawnMenuForm: TDrawnMenuForm
  Left = 60
  Top = 60
  ClientWidth = 360
  ClientHeight = 180
  Caption = 'Discs'
  Menu = mmMain
  object mmMain: TMainMenu
    OwnerDraw = True
    object miFile: TMenuItem
      Caption = '&File'
      OnDrawItem = FileDraw
      object miOpen: TMenuItem
        Caption = '&Open'
      end
      object miSave: TMenuItem
        Caption = '&Save'
      end
    end
    object miEdit: TMenuItem
      Caption = '&Edit'
      object miCopy: TMenuItem
        Caption = '&Copy'
      end
    end
    object miHelp: TMenuItem
      Caption = '&Help'
      object miAbout: TMenuItem
        Caption = '&About'
      end
    end
  end
end
)";

enum TOpening { opClick, opF10, opAltF };

struct TCase {
  const char* Name;
  TOpening Opening;
  const char16_t* Freed;  // the component File's drawing frees, or DrawnMenuForm for the form
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

std::string CaseName(const testing::TestParamInfo<TCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

TMenuBar* StripOf(TForm& form) {
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(form.Controls(i))) return bar;
  return nullptr;
}

void PressAltWith(WORD key) {
  std::vector<INPUT> inputs(4);
  const WORD keys[] = {VK_MENU, key, key, VK_MENU};
  for (size_t i = 0; i < inputs.size(); ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i];
    inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  menu_test_support::QueueInput(std::move(inputs));
}

void Pump() {
  for (int i = 0; i < 4; ++i) Application->ProcessMessages();
}

// Opens File as the case says; its drawing frees the case's victim. 0 when the victim is gone and
// no menu, capture or drawing step is left; 1 otherwise.
int OpenFileWhoseDrawingFrees(const TCase& c) {
  RegisterClasses<TMainMenu, TMenuItem, TDrawnMenuForm>();
  auto* form = new TDrawnMenuForm(nullptr);
  test_support::ReadFormText(*form, kForm);
  form->Show();
  SetFocus(form->Handle());
  Pump();
  const TGuard<TDrawnMenuForm> formLeft(form);
  const std::u16string freed = c.Freed;
  const TGuard<TComponent> victim(freed == u"DrawnMenuForm" ? form : form->FindComponent(c.Freed));
  if (!victim) return 1;
  form->Step = [&victim] { delete victim.Get(); };
  // A sub-menu that still opens is left by Escape, as a person would.
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { menu_test_support::PressKeys({VK_ESCAPE}); });
  if (c.Opening == opClick) {
    TMenuBar* strip = StripOf(*form);
    const TRect file = strip->ItemRect(dynamic_cast<TMenuItem*>(form->FindComponent(u"miFile")));
    InputClick(*strip, Point((file.Left + file.Right) / 2, (file.Top + file.Bottom) / 2));
  } else if (c.Opening == opF10) {
    menu_test_support::PressKeys({VK_F10, VK_ESCAPE, VK_ESCAPE});
  } else {
    PressAltWith('F');
  }
  Pump();
  const bool settled = !victim && ActiveMenuWindow() == nullptr && GetCapture() == nullptr && formLeft && !form->Step;
  const bool formGone = freed == u"DrawnMenuForm" && !formLeft && ActiveMenuWindow() == nullptr;
  if (formLeft) delete form;
  return settled || formGone ? 0 : 1;
}

class AnOwnerDrawnStripItem : public testing::TestWithParam<TCase> {};

TEST_P(AnOwnerDrawnStripItem, MayFreeWhatItsSelectedDrawingIsAbout) {
  // The child starts afresh, with an application object of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TCase& c = GetParam();
  EXPECT_EXIT(
      {
        alarm(30);
        _exit(OpenFileWhoseDrawingFrees(c));
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    MenuOwnerDrawnFrees, AnOwnerDrawnStripItem,
    testing::Values(TCase{"click frees File", opClick, u"miFile"}, TCase{"click frees the menu", opClick, u"mmMain"},
                    TCase{"click frees the form", opClick, u"DrawnMenuForm"}, TCase{"F10 frees File", opF10, u"miFile"},
                    TCase{"F10 frees the menu", opF10, u"mmMain"}, TCase{"F10 frees the form", opF10, u"DrawnMenuForm"},
                    TCase{"Alt F frees File", opAltF, u"miFile"}, TCase{"Alt F frees the menu", opAltF, u"mmMain"},
                    TCase{"Alt F frees the form", opAltF, u"DrawnMenuForm"}),
    CaseName);

// A form with an owner-drawn popup menu of three discs; the first runs HANDLER.
const char16_t* const kPopupForm =
    uR"(object DrawnMenuForm: TDrawnMenuForm
  Left = 60
  Top = 60
  ClientWidth = 360
  ClientHeight = 180
  Caption = 'Discs'
  PopupMenu = pmDiscs
  object pmDiscs: TPopupMenu
    OwnerDraw = True
    object miFirst: TMenuItem
      Caption = '&First disc'
      HANDLER
    end
    object miSecond: TMenuItem
      Caption = '&Second disc'
    end
    object miThird: TMenuItem
      Caption = '&Third disc'
    end
  end
end
)";

struct TPopupCase {
  const char* Name;
  bool Draw;              // OnDrawItem, else OnMeasureItem
  const char16_t* Freed;  // the component the handler frees
};

void PrintTo(const TPopupCase& c, std::ostream* out) { *out << c.Name; }

std::string PopupCaseName(const testing::TestParamInfo<TPopupCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

// Pops the menu up; the first item's handler frees the case's victim. 0 when the victim is gone
// and no menu or capture is left; 1 otherwise.
int PopUpMenuWhoseItemFrees(const TPopupCase& c) {
  RegisterClasses<TPopupMenu, TMenuItem, TDrawnMenuForm>();
  auto* form = new TDrawnMenuForm(nullptr);
  std::u16string text = kPopupForm;
  text.replace(text.find(u"HANDLER"), 7, c.Draw ? u"OnDrawItem = ItemDraw" : u"OnMeasureItem = ItemMeasure");
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TDrawnMenuForm> formLeft(form);
  auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent(u"pmDiscs"));
  const TGuard<TComponent> victim(form->FindComponent(c.Freed));
  if (!popup || !victim) return 1;
  form->Step = [&victim] { delete victim.Get(); };
  // The menu, once shown and painted, is left by Escape, as a person would.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               Application->ProcessMessages();
               menu_test_support::PressKeys({VK_ESCAPE});
             });
  popup->Popup(120, 120);
  Pump();
  const bool settled = formLeft && !victim && !form->Step && ActiveMenuWindow() == nullptr && GetCapture() == nullptr;
  if (formLeft) delete form;
  return settled ? 0 : 1;
}

class AnOwnerDrawnPopupItem : public testing::TestWithParam<TPopupCase> {};

TEST_P(AnOwnerDrawnPopupItem, MayFreeWhatTheLevelMeasuresOrPaints) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TPopupCase& c = GetParam();
  EXPECT_EXIT(
      {
        alarm(30);
        _exit(PopUpMenuWhoseItemFrees(c));
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(MenuOwnerDrawnFrees, AnOwnerDrawnPopupItem,
                         testing::Values(TPopupCase{"draw frees the next item", true, u"miSecond"},
                                         TPopupCase{"draw frees itself", true, u"miFirst"},
                                         TPopupCase{"draw frees the menu", true, u"pmDiscs"},
                                         TPopupCase{"measure frees the next item", false, u"miSecond"},
                                         TPopupCase{"measure frees itself", false, u"miFirst"},
                                         TPopupCase{"measure frees the menu", false, u"pmDiscs"}),
                         PopupCaseName);

// Open is chosen from File with the mouse; as the strip draws File closed, its drawing takes
// the menu off the form, and the strip with it. 0 when nothing read the strip that went and no
// strip, menu or capture is left; 1 otherwise.
int ChooseOpenWhileClosingDrawingDropsTheMenu() {
  RegisterClasses<TMainMenu, TMenuItem, TDrawnMenuForm>();
  auto* form = new TDrawnMenuForm(nullptr);
  test_support::ReadFormText(*form, kForm);
  form->Show();
  Pump();
  TMenuBar* strip = StripOf(*form);
  const TGuard<TMenuBar> stripLeft(strip);
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [form] {
               form->ClosingStep = [form] { form->SetMenu(nullptr); };
               TCustomForm& level = *ActiveMenuWindow();
               const TRect open = GetMenuItemRect(dynamic_cast<TMenuItem*>(form->FindComponent(u"miOpen")));
               InputClick(level, level.ScreenToClient(Point(open.Left + 4, open.Top + open.Height() / 2)));
             });
  const TRect file = strip->ItemRect(dynamic_cast<TMenuItem*>(form->FindComponent(u"miFile")));
  InputClick(*strip, Point((file.Left + file.Right) / 2, (file.Top + file.Bottom) / 2));
  Pump();
  const bool settled = !stripLeft && !form->ClosingStep && ActiveMenuWindow() == nullptr && GetCapture() == nullptr;
  delete form;
  return settled ? 0 : 1;
}

TEST(AnOwnerDrawnStripItemClosing, MayTakeTheMenuOffTheForm) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(30);
        _exit(ChooseOpenWhileClosingDrawingDropsTheMenu());
      },
      testing::ExitedWithCode(0), "");
}

// The strip's keyboard loop moves onto Edit as the case's keys say; Edit's drawing as it is
// selected frees Edit. Edit is not opened, and no other item's sub-menu opens in its place.
struct TMoveCase {
  const char* Name;
  std::vector<WORD> Keys;
  std::vector<std::string> Opened;  // the sub-menus the form hears of
};

void PrintTo(const TMoveCase& c, std::ostream* out) { *out << c.Name; }

std::string MoveCaseName(const testing::TestParamInfo<TMoveCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

// 0 when Edit went, the form heard of the case's sub-menus only and no menu or capture is left.
int MoveOntoEditWhoseDrawingFreesIt(const TMoveCase& c) {
  RegisterClasses<TMainMenu, TMenuItem, TDrawnMenuForm>();
  auto* form = new TDrawnMenuForm(nullptr);
  std::u16string text = kForm;
  const std::u16string drawn = u"      OnDrawItem = FileDraw\n";
  text.erase(text.find(drawn), drawn.size());
  const std::u16string edit = u"      Caption = '&Edit'\n";
  text.insert(text.find(edit) + edit.size(), drawn);
  test_support::ReadFormText(*form, text);
  form->Show();
  SetFocus(form->Handle());
  Pump();
  const TGuard<TComponent> victim(form->FindComponent(u"miEdit"));
  if (!victim) return 1;
  form->Step = [&victim] { delete victim.Get(); };
  menu_test_support::PressKeys(c.Keys);
  Pump();
  for (const std::string& name : form->Opened) fprintf(stderr, "opened %s\n", name.c_str());
  const bool settled = !victim && form->Opened == c.Opened && ActiveMenuWindow() == nullptr && GetCapture() == nullptr;
  delete form;
  return settled ? 0 : 1;
}

class AnOwnerDrawnStripItemMovedOnto : public testing::TestWithParam<TMoveCase> {};

TEST_P(AnOwnerDrawnStripItemMovedOnto, OpensNoOtherItemInItsPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TMoveCase& c = GetParam();
  EXPECT_EXIT(
      {
        alarm(30);
        _exit(MoveOntoEditWhoseDrawingFreesIt(c));
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(MenuOwnerDrawnFrees, AnOwnerDrawnStripItemMovedOnto,
                         testing::Values(TMoveCase{"Right from File's open sub-menu",
                                                   {VK_F10, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
                                                   {"miFile"}},
                                         TMoveCase{
                                             "F10 then Edit's access key", {VK_F10, 'E', VK_ESCAPE, VK_ESCAPE}, {}}),
                         MoveCaseName);

}  // namespace menu_owner_drawn_frees
