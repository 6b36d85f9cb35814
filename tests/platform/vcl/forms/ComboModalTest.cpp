// A combo box whose change handler shows a modal form: the form takes synthetic clicks while
// it runs, whether the change came from the keyboard or from a click in the dropped list.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

struct TChange {
  const char* Name;
  std::function<void(TComboBox&)> Pick;  // changes the box to its second item
};

void PickByKey(TComboBox& box) {
  box.SetFocus();
  InputKey(VK_DOWN);
}

void PickInDroppedList(TComboBox& box) {
  InputClick(box, TPoint(box.Width() - 8, box.Height() / 2));
  ASSERT_TRUE(box.DroppedDown());
  InputKey(VK_DOWN);
  InputKey(VK_RETURN);
}

void PrintTo(const TChange& change, std::ostream* out) { *out << change.Name; }

class ComboModal : public ::testing::TestWithParam<TChange> {};

TEST_P(ComboModal, TheFormShownFromTheChangeTakesClicks) {
  TForm main(nullptr);
  main.SetBounds(40, 40, 300, 200);
  auto* box = new TComboBox(&main);
  box->SetParent(&main);
  box->SetBounds(10, 10, 150, 23);
  box->Items()->Add(u"one");
  box->Items()->Add(u"two");
  box->SetItemIndex(0);
  main.Show();
  Application->ProcessMessages();

  TForm dialog(nullptr);
  dialog.SetBounds(80, 80, 240, 160);
  auto* check = new TCheckBox(&dialog);
  check->SetParent(&dialog);
  check->SetBounds(10, 10, 120, 20);
  check->SetCaption(u"Chosen");
  auto* ok = new TButton(&dialog);
  ok->SetParent(&dialog);
  ok->SetBounds(10, 60, 75, 25);
  ok->SetCaption(u"OK");
  ok->SetModalResult(mrOk);

  TModalResult result = mrNone;
  int shown = 0;
  box->OnChange = [&](TPersistent*) {
    if (box->ItemIndex() != 1 || shown++) return;
    WhileModal([&] { return dialog.Showing(); },
               [&] {
                 Application->ProcessMessages();
                 InputClick(*check, TPoint(6, 10));
                 InputClick(*ok, TPoint(20, 12));
                 // A click that does not reach the form leaves the test a way out: the close queued after it.
                 PostMessage(dialog.Handle(), WM_CLOSE, 0, 0);
               });
    result = dialog.ShowModal();
  };
  GetParam().Pick(*box);
  Application->ProcessMessages();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(box->ItemIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, ComboModal,
                         ::testing::Values(TChange{"Key", PickByKey}, TChange{"DroppedList", PickInDroppedList}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
