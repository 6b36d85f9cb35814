// A chosen menu item is clicked after the menu loop ends, and the click runs handlers of the
// program: the menu's OnChange (an item that checks itself tells its menu) and the item's own
// OnClick. They may free the item, its menu or the form; a handler that swapped the form's menu
// while the item's sub-menu was open leaves the choice standing. Run under ASan: a read of what
// a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "tests/platform/vcl/menus/MenuTestSupport.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace menu_choice {

using menu_test_support::AddItem;
using menu_test_support::AddSubMenu;
using menu_test_support::NamedItem;
using menu_test_support::PressKeys;

void Pump() {
  for (int i = 0; i < 4; ++i) Application->ProcessMessages();
}

// A form that runs a step once, as File's sub-menu opens.
class TSwapForm : public menu_test_support::TNoticingForm {
 public:
  using TNoticingForm::TNoticingForm;
  std::function<void()> OnFileOpened;

 protected:
  void Notice(const TMessage& message) override {
    const TMenuItem* item = NamedItem(message);
    if (message.Msg != WM_INITMENUPOPUP || !item || item->Caption() != u"&File" || !OnFileOpened) return;
    std::exchange(OnFileOpened, nullptr)();
  }
};

// A form showing File (Open, Save); a second menu (Tools) a handler may show instead.
struct TMenuForm {
  TMainMenu* Menu = new TMainMenu(nullptr);
  TMainMenu* Other = new TMainMenu(nullptr);
  TSwapForm* Form = new TSwapForm(nullptr);
  TMenuItem* File = AddSubMenu(Menu->Items(), u"&File", u"&Open");
  TMenuItem* Open = File->Items(0);
  const TGuard<TSwapForm> FormLeft{Form};
  const TGuard<TMainMenu> MenuLeft{Menu};
  int Clicks = 0;

  TMenuForm() {
    AddItem(File, u"&Save");
    AddSubMenu(Other->Items(), u"&Tools", u"&Options");
    Open->OnClick = [this](TPersistent*) { ++Clicks; };
    Form->SetMenu(Menu);
    Form->SetBounds(60, 60, 360, 200);
    Form->Show();
    SetFocus(Form->Handle());
    Pump();
  }
  ~TMenuForm() {
    delete FormLeft.Get();
    delete MenuLeft.Get();
    delete Other;
  }
  TMenuBar* Strip() const {
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TMenuBar*>(Form->Controls(i))) return bar;
    return nullptr;
  }
};

enum TChoosing { chKeys, chMouse };

struct TSwapCase {
  const char* Name;
  TChoosing Choosing;
};

void PrintTo(const TSwapCase& c, std::ostream* out) { *out << c.Name; }

class AChoiceFromASwappedMenu : public testing::TestWithParam<TSwapCase> {};

// The form shows another menu as File opens (a program that swaps its menu for a mode); the
// person still picks Open from the sub-menu on screen, and Open runs once.
TEST_P(AChoiceFromASwappedMenu, IsStillServed) {
  TMenuForm f;
  f.Form->OnFileOpened = [&f] { f.Form->SetMenu(f.Other); };
  if (GetParam().Choosing == chKeys) {
    PressKeys({VK_F10, VK_DOWN, VK_RETURN});
  } else {
    WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_DOWN, VK_RETURN}); });
    TMenuBar* strip = f.Strip();
    const TRect file = strip->ItemRect(f.File);
    InputClick(*strip, Point((file.Left + file.Right) / 2, (file.Top + file.Bottom) / 2));
  }
  Pump();
  ASSERT_TRUE(f.FormLeft);
  EXPECT_EQ(f.Form->Menu(), f.Other);
  EXPECT_EQ(f.Clicks, 1) << "the choice reached the item";
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MenuChoice, AChoiceFromASwappedMenu,
                         testing::Values(TSwapCase{"keys", chKeys}, TSwapCase{"mouse", chMouse}),
                         [](const testing::TestParamInfo<TSwapCase>& info) { return info.param.Name; });

enum TFreed { frItem, frMenu, frForm };

struct TFreeCase {
  const char* Name;
  TFreed Freed;
  bool ByOnChange;  // freed by the menu's OnChange as the item checks itself, else by its OnClick
};

void PrintTo(const TFreeCase& c, std::ostream* out) { *out << c.Name; }

void FreeWhat(TMenuForm& f, TFreed freed) {
  if (freed == frItem) delete f.Open;
  else if (freed == frMenu) delete f.Menu;
  else delete f.Form;
}

class AChosenItemsHandler : public testing::TestWithParam<TFreeCase> {};

// Open checks itself as it is chosen from the strip by keys; the case's handler frees it, its
// menu or the form, and nothing reads what went.
TEST_P(AChosenItemsHandler, MayFreeTheItemItsMenuOrTheForm) {
  const TFreeCase& c = GetParam();
  TMenuForm f;
  f.Open->SetAutoCheck(true);
  int runs = 0;
  const std::function<void()> free = [&f, &runs, &c] {
    if (runs++ == 0) FreeWhat(f, c.Freed);
  };
  if (c.ByOnChange)
    f.Menu->OnChange = [&f, &free](TPersistent*, TMenuItem* source, bool) {
      if (source == f.Open) free();
    };
  else f.Open->OnClick = [&free](TPersistent*) { free(); };
  PressKeys({VK_F10, VK_DOWN, VK_RETURN});
  Pump();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(c.Freed == frForm, !f.FormLeft);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    MenuChoice, AChosenItemsHandler,
    testing::Values(TFreeCase{"OnChangeFreesTheItem", frItem, true}, TFreeCase{"OnChangeFreesTheMenu", frMenu, true},
                    TFreeCase{"OnChangeFreesTheForm", frForm, true}, TFreeCase{"OnClickFreesTheItem", frItem, false},
                    TFreeCase{"OnClickFreesTheMenu", frMenu, false}, TFreeCase{"OnClickFreesTheForm", frForm, false}),
    [](const testing::TestParamInfo<TFreeCase>& info) { return info.param.Name; });

// A program pops File up itself and asks what was chosen: an item its OnClick freed is not
// handed back, one left is.
TEST(APoppedUpItem, IsHandedBackOnlyWhileItLives) {
  for (const bool freeIt : {false, true}) {
    SCOPED_TRACE(freeIt ? "OnClick frees Open" : "Open stays");
    TMenuForm f;
    if (freeIt) f.Open->OnClick = [&f](TPersistent*) { delete f.Open; };
    WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_DOWN, VK_RETURN}); });
    const TPoint at = f.Form->ClientToScreen(Point(20, 20));
    TMenuItem* chosen = f.Menu->PopupItem(f.File, at.X, at.Y);
    EXPECT_EQ(chosen, freeIt ? nullptr : f.Open);
    Pump();
  }
}

}  // namespace menu_choice

namespace menu_choice {

enum TMergedFreed { mfMergedMenu, mfItsForm };

struct TMergedCase {
  const char* Name;
  TMergedFreed Freed;
};

void PrintTo(const TMergedCase& c, std::ostream* out) { *out << c.Name; }

class AMergedItemsChange : public testing::TestWithParam<TMergedCase> {};

// A document's menu (View, Wrap checking itself) merged into the form's: the person chooses
// View, Wrap by keys, and the form's menu, told of the check, frees the document's menu or the
// document form owning it. Nothing reads what went, and Wrap runs no further.
TEST_P(AMergedItemsChange, MayFreeTheMergedMenuOrItsForm) {
  TMenuForm f;
  auto* document = new TForm(nullptr);
  const TGuard<TForm> documentLeft(document);
  auto* merged = new TMainMenu(document);
  const TGuard<TMainMenu> mergedLeft(merged);
  TMenuItem* wrap = AddSubMenu(merged->Items(), u"&View", u"&Wrap")->Items(0);
  wrap->SetAutoCheck(true);
  int wraps = 0;
  wrap->OnClick = [&wraps](TPersistent*) { ++wraps; };
  f.Menu->Merge(merged);
  int changes = 0;
  f.Menu->OnChange = [&](TPersistent*, TMenuItem* source, bool) {
    if (source != wrap || changes++ > 0) return;
    if (GetParam().Freed == mfMergedMenu) delete merged;
    else delete document;
  };
  PressKeys({VK_F10, VK_RIGHT, VK_DOWN, VK_RETURN});
  Pump();
  EXPECT_EQ(changes, 1) << "the form's menu heard Wrap check itself";
  EXPECT_FALSE(mergedLeft);
  EXPECT_EQ(f.Menu->Merged(), nullptr);
  EXPECT_EQ(wraps, 0) << "Wrap went with its menu";
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  delete documentLeft.Get();
}

INSTANTIATE_TEST_SUITE_P(MenuChoice, AMergedItemsChange,
                         testing::Values(TMergedCase{"FreesTheMergedMenu", mfMergedMenu},
                                         TMergedCase{"FreesTheFormOwningIt", mfItsForm}),
                         [](const testing::TestParamInfo<TMergedCase>& info) { return info.param.Name; });

}  // namespace menu_choice
