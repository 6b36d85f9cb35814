#pragma once
// The toolbar: a window holding toolbar controls in a line, docked in a dock
// panel, floating, or fixed on any other parent. This header holds the class;
// each topic has its own VadCustomToolBar*.cpp (life cycle, parent and
// styler, control list, layout, painting).
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "controls/VadHintInfo.h"
#include "graphics/GDIPicture.h"
#include "graphics/VadGDIP.h"
#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/MenuBarControl.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/glow/GlowButtonTypes.h"
#include "toolbars/hosts/VadAbstractToolBar.h"
#include "toolbars/hosts/VadToolBarHost.h"

class TTimer;
struct TQvControlHook;

namespace vad_toolbar {

class TVadCustomToolBarControl;
class TVadCustomToolBarButton;
class TFloatingWindow;
class TVadCustomGlowButton;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class TCompactWindow;
class TVadGlowButton;
class TVadPopupMenu;
class IVadToolBarCustomizerLink;

class TVadCustomToolBar : public TVadAbstractToolBar, public TToolBarStylerClient, public IMenuBarControl {
  KES_CLASS(TVadCustomToolBar, TVadAbstractToolBar)

 public:
  explicit TVadCustomToolBar(TComponent* owner);
  ~TVadCustomToolBar() override;

  // ---- control list, in layout order (VadCustomToolBarControls.cpp) ----
  int ToolBarControlCount() const override;
  // `nullptr` outside 0..count-1.
  TControl* GetToolBarControls(int index) const override;
  int IndexOfToolBarControl(TControl* control) const override;
  int AddToolBarControl(TControl* control);
  int InsertToolBarControl(int index, TControl* control);
  void MoveToolBarControl(int fromIndex, int toIndex);
  void EnableAllControls(bool value);
  // The control list's upkeep as children come and go.
  void ControlInserted(TControl* control) override;
  void ControlRemoved(TControl* control) override;
  int GetInsertIndex(int index, int x, int y) const;
  int MoveControlToPosition(int index, int x, int y);
  void BuildControlList();
  // Child controls sorted by position (visible ones only when asked).
  void GetSortedControls(TList& list, bool visibleOnly) const;
  TList* RUControls() const;
  TList* LUHidedControls() const;
  TList* SeqControlList() const;

  // ---- the host of its buttons (VadCustomToolBarButtonHost.cpp) ----
  int HostHeight() const override;
  int ShownCaptionHeight() const override;
  bool Floating() const override;
  bool HasMenu() const override;
  // A single hot button among its controls; the keyboard menu follows the
  // hot one of the buttons it made for its menu.
  void ButtonHotChanged(TControl* button, bool hot) override;
  // Only the buttons it made for its menu drop a menu through it.
  bool DropButtonMenu(TControl* button) override;
  // A click closes the option window first.
  void BeforeButtonClick() override;
  void AfterButtonClick(TControl* button) override;

  // ---- state, parent and styler (VadCustomToolBarParent.cpp) ----
  TToolBarState ToolBarState() const;
  TDockAlign Position() const;
  bool IsHorizontalToolBar() const;
  int Row() const;
  void SetRow(int value);
  bool AllowBoundChange() const;
  // Left and Top as the text form gave them (the current place for a toolbar made in code).
  TPoint DesignedPlace() const;
  // Read from a text as floating: it leaves its panel for its floating window once loaded.
  bool FloatsOnceLoaded() const;
  void SetAllowBoundChange(bool value);
  IVadToolBarDockSite* VadDockPanel() const;
  // Docks into `site` (ignored for `nullptr` or the present dock panel).
  void SetVadDockPanel(IVadToolBarDockSite* site);
  IVadToolBarDockSite* LastDock() const;
  // The kind of host the parent is, or nullptr for a plain parent.
  IVadToolBarHost* Host() const;
  bool OnRibbonPage() const override;
  bool InCompactWindow() const;
  // The form holding the toolbar: through the dock panel, the last one, or the parent.
  TCustomForm* GetToolBarForm() const;
  // A drag moves the toolbar between parents without a new window.
  bool Dragging() const;
  void SetDragging(bool value);
  void SetParent(TWinControl* value) override;
  // True while SetParent moves the toolbar, its events included.
  bool ChangingParent() const;

  TCustomVadToolBarStyler* ToolBarStyler() const;
  void SetToolBarStyler(TCustomVadToolBarStyler* value);
  bool ParentStyler() const;
  void SetParentStyler(bool value);
  TCustomVadToolBarStyler* CurrentToolBarStyler() const override;
  TCustomVadToolBarStyler* InternalToolBarStyler() const;
  TDragGripStyle DragGripStyle() const;
  void SetDragGripStyle(TDragGripStyle value);
  void ApplyStyleToControls();
  void ToolBarStylerChanged(int kind) override;

  // ---- properties (VadCustomToolBar.cpp) ----
  bool AllowFloating() const;
  void SetAllowFloating(bool value);
  TAntiAlias AntiAlias() const;
  void SetAntiAlias(TAntiAlias value);
  bool AutoArrangeButtons() const;
  void SetAutoArrangeButtons(bool value);
  bool AutoDockOnClose() const;
  void SetAutoDockOnClose(bool value);
  bool AutoMDIButtons() const;
  void SetAutoMDIButtons(bool value);
  bool AutoOptionMenu() const;
  void SetAutoOptionMenu(bool value);
  bool AutoPositionControls() const override;
  void SetAutoPositionControls(bool value);
  bool AutoPositionMultiRow() const;
  void SetAutoPositionMultiRow(bool value);
  bool AutoSize() const;
  void SetAutoSize(bool value);
  bool Locked() const;
  void SetLocked(bool value);
  void SetText(const String& value) override;
  TFont* CaptionFont() const;
  void SetCaptionFont(TFont* value);
  int CaptionHeight() const override;
  void SetCaptionHeight(int value);
  TCaptionPosition CaptionPosition() const;
  void SetCaptionPosition(TCaptionPosition value);
  TAlignment CaptionAlignment() const;
  void SetCaptionAlignment(TAlignment value);
  bool ShowCaption() const;
  void SetShowCaption(bool value);
  const String& WideCaption() const;
  void SetWideCaption(const String& value);
  const String& HintOptionButton() const;
  void SetHintOptionButton(const String& value);
  const String& HintCloseButton() const;
  void SetHintCloseButton(const String& value);
  bool ShowRightHandle() const;
  void SetShowRightHandle(bool value);
  bool ShowClose() const;
  void SetShowClose(bool value);
  bool ShowOptionIndicator() const;
  void SetShowOptionIndicator(bool value);
  TDockableTo DockableTo() const;
  void SetDockableTo(TDockableTo value);
  TDockMode DockMode() const;
  void SetDockMode(TDockMode value);
  bool FullSize() const;
  void SetFullSize(bool value);
  const String& TextAutoOptionMenu() const;
  void SetTextAutoOptionMenu(const String& value);
  const String& TextOptionMenu() const;
  void SetTextOptionMenu(const String& value);
  // Replacing one list by another changes the thickness by the difference
  // of their image heights (widths when vertical).
  TCustomImageList* Images() const override;
  void SetImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const override;
  void SetDisabledImages(TCustomImageList* value);
  // Popped up by the caption's option indicator when OnOptionClick is not set.
  TPopupMenu* OptionMenu() const;
  void SetOptionMenu(TPopupMenu* value);
  TVadHintInfo* OfficeHint() const;
  void SetOfficeHint(TVadHintInfo* value);
  TGDIPPicture* OptionPicture() const;
  void SetOptionPicture(TGDIPPicture* value);
  TGDIPPicture* OptionDisabledPicture() const;
  void SetOptionDisabledPicture(TGDIPPicture* value);
  bool ParentOptionPicture() const;
  void SetParentOptionPicture(bool value);
  bool HideOnEmpty() const;
  void SetHideOnEmpty(bool value);
  // The place among the ribbon page's toolbars; -1 on any other parent.
  int ToolBarIndex() const;
  // Clamped to the page's toolbars; moves the toolbar there and makes it its tab order.
  void SetToolBarIndex(int value);
  String Version() const;
  void SetVersion(const String&) {}
  TPersistence* Persistence() const;
  int PopupIndicatorWidth() const;
  int DragGripWidth() const;
  int MinLength() const;
  int MaxLength() const;
  int SizeAtDock() const override;
  int FloatingRows() const override;

  // ---- floating, dragging and the position store (VadCustomToolBarDrag*.cpp, VadCustomToolBarPosition.cpp) ----
  TFloatingWindow* FloatingWindow() const;
  TCustomForm* ParentForm() const;
  bool AutoHiding() const;
  // Floats the toolbar with its window at a screen point, or moves the window there.
  void SetToolBarFloating(TPoint point);
  void CreateFloatingWindow(int x, int y, bool usePoint);
  // The floating caption's close button: docks again (AutoDockOnClose) or hides.
  void CloseFloating();
  bool CanDockTo(IVadToolBarDockSite* site) const;
  // The modal drag loop under the mouse capture, one step of it, and its end.
  void TrackDrag(TShiftState shift, int x, int y);
  void DragMove(int x, int y);
  void StopDrag();
  void PopupIndicatorClick();
  void CapOptIndicatorClick();
  TVadCustomToolBarButton* ButtonAtPos(int x, int y) const;
  // The rows a floating toolbar wraps its controls into; counts outside 1..GetMaxFloatingRows are ignored.
  void SetFloatingRows(int n) override;
  int GetMaxFloatingRows() const;
  void GetFloatingSize(int& width, int& height) const;
  // False for a count no layout has.
  bool GetFloatingSizeForRows(int n, int& width, int& height) const override;
  // Floating state, window place, rows and control visibility in the persistence store.
  void SavePosition();
  void LoadPosition();
  void SavePosition(TCustomIniFile& store);
  void LoadPosition(TCustomIniFile& store);
  TPoint GetPosition() const;
  bool PersistSettingLoaded() const;
  // A floating toolbar's window takes its new size.
  void FitFloatingWindow();

  TNotifyEvent OnClose;
  TOptionEvent OnOptionClick;
  TCanFloatEvent OnCanFloat;
  TDockedEvent OnDocked;
  TNotifyEvent OnUnDocked;

  // Suspend and resume drawing and positioning (only for a visible toolbar).
  void BeginUpdate();
  void EndUpdate();
  void Update() override;

  // ---- layout (VadCustomToolBarLayout.cpp) ----
  // Places the controls (and fits the toolbar's size to them when asked).
  void PositionControls(bool doUpdateSize);
  void UpdateSize();
  // Turns the toolbar (the dock panel's alignment, or daTop when floating).
  void SetPosition(TDockAlign value);
  void SetBounds(int left, int top, int width, int height) override;
  int GetGrowableLength() const;
  int GetShrinkableLength() const;
  // The limits a text or an author set, the toolbar's published Constraints; Constraints() also
  // holds those the toolbar works out from its controls, which no text holds.
  TSizeConstraints* AuthoredConstraints() const;
  void SetAuthoredConstraints(TSizeConstraints* value);
  // While one lives, changes to Constraints() are limits the toolbar or its dock work out; any
  // other change is the program's, and joins the published Constraints.
  class TWorkedOutLimits {
   public:
    explicit TWorkedOutLimits(TVadCustomToolBar& toolBar);
    ~TWorkedOutLimits();
    TWorkedOutLimits(const TWorkedOutLimits&) = delete;
    TWorkedOutLimits& operator=(const TWorkedOutLimits&) = delete;

   private:
    TVadCustomToolBar& FToolBar;
  };
  int GetSizeAtDock(bool forFloating) const;
  // Grip offset: where the first control starts along the length.
  int GripOffset() const;
  bool GripShows() const;
  int CaptionOffset() const;
  TRect GetCaptionRect() const;
  TRect GetControlAreaRect() const;
  TRect GetCloseButtonRect() const;
  TRect GetCustomizeButtonRect() const;
  TRect GetCapOptIndicatorRect() const;
  void ArrangeSeparators();
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  bool PlacesItsControls() const;
  TRect AlignedControlsRoom(const TRect& rect) const;
  void AlignControls(TControl* control, TRect& rect) override;
  void AdjustClientRect(TRect& rect) override;

  // ---- least-recently-used hiding (VadCustomToolBarHiding.cpp) ----
  // Hides or shows controls to fit the docked length.
  void FitControls();
  // The control was used: it moves to the front of the recently-used order
  // and, when hidden for room, shows again.
  void MarkControlUsed(TControl* control);
  void MoveUpInRUList(TControl* control);
  // The first paint's refit with the room measured along the width.
  void RestoreFittingControls();
  // Every control hidden for room returns to the toolbar (also when it floats).
  void RestoreHiddenControls();

  // ---- upkeep (VadCustomToolBarUpkeep.cpp) ----
  // With Images: every control re-measures and every button rebuilds its shade.
  void UpdateImagesShade();
  void AdjustButtonSizes(bool menuButtonsOnly);
  // The length the visible controls need along the present orientation.
  int GetContentLength() const;
  // Docks into (becomes a child of) `newDockSite`; `nullptr` does nothing.
  void Dock(TWinControl* newDockSite);

  // ---- ribbon pager tones (VadCustomToolBarTones.cpp) ----
  IVadToolBarTonesPager* GetPager() const;
  bool UsesPagerTones() const;
  // The glow buttons take the family's tone record when the pager uses tones.
  void ApplyPagerTones();
  void ResetPagerTones();
  // The pager's toolbar tone record while the pager uses tones, else `nullptr`.
  const TToolBarAppearance* PagerToolBarTones() const;
  // On a ribbon page: large glow buttons take the toolbar's height less its caption.
  void HookPageGlowButtons();
  // The large auto-sized glow buttons take that height now; true when one changed.
  bool FitLargeButtonHeights();

  // ---- ribbon keyboard, key tips and hover glow (VadCustomToolBarRibbonKeys*.cpp) ----
  bool ShowShortCutHints();  // false when a handler freed the toolbar
  void HideShortCutHints();
  // Offers typed key-tip text; `partial` counts the tips that begin with it.
  bool MatchShortCutHint(const String& text, int& partial);
  void EndKeyTips();
  // A button's complete tip typed: it is focused and pressed (dropped down), then
  // the tips go or pass to the compact window.
  void PressByKeyTip(TVadCustomGlowButton& glow);
  TWinControl* FirstFocusableControl(bool canFocusOnly) const;
  TWinControl* LastFocusableControl(bool canFocusOnly) const;
  // The internal key-down handler of the glow buttons on a ribbon page.
  void GlowButtonKeyDown(TPersistent* sender, WORD& key, TShiftState shift);
  void RepaintTransparentControls();
  // The Tops of up to three rows of controls, -100 where free.
  void UpdateButtonRows();
  int ButtonRow(int index) const;
  // The key-tip position handler of the glow buttons on a ribbon page.
  void GetShortCutHintPos(TPersistent* sender, TButtonSizeState state, TShortCutHintPos& pos) const;
  bool CompactShortCutHintShowing() const;
  // The hover glow on a ribbon page: its level (0..100) and state.
  int HoverGlowStep() const;
  TGlowState HoverGlowState() const;
  TTimer* HoverGlowTimer() const;

  // ---- painting (VadCustomToolBarPaint*.cpp) ----
  void DrawDragGrip();
  void DrawPopupIndicator();
  void DrawCloseButton();
  void DrawCustomizeButton();

  // ---- menu-bar mode (VadCustomToolBarMenuBar*.cpp) ----
  // A main menu makes the toolbar a menu bar: one menu button per top-level item.
  TMainMenu* Menu() const;
  void SetMenu(TMainMenu* value);
  void UpdateMenu();
  // The first visible, enabled button whose caption marks `key` as its access key.
  TVadCustomToolBarButton* FindAccelButton(WORD key) const;
  TVadCustomToolBarButton* HotButton() const;
  bool SetHotButton(TVadCustomToolBarButton* button);
  // The `n`-th visible, enabled menu button not hidden for lack of room becomes hot; `n` < 0 clears.
  bool SetHotIndex(int n);
  // Where `button` stands among the buttons SetHotIndex counts; -1 when it is not one.
  int MenuButtonIndex(const TVadCustomToolBarButton* button) const;
  void HotChanged(TVadCustomToolBarButton* button);
  TVadPopupMenu* ActiveMenu() const;
  bool InMenuLoop() const;
  bool MenuDropped() const override;
  bool MenuFocused() const override;
  bool MenuResult() const;
  void SetMenuResult(bool value);
  void SetCaptureChangeCancels(bool value);
  virtual bool DropDownButtonMenu(TVadCustomToolBarButton* button);
  virtual void EndMenuMode();
  virtual void ClickMenuButton(TVadCustomToolBarButton* button, bool byMouse);
  virtual bool RunMenuLoop(TVadCustomToolBarButton* button);
  virtual void BeginMenuMode(TVadCustomToolBarButton* button);
  virtual bool IsShortCut(WORD key, TShiftState shift, bool considerButtons);
  // The form's question for the short cuts of its menu bars (IMenuBarControl).
  bool IsMenuBarShortCut(WORD key, TShiftState shift) override;
  // Child forms of a multi-document frame listed in the window menu while it is dropped.
  void AddMDIChildMenu(TCustomForm* childForm, const String& caption);
  void RemoveMDIChildMenu(TCustomForm* childForm, const String& caption);
  void RemoveAllMDIChildMenu();
  int MDIChildMenuCount() const;
  // ---- MDI buttons (VadCustomToolBarMDIButtons.cpp) ----
  TRect GetMDICloseRect();
  TRect GetMDIMaxRect();
  TRect GetMDIMinRect();
  bool PtInMDIClose(TPoint p);
  bool PtInMDIMax(TPoint p);
  bool PtInMDIMin(TPoint p);
  void MDIClose();
  void MDIRestore();
  void MDIMinimize();
  bool MDIButtonsVisible() const;
  void PaintMDIButtons();

 protected:
  void ReadState(TReader& reader) override;
  void DefineProperties(TFiler& filer) override;
  TComponent* GetParentComponent() const override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void WndProc(TMessage& message) override;
  void Click() override;
  void Paint() override;
  void CMVisibleChanged(TMessage& message) override;
  // Mouse, drag, dock and float (VadCustomToolBarDragMouse.cpp).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void WMLButtonUp(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;

 public:
  // The state's record and a dock panel a drag may drop the toolbar into, complete only in
  // the class's own units (VadCustomToolBarPrivate.h), whose file-local helpers take them.
  struct TFields;
  struct TDockTarget;
  // The record of a toolbar besides the one a helper serves: a compact toolbar's clone.
  friend TFields& RecordOf(TVadCustomToolBar& toolBar);

 private:
  std::unique_ptr<TFields> FData;

  enum TParentEvent : uint8_t { peNone, peDocked, peUnDocked };
  TParentEvent MoveToParent(TWinControl* value);
  void TellParentChange(TParentEvent event, TComponent* site);
  void KeepWindowWhileMoving(TWinControl* value);
  bool ParentFormWndProc(TMessage& message);
  TQvControlHook ParentFormHook();
  void HookParentForm();
  void UnhookParentForm();

  // ---- option popup below the popup indicator (VadCustomToolBarOptionMenu.cpp) ----
 public:
  // Fills the option window: the controls hidden for room, the entries.
  void BuildOptionWindow();
  // Shows it at (`x`, `y`) when `atPoint`, else below the popup indicator; not when it would be empty.
  void ShowOptionWindow(int x, int y, bool atPoint);
  void HideOptionWindow();
  TOptionSelectorWindow* OptionWindow() const;

 private:
  // The option and close buttons' hints over their places.
  void CMHintShow(TMessage& message) override;

 public:
  // ---- customizer link (VadCustomToolBarCustomizer.cpp) ----
  // Set by the customizer; cleared by it when it goes.
  IVadToolBarCustomizerLink* Customizer() const;
  void SetCustomizer(IVadToolBarCustomizerLink* value);
  // With a customizer, shows its dialog.
  void ShowCustomizer() override;
  // The customizer's word for its "Customize" entry; empty without a customizer.
  String CustomizeWord() const override;

  // ---- compact mode and button size steps (VadCustomToolBarCompact*.cpp) ----
  // Steps of the auto-sized glow buttons; 0 (nothing done) unless the toolbar
  // positions and sizes itself on a ribbon page or in a compact window.
  int ShrinkStep(bool apply, int& level);
  int GrowStep(bool apply, int& level);
  int MeasureShrinkStep(int& level) { return ShrinkStep(false, level); }
  int MeasureGrowStep(int& level) { return GrowStep(false, level); }
  void ShrinkToSmallest();
  void GrowToLargest();
  void GetLargeButtonHeight(TPersistent* sender, int& w, int& h);
  bool Compact() const;
  void SetCompact(bool value);
  bool IsCompact() const;
  bool CanAutoCompact() const;
  bool PropertiesLoaded() const;
  // What a ribbon page does for a toolbar made or added in code.
  void MarkPropertiesLoaded();
  // Set by a page that compacted the toolbar at its smallest.
  void SetCompactSmallest(bool value);
  void SetCompactState(bool value);
  int GetCompactWidth() const;
  int GetExpandedWidth();
  const String& CompactCaption() const;
  void SetCompactCaption(const String& value);
  const String& WideCompactCaption() const;
  void SetWideCompactCaption(const String& value);
  TGDIPPicture* CompactPicture() const;
  void SetCompactPicture(TGDIPPicture* value);
  int CompactImageIndex() const;
  void SetCompactImageIndex(int value);
  const String& CompactShortCutHint() const;
  void SetCompactShortCutHint(const String& value);
  TCloseQueryEvent OnCompactCloseQuery() const;
  void SetOnCompactCloseQuery(TCloseQueryEvent value);
  TNotifyEvent OnCompactShow;
  // On the toolbar: its clone; on the clone: the toolbar it stands for.
  TVadCustomToolBar* SelfClone() const override;
  TCompactWindow* CompactWindow() const;
  TVadGlowButton* CompactButton() const;
  const std::vector<int>& CtrlVisList() const;
  void HideCompactWindow();
  void UpdateCompactButtonAppearance();
  void UpdateControlsVisibility();
  // The compact button's click: drops the popup under the toolbar.
  void ShowCompactWindow(TPersistent* sender);
  void PostCompactWinHide() override;
  void CompactWindowClosed() override;
  virtual void DoCompactShow();

 private:
  // ---- end of compact mode ----

  // ---- menu merging (VadCustomToolBarMenuMerge.cpp) ----
 public:
  // Shows `value`'s top-level items on the menu buttons, placed by group; `nullptr` takes them off again.
  void MergeMenu(TMainMenu* value);
  // Takes `value`'s items off when it is the merged menu.
  void UnmergeMenu(TMainMenu* value);
  TMainMenu* MergedMenu() const;
  // ---- end of menu merging ----

  // ---- caption option indicator glow (VadCustomToolBarOptionGlow.cpp) ----
 public:
  // Runs while the indicator's face fades in or out; `nullptr` otherwise.
  TTimer* OptionTimer() const;
  TGlowState OptionGlowState() const;
  int OptionStepHover() const;
  int OptionStepPush() const;
  // The colours and gradients behind the option picture.
  struct TOptionFace {
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
    TGDIPGradient Gradient, GradientMirror;
  };
  // ---- end of caption option indicator glow ----
};

class TVadToolBar : public TVadCustomToolBar {
  KES_CLASS(TVadToolBar, TVadCustomToolBar)

 public:
  explicit TVadToolBar(TComponent* owner) : TVadCustomToolBar(owner) {}
};

void RegisterToolBarClasses();

}  // namespace vad_toolbar
