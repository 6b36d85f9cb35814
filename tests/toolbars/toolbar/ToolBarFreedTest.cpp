// Handlers of a docked toolbar, its buttons and its drag that free their
// sender, the toolbar or its dock panel, driven by mouse and key input given
// as a device gives it: what fired the event goes on only with what is left,
// and a move the handler made stands.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Threads.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "platform/rtl/Guard.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace toolbar_freed {

// Tells which watched components were freed.
struct TFreeWatch : TComponent {
  TFreeWatch() : TComponent(nullptr) {}
  ~TFreeWatch() override {
    for (TComponent* c : Watched)
      if (!Gone.count(c)) c->RemoveFreeNotification(this);
  }
  void Watch(TComponent* c) {
    Watched.push_back(c);
    c->FreeNotification(this);
  }
  std::set<TComponent*> Gone;
  std::vector<TComponent*> Watched;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Gone.insert(component);
  }
};

// The drag scene with a third dock panel on the left, a button and a glow
// button on the toolbar, each with a drop-down menu of one item.
struct TScene : TDragScene {
  TScene() {
    Left.SetName(u"LeftPanel");
    Left.SetAlign(daLeft);
    Left.SetParent(&Form);
    Button->SetCaption(u"Open");
    Button->SetShowCaption(true);
    Button->SetVadToolBar(ToolBar);
    Glow->SetCaption(u"Save");
    Glow->SetBounds(0, 0, 40, 22);
    ToolBar->AddToolBarControl(Glow);
    Item->SetCaption(u"Recent");
    Menu.Items()->Add(Item);
    Application->ProcessMessages();
    for (TComponent* c : std::initializer_list<TComponent*>{ToolBar, &Top, Button, Glow}) Watch.Watch(c);
  }
  ~TScene() {
    while_modal::Step = nullptr;
    if (while_modal::Timer) KillTimer(nullptr, while_modal::Timer);
  }
  bool Gone(TComponent* c) const { return Watch.Gone.count(c) > 0; }
  // Frees the component once (an event may come again while it goes).
  void Free(TComponent* c) {
    if (Freed || Gone(c)) return;
    Freed = true;
    delete c;
  }
  void ClickAt(TControl& control, TPoint client) {
    const TPoint p = control.ClientToScreen(client);
    std::vector<INPUT> inputs{MouseInputAt(p, MOUSEEVENTF_MOVE), MouseInputAt(p, MOUSEEVENTF_LEFTDOWN),
                              MouseInputAt(p, MOUSEEVENTF_LEFTUP)};
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Application->ProcessMessages();
  }
  // The menu that drops takes Down and Enter: its item is chosen.
  void ChooseItemOfMenuDroppedBy(TControl& control, TPoint client) {
    WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_DOWN, VK_RETURN}); });
    ClickAt(control, client);
    Application->ProcessMessages();
  }
  TPoint AbovePanel(int dy) const {
    const TPoint grab = ToolBar->ClientToScreen(TPoint(3, 12));
    return TPoint(grab.X, Top.ClientToScreen(TPoint(0, 0)).Y + dy);
  }
  TPoint InBottomPanel() const { return Bottom.ClientToScreen(TPoint(Bottom.Width() / 2, Bottom.Height() / 2)); }
  void DragGrip(const std::vector<TPoint>& points) { DragThrough(*ToolBar, TPoint(3, 12), points); }
  // A second toolbar takes a row of its own below; the first, dragged down into it, leaves its
  // row, and the panel shrinks by one row: its resizing calls free.
  void DragIntoTheRowBelow(const std::function<void()>& free) {
    TVadToolBar* second = AddToolBar(Top, u"ToolBar2", 2, 23);
    Application->ProcessMessages();
    Top.OnResize = [free](TPersistent*) { free(); };
    const int secondRowTop = Top.Rows().Items(second->Row())->RowRect().Top;
    const TPoint grip = ToolBar->ClientToScreen(TPoint(3, 12));
    const TPoint below(grip.X, Top.ClientToScreen(TPoint(0, secondRowTop + 12)).Y);
    DragGrip({below, TPoint(below.X + 5, below.Y)});
  }

  TVadDockPanel& Left = *new TVadDockPanel(&Form);
  TVadToolBarButton* Button = new TVadToolBarButton(&Form);
  TVadGlowButton* Glow = new TVadGlowButton(&Form);
  TVadPopupMenu Menu{&Form};
  TMenuItem* Item = new TMenuItem(&Menu);
  TFreeWatch Watch;
  bool Freed = false;
};

enum TVictim : uint8_t { vToolBar, vPanel, vButton, vGlow };

TComponent* VictimOf(TScene& s, TVictim v) {
  switch (v) {
    case vToolBar: return s.ToolBar;
    case vPanel: return &s.Top;
    case vButton: return s.Button;
    case vGlow: return s.Glow;
  }
  return nullptr;
}

struct TToolBarCase {
  const char* Name;
  TVictim Victim;
  // Sets the handler (which calls free) and gives the input.
  std::function<void(TScene&, std::function<void()> free)> Run;
};

TPoint Middle(TControl& c) { return TPoint(c.Width() / 2, c.Height() / 2); }

const std::vector<TToolBarCase>& ToolBarCases() {
  static const std::vector<TToolBarCase> cases{
      {"button click frees its toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.Button->OnClick = [free](TPersistent*) { free(); };
         s.ClickAt(*s.Button, Middle(*s.Button));
       }},
      {"button click frees the button", vButton,
       [](TScene& s, auto free) {
         s.Button->OnClick = [free](TPersistent*) { free(); };
         s.ClickAt(*s.Button, Middle(*s.Button));
       }},
      {"button click frees the dock panel", vPanel,
       [](TScene& s, auto free) {
         s.Button->OnClick = [free](TPersistent*) { free(); };
         s.ClickAt(*s.Button, Middle(*s.Button));
       }},
      {"button press frees its toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.Button->OnMouseDown = [free](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
         s.ClickAt(*s.Button, Middle(*s.Button));
       }},
      {"button drop-down item frees its toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.Button->SetDropDownButton(true);
         s.Button->SetDropDownMenu(&s.Menu);
         s.Item->OnClick = [free](TPersistent*) { free(); };
         s.ChooseItemOfMenuDroppedBy(*s.Button, TPoint(s.Button->Width() - 5, s.Button->Height() / 2));
       }},
      // Enter clicks the form's default button, which then lets go of its pressed look.
      {"glow button click by Enter, as the default button, frees its toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.Glow->SetDefault(true);
         s.Glow->OnClick = [free](TPersistent*) { free(); };
         auto* edit = new TEdit(&s.Form);
         edit->SetBounds(10, 120, 80, 21);
         edit->SetParent(&s.Form);
         s.ClickAt(*edit, TPoint(5, 5));
         PressKeys({VK_RETURN});
         Application->ProcessMessages();
       }},
      {"glow button drop-down item frees the glow button", vGlow,
       [](TScene& s, auto free) {
         s.Glow->SetDropDownButton(true);
         s.Glow->SetDropDownSplit(false);
         s.Glow->SetDropDownMenu(&s.Menu);
         s.Item->OnClick = [free](TPersistent*) { free(); };
         s.ChooseItemOfMenuDroppedBy(*s.Glow, Middle(*s.Glow));
       }},
      {"glow button sized by its handler frees the glow button", vGlow,
       [](TScene& s, auto free) {
         s.Glow->OnSetButtonSize = [free](TPersistent*, int&, int&) { free(); };
         // Turning autosize on sizes it at once, and the handler frees it there.
         const TGuard<TComponent> glow(s.Glow);
         s.Glow->SetAutoSize(true);
         if (glow) s.Glow->SetCaption(u"Save all");
         Application->ProcessMessages();
       }},
      {"glow button sized by its handler frees its toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.Glow->OnSetButtonSize = [free](TPersistent*, int&, int&) { free(); };
         // Turning autosize on sizes it at once, and the handler frees it there.
         const TGuard<TComponent> glow(s.Glow);
         s.Glow->SetAutoSize(true);
         if (glow) s.Glow->SetCaption(u"Save all");
         Application->ProcessMessages();
       }},
      {"toolbar press frees the toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.ToolBar->OnMouseDown = [free](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
         s.ClickAt(*s.ToolBar, TPoint(3, 12));
       }},
      {"undocked frees the toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.ToolBar->OnUnDocked = [free](TPersistent*) { free(); };
         const TPoint out = s.AbovePanel(-40);
         s.DragGrip({out, TPoint(out.X + 10, out.Y - 10)});
       }},
      {"undocked frees the dock panel left", vPanel,
       [](TScene& s, auto free) {
         s.ToolBar->OnUnDocked = [free](TPersistent*) { free(); };
         const TPoint out = s.AbovePanel(-40);
         s.DragGrip({out, TPoint(out.X + 10, out.Y - 10)});
       }},
      {"docked into another panel frees the toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.ToolBar->OnDocked = [free](TPersistent*, TComponent*) { free(); };
         const TPoint to = s.InBottomPanel();
         s.DragGrip({s.AbovePanel(-40), to, TPoint(to.X + 10, to.Y)});
       }},
      // The drag goes on: out of the new panel, it floats past where the freed panel lay.
      {"docked into another panel frees the panel left", vPanel,
       [](TScene& s, auto free) {
         s.ToolBar->OnDocked = [free](TPersistent*, TComponent*) { free(); };
         const TPoint to = s.InBottomPanel();
         const TPoint out = s.AbovePanel(-40);
         s.DragGrip({out, to, TPoint(to.X + 10, to.Y), out, TPoint(out.X + 10, out.Y)});
       }},
      {"docked again by the close button frees the toolbar", vToolBar,
       [](TScene& s, auto free) {
         const TPoint out = s.AbovePanel(-40);
         s.DragGrip({out});
         ASSERT_EQ(s.ToolBar->ToolBarState(), tsFloating);
         s.ToolBar->SetAutoDockOnClose(true);
         s.ToolBar->OnDocked = [free](TPersistent*, TComponent*) { free(); };
         const TRect close = s.ToolBar->GetCloseButtonRect();
         s.ClickAt(*s.ToolBar, TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2));
       }},
      {"joining the row below shrinks the dock panel, whose resizing frees the toolbar", vToolBar,
       [](TScene& s, auto free) { s.DragIntoTheRowBelow(free); }},
      {"joining the row below shrinks the dock panel, whose resizing frees the panel", vPanel,
       [](TScene& s, auto free) { s.DragIntoTheRowBelow(free); }},
      // A worker's call, queued as the drag starts, frees the toolbar before the loop takes the
      // move and the release given after the press: the form beneath the pointer gets them.
      {"a worker's queued call frees the toolbar being dragged", vToolBar,
       [](TScene& s, auto free) {
         s.ToolBar->OnMouseDown = [free](TPersistent*, TMouseButton, TShiftState, int, int) {
           std::thread([free] { TThread::Queue(nullptr, free); }).join();
         };
         int releases = 0;
         s.Form.OnMouseUp = [&releases](TPersistent*, TMouseButton, TShiftState, int, int) { ++releases; };
         s.DragGrip({s.Form.ClientToScreen(TPoint(s.Form.ClientWidth() * 3 / 4, s.Form.ClientHeight() / 2))});
         s.Form.OnMouseUp = nullptr;
         EXPECT_EQ(releases, 1);
       }},
  };
  return cases;
}

TEST(ToolBarFreedTest, HandlersThatFreeTheirSenderOrItsOwnerLeaveTheRestWhole) {
  for (const TToolBarCase& c : ToolBarCases()) {
    SCOPED_TRACE(c.Name);
    auto s = std::make_unique<TScene>();
    TComponent* victim = VictimOf(*s, c.Victim);
    c.Run(*s, [&s, victim] { s->Free(victim); });
    Application->ProcessMessages();
    EXPECT_TRUE(s->Gone(victim));
    EXPECT_EQ(GetCapture(), nullptr);
    // What is left still answers the mouse.
    if (!s->Gone(s->Button)) {
      int clicks = 0;
      s->Button->OnClick = [&clicks](TPersistent*) { ++clicks; };
      s->Button->SetDropDownButton(false);
      s->ClickAt(*s->Button, Middle(*s->Button));
      EXPECT_EQ(clicks, 1);
    }
  }
}

// A program that docks the toolbar elsewhere when it lands in a panel: the
// drop tells it once, and the toolbar stays where the handler put it.
TEST(ToolBarFreedTest, ADockedHandlerThatDocksElsewhereIsToldOnceAndWins) {
  TScene s;
  std::vector<std::string> told;
  s.ToolBar->OnDocked = [&](TPersistent*, TComponent* panel) {
    told.push_back(StringToUtf8(static_cast<TControl*>(panel)->Name()));
    if (panel == &s.Bottom) s.ToolBar->SetParent(&s.Left);
  };
  const TPoint to = s.InBottomPanel();
  s.DragGrip({s.AbovePanel(-40), to, TPoint(to.X + 10, to.Y), TPoint(to.X + 20, to.Y)});
  EXPECT_EQ(told, (std::vector<std::string>{"BottomPanel"}));
  EXPECT_EQ(s.ToolBar->Parent(), &s.Left);
  EXPECT_EQ(s.ToolBar->ToolBarState(), tsDocked);
  EXPECT_FALSE(s.ToolBar->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(s.ToolBar->FloatingWindow(), nullptr);
}

}  // namespace toolbar_freed
