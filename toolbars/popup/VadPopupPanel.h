#pragma once
// The popup menu panels: an owner-drawn check list of a toolbar's controls
// in a borderless popup window, drawn with the menu styler's colours, with a
// further window for the children of a hot item.
#include <memory>

#include "toolbarbase/VadMenuStyler.h"
#include "toolbars/popup/VadPopupForm.h"
#include "toolbars/popup/VadPopupMenuItem.h"

namespace vad_toolbar {

class TVTBPopupWindow;

class TVTBCustomPopupPanel : public TPopupPanelBase {
  KES_CLASS(TVTBCustomPopupPanel, TPopupPanelBase)

 public:
  explicit TVTBCustomPopupPanel(TComponent* owner) : TPopupPanelBase(owner, 2) {}
};

class TVTBPopupPanel : public TVTBCustomPopupPanel {
  KES_CLASS(TVTBPopupPanel, TVTBCustomPopupPanel)

 public:
  explicit TVTBPopupPanel(TComponent* owner);

  // The item whose children are listed; setting it arranges them.
  TVTBMenuItem* Items() const { return FItems; }
  void SetItems(TVTBMenuItem* value);
  TCustomVadMenuStyler* VadMenuStyler() const { return FVadMenuStyler; }
  void SetVadMenuStyler(TCustomVadMenuStyler* value) { FVadMenuStyler = value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }
  int HotItem() const { return FHotItem; }
  void SetHotItem(int value);
  // The row whose sub-menu is open, -1 when none.
  int PopupItem() const { return FPopupItem; }
  bool ShowImageBar() const { return FShowImageBar; }
  void SetShowImageBar(bool value) { FShowImageBar = value; }
  bool ShowIconBar() const { return FShowIconBar; }
  void SetShowIconBar(bool value) { FShowIconBar = value; }
  TColor ImageBarColor() const { return FImageBarColor; }
  TColor ImageBarColorTo() const { return FImageBarColorTo; }
  // The sub-menu window, `nullptr` until a sub-menu first opens.
  TVTBPopupWindow* ItemPopup() const { return FItemPopup; }

  // Lays the listed items out in rows and sizes the panel to them.
  void ArrangeItems();
  // The first item whose rectangle holds the point (right and bottom edges outside); -1 when none.
  int IndexOfItemAt(int x, int y) const;
  // Shows or hides the item's linked control; its check follows.
  void ToggleCheck(int index);
  void InvalidateItem(int index);
  void ShowSubMenu();
  void HideSubMenu();
  // Forgets the hot row and closes the sub-menu, without repainting.
  void ResetHot();

 protected:
  void Paint() override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseLeave(TMessage& message) override;

 private:
  int ItemCount() const { return FItems ? FItems->Count() : 0; }
  TVTBMenuItem* Item(int index) const { return FItems->GetItem(index); }
  bool AnyItemHasImage() const;
  TVTBPopupWindow* OwnWindow() const;
  void CreateItemPopup();
  void FillBar(const TRect& b, TColor color, TColor colorTo);
  void DrawItem(int index);
  void DrawHotBackground(const TRect& r);
  void DrawCheck(int index, const TRect& i);
  void DrawItemImage(int index, const TRect& a);

  TVTBMenuItem* FItems = nullptr;
  TCustomVadMenuStyler* FVadMenuStyler = nullptr;
  int FItemHeight = 24;
  int FHotItem = -1;
  int FPopupItem = -1;
  bool FShowImageBar = false;
  bool FShowIconBar = false;
  int FImageBarSize = 20;
  TColor FImageBarColor = TColor(0x808080);
  TColor FImageBarColorTo = clNone;
  TVTBPopupWindow* FItemPopup = nullptr;  // owned by the panel as a component
};

class TVTBPopupWindow : public TPopupPanelForm {
  KES_CLASS(TVTBPopupWindow, TPopupPanelForm)

 public:
  // Creates its panel with itself as owner and parent.
  explicit TVTBPopupWindow(TComponent* owner);

  TVTBPopupPanel* PopupPanel() const { return FPopupPanel; }
  // The window keeps the panel it made.
  void SetPopupPanel(TVTBPopupPanel*) {}
  // The root item the window owns; created by CreateItems.
  TVTBMenuItem* RootItems() const { return FItems.get(); }
  // Creates the root item and hands it to the panel.
  void CreateItems();
  // The panel forgets its hot row and sub-menu, then the window hides.
  void Hide();

 protected:
  void HideWindow() override { Hide(); }

 private:
  TVTBPopupPanel* FPopupPanel;
  std::unique_ptr<TVTBMenuItem> FItems;
};

}  // namespace vad_toolbar
