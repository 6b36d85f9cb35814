// Handlers of a toolbar's drag and buttons that Release (not delete) their sender, the
// toolbar or its dock panel: the rule says a released control is freed once the handler
// is done, never inside it, so the drag and the button go on whole. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Guard.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace toolbar_release {

// Builds on the drag scene with one captioned button on the toolbar. The constructor pumps
// messages once so that pending layout work is handled before a case works out screen points from
// the controls.
struct TScene : TDragScene {
  TScene() {
    Button->SetCaption(u"Open");
    Button->SetShowCaption(true);
    Button->SetVadToolBar(ToolBar);
    Application->ProcessMessages();
  }
  TPoint AbovePanel(int dy) const {
    // X comes from the grip point and Y from the top panel, so a dy of -40 gives a point 40 pixels
    // above the panel, straight over the grip.
    const TPoint grab = ToolBar->ClientToScreen(TPoint(3, 12));
    return TPoint(grab.X, Top.ClientToScreen(TPoint(0, 0)).Y + dy);
  }
  TPoint InBottomPanel() const { return Bottom.ClientToScreen(TPoint(Bottom.Width() / 2, Bottom.Height() / 2)); }
  void DragGrip(const std::vector<TPoint>& points) { DragThrough(*ToolBar, TPoint(3, 12), points); }
  TVadToolBarButton* Button = new TVadToolBarButton(&Form);
};

struct TReleaseCase {
  const char* Name;
  bool ReleasePanel;  // else the toolbar
  std::function<void(TScene&, std::function<void()> release)> Run;
};

const std::vector<TReleaseCase>& ReleaseCases() {
  static const std::vector<TReleaseCase> cases{
      {"undocked (floated) releases the toolbar, the drag goes on", false,
       [](TScene& s, auto release) {
         // The handler holds its own copy of release, so it does not depend on this lambda's
         // parameter staying alive.
         s.ToolBar->OnUnDocked = [release](TPersistent*) { release(); };
         const TPoint out = s.AbovePanel(-40);
         // The two extra points move the mouse on after the handler has run, so the drag has to
         // use the released toolbar again.
         s.DragGrip({out, TPoint(out.X + 10, out.Y - 10), TPoint(out.X + 20, out.Y - 20)});
       }},
      {"undocked releases the dock panel left", true,
       [](TScene& s, auto release) {
         s.ToolBar->OnUnDocked = [release](TPersistent*) { release(); };
         const TPoint out = s.AbovePanel(-40);
         s.DragGrip({out, TPoint(out.X + 10, out.Y - 10), TPoint(out.X + 20, out.Y - 20)});
       }},
      {"docked into another panel releases the toolbar", false,
       [](TScene& s, auto release) {
         s.ToolBar->OnDocked = [release](TPersistent*, TComponent*) { release(); };
         const TPoint to = s.InBottomPanel();
         s.DragGrip({s.AbovePanel(-40), to, TPoint(to.X + 10, to.Y), TPoint(to.X + 20, to.Y)});
       }},
      {"button click releases its toolbar", false,
       [](TScene& s, auto release) {
         s.Button->OnClick = [release](TPersistent*) { release(); };
         InputClick(*s.Button, TPoint(s.Button->Width() / 2, s.Button->Height() / 2));
         Application->ProcessMessages();
       }},
  };
  return cases;
}

TEST(ToolBarReleaseTest, HandlersThatReleaseTheToolBarOrItsPanelEndWhole) {
  for (const TReleaseCase& c : ReleaseCases()) {
    SCOPED_TRACE(c.Name);
    // Each case gets a new scene, because running it destroys the toolbar or the panel.
    auto s = std::make_unique<TScene>();
    TControl* victim = c.ReleasePanel ? static_cast<TControl*>(&s->Top) : s->ToolBar;
    // The guard is made before the case runs. Afterwards victim may dangle, so only the guard is
    // asked whether the control is gone.
    TGuard<TControl> gv(victim);
    c.Run(*s, [victim] { victim->Release(); });
    // The postponed free needs the message loop. By the end the control must be gone and no window
    // may still hold the mouse capture.
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    EXPECT_FALSE(gv);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

}  // namespace toolbar_release
