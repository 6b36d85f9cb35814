#pragma once
// What the popup tests share: a toolbar form, the message loop run while the popups' 1 ms
// timers tick, and the middle of an item's rectangle to point at.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace popup_tests {

// A form with a toolbar "Standard": New, a separator, Open and a hidden Print.
inline const char16_t* const kStandardToolBarForm =
    uR"(object StandardForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 90
  object ToolBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 300
    Height = 26
    Caption = 'Standard'
    object btnNew: TVadToolBarButton
      Left = 2
      Top = 2
      Caption = 'New'
    end
    object sepFile: TVadToolBarSeparator
      Left = 26
      Top = 2
    end
    object btnOpen: TVadToolBarButton
      Left = 40
      Top = 2
      Caption = 'Open'
    end
    object btnHidden: TVadToolBarButton
      Left = 70
      Top = 2
      Caption = 'Print'
      Visible = False
    end
  end
end
)";

// The form above, its classes registered, shown.
inline std::unique_ptr<TForm> ShowStandardToolBarForm() {
  vad_toolbar::RegisterToolBarClasses();
  vad_toolbar::RegisterToolBarButtonClasses();
  vad_toolbar::RegisterToolBarControlClasses();
  return toolbar_tests::ShowTextForm(kStandardToolBarForm);
}

inline void PumpPopups() { Application->ProcessMessages(); }

// Runs the loop until Done holds, a second at most.
inline void PumpPopupsUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    PumpPopups();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Long enough for a started hide timer to have ticked.
inline void PumpPopupsAWhile() {
  for (int i = 0; i < 10; ++i) {
    PumpPopups();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline TPoint MiddleOf(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

}  // namespace popup_tests
