// OnResize tells of a change of size, once for each, on a shown form and on the panel its
// client area holds; a move that keeps the size tells nothing. Sizes come from code and from
// the mouse dragging the window's own caption and corner.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/FrameMessages.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/support/FormText.h"

namespace resize_events {

// A panel that answers for its form's frame: its top 20 px are the caption, the 8 px square
// at its bottom-right corner sizes the form.
class TGripPanel : public TPanel {
  KES_CLASS(TGripPanel, TPanel)

 public:
  using TPanel::TPanel;
  void WndProc(TMessage& message) override {
    TPanel::WndProc(message);
    if (message.Msg != WM_NCHITTEST) return;
    const TPoint at = ScreenToClient(
        Point(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))));
    if (at.X >= Width() - 8 && at.Y >= Height() - 8) message.Result = HTBOTTOMRIGHT;
    else if (at.Y < 20) message.Result = HTCAPTION;
  }
};

KES_PUBLISHED(TGripPanel) {}

class TResizingForm : public TForm {
  KES_CLASS(TResizingForm, TForm)

 public:
  using TForm::TForm;
  void FormResize(TPersistent*) {
    ++FormResizes;
    if (AfterResize) AfterResize();
  }
  void BodyResize(TPersistent*) { ++BodyResizes; }
  int FormResizes = 0;
  int BodyResizes = 0;
  std::function<void()> AfterResize;  // what the program does in its OnResize
};

KES_PUBLISHED(TResizingForm) {
  b.Method(u"FormResize", &TResizingForm::FormResize);
  b.Method(u"BodyResize", &TResizingForm::BodyResize);
}

const char16_t kFormText[] =
    uR"(object ResizingWindow: TResizingForm
  Left = 100
  Top = 80
  Width = 300
  Height = 200
  BorderStyle = bsNone
  OnResize = FormResize
  object Body: TGripPanel
    Align = alClient
    OnResize = BodyResize
  end
end
)";

struct TResizeCase {
  const char* Name;
  std::function<void(TResizingForm&)> Change;
  int Resizes;  // of the form, and so of the panel filling it
};

void DragFrom(TResizingForm& form, TPoint at, TPoint by) { QueuedDrag(form.ClientToScreen(at), by); }

const TResizeCase kCases[] = {
    {"SetClientWidth", [](TResizingForm& form) { form.SetClientWidth(340); }, 1},
    {"SetClientHeight", [](TResizingForm& form) { form.SetClientHeight(230); }, 1},
    {"SetWidth", [](TResizingForm& form) { form.SetWidth(320); }, 1},
    {"SetBounds, moved and sized", [](TResizingForm& form) { form.SetBounds(120, 90, 280, 210); }, 1},
    {"SetBounds, moved only", [](TResizingForm& form) { form.SetBounds(130, 100, 300, 200); }, 0},
    {"SetLeft", [](TResizingForm& form) { form.SetLeft(150); }, 0},
    {"SetBounds, the same", [](TResizingForm& form) { form.SetBounds(100, 80, 300, 200); }, 0},
    {"the caption dragged", [](TResizingForm& form) { DragFrom(form, Point(150, 10), Point(-30, 24)); }, 0},
    {"the corner dragged in two steps", [](TResizingForm& form) { DragFrom(form, Point(296, 196), Point(40, 30)); }, 2},
};

class ResizeEvents : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses<TGripPanel, TResizingForm>();
    test_support::ReadFormText(Form, kFormText);
    Form.Show();
    Application->ProcessMessages();
  }
  TResizingForm Form{nullptr};
};

TEST_F(ResizeEvents, OnceForEachChangeOfSizeAndNeverForAMove) {
  for (const TResizeCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    Form.AfterResize = nullptr;
    Form.SetBounds(100, 80, 300, 200);
    Application->ProcessMessages();
    Form.FormResizes = Form.BodyResizes = 0;
    c.Change(Form);
    Application->ProcessMessages();
    EXPECT_EQ(Form.FormResizes, c.Resizes) << "the form";
    EXPECT_EQ(Form.BodyResizes, c.Resizes) << "the panel in its client area";
  }
}

}  // namespace resize_events
