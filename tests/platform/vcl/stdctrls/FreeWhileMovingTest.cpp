// Handlers fired while a control moves its children (a scroll box scrolled by its bar, a splitter
// dragged by the mouse, a page control turned by the keyboard) may free a child, a sibling or the
// control moving them: it goes on with what is left. A control inside a released form cannot take
// the focus. Run under ASan: a read of what a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Environment.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace free_while_moving {

// A scroll box of three tall shapes, a splitter between a side panel and the rest, and a page
// control of two sheets, each holding an edit.
const char16_t* const kHostForm =
    uR"(object Host: TForm
  Left = 40
  Top = 40
  ClientWidth = 560
  ClientHeight = 360
  Caption = 'Layout'
  object pnlSide: TPanel
    Align = alLeft
    Width = 120
  end
  object splSide: TSplitter
    Left = 120
    Width = 4
    Align = alLeft
  end
  object pnlRest: TPanel
    Align = alClient
    object sbList: TScrollBox
      Left = 8
      Top = 8
      Width = 180
      Height = 150
      object shpOne: TShape
        Left = 0
        Top = 0
        Width = 100
        Height = 200
      end
      object shpTwo: TShape
        Left = 0
        Top = 200
        Width = 100
        Height = 200
      end
      object shpThree: TShape
        Left = 0
        Top = 400
        Width = 100
        Height = 200
      end
    end
    object pcPages: TPageControl
      Left = 200
      Top = 8
      Width = 220
      Height = 160
      object tsFirst: TTabSheet
        Caption = 'First'
        object edFirst: TEdit
          Left = 8
          Top = 8
          Width = 100
          Height = 21
        end
      end
      object tsSecond: TTabSheet
        Caption = 'Second'
        object edSecond: TEdit
          Left = 8
          Top = 8
          Width = 100
          Height = 21
        end
      end
    end
  end
end
)";

const char16_t* const kPartForm =
    uR"(object Part: TForm
  Width = 150
  Height = 60
  BorderStyle = bsNone
end
)";

class FreeWhileMoving : public testing::Test {
 protected:
  void SetUp() override { Build(); }
  void TearDown() override { Host.reset(); }
  void Build() {
    Host = ReadTextForm(kHostForm);
    Host->Show();
    Pump();
  }

  template <class C = TControl>
  C* Find(const char16_t* name) const {
    return Host ? dynamic_cast<C*>(Host->FindComponent(name)) : nullptr;
  }

  // Frees the named control once; the host form through its owner.
  std::function<void()> FreeOnce(const char16_t* name) {
    auto guard = std::make_shared<TGuard<TComponent>>(Host->FindComponent(name));
    return [this, guard] {
      if (!*guard) return;
      if (guard->Get() == Host.get()) Host.reset();
      else delete guard->Get();
    };
  }

  static void Pump() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
  }

  std::unique_ptr<TForm> Host;
};

struct TFreeCase {
  const char* Name;
  const char16_t* Freed;
};

// A click on the bar's down arrow scrolls the box; the first shape's OnResize, fired as the box moves it, frees
// itself, a sibling or the box. Every shape left moves by the same amount.
TEST_F(FreeWhileMoving, AShapesOnResizeMayFreeTheScrollBoxMovingIt) {
  const TFreeCase cases[] = {
      {"the shape itself", u"shpOne"},
      {"the next shape", u"shpTwo"},
      {"the scroll box", u"sbList"},
      {"the form", u"Host"},
  };
  for (const TFreeCase& c : cases) {
    Build();
    auto* box = Find<TScrollBox>(u"sbList");
    ASSERT_TRUE(box->VertScrollBar()->IsScrollBarVisible()) << c.Name;
    std::vector<std::pair<TGuard<TControl>, int>> tops;
    for (const char16_t* name : {u"shpOne", u"shpTwo", u"shpThree"}) tops.emplace_back(Find(name), Find(name)->Top());
    Find(u"shpOne")->OnResize = [free = FreeOnce(c.Freed)](TPersistent*) { free(); };
    TGuard<TScrollBox> boxAlive(box);
    InputClick(*box, Point(box->Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2, box->Height() - 2 - 3));
    Pump();
    if (!boxAlive) continue;
    const int moved = box->VertScrollBar()->Position();
    EXPECT_GT(moved, 0) << c.Name;
    for (size_t i = 0; i < tops.size(); ++i) {
      if (!tops[i].first) continue;
      EXPECT_EQ(tops[i].first->Top(), tops[i].second - moved) << c.Name << ": shape " << i + 1;
    }
  }
}

// The splitter is dragged to the right in two steps; the side panel's OnResize, fired by the first
// step, frees the panel, the splitter or the form. The drag goes on without them.
TEST_F(FreeWhileMoving, ASidePanelsOnResizeMayFreeWhatTheSplitterDrags) {
  const TFreeCase cases[] = {
      {"the side panel", u"pnlSide"},
      {"the splitter", u"splSide"},
      {"the form", u"Host"},
  };
  for (const TFreeCase& c : cases) {
    Build();
    auto* splitter = Find<TSplitter>(u"splSide");
    Find(u"pnlSide")->OnResize = [free = FreeOnce(c.Freed)](TPersistent*) { free(); };
    TGuard<TSplitter> splitterAlive(splitter);
    InputMouseDown(*splitter, mbLeft, Point(2, 50));
    for (int x : {22, 42})
      if (splitterAlive) InputMouseMove(*splitter, Point(x, 50), {ssLeft});
    if (splitterAlive) InputMouseUp(*splitter, mbLeft, Point(42, 50));
    Pump();
    if (!Host) continue;
    TControl* rest = Find(u"pnlRest");
    ASSERT_NE(rest, nullptr) << c.Name;
    int left = 0;
    for (const char16_t* name : {u"pnlSide", u"splSide"})
      if (TControl* control = Find(name)) left += control->Width();
    EXPECT_EQ(rest->Left(), left) << c.Name << ": the rest takes the room of what went";
  }
}

// A form shown inside each sheet, as pages built from their own forms are. The arrow key turns
// from the first sheet to the second: the second part's OnShow or the first part's OnHide frees a
// sheet or the page control. What is left shows one page.
TEST_F(FreeWhileMoving, APagesFormMayFreeTheSheetOrThePageControlWhileItTurns) {
  struct TPageCase {
    const char* Name;
    bool Showing;
    const char16_t* Freed;
  };
  const TPageCase cases[] = {
      {"the part shown frees the page control", true, u"pcPages"},
      {"the part shown frees its sheet", true, u"tsSecond"},
      {"the part shown frees the sheet left", true, u"tsFirst"},
      {"the part hidden frees the page control", false, u"pcPages"},
      {"the part hidden frees its sheet", false, u"tsFirst"},
      {"the part hidden frees the sheet shown", false, u"tsSecond"},
  };
  for (const TPageCase& c : cases) {
    Build();
    auto* pages = Find<TPageControl>(u"pcPages");
    pages->SetActivePageIndex(0);
    std::vector<TForm*> parts;
    for (const char16_t* sheet : {u"tsFirst", u"tsSecond"}) {
      auto* part = new TForm(Host.get());
      TMemoryStream stream(ObjectTextToBinary(kPartForm));
      TReader(stream).ReadRootComponent(part);
      part->SetName(String(u"Part") + sheet);
      part->SetParent(Find<TWinControl>(sheet));
      part->SetBounds(0, 40, 150, 60);
      part->Show();
      parts.push_back(part);
    }
    Pump();
    auto free = FreeOnce(c.Freed);
    if (c.Showing) parts[1]->OnShow = [free](TPersistent*) { free(); };
    else parts[0]->OnHide = [free](TPersistent*) { free(); };
    pages->SetFocus();
    Pump();
    TGuard<TPageControl> pagesAlive(pages);
    InputKey(VK_RIGHT);
    Pump();
    if (!pagesAlive) continue;
    ASSERT_NE(pages->ActivePage(), nullptr) << c.Name;
    int shown = 0;
    for (int i = 0; i < pages->PageCount(); ++i) shown += pages->Pages(i)->Visible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << c.Name;
    EXPECT_TRUE(pages->ActivePage()->Visible()) << c.Name;
  }
}

// A form releases itself from a button's handler, then moves the focus into itself, as a handler
// that closes and tidies up may: a control of a released form is as released as the form.
TEST_F(FreeWhileMoving, AControlOfAReleasedFormCannotTakeTheFocus) {
  auto* button = new TButton(Host.get());
  button->SetParent(Host.get());
  button->SetBounds(430, 200, 90, 25);
  Pump();
  button->SetFocus();
  Pump();
  bool could = true;
  bool raised = false;
  button->OnClick = [&](TPersistent*) {
    Host->Release();
    auto* edit = Find<TEdit>(u"edFirst");
    could = edit->CanFocus();
    try {
      Host->SetActiveControl(edit);
    } catch (const EInvalidOperation&) {
      raised = true;
    }
  };
  InputKey(VK_SPACE);
  EXPECT_FALSE(could);
  EXPECT_TRUE(raised) << "the focus moved into a form about to go";
  Host.release();
  Pump();
}

}  // namespace free_while_moving
