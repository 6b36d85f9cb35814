#pragma once
// What a ribbon page and its pager do for the keyboard of the toolbars on the
// page: the toolbars' key-tip mode, the typed key-tip characters, the order
// of the page's toolbars and the way back to the pager. The ribbon page
// implements it.
#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"

class TControl;

namespace vad_toolbar {

class TVadCustomToolBar;
class IVadCompactRibbonPopup;

class IVadRibbonKeysPage {
 public:
  virtual ~IVadRibbonKeysPage() = default;
  // The page's toolbars show their key tips.
  virtual bool ToolBarShortCutShowing() const = 0;
  // The page's tab shows its key tip.
  virtual bool TabShortCutShowing() const = 0;
  virtual void ShowToolBarShortCutHints() = 0;
  virtual void HideToolBarShortCutHints() = 0;
  // Appends a typed key-tip character and offers the text to the toolbars;
  // a complete match ends the toolbars' key-tip mode.
  virtual void TypeToolBarShortCut(char16_t theChar) = 0;
  // The page's visible toolbars in placing order.
  virtual std::vector<TVadCustomToolBar*> VisibleToolBars() const = 0;
  virtual bool HasPager() const = 0;
  // The pager takes the focus as by a key press.
  virtual void FocusPagerByKey() = 0;
  // The focus goes back to where it was before key tips began.
  virtual void RestorePagerFocus() = 0;
  // False when a handler placing a tip freed the page (with the pager, or alone).
  virtual bool ShowTabShortCutHints() = 0;
  virtual void HideFloatingRibbon() = 0;
};

// The minimised ribbon's popup a page lies in; `nullptr` for a page in the pager or any other control.
IVadCompactRibbonPopup* MinimizedRibbonPopupOf(const TControl* page);

// The key codes typed into key tips: digits, letters (both cases) and the
// keypad's 1 to 9 (codes 97 to 105), which stand for their digit.
bool IsKeyTipKey(WORD key);
char16_t KeyTipChar(WORD key);

// The beep for typed key tips that match nothing (the system's default beep);
// tests replace it to count the beeps.
void KeyTipBeep();
void SetKeyTipBeep(std::function<void()> beep);

}  // namespace vad_toolbar
