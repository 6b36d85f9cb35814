// A balloon hint clicked, or closed by its close button, whose handler frees the balloon or the
// window holding it (a tip the program shows once): the click goes no further. Run under ASan:
// a read of what the handler freed is the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "controls/VadBalloonHint.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FormText.h"

namespace balloon_close_frees {

const char16_t* const kTipForm =
    uR"(object TipForm: TForm
  Left = 300
  Top = 200
  ClientWidth = 400
  ClientHeight = 300
  object DataType: TPanel
    Left = 40
    Top = 60
    Width = 120
    Height = 21
  end
  object BalloonHint: TQvBalloonHint
    Options = [boShowCloseBtn]
  end
end
)";

// beCloseAfterButton also clicks the close button, but binds OnClose, which runs as a result of
// that click.
enum TBalloonEvent { beCloseButton, beClick, beCloseAfterButton };

struct TBalloonCase {
  const char* Name;
  TBalloonEvent Event;    // the handler that frees
  const char16_t* Freed;  // BalloonHint, or TipForm for the form
};

void PrintTo(const TBalloonCase& c, std::ostream* out) { *out << c.Name; }

class ABalloonHandler : public testing::TestWithParam<TBalloonCase> {};

// Shows a balloon, binds one handler that frees the victim, clicks once, and checks that the
// handler ran once and the victim is gone.
TEST_P(ABalloonHandler, MayFreeTheBalloonOrItsForm) {
  RegisterBalloonHintClasses();
  RegisterClasses<TPanel>();
  const TBalloonCase& c = GetParam();
  // Held by a plain pointer because the handler may delete the form; an owning pointer would
  // delete it a second time.
  auto* form = new TForm(nullptr);
  test_support::ReadFormText(*form, kTipForm);
  form->Show();
  Pump();
  // The guard turns false once the form is freed, which decides at the end whether the test still
  // has to delete it.
  const TGuard<TForm> formLeft(form);
  auto* balloon = static_cast<TQvBalloonHint*>(form->FindComponent(u"BalloonHint"));
  auto* anchor = static_cast<TControl*>(form->FindComponent(u"DataType"));
  balloon->ActivateHint(anchor, u"Drop files here to add them", u"Tip", 0);
  Pump();
  TQvBalloonWindowEx& window = *balloon->BalloonWindow();
  const TRect button = window.CloseBtnRect();
  const TPoint onButton{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
  // The form is not among its own components, so its name is matched here instead of being looked
  // up.
  const TGuard<TComponent> victim(std::u16string(c.Freed) == u"TipForm" ? form : form->FindComponent(c.Freed));
  int runs = 0;
  const auto freeOnce = [&] {
    // The count rises before the delete, so a handler fired again by the freeing is counted but
    // does not delete twice.
    if (runs++ == 0 && victim) delete victim.Get();
  };
  switch (c.Event) {
    case beCloseButton: balloon->OnCloseBtnClick = [&](TPersistent*, bool&) { freeOnce(); }; break;
    case beClick: balloon->OnBalloonClick = [&](TPersistent*) { freeOnce(); }; break;
    case beCloseAfterButton: balloon->OnClose = [&](TPersistent*) { freeOnce(); }; break;
  }
  // The body click lands 30 pixels left of the button and 10 below its middle, so it misses the
  // button.
  InputClick(window, c.Event == beClick ? TPoint{button.Left - 30, onButton.Y + 10} : onButton);
  Pump();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(victim);
  // The form is left when only the balloon was the victim.
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(
    BalloonCloseFrees, ABalloonHandler,
    testing::Values(TBalloonCase{"close button frees the balloon", beCloseButton, u"BalloonHint"},
                    TBalloonCase{"close button frees the form", beCloseButton, u"TipForm"},
                    TBalloonCase{"click frees the balloon", beClick, u"BalloonHint"},
                    TBalloonCase{"click frees the form", beClick, u"TipForm"},
                    TBalloonCase{"close after the button frees the balloon", beCloseAfterButton, u"BalloonHint"},
                    TBalloonCase{"close after the button frees the form", beCloseAfterButton, u"TipForm"}),
    [](const testing::TestParamInfo<TBalloonCase>& info) {
      // Test names may hold only letters, digits and underscores, so "click frees the form"
      // becomes "clickfreestheform".
      std::string name;
      for (const char* at = info.param.Name; *at; ++at)
        if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
      return name;
    });

}  // namespace balloon_close_frees
