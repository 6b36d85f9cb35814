// Handlers fired while a parent shows, hides or lays out its children (a child form's OnShow and
// OnHide, a child's OnResize) and while an MDI frame activates, maximises or restores a child may
// free a sibling, the parent or the frame: the parent goes on with what is left. A released control
// cannot take the focus. Run under ASan: a read of what a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Environment.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace free_while_laying_out {

// A button that shows or widens a details panel holding three aligned panels.
const char16_t* const kDetailsForm =
    uR"(object Host: TForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 320
  Caption = 'Details'
  object btnMore: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'More'
  end
  object pnlDetails: TPanel
    Left = 8
    Top = 40
    Width = 300
    Height = 240
    object pnlTop: TPanel
      Align = alTop
      Height = 40
    end
    object pnlMiddle: TPanel
      Align = alTop
      Height = 40
    end
    object pnlRest: TPanel
      Align = alClient
      object edNote: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
      end
    end
  end
end
)";

const char16_t* const kPartForm =
    uR"(object Part: TForm
  Width = 200
  Height = 60
  BorderStyle = bsNone
end
)";

class FreeWhileLayingOut : public freeing_fixture::TextFormHost {
 protected:
  void SetUp() override { Build(); }
  void Build() {
    Parts.clear();
    ShowHost(kDetailsForm);
  }

  TButton* More() const { return Find<TButton>(u"btnMore"); }
  TPanel* Details() const { return Find<TPanel>(u"pnlDetails"); }

  // Three forms read from their text, shown inside the details panel.
  void PutParts() {
    for (int i = 0; i < 3; ++i) {
      auto* part = new TForm(Host.get());
      freeing_fixture::ReadInto(*part, kPartForm);
      part->SetName(u"Part" + String(1, static_cast<char16_t>(u'1' + i)));
      part->SetParent(Details());
      part->SetBounds(0, i * 70, 200, 60);
      part->Show();
      Parts.push_back(part);
    }
    Pump();
  }

  void ClickMore() {
    InputClick(*More(), TPoint(10, 10));
    Pump();
  }

  std::vector<TForm*> Parts;
};

struct TFreeCase {
  const char* Name;
  // What the first handler to fire frees, by name.
  const char16_t* Freed;
  bool Release;
};

const TFreeCase kShowingCases[] = {
    {"the last part", u"Part3", false},
    {"the part itself", u"Part1", false},
    {"the panel", u"pnlDetails", false},
    {"the panel, released", u"pnlDetails", true},
};

// The details panel is hidden and shown again by the button; the first part's OnShow or OnHide
// frees a sibling, itself or the panel. Every part still there hears its own event once.
TEST_F(FreeWhileLayingOut, APartsShowOrHideMayFreeASiblingOrTheParent) {
  for (bool showing : {true, false}) {
    for (const TFreeCase& c : kShowingCases) {
      const std::string where = std::string(c.Name) + (showing ? ", OnShow" : ", OnHide");
      Build();
      PutParts();
      if (showing) Details()->Hide();
      Pump();
      std::map<TForm*, int> heard;
      std::vector<TGuard<TForm>> parts(Parts.begin(), Parts.end());
      TGuard<TControl> freed(Find(c.Freed));
      for (TForm* part : Parts) {
        auto hear = [&, part](TPersistent*) {
          if (++heard[part] > 1 || part != Parts[0] || !freed) return;
          freeing_fixture::DeleteOrRelease(freed.Get(), c.Release);
        };
        if (showing) part->OnShow = hear;
        else part->OnHide = hear;
      }
      More()->OnClick = [&](TPersistent*) { Details()->SetVisible(showing); };
      ClickMore();
      EXPECT_FALSE(freed) << where;
      for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        EXPECT_EQ(heard[Parts[i]], 1) << where << ": part " << i + 1;
        EXPECT_EQ(parts[i]->Showing(), showing) << where << ": part " << i + 1;
      }
    }
  }
}

const TFreeCase kAlignCases[] = {
    {"the next panel", u"pnlMiddle", false},
    {"the panel being aligned", u"pnlDetails", false},
    {"itself", u"pnlTop", false},
    {"the panel being aligned, released", u"pnlDetails", true},
};

// The button widens the details panel; the top panel's OnResize, fired as the panel aligns its
// children, frees another child, the panel or itself. What is left takes the room.
TEST_F(FreeWhileLayingOut, AChildsOnResizeMayFreeThePanelBeingAligned) {
  for (const TFreeCase& c : kAlignCases) {
    Build();
    TGuard<TControl> freed(Find(c.Freed));
    int resized = 0;
    Find(u"pnlTop")->OnResize = [&](TPersistent*) {
      if (resized++ || !freed) return;
      freeing_fixture::DeleteOrRelease(freed.Get(), c.Release);
    };
    More()->OnClick = [&](TPersistent*) { Details()->SetWidth(360); };
    ClickMore();
    EXPECT_FALSE(freed) << c.Name;
    if (TPanel* details = Details()) {
      TPanel* rest = Find<TPanel>(u"pnlRest");
      ASSERT_NE(rest, nullptr) << c.Name;
      const int border = rest->Left();
      EXPECT_EQ(rest->Width(), details->ClientWidth() - 2 * border) << c.Name;
      int above = border;
      for (const char16_t* name : {u"pnlTop", u"pnlMiddle"})
        if (TControl* panel = Find(name)) above += panel->Height();
      EXPECT_EQ(rest->Top(), above) << c.Name << ": the room of a freed panel goes to the rest";
    }
  }
}

// The button gives the details panel a least width; the panel's OnResize, fired as it widens to
// it, frees the panel.
TEST_F(FreeWhileLayingOut, AConstraintsOnResizeMayFreeTheControlItWidens) {
  for (bool release : {false, true}) {
    Build();
    TGuard<TControl> details(Details());
    bool freed = false;
    Details()->OnResize = [&](TPersistent*) {
      if (freed || !details) return;
      freed = true;
      freeing_fixture::DeleteOrRelease(details.Get(), release);
    };
    More()->OnClick = [&](TPersistent*) { Details()->Constraints()->SetMinWidth(360); };
    ClickMore();
    EXPECT_FALSE(details) << (release ? "released" : "deleted");
  }
}

// A handler releasing a panel then asks what may take the focus, as a program moving the focus
// away does: nothing inside the released panel can; the focus stays on the button.
TEST_F(FreeWhileLayingOut, AReleasedControlAndItsChildrenCannotTakeTheFocus) {
  More()->SetFocus();
  Pump();
  std::map<std::string, bool> could;
  More()->OnClick = [&](TPersistent*) {
    Find(u"pnlRest")->Release();
    could["the released panel"] = Find<TPanel>(u"pnlRest")->CanFocus();
    could["an edit in it"] = Find<TEdit>(u"edNote")->CanFocus();
    could["a panel beside it"] = Find<TPanel>(u"pnlTop")->CanFocus();
    if (Find<TEdit>(u"edNote")->CanFocus()) Find<TEdit>(u"edNote")->SetFocus();
  };
  InputKey(VK_SPACE);
  Pump();
  EXPECT_EQ(could, (std::map<std::string, bool>{
                       {"the released panel", false}, {"an edit in it", false}, {"a panel beside it", true}}));
  EXPECT_EQ(Find(u"pnlRest"), nullptr);
  EXPECT_TRUE(More()->Focused());
}

// ---- an MDI frame whose children's handlers free a child or the frame ----

// Which MDI form a handler frees: the first child, the second one or the frame.
enum TMDIVictim { mvFirst, mvSecond, mvFrame };
const char* const kVictimNames[] = {"the first child", "the second child", "the frame"};

class MDIFreeWhileChanging : public testing::Test {
 public:
  // A frame with two children, the second one active.
  void Build() {
    Frame.reset();  // before the next is made, which must become the main form
    Frame = freeing_fixture::MakeMDIFrame();
    Children = freeing_fixture::ShowMDIChildren(*Frame, 2);
    Pump();
  }
  void TearDown() override { Frame.reset(); }

  // Frees the victim the first time it is called.
  std::function<void()> FreeOnce(TMDIVictim victim) {
    TCustomForm* target = victim == mvFrame ? static_cast<TCustomForm*>(Frame.get()) : Children[victim];
    auto guard = std::make_shared<TGuard<TCustomForm>>(target);
    return [this, guard] {
      if (*guard) freeing_fixture::DeleteMDIForm(guard->Get(), Frame);
    };
  }

  static void Pump() { freeing_fixture::PumpQueued(); }

  // The middle of the maximise button, second from the caption's right end, where a click lands.
  static TPoint MaximiseButton(TForm& child) {
    RECT place;
    GetWindowRect(child.Handle(), &place);
    const int height = GetSystemMetrics(SM_CYCAPTION) - 4, width = height + 2;
    const int right = place.right - GetSystemMetrics(SM_CXFRAME) - 2 - (width + 2);
    return child.ScreenToClient(Point(right - width / 2, place.top + GetSystemMetrics(SM_CYFRAME) + 2 + height / 2));
  }

  std::unique_ptr<TForm> Frame;
  std::vector<TForm*> Children;
};

// The second child is maximised; Ctrl+F6 goes to the first, which takes the maximised state over:
// the second child's OnResize, as it is restored, frees a child or the frame.
TEST_F(MDIFreeWhileChanging, ARestoredChildsOnResizeMayFreeTheChildTakingOver) {
  for (TMDIVictim victim : {mvFirst, mvSecond, mvFrame}) {
    Build();
    Children[1]->SetWindowState(wsMaximized);
    Pump();
    ASSERT_EQ(Frame->ActiveMDIChild(), Children[1]);
    std::vector<TGuard<TForm>> alive(Children.begin(), Children.end());
    TGuard<TForm> frame(Frame.get());
    Children[1]->OnResize = [free = FreeOnce(victim)](TPersistent*) { free(); };
    InputKey(VK_F6, {ssCtrl});
    Pump();
    const char* where = kVictimNames[victim];
    if (!frame) continue;
    TCustomForm* active = Frame->ActiveMDIChild();
    EXPECT_NE(active, nullptr) << where;
    if (victim == mvSecond) {
      EXPECT_EQ(active, Children[0]) << where;
    }
    if (victim == mvFirst) {
      EXPECT_EQ(active, Children[1]) << where << ": the one left stays active";
    }
  }
}

// The first child's maximise button is clicked: its OnResize, or the second child's OnDeactivate
// as the first is activated, frees a child or the frame.
TEST_F(MDIFreeWhileChanging, AMaximisedChildsHandlersMayFreeAChildOrTheFrame) {
  struct TEventCase {
    const char* Name;
    std::function<void(MDIFreeWhileChanging&, std::function<void()>)> Bind;
  };
  const TEventCase events[] = {
      {"the first child's OnResize",
       [](MDIFreeWhileChanging& t, std::function<void()> f) { t.Children[0]->OnResize = [f](TPersistent*) { f(); }; }},
      {"the second child's OnDeactivate",
       [](MDIFreeWhileChanging& t, std::function<void()> f) {
         t.Children[1]->OnDeactivate = [f](TPersistent*) { f(); };
       }},
  };
  for (const TEventCase& event : events) {
    for (TMDIVictim victim : {mvFirst, mvSecond, mvFrame}) {
      const std::string where = std::string(event.Name) + " frees " + kVictimNames[victim];
      Build();
      ASSERT_EQ(Frame->ActiveMDIChild(), Children[1]) << where;
      TForm* first = Children[0];
      TGuard<TForm> firstAlive(first);
      TGuard<TForm> frame(Frame.get());
      event.Bind(*this, FreeOnce(victim));
      InputClick(*first, MaximiseButton(*first));
      Pump();
      if (!frame || !firstAlive) continue;
      EXPECT_EQ(Frame->ActiveMDIChild(), first) << where;
      EXPECT_EQ(first->WindowState(), wsMaximized) << where;
    }
  }
}

}  // namespace free_while_laying_out
