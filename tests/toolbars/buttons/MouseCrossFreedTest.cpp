// The mouse moving onto or off a family control: the panel holding it hears of the crossing
// first (as a bar tracking the control under the mouse does), then the control's own
// OnMouseEnter or OnMouseLeave runs. Either handler may free the control, its panel or the
// form; the control's own handling stops there. Run under ASan: a read of what the handler
// freed is the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/parts/VadPageScrollButton.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/parts/VadVistaButton.h"

using namespace vad_toolbar;

namespace mouse_cross_freed {

// A panel that hears the mouse cross the controls on it and runs the test's step then.
class TCrossWatchPanel : public TPanel {
  KES_CLASS(TCrossWatchPanel, TPanel)

 public:
  using TPanel::TPanel;
  std::function<void()> Step;

  void WndProc(TMessage& message) override {
    const bool aboutChild = (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) && message.LParam != 0;
    const TGuard<TCrossWatchPanel> self(this);
    TPanel::WndProc(message);
    if (self && aboutChild && Step) Step();
  }
};

KES_PUBLISHED(TCrossWatchPanel) {}

// The form, with the crossed control's class put in between.
const char16_t* const kFormHead =
    uR"(object CrossForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 360
  ClientHeight = 200
  object pnlTools: TCrossWatchPanel
    Left = 10
    Top = 10
    Width = 320
    Height = 160
    object ctlCrossed: )";
const char16_t* const kFormTail =
    uR"(
      Left = 20
      Top = 20
      Width = 90
      Height = 40
    end
  end
end
)";

// Each class keeps its own enter and leave events, or the platform's.
template <class T>
void SetOwnEvents(TControl& control, const TNotifyEvent& enter, const TNotifyEvent& leave) {
  auto& crossed = static_cast<T&>(control);
  crossed.OnMouseEnter = enter;
  crossed.OnMouseLeave = leave;
}

struct TCrossedClass {
  const char16_t* Name;
  void (*SetEvents)(TControl&, const TNotifyEvent&, const TNotifyEvent&);
};

void PrintTo(const TCrossedClass& c, std::ostream* out) {
  for (const char16_t* at = c.Name; *at; ++at) *out << static_cast<char>(*at);
}

const TCrossedClass kCrossedClasses[] = {
    {u"TVadGlowButton", SetOwnEvents<TVadGlowButton>},
    {u"TVadVistaButton", SetOwnEvents<TVadVistaButton>},
    {u"TVadPageScrollButton", SetOwnEvents<TVadPageScrollButton>},
    {u"TVadToolBarButton", SetOwnEvents<TVadToolBarButton>},
    {u"TVadToolBarPager", SetOwnEvents<TControl>},
};

enum TCrossing { cEnter, cLeave };
enum THeardBy { hPanel, hOwnEvent };

using TCrossCase = std::tuple<TCrossedClass, TCrossing, THeardBy, const char16_t*>;

class AMouseCrossingAFamilyControl : public testing::TestWithParam<TCrossCase> {
 protected:
  static void SetUpTestSuite() {
    RegisterGlowButtonClasses();
    RegisterQuickAccessClasses();
    RegisterRibbonClasses();
    RegisterToolBarButtonClasses();
    RegisterClasses<TVadPageScrollButton, TCrossWatchPanel>();
  }
};

TEST_P(AMouseCrossingAFamilyControl, StopsWhenAHandlerFreedTheControlItsPanelOrTheForm) {
  const auto& [crossedClass, crossing, heardBy, freedName] = GetParam();
  TForm* form =
      toolbar_tests::ShowTextForm((kFormHead + std::u16string(crossedClass.Name) + kFormTail).c_str()).release();
  const TGuard<TForm> formLeft(form);
  auto* panel = static_cast<TCrossWatchPanel*>(form->FindComponent(u"pnlTools"));
  auto* crossed = static_cast<TControl*>(form->FindComponent(u"ctlCrossed"));
  ASSERT_TRUE(panel && crossed);
  const TGuard<TComponent> victim(std::u16string(freedName) == u"CrossForm" ? form : form->FindComponent(freedName));
  if (crossing == cLeave) InputMouseMove(*crossed, TPoint(10, 10));
  Application->ProcessMessages();
  int runs = 0;
  const auto freeOnce = [&] {
    if (runs++ == 0 && victim) delete victim.Get();
  };
  const TNotifyEvent ownEvent = [&](TPersistent*) {
    if (heardBy == hOwnEvent) freeOnce();
  };
  crossedClass.SetEvents(*crossed, crossing == cEnter ? ownEvent : nullptr, crossing == cLeave ? ownEvent : nullptr);
  panel->Step = [&] {
    if (heardBy == hPanel) freeOnce();
  };
  if (crossing == cEnter) InputMouseMove(*crossed, TPoint(10, 10));
  else InputMouseMove(*panel, TPoint(250, 130));
  Application->ProcessMessages();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(victim);
  if (formLeft) delete form;
}

std::string CaseName(const testing::TestParamInfo<TCrossCase>& info) {
  const auto& [crossedClass, crossing, heardBy, freedName] = info.param;
  std::string name;
  for (const char16_t* at = crossedClass.Name; *at; ++at) name += static_cast<char>(*at);
  name += crossing == cEnter ? "Entering" : "Leaving";
  name += heardBy == hPanel ? "PanelFrees" : "OwnEventFrees";
  for (const char16_t* at = freedName; *at; ++at)
    if (std::isalnum(*at)) name += static_cast<char>(*at);
  return name;
}

INSTANTIATE_TEST_SUITE_P(MouseCrossFreed, AMouseCrossingAFamilyControl,
                         testing::Combine(testing::ValuesIn(kCrossedClasses), testing::Values(cEnter, cLeave),
                                          testing::Values(hPanel, hOwnEvent),
                                          testing::Values(u"ctlCrossed", u"pnlTools", u"CrossForm")),
                         CaseName);

}  // namespace mouse_cross_freed
