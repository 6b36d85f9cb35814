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
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/glow/GlowButtonTypes.h"
#include "toolbars/toolbar/VadToolBarHost.h"

class TTimer;

namespace vad_toolbar {

class TVadCustomToolBarControl;
class TVadCustomToolBarButton;
class TFloatingWindow;
class TVadDockPanel;
class TVadCustomGlowButton;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class TCompactWindow;
class TVadGlowButton;
class TVadPopupMenu;
class TMenuBarButtonHost;
class TVadToolBarCustomizer;

class TVadCustomToolBar : public TCustomControl, public TToolBarStylerClient {
  KES_CLASS(TVadCustomToolBar, TCustomControl)

 public:
  explicit TVadCustomToolBar(TComponent* AOwner);
  ~TVadCustomToolBar() override;

  // ---- control list, in layout order (VadCustomToolBarControls.cpp) ----
  int ToolBarControlCount() const;
  // nil outside 0..count-1.
  TControl* GetToolBarControls(int Index) const;
  int IndexOfToolBarControl(TControl* Control) const;
  int AddToolBarControl(TControl* Control);
  int InsertToolBarControl(int Index, TControl* Control);
  void MoveToolBarControl(int FromIndex, int ToIndex);
  void EnableAllControls(bool Value);
  // The control list's upkeep as children come and go.
  virtual void ControlInserted(TControl* Control);
  void ControlRemoved(TControl* Control);
  int GetInsertIndex(int Index, int X, int Y) const;
  int MoveControlToPosition(int Index, int X, int Y);
  void BuildControlList();
  // Child controls sorted by position (visible ones only when asked).
  void GetSortedControls(TList& List, bool VisibleOnly) const;
  TList* RUControls() const;
  TList* LUHidedControls() const;
  TList* SeqControlList() const;

  // ---- state, parent and styler (VadCustomToolBarParent.cpp) ----
  TToolBarState ToolBarState() const;
  TDockAlign Position() const;
  bool IsHorizontalToolBar() const;
  int Row() const;
  void SetRow(int Value);
  bool AllowBoundChange() const;
  void SetAllowBoundChange(bool Value);
  IVadToolBarDockSite* VadDockPanel() const;
  // Docks into Site (ignored for nil or the present dock panel).
  void SetVadDockPanel(IVadToolBarDockSite* Site);
  IVadToolBarDockSite* LastDock() const;
  // The kind of host the parent is, or nullptr for a plain parent.
  IVadToolBarHost* Host() const;
  bool OnRibbonPage() const;
  bool InCompactWindow() const;
  // The form holding the toolbar: through the dock panel, the last one, or the parent.
  TCustomForm* GetToolBarForm() const;
  // A drag moves the toolbar between parents without a new window.
  bool Dragging() const;
  void SetDragging(bool Value);
  void SetParent(TWinControl* Value) override;

  TCustomVadToolBarStyler* ToolBarStyler() const;
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  bool ParentStyler() const;
  void SetParentStyler(bool Value);
  TCustomVadToolBarStyler* CurrentToolBarStyler() const;
  TCustomVadToolBarStyler* InternalToolBarStyler() const;
  TDragGripStyle DragGripStyle() const;
  void SetDragGripStyle(TDragGripStyle Value);
  void ApplyStyleToControls();
  void ToolBarStylerChanged(int Kind) override;

  // ---- properties (VadCustomToolBar.cpp) ----
  bool AllowFloating() const;
  void SetAllowFloating(bool Value);
  TAntiAlias AntiAlias() const;
  void SetAntiAlias(TAntiAlias Value);
  bool AutoArrangeButtons() const;
  void SetAutoArrangeButtons(bool Value);
  bool AutoDockOnClose() const;
  void SetAutoDockOnClose(bool Value);
  bool AutoMDIButtons() const;
  void SetAutoMDIButtons(bool Value);
  bool AutoOptionMenu() const;
  void SetAutoOptionMenu(bool Value);
  bool AutoPositionControls() const;
  void SetAutoPositionControls(bool Value);
  bool AutoPositionMultiRow() const;
  void SetAutoPositionMultiRow(bool Value);
  bool AutoSize() const;
  void SetAutoSize(bool Value);
  bool Locked() const;
  void SetLocked(bool Value);
  void SetText(const String& Value) override;
  TFont* CaptionFont() const;
  void SetCaptionFont(TFont* Value);
  int CaptionHeight() const;
  void SetCaptionHeight(int Value);
  TCaptionPosition CaptionPosition() const;
  void SetCaptionPosition(TCaptionPosition Value);
  TAlignment CaptionAlignment() const;
  void SetCaptionAlignment(TAlignment Value);
  bool ShowCaption() const;
  void SetShowCaption(bool Value);
  const String& WideCaption() const;
  void SetWideCaption(const String& Value);
  const String& HintOptionButton() const;
  void SetHintOptionButton(const String& Value);
  const String& HintCloseButton() const;
  void SetHintCloseButton(const String& Value);
  bool ShowRightHandle() const;
  void SetShowRightHandle(bool Value);
  bool ShowClose() const;
  void SetShowClose(bool Value);
  bool ShowOptionIndicator() const;
  void SetShowOptionIndicator(bool Value);
  TDockableTo DockableTo() const;
  void SetDockableTo(TDockableTo Value);
  TDockMode DockMode() const;
  void SetDockMode(TDockMode Value);
  bool FullSize() const;
  void SetFullSize(bool Value);
  const String& TextAutoOptionMenu() const;
  void SetTextAutoOptionMenu(const String& Value);
  const String& TextOptionMenu() const;
  void SetTextOptionMenu(const String& Value);
  // Replacing one list by another changes the thickness by the difference
  // of their image heights (widths when vertical).
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const;
  void SetDisabledImages(TCustomImageList* Value);
  // Popped up by the caption's option indicator when OnOptionClick is not set.
  TPopupMenu* OptionMenu() const;
  void SetOptionMenu(TPopupMenu* Value);
  TVadHintInfo* OfficeHint() const;
  void SetOfficeHint(TVadHintInfo* Value);
  TGDIPPicture* OptionPicture() const;
  void SetOptionPicture(TGDIPPicture* Value);
  TGDIPPicture* OptionDisabledPicture() const;
  void SetOptionDisabledPicture(TGDIPPicture* Value);
  bool ParentOptionPicture() const;
  void SetParentOptionPicture(bool Value);
  bool HideOnEmpty() const;
  void SetHideOnEmpty(bool Value);
  // The place among the ribbon page's toolbars; -1 on any other parent.
  int ToolBarIndex() const;
  // Clamped to the page's toolbars; moves the toolbar there and makes it its tab order.
  void SetToolBarIndex(int Value);
  String Version() const;
  void SetVersion(const String&) {}
  TPersistence* Persistence() const;
  int PopupIndicatorWidth() const;
  int DragGripWidth() const;
  int MinLength() const;
  int MaxLength() const;
  int SizeAtDock() const;
  int FloatingRows() const;

  // ---- floating, dragging and the position store (VadToolBarDrag*.cpp, VadToolBarPosition.cpp) ----
  TFloatingWindow* FloatingWindow() const;
  TCustomForm* ParentForm() const;
  bool AutoHiding() const;
  // Floats the toolbar with its window at a screen point, or moves the window there.
  void SetToolBarFloating(TPoint Point);
  void CreateFloatingWindow(int X, int Y, bool UsePoint);
  // The floating caption's close button: docks again (AutoDockOnClose) or hides.
  void CloseFloating();
  bool CanDockTo(TVadDockPanel* Panel) const;
  // The modal drag loop under the mouse capture, one step of it, and its end.
  void TrackDrag(TShiftState Shift, int X, int Y);
  void DragMove(int X, int Y);
  void StopDrag();
  void PopupIndicatorClick();
  void CapOptIndicatorClick();
  TVadCustomToolBarButton* ButtonAtPos(int X, int Y) const;
  // The rows a floating toolbar wraps its controls into; counts outside 1..GetMaxFloatingRows are ignored.
  void SetFloatingRows(int N);
  int GetMaxFloatingRows() const;
  void GetFloatingSize(int& AWidth, int& AHeight) const;
  // False for a count no layout has.
  bool GetFloatingSizeForRows(int N, int& AWidth, int& AHeight) const;
  // Floating state, window place, rows and control visibility in the persistence store.
  void SavePosition();
  void LoadPosition();
  void SavePosition(TCustomIniFile& Store);
  void LoadPosition(TCustomIniFile& Store);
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
  void PositionControls(bool DoUpdateSize);
  void UpdateSize();
  // Turns the toolbar (the dock panel's alignment, or daTop when floating).
  void SetPosition(TDockAlign Value);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int GetGrowableLength() const;
  int GetShrinkableLength() const;
  int GetSizeAtDock(bool ForFloating) const;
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
  void AlignControls(TControl* Control, TRect& Rect) override;
  void AdjustClientRect(TRect& Rect) override;

  // ---- least-recently-used hiding (VadToolBarHiding.cpp) ----
  // Hides or shows controls to fit the docked length.
  void FitControls();
  // The control was used: it moves to the front of the recently-used order
  // and, when hidden for room, shows again.
  void MarkControlUsed(TControl* Control);
  void MoveUpInRUList(TControl* Control);
  // The first paint's refit with the room measured along the width.
  void RestoreFittingControls();
  // Every control hidden for room returns to the toolbar (also when it floats).
  void RestoreHiddenControls();

  // ---- upkeep (VadToolBarUpkeep.cpp) ----
  // With Images: every control re-measures and every button rebuilds its shade.
  void UpdateImagesShade();
  void AdjustButtonSizes(bool MenuButtonsOnly);
  // The length the visible controls need along the present orientation.
  int GetContentLength() const;
  // Docks into (becomes a child of) NewDockSite; nil does nothing.
  void Dock(TWinControl* NewDockSite);

  // ---- ribbon pager tones (VadToolBarTones.cpp) ----
  IVadToolBarTonesPager* GetPager() const;
  bool UsesPagerTones() const;
  // The glow buttons take the family's tone record when the pager uses tones.
  void ApplyPagerTones();
  void ResetPagerTones();
  // The pager's toolbar tone record while the pager uses tones, else nil.
  const TToolBarAppearance* PagerToolBarTones() const;
  // On a ribbon page: large glow buttons take the toolbar's height less its caption.
  void HookPageGlowButtons();

  // ---- ribbon keyboard, key tips and hover glow (VadToolBarRibbonKeys*.cpp) ----
  void ShowShortCutHints();
  void HideShortCutHints();
  // Offers typed key-tip text; Partial counts the tips that begin with it.
  bool MatchShortCutHint(const String& Text, int& Partial);
  void EndKeyTips();
  TWinControl* FirstFocusableControl(bool CanFocusOnly) const;
  TWinControl* LastFocusableControl(bool CanFocusOnly) const;
  // The internal key-down handler of the glow buttons on a ribbon page.
  void GlowButtonKeyDown(TPersistent* Sender, WORD& Key, TShiftState Shift);
  void RepaintTransparentControls();
  // The Tops of up to three rows of controls, -100 where free.
  void UpdateButtonRows();
  int ButtonRow(int Index) const;
  // The key-tip position handler of the glow buttons on a ribbon page.
  void GetShortCutHintPos(TPersistent* Sender, TButtonSizeState State, TShortCutHintPos& Pos) const;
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

  // ---- menu-bar mode (VadToolBarMenuBar*.cpp) ----
  // A main menu makes the toolbar a menu bar: one menu button per top-level item.
  TMainMenu* Menu() const;
  void SetMenu(TMainMenu* Value);
  void UpdateMenu();
  // The first visible, enabled button whose caption marks Key as its access key.
  TVadCustomToolBarButton* FindAccelButton(WORD Key) const;
  TVadCustomToolBarButton* HotButton() const;
  bool SetHotButton(TVadCustomToolBarButton* Button);
  // The N-th visible, enabled menu button not hidden for lack of room becomes hot; N < 0 clears.
  bool SetHotIndex(int N);
  // Where Button stands among the buttons SetHotIndex counts; -1 when it is not one.
  int MenuButtonIndex(const TVadCustomToolBarButton* Button) const;
  void HotChanged(TVadCustomToolBarButton* Button);
  TVadPopupMenu* ActiveMenu() const;
  bool InMenuLoop() const;
  bool MenuDropped() const;
  bool MenuFocused() const;
  bool MenuResult() const;
  void SetMenuResult(bool Value);
  void SetCaptureChangeCancels(bool Value);
  virtual bool DropDownButtonMenu(TVadCustomToolBarButton* Button);
  virtual void EndMenuMode();
  virtual void ClickMenuButton(TVadCustomToolBarButton* Button, bool ByMouse);
  virtual bool RunMenuLoop(TVadCustomToolBarButton* Button);
  virtual void BeginMenuMode(TVadCustomToolBarButton* Button);
  virtual bool IsShortCut(WORD Key, TShiftState Shift, bool ConsiderButtons);
  // Child forms of a multi-document frame listed in the window menu while it is dropped.
  void AddMDIChildMenu(TCustomForm* ChildForm, const String& Caption);
  void RemoveMDIChildMenu(TCustomForm* ChildForm, const String& Caption);
  void RemoveAllMDIChildMenu();
  int MDIChildMenuCount() const;
  // ---- MDI buttons (VadToolBarMDIButtons*.cpp) ----
  TRect GetMDICloseRect();
  TRect GetMDIMaxRect();
  TRect GetMDIMinRect();
  bool PtInMDIClose(TPoint P);
  bool PtInMDIMax(TPoint P);
  bool PtInMDIMin(TPoint P);
  void MDIClose();
  void MDIRestore();
  void MDIMinimize();
  bool MDIButtonsVisible() const;
  void PaintMDIButtons();

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Click() override;
  void Paint() override;
  void CMVisibleChanged(TMessage& Message) override;
  // Mouse, drag, dock and float (VadToolBarDragMouse.cpp).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMLButtonUp(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  // The state, private to the class's own units (VadCustomToolBarPrivate.h).
  struct TFields;
  std::unique_ptr<TFields> FData;

  void CMControlChange(TMessage& Message);
  void AdjustControlSizes();
  void ControlMoved(TControl* Control);
  void LeaveDock();
  void DockInto(IVadToolBarDockSite* Site, TWinControl* Panel);
  void FloatInto();
  void KeepWindowWhileMoving(TWinControl* Value);
  bool FixedOutsideDock() const;
  bool ParentFormWndProc(TMessage& Message);
  void HookParentForm();
  void UnhookParentForm();
  // Layout steps.
  void PlaceOutOfSight(TControl* Control);
  bool HiddenForRoom(TControl* Control) const;
  bool Counted(TControl* Control) const;
  void PlaceFloating();
  void PlaceInGroup();
  void PlaceInLine();
  void UpdateFloatingSize();
  void UpdateHorizontalSize();
  void UpdateVerticalSize();
  int ShownLength() const;
  void FitMinimumLength();
  int FullLengthFor(bool Horizontal) const;
  // Painting steps.
  struct TBackColors;
  void PaintFloatingCaption(const TRect& C);
  void PaintCaptionBand(const TRect& C);
  void PaintCaptionText(const TRect& C, TColor TextColor);
  void PaintVerticalCaption(const TRect& T, TColor TextColor);
  TBackColors BackgroundColors() const;
  void PaintBackground(const TRect& BR, const TBackColors& B);
  void PaintBevel();
  void PaintCorners(TRect BR);
  void PaintBorder(const TRect& BR, const TBackColors& B);
  TRect HandleRect() const;
  void PaintHandleCorners(const TRect& H, TColor Color, TColor ColorTo);
  void PaintChevron(const TRect& H, bool RoundEdges, TColor Glyph);
  void PaintOptionArrow(const TRect& H, bool RoundEdges, TColor Glyph);
  void PaintCaptionOptionIndicator();
  void PaintCaptionButtonFace(const TRect& R, bool Down, bool Hot, TColor& Glyph);
  // Floating and dragging steps.
  struct TDockTarget;
  bool PtInDragGrip(TPoint P) const;
  bool PtInPopupIndicator(TPoint P) const;
  bool PtInFloatingCaption(TPoint P) const;
  void CollectDockTargets();
  void ExamineDockTarget(TControl* Control);
  void ReadDockTargetRects();
  bool DragAlongDock(int X, int Y);
  bool DockAtPoint(TPoint At);
  void FreeFloatingWindow();
  void FloatingTimer(const TMessage& Message);
  void FloatingVisibilityChanged();
  void ClampFloatingWindow();
  static TPoint OnNearestScreen(TPoint P);
  bool PositionStoreUsable() const;
  int FloatingLength(TControl* C) const;

  // Hiding steps.
  int AlongStart(const TControl* C) const;
  int AlongExtent(const TControl* C) const;
  int FitLimit() const;
  TControl* LastShownControl() const;
  bool GroupHiddenToward(int Index, int Step, bool PassHiddenSeparators, TControl*& Sep) const;
  TControl* SeparatorToShowWith(int Index) const;
  TControl* LeastRecentlyUsedShown() const;
  TControl* LatestHiddenNonSeparator() const;
  void ReparentToToolBar(TControl* Control);
  void GiveBack(TControl* Control);
  void HideAfterHiddenSeparator();
  void ShowIntoEmptyToolBar();
  void HideForRoom(int Over);
  bool ShowOneForRoom(int& Space);
  // Upkeep and tones.
  void ShowingChanged();
  bool PagerTonesSet() const;
  void GiveGlowButtonLooks(TVadCustomGlowButton& Glow) const;
  void HookPageGlowButton(TVadCustomGlowButton& Glow);
  void HookGlowButton(TVadCustomGlowButton& Glow);
  void GetLargeButtonHeight(const TVadCustomGlowButton& Glow, int& Width, int& Height) const;
  // Menu-bar mode and MDI buttons.
  bool MenuBarMessage(TMessage& Message);
  void MenuBarAfterMessage(TMessage& Message);
  void MenuBarKeyDown(WORD Key);
  void MenuBarNotification(TComponent* AComponent);
  void FreeMenuButtons();
  void MakeMenuButton(TMenuItem* Item);
  void RestoreButtonMenu();
  void AddMDIChildMenuItems(TMenuItem* Item);
  void MenuClosed(WPARAM Drop);
  TPoint MenuPopupPoint(TVadCustomToolBarButton* Button, int W);
  void MenuItemTimerTick();
  bool SysKeyMenu(TMessage& Message);
  bool MDIButtonsUsable();
  TRect MDIRect(int Back);
  void PaintMDIButton(const TRect& R, bool Down, bool Hot);
  void MDIButtonsMouse(UINT Msg, TPoint P);

  // ---- option popup below the popup indicator (VadToolBarOptionMenu.cpp) ----
 public:
  // Fills the option window: the controls hidden for room, the entries.
  void BuildOptionWindow();
  // Shows it at (X, Y) when AtPoint, else below the popup indicator; not when it would be empty.
  void ShowOptionWindow(int X, int Y, bool AtPoint);
  void HideOptionWindow();
  TOptionSelectorWindow* OptionWindow() const;

 private:
  void CreateOptionWindow();
  void SetOptionItemColours();
  void ListHiddenControls();
  TPoint OptionWindowPlace() const;
  void GiveBackOptionControls();
  // The option and close buttons' hints over their places.
  void CMHintShow(TMessage& Message) override;
  String OptionHintAt(TPoint P) const;

 public:
  // ---- customizer link (toolbars/customizer/VadToolBarCustomizerLink.cpp) ----
  // Set by the customizer; cleared by it when it goes.
  TVadToolBarCustomizer* Customizer() const;
  void SetCustomizer(TVadToolBarCustomizer* Value);
  // With a customizer, shows its dialog.
  void ShowCustomizer();

 private:
  // Once loaded: the layout as designed saved, the customised one laid over it.
  void CustomizerLoaded();

 public:
  // ---- compact mode and button size steps (VadToolBarCompact*.cpp) ----
  // Steps of the auto-sized glow buttons; 0 (nothing done) unless the toolbar
  // positions and sizes itself on a ribbon page or in a compact window.
  int ShrinkStep(bool Apply, int& Level);
  int GrowStep(bool Apply, int& Level);
  int MeasureShrinkStep(int& Level) { return ShrinkStep(false, Level); }
  int MeasureGrowStep(int& Level) { return GrowStep(false, Level); }
  void ShrinkToSmallest();
  void GrowToLargest();
  void GetLargeButtonHeight(TPersistent* Sender, int& W, int& H);
  bool Compact() const;
  void SetCompact(bool Value);
  bool IsCompact() const;
  bool CanAutoCompact() const;
  bool PropertiesLoaded() const;
  // What a ribbon page does for a toolbar made or added in code.
  void MarkPropertiesLoaded();
  // Set by a page that compacted the toolbar at its smallest.
  void SetCompactSmallest(bool Value);
  void SetCompactState(bool Value);
  int GetCompactWidth() const;
  int GetExpandedWidth();
  const String& CompactCaption() const;
  void SetCompactCaption(const String& Value);
  const String& WideCompactCaption() const;
  void SetWideCompactCaption(const String& Value);
  TGDIPPicture* CompactPicture() const;
  void SetCompactPicture(TGDIPPicture* Value);
  int CompactImageIndex() const;
  void SetCompactImageIndex(int Value);
  const String& CompactShortCutHint() const;
  void SetCompactShortCutHint(const String& Value);
  TCloseQueryEvent OnCompactCloseQuery() const;
  void SetOnCompactCloseQuery(TCloseQueryEvent Value);
  TNotifyEvent OnCompactShow;
  // On the toolbar: its clone; on the clone: the toolbar it stands for.
  TVadCustomToolBar* SelfClone() const;
  TCompactWindow* CompactWindow() const;
  TVadGlowButton* CompactButton() const;
  const std::vector<int>& CtrlVisList() const;
  void HideCompactWindow();
  void UpdateCompactButtonAppearance();
  void UpdateControlsVisibility();
  // The compact button's click: drops the popup under the toolbar.
  void ShowCompactWindow(TPersistent* Sender);
  void PostCompactWinHide();
  void CompactWindowClosed();
  virtual void DoCompactShow();

 private:
  void CopyToClone(bool MoveControls);
  void CopyPropertiesToClone();
  void MoveControlsToClone();
  void MoveControlsBack();
  void CreateCompactWindow();
  void CreateSelfClone();
  void CreateCompactButton();
  void SetCompactButtonImage();
  void CompactPictureChanged();
  void ApplyCompactButtonTones();
  void CompactOn();
  void CompactNotification(TComponent* AComponent);
  void CompactWinHideReceived();
  void CompactLoaded();
  void CompactOff();
  void RefillCtrlVisList();
  bool CtrlVisListChanged() const;
  TPoint CompactWindowPlace() const;
  int SizeStep(bool Shrink, bool Apply, int& Level);
  int FindShrinkStep(bool Apply, int& Level);
  int FindGrowStep(bool Apply, int& Level);
  int StepLarge(int Index, TButtonSizeState To, bool Apply, int& Level);
  int StepColumn(int Index, TButtonSizeState To, bool Apply, int& Level);
  bool StepsAllowed() const;

  // ---- end of compact mode ----

  // ---- menu merging (VadToolBarMenuMerge.cpp) ----
 public:
  // Shows Value's top-level items on the menu buttons, placed by group; nil takes them off again.
  void MergeMenu(TMainMenu* Value);
  // Takes Value's items off when it is the merged menu.
  void UnmergeMenu(TMainMenu* Value);
  TMainMenu* MergedMenu() const;

 private:
  // The menu's change notification; acts only at design time.
  void MenuChanged(TMenuItem* Source);
  void HookMenuChanges(TMainMenu* Value);
  void AddMergedButtons();
  void RemoveMergedButtons();
  void OrderMenuButtonsByGroup();
  bool IsOwnMenuButton(TVadCustomToolBarButton* Button) const;
  void MergeNotification(TComponent* AComponent);
  // ---- end of menu merging ----

  // ---- caption option indicator glow (VadToolBarOptionGlow.cpp) ----
 public:
  // Runs while the indicator's face fades in or out; nil otherwise.
  TTimer* OptionTimer() const;
  TGlowState OptionGlowState() const;
  int OptionStepHover() const;
  int OptionStepPush() const;
  // The colours and gradients behind the option picture.
  struct TOptionFace {
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
    TGDIPGradient Gradient, GradientMirror;
  };

 private:
  bool OptionIndicatorShows() const;
  // Starts (or turns) the fade with Inc a tick; none with the ribbon pager's tones.
  void StartOptionGlow(int Inc, TGlowState State);
  void OptionGlowTick();
  void ReleaseOptionTimer();
  void InvalidateOptionIndicator();
  void TrackOptionIndicator(bool Inside);
  // The face behind the option picture; false for none.
  bool OptionIndicatorFace(TOptionFace& Face) const;
  // ---- end of caption option indicator glow ----
  // ---- ribbon keyboard, key tips and hover glow ----
  IVadRibbonKeysPage* KeysPage() const;
  void RibbonKeyDown(WORD Key);
  void CloneKeyDown(WORD Key);
  void RibbonFocusChanged();
  void RibbonMouseEnter();
  void HoverGlowTick();
  void FocusNeighbourToolBar(bool Forward);
};

class TVadToolBar : public TVadCustomToolBar {
  KES_CLASS(TVadToolBar, TVadCustomToolBar)

 public:
  explicit TVadToolBar(TComponent* AOwner) : TVadCustomToolBar(AOwner) {}
};

void RegisterToolBarClasses();

}  // namespace vad_toolbar
