// A modal form shown from a control event of another modal form becomes the active form and
// takes the person's clicks; closing it gives the activation back to the outer form.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

struct TOpener {
  const char* Name;
  // Puts the control that opens the inner form onto the outer one, then uses it.
  std::function<void(TForm& outer, const std::function<void()>& open)> Use;
};

void ByButton(TForm& outer, const std::function<void()>& open) {
  auto* button = new TButton(&outer);
  button->SetParent(&outer);
  button->SetBounds(10, 10, 75, 25);
  button->OnClick = [open](TPersistent*) { open(); };
  InputClick(*button, TPoint(20, 12));
}

void ByComboKey(TForm& outer, const std::function<void()>& open) {
  auto* box = new TComboBox(&outer);
  box->SetParent(&outer);
  box->SetBounds(10, 10, 150, 23);
  box->Items()->Add(u"one");
  box->Items()->Add(u"two");
  box->SetItemIndex(0);
  box->OnChange = [open](TPersistent*) { open(); };
  box->SetFocus();
  InputKey(VK_DOWN);
}

void PrintTo(const TOpener& opener, std::ostream* out) { *out << opener.Name; }

class NestedModal : public ::testing::TestWithParam<TOpener> {};

TEST_P(NestedModal, TheInnerFormIsActiveAndTakesClicks) {
  TForm outer(nullptr);
  outer.SetBounds(40, 40, 300, 200);
  TForm inner(nullptr);
  inner.SetBounds(80, 80, 240, 160);
  auto* check = new TCheckBox(&inner);
  check->SetParent(&inner);
  check->SetBounds(10, 10, 120, 20);
  check->SetCaption(u"Chosen");
  auto* ok = new TButton(&inner);
  ok->SetParent(&inner);
  ok->SetBounds(10, 60, 75, 25);
  ok->SetCaption(u"OK");
  ok->SetModalResult(mrOk);

  TCustomForm* activeInside = nullptr;
  TCustomForm* activeAfter = nullptr;
  TModalResult innerResult = mrNone;
  const auto openInner = [&] {
    WhileModal([&] { return inner.Showing(); },
               [&] {
                 Application->ProcessMessages();
                 activeInside = Screen->ActiveForm();
                 InputClick(*check, TPoint(6, 10));
                 InputClick(*ok, TPoint(20, 12));
                 // A click that does not reach the form leaves the test a way out: the close queued after it.
                 PostMessage(inner.Handle(), WM_CLOSE, 0, 0);
               });
    innerResult = inner.ShowModal();
  };
  WhileModal([&] { return outer.Showing(); },
             [&] {
               Application->ProcessMessages();
               GetParam().Use(outer, openInner);
               Application->ProcessMessages();
               activeAfter = Screen->ActiveForm();
               outer.SetModalResult(mrOk);
             });
  outer.ShowModal();
  EXPECT_EQ(activeInside, &inner);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(innerResult, mrOk);
  EXPECT_EQ(activeAfter, &outer);
}

INSTANTIATE_TEST_SUITE_P(Openers, NestedModal,
                         ::testing::Values(TOpener{"Button", ByButton}, TOpener{"ComboKey", ByComboKey}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
