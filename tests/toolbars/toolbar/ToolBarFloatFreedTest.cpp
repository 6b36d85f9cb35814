// Handlers of a toolbar on its way to floating, floating, and dragged back into
// a dock panel by its caption, that free the toolbar or a dock panel: the drag
// and the floating window go on only with what is left. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace toolbar_float_freed {

// A point on the grip, in toolbar coordinates. Pressing here starts a drag while the toolbar is
// docked.
const TPoint kGrip(3, 12);

struct TScene : TDragScene {
  TPoint AbovePanel(int dy) const {
    const TPoint grab = ToolBar->ClientToScreen(kGrip);
    return TPoint(grab.X, Top.ClientToScreen(TPoint(0, 0)).Y + dy);
  }
  void Float() {
    // Sixty pixels above the panel is well past the floating margin, so a single move is enough.
    DragThrough(*ToolBar, kGrip, {AbovePanel(-60)});
    ASSERT_EQ(ToolBar->ToolBarState(), tsFloating);
  }
  void ClickAt(TPoint client) {
    // The screen point is worked out once, before any input is sent. The click may free the
    // toolbar, and nothing after this line touches it.
    const TPoint p = ToolBar->ClientToScreen(client);
    std::vector<INPUT> inputs{MouseInputAt(p, MOUSEEVENTF_MOVE), MouseInputAt(p, MOUSEEVENTF_LEFTDOWN),
                              MouseInputAt(p, MOUSEEVENTF_LEFTUP)};
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Application->ProcessMessages();
  }
};

enum TVictim : uint8_t { vToolBar, vTop, vBottom };

struct TCase {
  const char* Name;
  TVictim Victim;
  // Sets the handler (which calls free) and gives the input.
  std::function<void(TScene&, std::function<void()> free)> Run;
};

// The list is built on first use and then kept, so the suite's registration below can ask for its
// size and each test can index the same entries.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"can float frees the toolbar", vToolBar,
       [](TScene& s, auto free) {
         // The handler copies free because it stays on the toolbar after Run has returned, when
         // the parameter is gone.
         s.ToolBar->OnCanFloat = [free](TPersistent*, bool&) { free(); };
         const TPoint out = s.AbovePanel(-60);
         // The second point gives the drag one more move after the handler has freed its victim.
         DragThrough(*s.ToolBar, kGrip, {out, TPoint(out.X + 10, out.Y - 10)});
       }},
      {"can float frees the dock panel left", vTop,
       [](TScene& s, auto free) {
         s.ToolBar->OnCanFloat = [free](TPersistent*, bool&) { free(); };
         const TPoint out = s.AbovePanel(-60);
         DragThrough(*s.ToolBar, kGrip, {out, TPoint(out.X + 10, out.Y - 10)});
       }},
      {"floating, its close button, close frees the toolbar", vToolBar,
       [](TScene& s, auto free) {
         s.Float();
         s.ToolBar->OnClose = [free](TPersistent*) { free(); };
         const TRect close = s.ToolBar->GetCloseButtonRect();
         s.ClickAt(TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2));
       }},
      {"floating, its close button, close frees the dock panel it came from", vTop,
       [](TScene& s, auto free) {
         s.Float();
         // With auto-dock on, the close button sends the toolbar back to its panel. The free
         // therefore hangs on OnDocked, and the panel goes just as the toolbar lands in it.
         s.ToolBar->SetAutoDockOnClose(true);
         s.ToolBar->OnDocked = [free](TPersistent*, TComponent*) { free(); };
         const TRect close = s.ToolBar->GetCloseButtonRect();
         s.ClickAt(TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2));
       }},
  };
  return cases;
}

class ToolBarFloatFreedTest : public testing::TestWithParam<size_t> {};

TEST_P(ToolBarFloatFreedTest, HandlersFreeingTheToolBarOrAPanelWhileItFloatsLeaveTheRestWhole) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  auto s = std::make_unique<TScene>();
  TComponent* victim = c.Victim == vToolBar ? static_cast<TComponent*>(s->ToolBar)
                       : c.Victim == vTop   ? &s->Top
                                            : &s->Bottom;
  // The guard empties itself when the victim is destroyed, so despite its name it tests true while
  // the victim still exists.
  TGuard<TComponent> gone(victim);
  bool freed = false;
  c.Run(*s, [&freed, &gone] {
    // An event can come more than once, even while the victim is being destroyed. The flag is set
    // before the delete so that such a nested call returns at once.
    if (freed || !gone) return;
    freed = true;
    delete gone.Get();
  });
  // Messages still queued for the freed component or its window get their chance to run here,
  // while the rest of the scene exists.
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  // If the handler never fired, the other checks could say nothing about freeing, so this one
  // proves that the case took its intended path.
  EXPECT_TRUE(freed);
  EXPECT_FALSE(gone);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The range leaves out its end, so four cases give indexes 0 to 3, and a case added to the list is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, ToolBarFloatFreedTest, testing::Range<size_t>(0, Cases().size()));

}  // namespace toolbar_float_freed
