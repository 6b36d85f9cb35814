#pragma once
// The toolbar: a window holding toolbar controls in a line, docked in a dock
// panel, floating, or fixed on any other parent. This header holds the class;
// each topic has its own VadCustomToolBar*.cpp (life cycle, parent and
// styler, control list, layout, painting).
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "graphics/GDIPicture.h"
#include "controls/VadHintInfo.h"
#include "graphics/VadGDIP.h"
#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbars/base/VadToolBarRecords.h"
#include "toolbars/base/VadToolBarStylers.h"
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
  int ToolBarControlCount() const { return FVTBControls->Count(); }
  // nil outside 0..count-1.
  TControl* GetToolBarControls(int Index) const;
  int IndexOfToolBarControl(TControl* Control) const { return FVTBControls->IndexOf(Control); }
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
  TList* RUControls() const { return FRUControls.get(); }
  TList* LUHidedControls() const { return FLUHidedControls.get(); }
  TList* SeqControlList() const { return FSeqControlList.get(); }

  // ---- state, parent and styler (VadCustomToolBarParent.cpp) ----
  TToolBarState ToolBarState() const { return FToolBarState; }
  TDockAlign Position() const { return FPosition; }
  bool IsHorizontalToolBar() const { return IsHorizontal(FPosition); }
  int Row() const { return FRow; }
  void SetRow(int Value) { FRow = Value; }
  bool AllowBoundChange() const { return FAllowBoundChange; }
  void SetAllowBoundChange(bool Value) { FAllowBoundChange = Value; }
  IVadToolBarDockSite* VadDockPanel() const { return FCurrentDock; }
  // Docks into Site (ignored for nil or the present dock panel).
  void SetVadDockPanel(IVadToolBarDockSite* Site);
  IVadToolBarDockSite* LastDock() const { return FLastDock; }
  // The kind of host the parent is, or nullptr for a plain parent.
  IVadToolBarHost* Host() const;
  bool OnRibbonPage() const;
  bool InCompactWindow() const;
  // The form holding the toolbar: through the dock panel, the last one, or the parent.
  TCustomForm* GetToolBarForm() const;
  // A drag moves the toolbar between parents without a new window.
  bool Dragging() const { return FDragging; }
  void SetDragging(bool Value) { FDragging = Value; }
  void SetParent(TWinControl* Value) override;

  TCustomVadToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  bool ParentStyler() const { return FParentStyler; }
  void SetParentStyler(bool Value);
  TCustomVadToolBarStyler* CurrentToolBarStyler() const { return FCurrentToolBarStyler; }
  TCustomVadToolBarStyler* InternalToolBarStyler() const { return FInternalToolBarStyler; }
  TDragGripStyle DragGripStyle() const { return FCurrentToolBarStyler->DragGripStyle(); }
  void SetDragGripStyle(TDragGripStyle Value) { FCurrentToolBarStyler->SetDragGripStyle(Value); }
  void ApplyStyleToControls();
  void ToolBarStylerChanged(int Kind) override;

  // ---- properties (VadCustomToolBar.cpp) ----
  bool AllowFloating() const { return FAllowFloating; }
  void SetAllowFloating(bool Value);
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias Value);
  bool AutoArrangeButtons() const { return FAutoArrangeButtons; }
  void SetAutoArrangeButtons(bool Value);
  bool AutoDockOnClose() const { return FAutoDockOnClose; }
  void SetAutoDockOnClose(bool Value) { FAutoDockOnClose = Value; }
  bool AutoMDIButtons() const { return FAutoMDIButtons; }
  void SetAutoMDIButtons(bool Value);
  bool AutoOptionMenu() const { return FAutoOptionMenu; }
  void SetAutoOptionMenu(bool Value) { FAutoOptionMenu = Value; }
  bool AutoPositionControls() const { return FAutoPositionControls; }
  void SetAutoPositionControls(bool Value);
  bool AutoPositionMultiRow() const { return FAutoPositionMultiRow; }
  void SetAutoPositionMultiRow(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value);
  void SetText(const String& Value) override;
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* Value);
  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int Value);
  TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
  void SetCaptionPosition(TCaptionPosition Value);
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& Value);
  const String& HintOptionButton() const { return FHintOptionButton; }
  void SetHintOptionButton(const String& Value) { FHintOptionButton = Value; }
  const String& HintCloseButton() const { return FHintCloseButton; }
  void SetHintCloseButton(const String& Value) { FHintCloseButton = Value; }
  bool ShowRightHandle() const { return FShowRightHandle; }
  void SetShowRightHandle(bool Value);
  bool ShowClose() const { return FShowClose; }
  void SetShowClose(bool Value) { FShowClose = Value; }
  bool ShowOptionIndicator() const { return FShowOptionIndicator; }
  void SetShowOptionIndicator(bool Value);
  TDockableTo DockableTo() const { return FDockableTo; }
  void SetDockableTo(TDockableTo Value) { FDockableTo = Value; }
  TDockMode DockMode() const { return FDockMode; }
  void SetDockMode(TDockMode Value) { FDockMode = Value; }
  bool FullSize() const { return FFullSize; }
  void SetFullSize(bool Value);
  const String& TextAutoOptionMenu() const { return FTextAutoOptionMenu; }
  void SetTextAutoOptionMenu(const String& Value) { FTextAutoOptionMenu = Value; }
  const String& TextOptionMenu() const { return FTextOptionMenu; }
  void SetTextOptionMenu(const String& Value) { FTextOptionMenu = Value; }
  // Replacing one list by another changes the thickness by the difference
  // of their image heights (widths when vertical).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  // Popped up by the caption's option indicator when OnOptionClick is not set.
  TPopupMenu* OptionMenu() const { return FOptionMenu; }
  void SetOptionMenu(TPopupMenu* Value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* Value) { FOfficeHint->Assign(*Value); }
  TGDIPPicture* OptionPicture() const { return FIOptionPicture.get(); }
  void SetOptionPicture(TGDIPPicture* Value) { FIOptionPicture->Assign(*Value); }
  TGDIPPicture* OptionDisabledPicture() const { return FIOptionDisabledPicture.get(); }
  void SetOptionDisabledPicture(TGDIPPicture* Value) { FIOptionDisabledPicture->Assign(*Value); }
  bool ParentOptionPicture() const { return FParentOptionPicture; }
  void SetParentOptionPicture(bool Value);
  bool HideOnEmpty() const { return FHideOnEmpty; }
  void SetHideOnEmpty(bool Value) { FHideOnEmpty = Value; }
  // The place among the ribbon page's toolbars; -1 on any other parent.
  int ToolBarIndex() const;
  // Clamped to the page's toolbars; moves the toolbar there and makes it its tab order.
  void SetToolBarIndex(int Value);
  String Version() const;
  void SetVersion(const String&) {}
  TPersistence* Persistence() const { return FPersistence.get(); }
  int PopupIndicatorWidth() const { return FPopupIndicatorWidth; }
  int DragGripWidth() const { return FDragGripWidth; }
  int MinLength() const { return FMinLength; }
  int MaxLength() const { return FMaxLength; }
  int SizeAtDock() const { return FSizeAtDock; }
  int FloatingRows() const { return FFloatingRows; }

  // ---- floating, dragging and the position store (VadToolBarDrag*.cpp, VadToolBarPosition.cpp) ----
  TFloatingWindow* FloatingWindow() const { return FFloatingWindow; }
  TCustomForm* ParentForm() const { return FParentForm; }
  bool AutoHiding() const { return FAutoHiding; }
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
  bool PersistSettingLoaded() const { return FPersistSettingLoaded; }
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
  int ButtonRow(int Index) const { return FButtonRows[Index]; }
  // The key-tip position handler of the glow buttons on a ribbon page.
  void GetShortCutHintPos(TPersistent* Sender, TButtonSizeState State, TShortCutHintPos& Pos) const;
  bool CompactShortCutHintShowing() const { return FCompactShortCutHintShowing; }
  // The hover glow on a ribbon page: its level (0..100) and state.
  int HoverGlowStep() const { return FStepHover; }
  TGlowState HoverGlowState() const { return FGlowState; }
  TTimer* HoverGlowTimer() const { return FGlowTimer.get(); }

  // ---- painting (VadCustomToolBarPaint*.cpp) ----
  void DrawDragGrip();
  void DrawPopupIndicator();
  void DrawCloseButton();
  void DrawCustomizeButton();

  // ---- menu-bar mode (VadToolBarMenuBar*.cpp) ----
  // A main menu makes the toolbar a menu bar: one menu button per top-level item.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  void UpdateMenu();
  // The first visible, enabled button whose caption marks Key as its access key.
  TVadCustomToolBarButton* FindAccelButton(WORD Key) const;
  TVadCustomToolBarButton* HotButton() const { return FHotButton; }
  bool SetHotButton(TVadCustomToolBarButton* Button);
  // The N-th visible, enabled menu button not hidden for lack of room becomes hot; N < 0 clears.
  bool SetHotIndex(int N);
  // Where Button stands among the buttons SetHotIndex counts; -1 when it is not one.
  int MenuButtonIndex(const TVadCustomToolBarButton* Button) const;
  void HotChanged(TVadCustomToolBarButton* Button);
  TVadPopupMenu* ActiveMenu() const { return FTempMenu; }
  bool InMenuLoop() const { return FInMenuLoop; }
  bool MenuDropped() const { return FMenuDropped; }
  bool MenuFocused() const { return FMenuFocused; }
  bool MenuResult() const { return FMenuResult; }
  void SetMenuResult(bool Value) { FMenuResult = Value; }
  void SetCaptureChangeCancels(bool Value) { FCaptureChangeCancels = Value; }
  virtual bool DropDownButtonMenu(TVadCustomToolBarButton* Button);
  virtual void EndMenuMode();
  virtual void ClickMenuButton(TVadCustomToolBarButton* Button, bool ByMouse);
  virtual bool RunMenuLoop(TVadCustomToolBarButton* Button);
  virtual void BeginMenuMode(TVadCustomToolBarButton* Button);
  virtual bool IsShortCut(WORD Key, TShiftState Shift, bool ConsiderButtons);
  // Child forms of a multi-document frame listed in the window menu while it is dropped.
  void AddMDIChildMenu(TCustomForm* ChildForm, const String& Caption);
  void RemoveMDIChildMenu(TCustomForm* ChildForm, const String& Caption);
  void RemoveAllMDIChildMenu() { FMDIChildMenuSL.clear(); }
  int MDIChildMenuCount() const { return static_cast<int>(FMDIChildMenuSL.size()); }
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
  bool MDIButtonsVisible() const { return FMDIButtonsVisible; }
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
  struct TDockTarget {
    TVadDockPanel* Panel;
    TRect Rect;
  };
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
  bool FUpdatingControls = false;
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
  TMainMenu* FMenu = nullptr;
  TVadPopupMenu* FTempMenu = nullptr;
  TMenuItem* FButtonMenu = nullptr;
  TVadCustomToolBarButton* FMenuButton = nullptr;
  TVadCustomToolBarButton* FLastMenuButton = nullptr;
  TVadCustomToolBarButton* FHotButton = nullptr;
  TVadCustomToolBarButton* FNextMenuHotButton = nullptr;
  std::vector<TVadCustomToolBarButton*> FMenuBarButtons;
  bool FInMenuLoop = false;
  bool FMenuResult = false;
  bool FCaptureChangeCancels = false;
  bool FMenuDropped = false;
  bool FMenuFocused = false;
  int FMenuDrops = 0;
  TTimer* FMenuItemTimer = nullptr;
  TCustomImageList* FMenuImages = nullptr;
  std::vector<std::pair<String, TCustomForm*>> FMDIChildMenuSL;
  std::vector<TMenuItem*> FMDIChildMenuList;
  std::unique_ptr<TMenuBarButtonHost> FMenuBarHost;
  TCustomForm* FMDIChildForm = nullptr;
  bool FMDIButtonsVisible = false;
  bool FMDIHotCloseBtn = false, FMDIDownCloseBtn = false;
  bool FMDIHotMaxBtn = false, FMDIDownMaxBtn = false;
  bool FMDIHotMinBtn = false, FMDIDownMinBtn = false;

  std::unique_ptr<TDbgList> FVTBControls;
  std::unique_ptr<TDbgList> FRUControls;
  std::unique_ptr<TDbgList> FLUHidedControls;
  std::unique_ptr<TDbgList> FSeqControlList;
  std::unique_ptr<TDbgList> FArrangedHidden;
  bool FAutoRUL = true;

  TCustomVadToolBarStyler* FInternalToolBarStyler = nullptr;
  TCustomVadToolBarStyler* FToolBarStyler = nullptr;
  TCustomVadToolBarStyler* FCurrentToolBarStyler = nullptr;
  bool FParentStyler = true;

  IVadToolBarDockSite* FCurrentDock = nullptr;
  IVadToolBarDockSite* FLastDock = nullptr;
  // The two panels as components: told when they are freed.
  TWinControl* FCurrentDockControl = nullptr;
  TWinControl* FLastDockControl = nullptr;
  int FRow = -1;
  TComponent* FOwner = nullptr;
  TCustomForm* FHookedForm = nullptr;

  TToolBarState FToolBarState = tsDocked;
  TToolBarState FOldState = tsDocked;
  TDockAlign FPosition = daTop;
  TDockableTo FDockableTo{daLeft, daTop, daRight, daBottom};
  TDockMode FDockMode = dmAll;
  bool FChangingParent = false;
  bool FDragging = false;
  TCursor FOldCursor = crDefault;
  bool FAllowBoundChange = false;
  bool FDoCheckBoundChange = false;
  bool FInternalControlPositioning = false;
  bool FInternalControlUpdation = false;
  bool FArrangingSeparators = false;
  int FUpdateCount = 0;
  bool FPropertiesLoaded = false;
  bool FFirstRun = true;
  bool FFirstShowing = true;
  bool FSupressClick = false;

  int FDragGripWidth = 7;
  int FPopupIndicatorWidth = 14;
  int FMinLength = 60;
  int FMaxLength = 60;
  int FSizeAtDock = 26;
  int FFloatingRows = 1;
  int FCaptionHeight = 16;
  bool FShowPopupIndicator = true;

  bool FHotPopupIndicator = false;
  bool FDownPopupIndicator = false;
  bool FHotCustomizedBtn = false;
  bool FDownCustomizedBtn = false;
  bool FHotCloseBtn = false;
  bool FDownCloseBtn = false;
  bool FCapOptIndicatorHot = false;
  bool FCapOptIndicatorDown = false;
  bool FHot = false;
  bool FActive = false;

  bool FAllowFloating = true;
  TAntiAlias FAntiAlias = aaClearType;
  bool FAutoArrangeButtons = true;
  bool FAutoDockOnClose = false;
  bool FAutoMDIButtons = false;
  bool FAutoOptionMenu = false;
  bool FAutoPositionControls = true;
  bool FAutoPositionMultiRow = false;
  bool FAutoSize = true;
  bool FLocked = false;
  std::unique_ptr<TFont> FCaptionFont;
  TCaptionPosition FCaptionPosition = cpTop;
  TAlignment FCaptionAlignment = taLeftJustify;
  bool FShowCaption = false;
  String FWideCaption;
  String FHintOptionButton;
  String FHintCloseButton;
  bool FShowRightHandle = true;
  bool FShowClose = true;
  bool FShowOptionIndicator = true;
  bool FFullSize = false;
  String FTextAutoOptionMenu;
  String FTextOptionMenu;
  bool FHideOnEmpty = false;
  std::unique_ptr<TPersistence> FPersistence;
  std::unique_ptr<TGDIPPicture> FIOptionPicture;
  std::unique_ptr<TGDIPPicture> FIOptionDisabledPicture;
  bool FParentOptionPicture = true;
  TPopupMenu* FOptionMenu = nullptr;
  std::unique_ptr<TVadHintInfo> FOfficeHint;
  // Floating and dragging.
  TFloatingWindow* FFloatingWindow = nullptr;
  TCustomForm* FParentForm = nullptr;
  bool FAutoHiding = false;
  UINT_PTR FTimerID = 0;
  int FOldMouseX = 0;
  int FOldMouseY = 0;
  std::vector<TDockTarget> FDockList;
  bool FPersistSettingLoaded = false;
  // A ToolBarIndex read from the stream, applied once the page lists all its toolbars.
  int FStreamedToolBarIndex = -1;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;

  // ---- option popup below the popup indicator (VadToolBarOptionMenu.cpp) ----
 public:
  // Fills the option window: the controls hidden for room, the entries.
  void BuildOptionWindow();
  // Shows it at (X, Y) when AtPoint, else below the popup indicator; not when it would be empty.
  void ShowOptionWindow(int X, int Y, bool AtPoint);
  void HideOptionWindow();
  TOptionSelectorWindow* OptionWindow() const { return FOptionWindow; }

 private:
  void CreateOptionWindow();
  void SetOptionItemColours();
  void ListHiddenControls();
  TPoint OptionWindowPlace() const;
  void GiveBackOptionControls();
  // The option and close buttons' hints over their places.
  void CMHintShow(TMessage& Message) override;
  String OptionHintAt(TPoint P) const;
  TOptionSelectorWindow* FOptionWindow = nullptr;  // owned by the toolbar as a component
  TControlSelectorPanel* FOptionWindowPanel = nullptr;

 public:
  // ---- customizer link (toolbars/customizer/VadToolBarCustomizerLink.cpp) ----
  // Set by the customizer; cleared by it when it goes.
  TVadToolBarCustomizer* Customizer() const { return FCustomizer; }
  void SetCustomizer(TVadToolBarCustomizer* Value) { FCustomizer = Value; }
  // With a customizer, shows its dialog.
  void ShowCustomizer();

 private:
  // Once loaded: the layout as designed saved, the customised one laid over it.
  void CustomizerLoaded();
  TVadToolBarCustomizer* FCustomizer = nullptr;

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
  bool Compact() const { return FCompact; }
  void SetCompact(bool Value);
  bool IsCompact() const { return FCompact; }
  bool CanAutoCompact() const { return !FCompactMode; }
  bool PropertiesLoaded() const { return FPropertiesLoaded; }
  // What a ribbon page does for a toolbar made or added in code.
  void MarkPropertiesLoaded() { FPropertiesLoaded = true; }
  // Set by a page that compacted the toolbar at its smallest.
  void SetCompactSmallest(bool Value) { FCompactSmallest = Value; }
  void SetCompactState(bool Value);
  int GetCompactWidth() const;
  int GetExpandedWidth();
  const String& CompactCaption() const { return FCompactCaption; }
  void SetCompactCaption(const String& Value);
  const String& WideCompactCaption() const { return FWideCompactCaption; }
  void SetWideCompactCaption(const String& Value) { FWideCompactCaption = Value; }
  TGDIPPicture* CompactPicture() const { return FICompactPicture.get(); }
  void SetCompactPicture(TGDIPPicture* Value) { FICompactPicture->Assign(*Value); }
  int CompactImageIndex() const { return FCompactImageIndex; }
  void SetCompactImageIndex(int Value);
  const String& CompactShortCutHint() const { return FCompactShortCutHint; }
  void SetCompactShortCutHint(const String& Value) { FCompactShortCutHint = Value; }
  TCloseQueryEvent OnCompactCloseQuery() const { return FOnCompactCloseQuery; }
  void SetOnCompactCloseQuery(TCloseQueryEvent Value);
  TNotifyEvent OnCompactShow;
  // On the toolbar: its clone; on the clone: the toolbar it stands for.
  TVadCustomToolBar* SelfClone() const { return FSelfClone; }
  TCompactWindow* CompactWindow() const { return FCompactWindow; }
  TVadGlowButton* CompactButton() const { return FCompactBtn; }
  const std::vector<int>& CtrlVisList() const { return FCtrlVisList; }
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

  bool FCompact = false;
  bool FCompactMode = false;
  bool FCompactChanging = false;
  bool FCompactSmallest = false;
  bool FOldAutoPosition = false;
  bool FOldAutoSize = false;
  bool FOldAutoArrangeButtons = false;
  TVadCustomToolBar* FSelfClone = nullptr;
  TCompactWindow* FCompactWindow = nullptr;
  TVadGlowButton* FCompactBtn = nullptr;
  String FCompactCaption;
  String FWideCompactCaption;
  std::unique_ptr<TGDIPPicture> FICompactPicture;
  int FCompactImageIndex = -1;
  int FCompactMinWidth = 45;
  String FCompactShortCutHint;
  std::vector<int> FCtrlVisList;
  TCloseQueryEvent FOnCompactCloseQuery;
  // ---- end of compact mode ----

  // ---- menu merging (VadToolBarMenuMerge.cpp) ----
 public:
  // Shows Value's top-level items on the menu buttons, placed by group; nil takes them off again.
  void MergeMenu(TMainMenu* Value);
  // Takes Value's items off when it is the merged menu.
  void UnmergeMenu(TMainMenu* Value);
  TMainMenu* MergedMenu() const { return FMergedMenu; }

 private:
  // The menu's change notification; acts only at design time.
  void MenuChanged(TMenuItem* Source);
  void HookMenuChanges(TMainMenu* Value);
  void AddMergedButtons();
  void RemoveMergedButtons();
  void OrderMenuButtonsByGroup();
  bool IsOwnMenuButton(TVadCustomToolBarButton* Button) const;
  void MergeNotification(TComponent* AComponent);
  TMainMenu* FMergedMenu = nullptr;
  // The buttons showing merged items; freed when the merged menu goes.
  std::vector<TVadCustomToolBarButton*> FMergedButtons;
  int FTempMenuItemCount = 0;
  bool FMenuChangesHooked = false;
  // ---- end of menu merging ----

  // ---- caption option indicator glow (VadToolBarOptionGlow.cpp) ----
 public:
  // Runs while the indicator's face fades in or out; nil otherwise.
  TTimer* OptionTimer() const { return FOptionTimer.get(); }
  TGlowState OptionGlowState() const { return FOptionGlowState; }
  int OptionStepHover() const { return FOptionStepHover; }
  int OptionStepPush() const { return FOptionStepPush; }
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
  std::unique_ptr<TTimer> FOptionTimer;
  // A timer released from its own tick lives until the next is made.
  std::unique_ptr<TTimer> FRetiredOptionTimer;
  int FOptionStepHover = 0;
  int FOptionStepPush = 0;
  int FOptionTimeInc = 0;
  TGlowState FOptionGlowState = gsNone;
  // ---- end of caption option indicator glow ----
  // ---- ribbon keyboard, key tips and hover glow ----
  IVadRibbonKeysPage* KeysPage() const;
  void RibbonKeyDown(WORD Key);
  void CloneKeyDown(WORD Key);
  void RibbonFocusChanged();
  void RibbonMouseEnter();
  void HoverGlowTick();
  void FocusNeighbourToolBar(bool Forward);
  std::array<int, 3> FButtonRows{-100, -100, -100};
  bool FCompactShortCutHintShowing = false;
  std::unique_ptr<TTimer> FGlowTimer;
  std::unique_ptr<TTimer> FRetiredGlowTimer;
  int FTimeInc = 0;
  int FStepHover = 0;
  TGlowState FGlowState = gsNone;
};

class TVadToolBar : public TVadCustomToolBar {
  KES_CLASS(TVadToolBar, TVadCustomToolBar)

 public:
  explicit TVadToolBar(TComponent* AOwner) : TVadCustomToolBar(AOwner) {}
};

void RegisterToolBarClasses();

}  // namespace vad_toolbar
