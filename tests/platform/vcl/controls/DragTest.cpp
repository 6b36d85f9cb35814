// Dragging from one control to another inside the program, and files
// dropped on a window from outside.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/controls/DropFiles.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/win/MessageLoop.h"

namespace {

// Holds what the handlers were told. The pointers stay null until a handler sets them, and Ended
// separates a drag that ended over no target from one whose end was never told.
struct TDragLog {
  std::vector<std::string> Lines;
  TPersistent* OverSource = nullptr;
  TPersistent* DropSource = nullptr;
  TPoint DropPoint;
  TPersistent* EndTarget = nullptr;
  bool Ended = false;
};

// Lays out three controls that do not overlap: Source, Target, which accepts nothing but Source,
// and Refuser, which accepts nothing. Each test chooses how the drag starts and then moves the
// mouse between them.
class Dragging : public testing::Test {
 protected:
  void SetUp() override {
    Source->SetParent(Form.get());
    Source->SetBounds(10, 10, 60, 40);
    Target->SetParent(Form.get());
    Target->SetBounds(100, 10, 60, 40);
    Refuser->SetParent(Form.get());
    Refuser->SetBounds(100, 100, 60, 40);
    Target->OnDragOver = [this](TPersistent*, TPersistent* source, int, int, TDragState state, bool& accept) {
      Log.OverSource = source;
      Log.Lines.push_back(state == dsDragEnter ? "enter" : state == dsDragMove ? "move" : "leave");
      // Compared by pointer, so a drag object standing in place of the control is refused. The
      // test with its own drag object relies on this.
      accept = source == Source;
    };
    Target->OnDragDrop = [this](TPersistent*, TPersistent* source, int x, int y) {
      Log.DropSource = source;
      Log.DropPoint = Point(x, y);
      Log.Lines.push_back("drop");
    };
    Refuser->OnDragOver = [](TPersistent*, TPersistent*, int, int, TDragState, bool& accept) { accept = false; };
    Source->OnEndDrag = [this](TPersistent*, TPersistent* target, int, int) {
      Log.EndTarget = target;
      Log.Ended = true;
    };
    Form->SetBounds(0, 0, 200, 160);
    Form->Show();
  }

  // Declared before the controls because members are initialised in order and each control takes
  // this form as its owner.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TCustomControl* Source = new TCustomControl(Form.get());
  TGraphicControl* Target = new TGraphicControl(Form.get());
  TCustomControl* Refuser = new TCustomControl(Form.get());
  TDragLog Log;
};

TEST_F(Dragging, AutomaticDragCarriesTheSourceToTheTarget) {
  Source->SetDragMode(dmAutomatic);
  Source->SetDragCursor(crMultiDrag);
  bool clicked = false;
  Source->OnClick = [&](TPersistent*) { clicked = true; };
  InputMouseMove(*Source, Point(5, 5));
  InputMouseDown(*Source, mbLeft, Point(5, 5));
  // The press alone starts an automatic drag; the mouse has not moved yet.
  EXPECT_TRUE(Source->Dragging());
  EXPECT_EQ(Screen->Cursor(), crNoDrop) << "over itself, which takes no drops";
  InputMouseMove(*Target, Point(10, 10));
  EXPECT_EQ(Screen->Cursor(), crMultiDrag) << "the source's drag cursor over an accepting target";
  InputMouseMove(*Refuser, Point(10, 10));
  EXPECT_EQ(Screen->Cursor(), crNoDrop);
  InputMouseMove(*Target, Point(12, 8));
  InputMouseMove(*Target, Point(20, 15));
  InputMouseUp(*Target, mbLeft, Point(20, 15));

  // The first move onto Target gives "enter", going to Refuser gives "leave", and coming back
  // gives "enter" again. The step to (20, 15) is a "move", and the release is a "drop" with no
  // "leave" before it.
  EXPECT_EQ(Log.Lines, (std::vector<std::string>{"enter", "leave", "enter", "move", "drop"}));
  EXPECT_EQ(Log.OverSource, Source);
  EXPECT_EQ(Log.DropSource, Source) << "the drag object stands for its control";
  EXPECT_EQ(Log.DropPoint, Point(20, 15)) << "in the target's client coordinates";
  EXPECT_EQ(Log.EndTarget, Target);
  EXPECT_FALSE(Source->Dragging());
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(clicked) << "an automatic drag takes the press";
}

TEST_F(Dragging, ManualDragStartsPastTheThreshold) {
  // Passing false asks for a drag that waits until the mouse has moved more than the 8 pixels
  // given.
  Source->OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int) { Source->BeginDrag(false, 8); };
  InputMouseMove(*Source, Point(5, 5));
  InputMouseDown(*Source, mbLeft, Point(5, 5));
  // From (5, 5) this is 8 pixels along each axis, about 11 in a straight line. The drag still
  // waits, so the axes are measured separately and exactly 8 is not enough.
  InputMouseMove(*Source, Point(13, 13));
  EXPECT_EQ(Screen->Cursor(), crDefault) << "not yet: 8 pixels is within the threshold";
  InputMouseMove(*Target, Point(10, 10));
  EXPECT_EQ(Screen->Cursor(), crDrag);
  InputMouseUp(*Target, mbLeft, Point(10, 10));
  EXPECT_EQ(Log.DropSource, Source);
  EXPECT_EQ(Log.EndTarget, Target);
}

TEST_F(Dragging, ReleasedBeforeTheThresholdDropsNothing) {
  Source->OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int) { Source->BeginDrag(false); };
  InputMouseMove(*Source, Point(5, 5));
  InputMouseDown(*Source, mbLeft, Point(5, 5));
  InputMouseUp(*Source, mbLeft, Point(6, 6));
  // The end is told even though the drag never passed its threshold, with no target and without a
  // single drag-over call.
  EXPECT_TRUE(Log.Ended);
  EXPECT_EQ(Log.EndTarget, nullptr);
  EXPECT_TRUE(Log.Lines.empty());
  EXPECT_FALSE(Source->Dragging());
}

TEST_F(Dragging, EscapeOrARefusingTargetEndsWithoutADrop) {
  Source->SetDragMode(dmAutomatic);
  struct Case {
    const char* Name;
    TControl* ReleasedOver;
    bool Escape;
  };
  for (const Case& c : {Case{"escape", Target, true}, Case{"refused", Refuser, false}}) {
    // Both cases run on one form, so the log is cleared to keep the first case's end from passing
    // for the second's.
    Log = TDragLog{};
    InputMouseMove(*Source, Point(5, 5));
    InputMouseDown(*Source, mbLeft, Point(5, 5));
    InputMouseMove(*c.ReleasedOver, Point(10, 10));
    // Pressed over the target that would accept, so only the key can account for the missing drop.
    // The release that follows finds no drag left.
    if (c.Escape) InputKey(VK_ESCAPE);
    InputMouseUp(*c.ReleasedOver, mbLeft, Point(10, 10));
    EXPECT_TRUE(Log.Ended) << c.Name;
    EXPECT_EQ(Log.EndTarget, nullptr) << c.Name;
    EXPECT_EQ(Log.DropSource, nullptr) << c.Name;
    EXPECT_EQ(Screen->Cursor(), crDefault) << c.Name;
  }
}

TEST_F(Dragging, ADragObjectFromStartDragBelongsToTheProgram) {
  TDragObject own;
  // The handler puts its own object in place of the default through the reference. The object
  // lives on the stack, so it must outlast the drag and must not be freed by it.
  Source->OnStartDrag = [&](TPersistent*, TDragObject*& object) { object = &own; };
  Source->SetDragMode(dmAutomatic);
  InputMouseMove(*Source, Point(5, 5));
  InputMouseDown(*Source, mbLeft, Point(5, 5));
  EXPECT_EQ(DragObjectInProgress(), &own);
  InputMouseMove(*Target, Point(10, 10));
  EXPECT_EQ(Log.OverSource, &own) << "targets see the object itself";
  InputMouseUp(*Target, mbLeft, Point(10, 10));
  EXPECT_EQ(Log.DropSource, nullptr) << "the target refused a source that is not the control";
  EXPECT_EQ(DragObjectInProgress(), nullptr);
}

TEST_F(Dragging, FreeingTheSourceOrTargetMidwayLeavesNoDanglingDrag) {
  Source->SetDragMode(dmAutomatic);
  InputMouseMove(*Source, Point(5, 5));
  InputMouseDown(*Source, mbLeft, Point(5, 5));
  InputMouseMove(*Target, Point(10, 10));
  // Target is the control under the mouse at this moment. The next move would normally tell it of
  // the leave, so the drag has to have forgotten it by then.
  delete Target;
  Target = nullptr;
  InputMouseMove(*Refuser, Point(10, 10));
  // Freeing the source ends the drag itself: the object is gone and the cursor restored before the
  // button is released.
  delete Source;
  Source = nullptr;
  EXPECT_EQ(DragObjectInProgress(), nullptr);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  InputMouseUp(*Refuser, mbLeft, Point(10, 10));
}

// The drop is told after the drag has let the mouse go: a drop handler that frees its target
// leaves nothing for the drag's end to reach.
TEST_F(Dragging, ADropHandlerMayFreeItsTarget) {
  Source->SetDragMode(dmAutomatic);
  // Replaces the fixture's handler with one that accepts without logging, since this test only
  // needs the drop to happen.
  Target->OnDragOver = [](TPersistent*, TPersistent*, int, int, TDragState, bool& accept) { accept = true; };
  Target->OnDragDrop = [this](TPersistent*, TPersistent*, int, int) {
    EXPECT_EQ(GetCapture(), nullptr) << "the mouse is free while the drop runs";
    // This handler goes with the target: nothing of it is read after the delete.
    delete std::exchange(Target, nullptr);
  };
  InputMouseMove(*Source, Point(5, 5));
  InputMouseDown(*Source, mbLeft, Point(5, 5));
  InputMouseMove(*Target, Point(10, 10));
  InputMouseUp(*Target, mbLeft, Point(10, 10));
  // The source is still alive, so it hears of the end even though the target was freed during the
  // drop.
  EXPECT_TRUE(Log.Ended);
  EXPECT_EQ(Log.EndTarget, nullptr) << "the freed target is not handed on";
  EXPECT_EQ(DragObjectInProgress(), nullptr);
}

TEST(DroppedFiles, ComeAsAHandleToAWindowThatAcceptsThem) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  form.Show();
  std::vector<String> received;
  POINT point{};
  BOOL inClient = FALSE;
  TWndMethod inherited = form.WindowProc();
  form.SetWindowProc([&](TMessage& message) {
    if (message.Msg != WM_DROPFILES) {
      inherited(message);
      return;
    }
    auto drop = reinterpret_cast<HDROP>(message.WParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // Without a buffer the call gives the name's length, not counting the closing null. The
      // string is made that long, and the size() + 1 below leaves room for the null in the
      // string's own terminator.
      String name(DragQueryFile(drop, i, nullptr, 0), u'\0');
      DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
      received.push_back(name);
    }
    inClient = DragQueryPoint(drop, &point);
    // Frees the handle, so the names and the point have to be read before this.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u) << "gone once finished";
  });
  std::vector<String> files{u"/tmp/a.iso", u"/tmp/folder/b c.txt"};
  EXPECT_FALSE(InputDropFiles(form, Point(30, 40), files)) << "not accepted yet";
  DragAcceptFiles(form.Handle(), TRUE);
  EXPECT_TRUE(InputDropFiles(form, Point(30, 40), files));
  // The message loop is run before anything is checked, as the drop reaches the window as a
  // message.
  ProcessMessages();
  EXPECT_EQ(received, files);
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 40);
  EXPECT_TRUE(inClient);

  char16_t shortBuffer[4];
  EXPECT_EQ(DragQueryFile(nullptr, 0, shortBuffer, 4), 0u) << "an unknown handle";
}

}  // namespace
