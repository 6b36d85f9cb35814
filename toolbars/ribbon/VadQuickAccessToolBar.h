#pragma once
// The ribbon's quick access toolbar: a small bar of command buttons in the
// pager's caption band next to the application icon, or a full-width strip
// below the pages. Controls that do not fit move into an overflow window
// opened from a double-arrow button; an optional customize button opens the
// application's drop-down menu; the icon opens the form's system menu.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadVistaButton.h"

class TCustomImageList;

namespace vad_toolbar {

class TOptionSelectorWindow;
class TControlSelectorPanel;

// The application icon's button: a glow button with no behaviour of its own.
class TAppIconGlowButton : public TVadGlowButton {
  KES_CLASS(TAppIconGlowButton, TVadGlowButton)

 public:
  explicit TAppIconGlowButton(TComponent* AOwner) : TVadGlowButton(AOwner) {}
};

class TVadCustomQuickAccessToolBar : public TCustomControl {
  KES_CLASS(TVadCustomQuickAccessToolBar, TCustomControl)

 public:
  explicit TVadCustomQuickAccessToolBar(TComponent* AOwner);
  ~TVadCustomQuickAccessToolBar() override;

  void AddToolBarControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // Frees every control but the special ones, shown or hidden.
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  void Update() override;
  void HideOverflowWindow();
  void SetParent(TWinControl* Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TAppIconGlowButton* App() const { return FApp; }
  bool FullSize() const { return FFullSize; }
  void SetFullSize(bool Value);
  bool IsAeroVista() const { return FIsAeroVista; }
  void SetAeroVista(bool Value);
  bool ShowCustomizeOption() const { return FShowCustomizeOption; }
  void SetShowCustomizeOption(bool Value);
  String CustomizeHint() const { return FCustomizeHint; }
  void SetCustomizeHint(const String& Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TPopupMenu* DropDownPopupMenu() const { return FDropDownPopupMenu; }
  void SetDropDownPopupMenu(TPopupMenu* Value);
  bool AppIconAlphaBlended() const { return FAppIconAlphaBlended; }
  void SetAppIconAlphaBlended(bool Value);
  TNotifyEvent OnCustomizeClick;

  // ---- calls from the pager ----
  void StylerChanged(int Kind);
  void SetColorTones(const TColorTones& Tones);
  void ShowKeyTips();
  void HideKeyTips();
  bool ProcessKeyTip(const String& Text, int& Count);
  void UpdateControlList();
  void UpdateSize();
  void ArrangeControls(bool AlsoSize = false);
  void UpdateHiddenControls();
  void UpdateAppIcon();
  // The whole layout sequence: list, size, arrange, overflow.
  void Relayout();
  TCustomVadToolBarStyler* GetStyler() const;
  TVadToolBarPager* Pager() const { return dynamic_cast<TVadToolBarPager*>(Parent()); }
  virtual bool UsesOffice2013Look() const;

  // ---- geometry ----
  TRect GetFrameRect() const;
  int GetLeftMargin() const;
  int GetRightMargin() const;
  TRect GetContentRect() const;
  TRect GetButtonRect() const;
  int GetMinWidth() const { return 60; }
  int GetFullWidth() const;

  // ---- state for the painting and the tests ----
  int ShownCount() const { return static_cast<int>(FCtrlList.size()); }
  TControl* Shown(int Index) const { return FCtrlList[Index]; }
  const std::vector<TControl*>& HiddenControls() const { return FHiddenCtrlList; }
  TVadVistaButton* CustomizeButton() const { return FCustomizeButton; }
  TVadVistaButton* OverflowButton() const { return FScrollButton; }
  TOptionSelectorWindow* OverflowWindow() const { return FOverflowWindow; }
  TControlSelectorPanel* OverflowPanel() const { return FOverflowWindowPanel; }
  bool IsSpecial(const TControl* Control) const;
  void ShowOverflowWindow(int X = 0, int Y = 0, bool AtPoint = false);
  // On glass: makes the glass area behind the bar repaint.
  void InvalidateGlassReference();
  // A click on the icon at a given tick count: a second click within 300 ms
  // closes the form, any other opens its system menu.
  void AppIconClickAt(DWORD Tick);

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void RequestAlign() override;
  void AlignControls(TControl* Control, TRect& Rect) override;
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool Loading() const { return ComponentState().Contains(csLoading); }
  bool Scenic() const;
  bool CompactLook() const { return Scenic() || UsesOffice2013Look(); }
  bool IsHidden(const TControl* Control) const;
  bool LayoutBlocked() const;
  void ControlChanged(TControl* Control, bool Inserted);
  void PurgeHiddenList();
  void HideOverflowing(size_t First);
  void BringBackHidden();
  void SetOverflowButtonVisible(bool Value);
  TVadVistaButton* MakeSmallButton(TScrollArrow Arrow, TArrowStyle Style);
  void OverflowButtonDown();
  void PrepareOverflowWindow();
  void TakeOverflowColours();
  TPoint OverflowWindowPlace() const;
  void CustomizeClick();
  void ApplyStylerToControls();
  void ApplyStyler(TControl* Control, TCustomVadToolBarStyler* S);
  void ToneOverflowButton(const TColorTones& Tones);
  std::vector<TVadCustomGlowButton*> GlowButtons() const;
  void AdjustToolBarControls();
  void AppIconClick();
  void ShowSystemMenu();
  void CloseParentForm();
  void LoadAppIcon();
  void PaintOffice2013();
  void PaintFullSize(TQATAppearance& Q);
  void PaintCaptionShape(TQATAppearance& Q);
  void PaintOnGlass();
  void PaintParentBackground(TCanvas& C);
  bool HoldsButton() const;

  std::optional<DWORD> FAppButtonTime;
  TAppIconGlowButton* FApp = nullptr;
  bool FFullSize = false;
  bool FShowCustomizeOption = false;
  std::vector<TControl*> FCtrlList;
  std::vector<TControl*> FHiddenCtrlList;
  bool FInternalUpdatingControlPos = false;
  bool FInternalUpdatingSize = false;
  TVadVistaButton* FCustomizeButton = nullptr;
  TVadVistaButton* FScrollButton = nullptr;
  TOptionSelectorWindow* FOverflowWindow = nullptr;
  TControlSelectorPanel* FOverflowWindowPanel = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  TCustomImageList* FImages = nullptr;
  int FButtonWidth = 14;
  int FButtonGap = 2;
  TPopupMenu* FDropDownPopupMenu = nullptr;
  int FUpdateCount = 0;
  String FCustomizeHint;
  bool FIsAeroVista = false;
  TVadGlowButton* FRefGlowButton = nullptr;
  bool FRef = false;
  bool FVisibleChanged = false;
  bool FAppIconAlphaBlended = false;
  bool FIsWin7 = false;
  TControl* FHintCtrl = nullptr;
};

class TVadQuickAccessToolBar : public TVadCustomQuickAccessToolBar {
  KES_CLASS(TVadQuickAccessToolBar, TVadCustomQuickAccessToolBar)

 public:
  explicit TVadQuickAccessToolBar(TComponent* AOwner) : TVadCustomQuickAccessToolBar(AOwner) {}
};

void RegisterQuickAccessClasses();

}  // namespace vad_toolbar
