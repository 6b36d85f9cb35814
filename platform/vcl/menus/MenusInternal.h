#pragma once
// Private: the popup windows of an open menu and the strip of a main menu.
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/menus/Menus.h"

// Shows root's sub-items at a screen point and runs a nested loop until the
// menu closes; the chosen item, nullptr when the menu was cancelled.
TMenuItem* RunMenu(TMenu& menu, TMenuItem& root, TPoint at, TPopupAlignment alignment);
// The look of an item that draws itself the default way.
void DrawMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);

// The strip of a form's main menu: the top-level items in a row. Clicking an
// item, or its access key with Alt, opens its sub-menu below it (an item
// without sub-items is clicked).
class TMenuBar : public TCustomControl {
 public:
  TMenuBar(TWinControl& form, TMainMenu& menu);
  ~TMenuBar() override;
  static int BarHeight();
  // The place of a top-level item on the strip, in client coordinates; empty when not shown.
  TRect ItemRect(const TMenuItem* item);
  // Opens the visible, enabled top-level item with this access key; false when none has it.
  bool OpenByHotkey(char16_t key);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  std::vector<TMenuItem*> VisibleItems() const;
  void Open(TMenuItem& item);

  TMainMenu& FMenu;
  TMenuItem* FOpen = nullptr;
};

// Where a top-level item is on a shown menu strip, in screen coordinates; empty when it is on none.
TRect MenuBarItemRect(const TMenuItem* item);
