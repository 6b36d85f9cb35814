// A form read from its text form freed (deleted) by the handlers its own closing, hiding and
// deactivation fire, modeless, modal or an MDI child; a control released twice by handlers
// nested in each other; a label whose focus control is released. Run under ASan: a read of the
// freed form is the failure.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <thread>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace {

const char16_t* const kDialog =
    uR"(object Dialog: TForm
  Left = 40
  Top = 40
  Width = 320
  Height = 200
  Caption = 'Options'
  object lbName: TLabel
    Left = 8
    Top = 8
    Caption = '&Name:'
    FocusControl = edName
  end
  object edName: TEdit
    Left = 80
    Top = 4
    Width = 150
    Height = 23
  end
  object edOther: TEdit
    Left = 80
    Top = 40
    Width = 150
    Height = 23
  end
  object btnClose: TButton
    Left = 8
    Top = 120
    Width = 80
    Height = 25
    Caption = 'Close'
  end
  object tmAutoClose: TTimer
    Enabled = False
    Interval = 10
  end
end
)";

using freeing_fixture::Part;
using freeing_fixture::PumpAll;

// Serves messages until done() holds or a bounded count of turns has passed.
void PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// ---- a form freed (deleted) by a handler its closing or hiding fires ----

struct TCloseCase {
  const char* Name;
  // Hooks free() on the form's event.
  std::function<void(TForm& form, std::function<void()> free)> Hook;
};

const TCloseCase kCloseCases[] = {
    {"OnCloseQuery", [](TForm& form, auto free) { form.OnCloseQuery = [free](TPersistent*, bool&) { free(); }; }},
    {"OnClose", [](TForm& form, auto free) { form.OnClose = [free](TPersistent*, TCloseAction&) { free(); }; }},
    {"OnHide", [](TForm& form, auto free) { form.OnHide = [free](TPersistent*) { free(); }; }},
    {"OnDeactivate", [](TForm& form, auto free) { form.OnDeactivate = [free](TPersistent*) { free(); }; }},
};

class FormFreedByItsCloseHandler : public testing::TestWithParam<std::tuple<int, bool>> {};

// The dialog shown modeless (its Close button's OnClick closes it, another form then takes the
// activation) or modal (its Close button has a modal result). The handler under test frees the
// form with delete: the closing that fired it leaves the freed form alone.
TEST_P(FormFreedByItsCloseHandler, ClosingLeavesTheFreedFormAlone) {
  const TCloseCase& event = kCloseCases[std::get<0>(GetParam())];
  const bool modal = std::get<1>(GetParam());
  TForm* form = ReadTextForm(kDialog).release();
  TGuard<TForm> guard(form);
  int fired = 0;
  event.Hook(*form, [&] {
    if (fired++ || !guard) return;
    delete guard.Get();
  });
  auto* button = Part<TButton>(*form, u"btnClose");
  if (modal) {
    button->SetModalResult(mrOk);
    WhileModal([&] { return guard && guard->Visible(); }, [&] { InputClick(*button, TPoint(5, 5)); });
    form->ShowModal();
  } else {
    button->OnClick = [form](TPersistent*) { form->Close(); };
    form->Show();
    PumpAll();
    InputClick(*button, TPoint(5, 5));
    // Another form taking the activation deactivates the dialog.
    TForm other(nullptr);
    other.SetBounds(400, 40, 100, 100);
    other.Show();
    PumpAll();
  }
  PumpAll();
  EXPECT_EQ(fired, 1) << event.Name;
  EXPECT_FALSE(guard) << event.Name;
  if (guard) delete guard.Get();
}

INSTANTIATE_TEST_SUITE_P(Events, FormFreedByItsCloseHandler,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kCloseCases))), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kCloseCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "Modal" : "Modeless");
                         });

// ---- released twice, by a handler and one nested in it ----

// The timer's OnTimer moves the focus to an edit whose OnEnter releases a panel (a hint that
// goes once typing starts); OnTimer then releases the panel itself, serves messages and goes on
// with it. The panel lives until OnTimer has returned.
TEST(ReleasedTwice, AControlReleasedFirstByANestedHandlerWaitsForTheOuterHandler) {
  std::unique_ptr<TForm> form = ReadTextForm(kDialog);
  auto* hint = new TPanel(form.get());
  hint->SetParent(form.get());
  hint->SetBounds(8, 70, 200, 40);
  TGuard<TPanel> guard(hint);
  form->Show();
  PumpAll();
  auto* edit = Part<TEdit>(*form, u"edOther");
  edit->OnEnter = [&](TPersistent*) {
    if (guard) guard->Release();
  };
  auto* timer = Part<TTimer>(*form, u"tmAutoClose");
  int fired = 0;
  bool aliveAtEnd = false;
  timer->OnTimer = [&](TPersistent*) {
    if (fired++ || !guard) return;
    timer->SetEnabled(false);
    edit->SetFocus();
    if (!guard) return;
    hint->Release();
    Application->ProcessMessages();
    aliveAtEnd = static_cast<bool>(guard);
    if (guard) hint->SetCaption(u"done");
  };
  timer->SetEnabled(true);
  PumpUntil([&] { return fired > 0 && !guard; });
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(aliveAtEnd) << "freed inside the OnTimer that released it";
  EXPECT_FALSE(guard);
}

// ---- a label's access key with its focus control released ----

// F5 in edOther releases edName and serves messages; Alt+N (the label's access key) meanwhile
// must not give the released edit the focus.
TEST(ReleasedFocusControl, TheLabelsAccessKeyDoesNotFocusIt) {
  std::unique_ptr<TForm> form = ReadTextForm(kDialog);
  form->Show();
  PumpAll();
  auto* name = Part<TEdit>(*form, u"edName");
  auto* other = Part<TEdit>(*form, u"edOther");
  TGuard<TEdit> guard(name);
  int entered = 0;
  name->OnEnter = [&](TPersistent*) { ++entered; };
  other->SetFocus();
  PumpAll();
  int served = 0;
  other->OnKeyDown = [&](TPersistent*, WORD& key, TShiftState) {
    if (key != VK_F5 || served++) return;
    key = 0;
    name->Release();
    InputKey('N', {ssAlt});
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  };
  InputKey(VK_F5);
  PumpAll();
  EXPECT_EQ(served, 1);
  EXPECT_EQ(entered, 0) << "Alt with the label's access key focused a released edit";
  EXPECT_FALSE(guard);
}

// ---- an MDI child freed by its own showing, activation and hiding handlers ----

class MDIChildFreedByItsHandler : public testing::TestWithParam<std::tuple<int, bool>> {};

const TCloseCase kChildCases[] = {
    {"OnShow", [](TForm& form, auto free) { form.OnShow = [free](TPersistent*) { free(); }; }},
    {"OnActivate", [](TForm& form, auto free) { form.OnActivate = [free](TPersistent*) { free(); }; }},
    {"OnDeactivate", [](TForm& form, auto free) { form.OnDeactivate = [free](TPersistent*) { free(); }; }},
    {"OnHide", [](TForm& form, auto free) { form.OnHide = [free](TPersistent*) { free(); }; }},
};

// The second child is shown, the first one clicked (activated), the second one clicked and
// then hidden: the child frees itself at the first of these its handler hears of.
TEST_P(MDIChildFreedByItsHandler, TheFrameLeavesTheFreedChildAlone) {
  const TCloseCase& event = kChildCases[std::get<0>(GetParam())];
  const bool release = std::get<1>(GetParam());
  std::unique_ptr<TForm> frame = freeing_fixture::MakeMDIFrame();
  PumpAll();
  TForm* first = freeing_fixture::ReadMDIChild(*frame);
  first->Show();
  PumpAll();
  TForm* second = freeing_fixture::ReadMDIChild(*frame);
  TGuard<TForm> guard(second);
  int fired = 0;
  event.Hook(*second, [&] {
    if (fired++ || !guard) return;
    freeing_fixture::DeleteOrRelease(guard.Get(), release);
  });
  second->Show();
  PumpAll();
  InputClick(*first, TPoint(50, 50));
  PumpAll();
  if (guard) InputClick(*guard.Get(), TPoint(50, 50));
  PumpAll();
  if (guard) guard->Hide();
  PumpAll();
  EXPECT_EQ(fired, 1) << event.Name;
  EXPECT_FALSE(guard) << event.Name;
}

INSTANTIATE_TEST_SUITE_P(Events, MDIChildFreedByItsHandler,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kChildCases))), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kChildCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "Release" : "Delete");
                         });

}  // namespace
