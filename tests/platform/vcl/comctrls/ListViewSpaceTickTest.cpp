// Space ticks and unticks the check box of a list view's focused row, as a click on the box
// does, and OnChange hears each; the handler may take rows out meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/comctrls/CheckedTracksForm.h"
#include "tests/support/FormText.h"

namespace list_view_space_tick {

using checked_tracks_form::CheckedTracksFormText;

// Builds a form with a list of three rows, focuses the middle one and sends real space keys, then
// compares what the form's OnChange handler heard. The handler logs a line in Heard and then runs
// Step, a hook a test sets to delete the row, the view or the form from inside the notification.
// The fixture's guard on the form tells the tests and TearDown whether the form is still there to
// be read or freed.
class TTicksForm : public TForm {
  KES_CLASS(TTicksForm, TForm)

 public:
  using TForm::TForm;
  void TrackChange(TPersistent*, TListItem* item) {
    if (!item) return;
    // Caption and state go into the log as a copy before Step runs, since Step may delete the
    // item.
    Heard.push_back(StringToUtf8(item->Caption()) + (item->Checked() ? " ticked" : " unticked"));
    // Emptying Step first makes it run once, though later changes call this handler again. The
    // callable then lives in a temporary outside the form, so a Step that deletes the form does
    // not destroy itself while running.
    if (Step) std::exchange(Step, nullptr)(*item);
  }
  std::vector<std::string> Heard;
  std::function<void(TListItem&)> Step;
};

KES_PUBLISHED(TTicksForm) { b.Method(u"TrackChange", &TTicksForm::TrackChange); }

class ListViewSpace : public testing::Test {
 protected:
  void SetUp() override {
    // The classes have to be registered before the form text that names them is read.
    RegisterClasses<TListView, TTicksForm>();
    test_support::ReadFormText(*Form.Get(), CheckedTracksFormText(u"TTicksForm"));
    View = dynamic_cast<TListView*>(Form->FindComponent(u"lvTracks"));
    for (const char16_t* caption : {u"alpha", u"beta", u"gamma"}) View->Items()->Add()->SetCaption(caption);
    Form->Show();
    View->SetFocus();
    View->SetItemFocused(View->Items()->Item(1));
    View->SetSelected(View->Items()->Item(1));
    Application->ProcessMessages();
    // Drops whatever adding, focusing and selecting rows caused, so that Heard holds just what the
    // test's keys bring about.
    Form->Heard.clear();
  }
  void TearDown() override {
    if (Form) delete Form.Get();
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < View->Items()->Count(); ++i) rows.push_back(StringToUtf8(View->Items()->Item(i)->Caption()));
    return rows;
  }

  // Reads as false once the form is gone, which keeps TearDown from deleting it twice.
  TGuard<TTicksForm> Form{new TTicksForm(nullptr)};
  TListView* View = nullptr;
};

TEST_F(ListViewSpace, TicksAndUnticksTheFocusedRow) {
  InputKey(VK_SPACE);
  Application->ProcessMessages();
  EXPECT_TRUE(View->Items()->Item(1)->Checked());
  InputKey(VK_SPACE);
  Application->ProcessMessages();
  EXPECT_FALSE(View->Items()->Item(1)->Checked());
  EXPECT_EQ(Form->Heard, (std::vector<std::string>{"beta ticked", "beta unticked"}));
}

// Run under ASan: the rows the handler took out are not read afterwards.
TEST_F(ListViewSpace, TicksARowWhoseOnChangeDeletesIt) {
  Form->Step = [](TListItem& item) { item.Delete(); };
  InputKey(VK_SPACE);
  Application->ProcessMessages();
  EXPECT_EQ(Form->Heard, std::vector<std::string>{"beta ticked"});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "gamma"}));
  // Draws the two rows left, so a reference the view kept to the deleted row would be used here.
  Form->Repaint();
  Application->ProcessMessages();
}

class ListViewSpaceFrees : public ListViewSpace, public testing::WithParamInterface<bool> {};

// Run under ASan: the key's handling goes no further into the view or form the handler freed.
TEST_P(ListViewSpaceFrees, TicksARowWhoseOnChangeFreesTheViewOrTheForm) {
  const bool freesForm = GetParam();
  Form->Step = [this, freesForm](TListItem&) {
    if (freesForm) delete Form.Get();
    else delete View;
  };
  InputKey(VK_SPACE);
  Application->ProcessMessages();
  EXPECT_EQ(static_cast<bool>(Form), !freesForm);
  // Heard is a member of the form, so it can be read just in the case that frees the view alone.
  if (Form) {
    EXPECT_EQ(Form->Heard, std::vector<std::string>{"beta ticked"});
  }
}

INSTANTIATE_TEST_SUITE_P(ListViewSpace, ListViewSpaceFrees, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "FreesTheForm" : "FreesTheView");
                         });

}  // namespace list_view_space_tick
