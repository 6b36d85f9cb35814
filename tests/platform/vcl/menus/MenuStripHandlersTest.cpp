// The menu strip and the sub-menus it opens go on with what the form's handlers leave: a
// handler of a message the loop sends (a strip item selected, a sub-menu opening) may hide or
// free strip items, free the item being opened, set the form's Menu to another or free the
// form. The strip stays on the item the person is on, the form hears the loop end once, and a
// sub-menu whose owner went ends. Run under ASan: a read of what a handler freed is the failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

namespace menu_strip_handlers {

using menu_test_support::AddItem;
using menu_test_support::AddSubMenu;
using menu_test_support::NamedItem;
using menu_test_support::PressKeys;
using menu_test_support::QueueInput;
using TLog = std::vector<std::string>;

std::string CaptionOf(const TMenuItem* item) { return StringToUtf8(StripHotkey(item->Caption())); }

// A form that writes down the sub-menus opened and the menu loops entered and left, and runs
// a step on a message the loop sends about a named item.
class TStepForm : public menu_test_support::TNoticingForm {
 public:
  using TNoticingForm::TNoticingForm;
  TLog Opened;
  int Entered = 0;
  int Exited = 0;
  UINT StepMessage = 0;
  String StepCaption;  // the sub-menu opened or the strip item selected that runs the step; empty: any
  std::function<void(TStepForm&)> Step;

 protected:
  void Notice(const TMessage& message) override {
    if (message.Msg == WM_ENTERMENULOOP) ++Entered;
    if (message.Msg == WM_EXITMENULOOP) ++Exited;
    const TMenuItem* item = NamedItem(message);
    if (message.Msg == WM_INITMENUPOPUP && item) Opened.push_back(CaptionOf(item));
    if (message.Msg != StepMessage || !Step) return;
    if (!StepCaption.empty() && (!item || item->Caption() != StepCaption)) return;
    std::exchange(Step, nullptr)(*this);
  }
};

TMenuBar* StripOf(TForm& form) {
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(form.Controls(i))) return bar;
  return nullptr;
}

TPoint Centre(const TRect& rect) { return Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2); }

// File's items after Open.
void FillFile(TMenuItem* file) { AddSubMenu(file, u"&Recent", u"&a.disc"); }

// File's items made again, as a handler that lists the recent discs afresh does.
void RebuildFile(TMenuItem* file) {
  while (file->Count() > 0) delete file->Items(0);
  AddItem(file, u"&Open");
  FillFile(file);
}

// A form showing File (Open, Recent), Edit and Help, and a second menu a handler may show instead.
struct TMenuForm {
  TMainMenu* Menu = new TMainMenu(nullptr);
  TMainMenu* Other = new TMainMenu(nullptr);
  TStepForm* Form = new TStepForm(nullptr);
  TGuard<TStepForm> Left{Form};
  TGuard<TMainMenu> MenuLeft{Menu};

  TMenuForm() {
    FillFile(AddSubMenu(Menu->Items(), u"&File", u"&Open"));
    AddSubMenu(Menu->Items(), u"&Edit", u"&Copy");
    AddSubMenu(Menu->Items(), u"&Help", u"&About");
    AddSubMenu(Other->Items(), u"&Tools", u"&Options");
    Form->SetMenu(Menu);
    Form->SetBounds(60, 60, 360, 200);
    Form->Show();
    SetFocus(Form->Handle());
  }
  ~TMenuForm() {
    delete Left.Get();
    delete MenuLeft.Get();
    delete Other;
  }
  TMenuItem* Item(const String& caption) const {
    return Menu->Items()->Find([&caption](TMenuItem* item) { return StripHotkey(item->Caption()) == caption; });
  }
};

using TStep = std::function<void(TMenuForm&)>;

struct TCase {
  std::string Name;
  UINT Message;
  String Caption;
  TStep Step;
  std::vector<WORD> Keys;
  TLog Opened;  // the sub-menus opened, in order
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"selecting Edit frees File: Down opens Edit",
       WM_MENUSELECT,
       u"&Edit",
       [](TMenuForm& f) { delete f.Item(u"File"); },
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {"Edit"}},
      {"opening Edit hides File: Right from its sub-menu opens Help",
       WM_INITMENUPOPUP,
       u"&Edit",
       [](TMenuForm& f) { f.Item(u"File")->SetVisible(false); },
       {VK_F10, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
       {"Edit", "Help"}},
      {"opening Edit hides File: Escape keeps Edit, Down opens it again",
       WM_INITMENUPOPUP,
       u"&Edit",
       [](TMenuForm& f) { f.Item(u"File")->SetVisible(false); },
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {"Edit", "Edit"}},
      {"opening Edit frees Edit",
       WM_INITMENUPOPUP,
       u"&Edit",
       [](TMenuForm& f) { delete f.Item(u"Edit"); },
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {"Edit"}},
      {"entering the loop shows the other menu",
       WM_ENTERMENULOOP,
       u"",
       [](TMenuForm& f) { f.Form->SetMenu(f.Other); },
       {VK_F10, VK_DOWN, VK_ESCAPE},
       {}},
      {"selecting Edit shows the other menu",
       WM_MENUSELECT,
       u"&Edit",
       [](TMenuForm& f) { f.Form->SetMenu(f.Other); },
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {}},
      {"opening File shows the other menu and frees its own",
       WM_INITMENUPOPUP,
       u"&File",
       [](TMenuForm& f) {
         f.Form->SetMenu(f.Other);
         delete f.Menu;
       },
       {VK_F10, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {"File"}},
      {"opening Recent frees Recent",
       WM_INITMENUPOPUP,
       u"&Recent",
       [](TMenuForm& f) { delete f.Item(u"Recent"); },
       {VK_F10, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE},
       {"File", "Recent"}},
      {"selecting Recent lists File's items afresh: Right opens Recent",
       WM_MENUSELECT,
       u"&Recent",
       [](TMenuForm& f) { RebuildFile(f.Item(u"File")); },
       {VK_F10, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE},
       {"File", "Recent"}},
  };
  return cases;
}

class MenuStripHandlers : public testing::TestWithParam<size_t> {};

TEST_P(MenuStripHandlers, TheStripGoesOnWithWhatTheHandlerLeft) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  TMenuForm f;
  f.Form->StepMessage = c.Message;
  f.Form->StepCaption = c.Caption;
  f.Form->Step = [&f, &c](TStepForm&) { c.Step(f); };
  PressKeys(c.Keys);
  Application->ProcessMessages();
  ASSERT_TRUE(f.Left);
  EXPECT_EQ(f.Form->Opened, c.Opened);
  EXPECT_EQ(f.Form->Entered, 1);
  EXPECT_EQ(f.Form->Exited, 1) << "the form hears the loop end once";
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr) << "the loop left no capture behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuStripHandlers, testing::Range<size_t>(0, Cases().size()));

// The form frees itself as File's sub-menu opens; 0 when the form and its menu are gone.
int FreeFormWhileFileOpens(bool byMouse) {
  TMenuForm f;
  f.Form->StepMessage = WM_INITMENUPOPUP;
  f.Form->StepCaption = u"&File";
  f.Form->Step = [](TStepForm& form) { delete &form; };
  if (byMouse) {
    TMenuBar* strip = StripOf(*f.Form);
    InputClick(*strip, Centre(strip->ItemRect(f.Item(u"File"))));
  } else {
    PressKeys({VK_F10, VK_DOWN, VK_RIGHT, VK_DOWN, VK_ESCAPE});
  }
  Application->ProcessMessages();
  return !f.Left && ActiveMenuWindow() == nullptr && GetCapture() == nullptr ? 0 : 1;
}

// A form freed while its strip's sub-menu opens, by keys or by a click on the strip: the
// open sub-menu ends with its owner instead of waiting for input no window takes. Run in a
// child with a time limit, as the failure is a wait without end.
TEST(MenuStripOwnerFreed, TheOpenSubMenuEndsWithTheForm) {
  // The child starts afresh, with an application object of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse ? "by mouse" : "by keys");
    EXPECT_EXIT(
        {
          alarm(30);
          _exit(FreeFormWhileFileOpens(byMouse));
        },
        testing::ExitedWithCode(0), "");
  }
}

void PressAltWith(WORD key) {
  std::vector<INPUT> inputs(4);
  const WORD keys[] = {VK_MENU, key, key, VK_MENU};
  for (size_t i = 0; i < inputs.size(); ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i];
    inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  QueueInput(std::move(inputs));
}

// Edit's sub-menu opened by a click on the strip or by its access key, whose opening shows the
// other menu and frees the form's own, Edit with it: the sub-menu of the freed item never opens.
TEST(MenuStripOpenedItemFreed, TheSubMenuOfTheFreedItemNeverOpens) {
  for (const bool byMouse : {true, false}) {
    SCOPED_TRACE(byMouse ? "a click on Edit" : "Alt+E");
    TMenuForm f;
    f.Form->StepMessage = WM_INITMENUPOPUP;
    f.Form->StepCaption = u"&Edit";
    f.Form->Step = [&f](TStepForm&) {
      f.Form->SetMenu(f.Other);
      delete f.Menu;
    };
    if (byMouse) {
      TMenuBar* strip = StripOf(*f.Form);
      InputClick(*strip, Centre(strip->ItemRect(f.Item(u"Edit"))));
    } else {
      PressAltWith('E');
    }
    Application->ProcessMessages();
    EXPECT_FALSE(f.MenuLeft);
    EXPECT_EQ(f.Form->Opened, TLog{"Edit"});
    EXPECT_EQ(f.Form->Exited, 1);
    EXPECT_EQ(ActiveMenuWindow(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// An item chosen from the sub-menu a click on the strip opened, freed by the form as the loop
// ends (a form that lists its menu afresh then): nothing reads the freed item.
TEST(MenuStripChoice, AChosenItemTheLoopsEndFreesIsNotRead) {
  TMenuForm f;
  f.Form->StepMessage = WM_EXITMENULOOP;
  f.Form->Step = [&f](TStepForm&) { RebuildFile(f.Item(u"File")); };
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_DOWN, VK_RETURN}); });
  TMenuBar* strip = StripOf(*f.Form);
  InputClick(*strip, Centre(strip->ItemRect(f.Item(u"File"))));
  Application->ProcessMessages();
  EXPECT_EQ(f.Form->Opened, TLog{"File"});
  EXPECT_EQ(f.Form->Exited, 1);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
}

// A popup menu's OnPopup may free the menu: nothing opens and Popup returns.
TEST(PopupMenuHandlers, OnPopupFreeingTheMenuEndsThePopup) {
  auto* popup = new TPopupMenu(nullptr);
  const TGuard<TPopupMenu> left(popup);
  AddItem(popup->Items(), u"&Go");
  popup->OnPopup = [](TPersistent* sender) { delete static_cast<TPopupMenu*>(sender); };
  popup->Popup(100, 100);
  EXPECT_FALSE(left);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  delete left.Get();
}

}  // namespace menu_strip_handlers
