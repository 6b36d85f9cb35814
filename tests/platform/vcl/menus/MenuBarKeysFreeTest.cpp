// The menu strip's keyboard loop (F10, arrows, Escape) goes on with the menu as the form's
// handlers leave it: a handler of a message the loop sends (a sub-menu opening, a selection)
// may rebuild the menu's items or free the form and its strip; a call another thread queued,
// which the loop serves as it waits for the next key, may take the menu and its strip off the
// form. Run under ASan: a read of what a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/InputQueue.h"
#include "platform/win/Threads.h"
#include "tests/platform/vcl/menus/MenuTestSupport.h"

namespace menu_bar_keys_free {

using menu_test_support::AddSubMenu;
using menu_test_support::NamedItem;
using menu_test_support::PressKeys;
using TLog = std::vector<std::string>;

// A form that writes down the sub-menus opened and runs a step on a message the loop sends.
class THandlerForm : public menu_test_support::TNoticingForm {
 public:
  using TNoticingForm::TNoticingForm;
  TLog Opened;
  UINT StepMessage = 0;
  String StepCaption;  // the sub-menu opened or the strip item selected that runs the step
  std::function<void(THandlerForm&)> Step;

 protected:
  void Notice(const TMessage& message) override {
    const TMenuItem* item = NamedItem(message);
    if (message.Msg == WM_INITMENUPOPUP && item) Opened.push_back(StringToUtf8(StripHotkey(item->Caption())));
    if (message.Msg != StepMessage || !item || item->Caption() != StepCaption || !Step) return;
    auto step = std::move(Step);
    Step = nullptr;
    step(*this);
  }
};

// The strip's items replaced, the one being opened kept: Edit goes, View comes.
void RebuildBesideFile(TMainMenu& menu) {
  TMenuItem* items = menu.Items();
  while (items->Count() > 1) delete items->Items(items->Count() - 1);
  AddSubMenu(items, u"&View", u"&Zoom");
}

// What the step does: rebuilds the strip, frees the form, or has another thread queue a call
// that takes the menu off the form.
enum TStepKind { skRebuild, skFreeForm, skMenuOffByThread };

struct TCase {
  std::string Name;
  UINT Message;
  String Caption;
  TStepKind Kind;
  std::vector<WORD> Keys;
  TLog Opened;  // the sub-menus opened while the form lives
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"opening File rebuilds the strip, Right then opens View",
       WM_INITMENUPOPUP,
       u"&File",
       skRebuild,
       {VK_F10, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
       {"File", "View"}},
      {"opening File rebuilds the strip, Escape and Right select View, Down opens it",
       WM_INITMENUPOPUP,
       u"&File",
       skRebuild,
       {VK_F10, VK_DOWN, VK_ESCAPE, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {"File", "View"}},
      {"selecting Edit on the strip frees the form",
       WM_MENUSELECT,
       u"&Edit",
       skFreeForm,
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {}},
      {"selecting Edit on the strip has a worker take the menu off, served as the loop waits for Down",
       WM_MENUSELECT,
       u"&Edit",
       skMenuOffByThread,
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {}},
  };
  return cases;
}

class MenuBarKeysFree : public testing::TestWithParam<size_t> {};

TEST_P(MenuBarKeysFree, TheKeyboardLoopGoesOnWithWhatTheHandlerLeft) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  TMainMenu menu(nullptr);
  AddSubMenu(menu.Items(), u"&File", u"&Open");
  AddSubMenu(menu.Items(), u"&Edit", u"&Copy");
  auto* form = new THandlerForm(nullptr);
  const TGuard<THandlerForm> left(form);
  form->SetMenu(&menu);
  form->SetBounds(60, 60, 300, 200);
  form->Show();
  SetFocus(form->Handle());
  TLog opened;
  form->StepMessage = c.Message;
  form->StepCaption = c.Caption;
  form->Step = [&menu, &opened, &c](THandlerForm& self) {
    if (c.Kind == skRebuild) return RebuildBesideFile(menu);
    if (c.Kind == skMenuOffByThread)
      return std::thread([&self] { TThread::Queue(nullptr, [&self] { self.SetMenu(nullptr); }); }).join();
    opened = self.Opened;
    delete &self;
  };
  PressKeys(c.Keys);
  Application->ProcessMessages();
  EXPECT_EQ(bool(left), c.Kind != skFreeForm);
  if (left) opened = form->Opened;
  EXPECT_EQ(opened, c.Opened);
  EXPECT_EQ(GetCapture(), nullptr) << "the loop left no capture behind";
  delete left.Get();
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBarKeysFree, testing::Range<size_t>(0, Cases().size()));

}  // namespace menu_bar_keys_free
