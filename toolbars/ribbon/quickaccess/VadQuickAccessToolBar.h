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
#include "toolbars/ribbon/pager/VadPagerLinks.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/parts/VadVistaButton.h"

class TCustomImageList;

namespace vad_toolbar {

class TOptionSelectorWindow;
class TControlSelectorPanel;

// The application icon's button: a glow button with no behaviour of its own.
class TAppIconGlowButton : public TVadGlowButton {
  KES_CLASS(TAppIconGlowButton, TVadGlowButton)

 public:
  explicit TAppIconGlowButton(TComponent* owner) : TVadGlowButton(owner) {}
};

class TVadCustomQuickAccessToolBar : public TCustomControl, public IVadPagerQuickAccess, public IVadGlassBar {
  KES_CLASS(TVadCustomQuickAccessToolBar, TCustomControl)

 public:
  explicit TVadCustomQuickAccessToolBar(TComponent* owner);
  ~TVadCustomQuickAccessToolBar() override;

  void AddToolBarControl(TControl* control);
  void RemoveControl(TControl* control);
  // Frees every control but the special ones, shown or hidden.
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  void Update() override;
  void HideOverflowWindow();
  void SetParent(TWinControl* value) override;
  void SetParentComponent(TComponent* parent) override;
  void SetBounds(int left, int top, int width, int height) override;

  TAppIconGlowButton* App() const { return FApp; }
  bool FullSize() const override { return FFullSize; }
  void SetFullSize(bool value) override;
  bool IsAeroVista() const override { return FIsAeroVista; }
  void SetAeroVista(bool value);
  bool ShowCustomizeOption() const { return FShowCustomizeOption; }
  void SetShowCustomizeOption(bool value);
  String CustomizeHint() const { return FCustomizeHint; }
  void SetCustomizeHint(const String& value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* value);
  TPopupMenu* DropDownPopupMenu() const { return FDropDownPopupMenu; }
  void SetDropDownPopupMenu(TPopupMenu* value);
  bool AppIconAlphaBlended() const { return FAppIconAlphaBlended; }
  void SetAppIconAlphaBlended(bool value);
  TNotifyEvent OnCustomizeClick;

  // ---- calls from the pager ----
  void StylerChanged(int kind) override;
  void SetColorTones(const TColorTones& tones) override;
  void ShowKeyTips() override;
  void HideKeyTips() override;
  bool ProcessKeyTip(const String& text, int& count) override;
  void UpdateControlList();
  void UpdateSize();
  void ArrangeControls(bool alsoSize = false);
  void UpdateHiddenControls();
  void FollowPagerSize() override;
  void UpdateAppIcon();
  // The whole layout sequence: list, size, arrange, overflow.
  void Relayout() override;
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
  TControl* Shown(int index) const { return FCtrlList[index]; }
  const std::vector<TControl*>& HiddenControls() const { return FHiddenCtrlList; }
  TVadVistaButton* CustomizeButton() const { return FCustomizeButton; }
  TVadVistaButton* OverflowButton() const { return FScrollButton; }
  TOptionSelectorWindow* OverflowWindow() const { return FOverflowWindow; }
  TControlSelectorPanel* OverflowPanel() const { return FOverflowWindowPanel; }
  bool IsSpecial(const TControl* control) const;
  void ShowOverflowWindow(int x = 0, int y = 0, bool atPoint = false);
  // On glass: makes the glass area behind the bar repaint.
  void InvalidateGlassReference() override;
  // A click on the icon at a given tick count: a second click within 300 ms
  // closes the form, any other opens its system menu.
  void AppIconClickAt(DWORD tick);

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void RequestAlign() override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Paint() override;
  void WndProc(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;
  void CMHintShow(TMessage& message) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool Loading() const { return ComponentState().Contains(csLoading); }
  bool Scenic() const;
  bool CompactLook() const { return Scenic() || UsesOffice2013Look(); }
  bool IsHidden(const TControl* control) const;
  bool LayoutBlocked() const;
  void ControlChanged(TControl* control, bool inserted);
  void PurgeHiddenList();
  void HideOverflowing(size_t first);
  void BringBackHidden();
  void SetOverflowButtonVisible(bool value);
  TVadVistaButton* MakeSmallButton(TScrollArrow arrow, TArrowStyle style);
  void OverflowButtonDown();
  void PrepareOverflowWindow();
  void TakeOverflowColours();
  TPoint OverflowWindowPlace() const;
  void CustomizeClick();
  void ClickByKeyTip(TVadCustomGlowButton& button);
  void ApplyStylerToControls();
  void ApplyStyler(TControl* control, TCustomVadToolBarStyler* s);
  void ToneOverflowButton(const TColorTones& tones);
  std::vector<TVadCustomGlowButton*> GlowButtons() const;
  void AdjustToolBarControls();
  void AppIconClick();
  void ShowSystemMenu();
  void CloseParentForm();
  void LoadAppIcon();
  void PaintOffice2013();
  void PaintFullSize(TQATAppearance& q);
  void PaintCaptionShape(TQATAppearance& q);
  void PaintOnGlass();
  void PaintParentBackground(TCanvas& c);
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
  explicit TVadQuickAccessToolBar(TComponent* owner) : TVadCustomQuickAccessToolBar(owner) {}
  // Shown as designed: the caption-only state of a narrow window hides it only for a while.
  bool DesignedVisible() const;
  // Placed as designed: below the pages of a minimized ribbon it stands higher only for a while.
  int DesignedTop() const;
};

void RegisterQuickAccessClasses();

}  // namespace vad_toolbar
