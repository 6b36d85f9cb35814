#pragma once
// Private: the state of TVadCustomToolBar and the steps its units share, included only by its own
// units.
#include <map>

#include "platform/rtl/Guard.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// A dock panel a drag may drop the toolbar into, and where it lies; a panel
// freed while the drag runs (by a handler the drag told) is passed over.
struct TVadCustomToolBar::TDockTarget {
  TGuard<TWinControl> Panel;
  IVadToolBarDockSite* Site;
  TRect Rect;
};

struct TVadCustomToolBar::TFields {
  TFields(TVadCustomToolBar* toolBar, TComponent* owner);
  ~TFields();

  bool FUpdatingControls = false;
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
  TCustomForm* FMDIChildForm = nullptr;
  bool FMDIButtonsVisible = false;
  bool FMDIHotCloseBtn = false, FMDIDownCloseBtn = false;
  bool FMDIHotMaxBtn = false, FMDIDownMaxBtn = false;
  bool FMDIHotMinBtn = false, FMDIDownMinBtn = false;
  std::unique_ptr<TDbgList> FVTBControls = std::make_unique<TDbgList>();
  std::unique_ptr<TDbgList> FRUControls = std::make_unique<TDbgList>();
  std::unique_ptr<TDbgList> FLUHidedControls = std::make_unique<TDbgList>();
  std::unique_ptr<TDbgList> FSeqControlList = std::make_unique<TDbgList>();
  std::unique_ptr<TDbgList> FArrangedHidden = std::make_unique<TDbgList>();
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
  // Where the text form placed the toolbar, before its controls resized or moved it.
  TPoint FDesignedPlace{0, 0};
  TComponent* FOwner = nullptr;
  TCustomForm* FHookedForm = nullptr;
  // The form hook reaches the toolbar through this cell, emptied when it lets go.
  std::shared_ptr<TVadCustomToolBar*> FHookTarget;
  TToolBarState FToolBarState = tsDocked;
  TToolBarState FOldState = tsDocked;
  TDockAlign FPosition = daTop;
  TDockableTo FDockableTo{daLeft, daTop, daRight, daBottom};
  TDockMode FDockMode = dmAll;
  bool FChangingParent = false;
  // OnDocked or OnUnDocked is running; a move its handler makes raises no event of its own.
  bool FTellingParent = false;
  // A handler moved the toolbar while it was told of a move the drag made.
  bool FMovedByHandler = false;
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
  std::unique_ptr<TSizeConstraints> FAuthoredConstraints = std::make_unique<TSizeConstraints>();
  // The live limits as the toolbar last left them, and how many workings-out are under way.
  struct TLimits {
    int MinWidth = 0, MaxWidth = 0, MinHeight = 0, MaxHeight = 0;
  } FWorkedOutLimits;
  int FWorkingOutLimits = 0;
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
  std::unique_ptr<TFont> FCaptionFont = std::make_unique<TFont>();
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
  String FTextAutoOptionMenu = u"Add or Remove Buttons";
  String FTextOptionMenu = u"Options";
  bool FHideOnEmpty = false;
  std::unique_ptr<TPersistence> FPersistence;
  std::unique_ptr<TGDIPPicture> FIOptionPicture = std::make_unique<TGDIPPicture>();
  std::unique_ptr<TGDIPPicture> FIOptionDisabledPicture = std::make_unique<TGDIPPicture>();
  bool FParentOptionPicture = true;
  TPopupMenu* FOptionMenu = nullptr;
  std::unique_ptr<TVadHintInfo> FOfficeHint = std::make_unique<TVadHintInfo>();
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
  // Where a toolbar read floating, never docked, floats once loaded.
  std::optional<TPoint> FStreamedFloatingPlace;
  // The rows it floats in then; 1 when the text names none.
  int FStreamedFloatingRows = 1;
  // Aligned controls the option window lists, with their size in the toolbar: the window's
  // alignment stretches them, and they come back at their own size.
  std::map<TControl*, TSize> FSizesBeforeListing;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  TOptionSelectorWindow* FOptionWindow = nullptr;  // owned by the toolbar as a component
  TControlSelectorPanel* FOptionWindowPanel = nullptr;
  IVadToolBarCustomizerLink* FCustomizer = nullptr;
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
  std::unique_ptr<TGDIPPicture> FICompactPicture = std::make_unique<TGDIPPicture>();
  int FCompactImageIndex = -1;
  int FCompactMinWidth = 45;
  String FCompactShortCutHint;
  std::vector<int> FCtrlVisList;
  TCloseQueryEvent FOnCompactCloseQuery;
  TMainMenu* FMergedMenu = nullptr;
  // The buttons showing merged items; freed when the merged menu goes.
  std::vector<TVadCustomToolBarButton*> FMergedButtons;
  int FTempMenuItemCount = 0;
  bool FMenuChangesHooked = false;
  std::unique_ptr<TTimer> FOptionTimer;
  // A timer released from its own tick lives until the next is made.
  std::unique_ptr<TTimer> FRetiredOptionTimer;
  int FOptionStepHover = 0;
  int FOptionStepPush = 0;
  int FOptionTimeInc = 0;
  TGlowState FOptionGlowState = gsNone;
  std::array<int, 3> FButtonRows{-100, -100, -100};
  bool FCompactShortCutHintShowing = false;
  std::unique_ptr<TTimer> FGlowTimer;
  std::unique_ptr<TTimer> FRetiredGlowTimer;
  int FTimeInc = 0;
  int FStepHover = 0;
  TGlowState FGlowState = gsNone;
};

// The record's name for the helpers that take it.
using TToolBarFields = TVadCustomToolBar::TFields;

// The record of a toolbar besides the one a helper serves: a compact toolbar's clone.
TToolBarFields& RecordOf(TVadCustomToolBar& toolBar);

// Steps one of the toolbar's units takes and others call, by the unit that defines them; a
// step only its own unit calls is a file-local function there.

// VadCustomToolBar.cpp
bool FixedOutsideDock(const TVadCustomToolBar& toolBar, const TToolBarFields& f);

// VadCustomToolBarCompact.cpp
void CompactLoaded(TVadCustomToolBar& toolBar, TToolBarFields& f);
void CompactNotification(TToolBarFields& f, TComponent* component);
// Which of the controls are visible, kept to tell when a clone must lay itself out again.
void RefillCtrlVisList(TToolBarFields& f);
bool CtrlVisListChanged(const TToolBarFields& f);

// VadCustomToolBarCompactButton.cpp
void CreateCompactButton(TVadCustomToolBar& toolBar, TToolBarFields& f);
void CompactPictureChanged(TVadCustomToolBar& toolBar, TToolBarFields& f);

// VadCustomToolBarCompactShow.cpp
void CompactWinHideReceived(TVadCustomToolBar& toolBar);

// VadCustomToolBarCustomizer.cpp
// Once loaded: the layout as designed saved, the customised one laid over it.
void CustomizerLoaded(TToolBarFields& f);

// VadCustomToolBarDragFloat.cpp
void FreeFloatingWindow(TVadCustomToolBar& toolBar, TToolBarFields& f);
void FloatingVisibilityChanged(TVadCustomToolBar& toolBar, TToolBarFields& f);
void FloatingTimer(TVadCustomToolBar& toolBar, TToolBarFields& f, const TMessage& message);
void FloatAsRead(TVadCustomToolBar& toolBar, TToolBarFields& f);
// The floating window in its styler's colours and border, as when the toolbar floats.
void StyleFloatingWindow(TFloatingWindow& window, TCustomVadToolBarStyler& styler);

// VadCustomToolBarHiding.cpp
int AlongStart(const TVadCustomToolBar& toolBar, const TControl* c);
int AlongExtent(const TVadCustomToolBar& toolBar, const TControl* c);
void ReparentToToolBar(TVadCustomToolBar& toolBar, TToolBarFields& f, TControl* control);

// VadCustomToolBarLayout.cpp
bool HiddenForRoom(const TToolBarFields& f, TControl* control);
bool Counted(const TVadCustomToolBar& toolBar, TControl* control);

// VadCustomToolBarMDIButtons.cpp
void MDIButtonsMouse(TVadCustomToolBar& toolBar, TToolBarFields& f, UINT msg, TPoint p);

// VadCustomToolBarMenuBar.cpp
void MakeMenuButton(TVadCustomToolBar& toolBar, TToolBarFields& f, TMenuItem* item);
void FreeMenuButtons(TVadCustomToolBar& toolBar, TToolBarFields& f);
void MenuBarNotification(TVadCustomToolBar& toolBar, TToolBarFields& f, TComponent* component);

// VadCustomToolBarMenuBarDrop.cpp
void MenuClosed(TVadCustomToolBar& toolBar, TToolBarFields& f, WPARAM drop);

// VadCustomToolBarMenuBarMode.cpp
bool MenuBarMessage(TVadCustomToolBar& toolBar, TToolBarFields& f, TMessage& message);
void MenuBarAfterMessage(TVadCustomToolBar& toolBar, TToolBarFields& f, TMessage& message);

// VadCustomToolBarMenuMerge.cpp
// A button the toolbar made for its menu or for a merged one.
bool IsOwnMenuButton(const TToolBarFields& f, TVadCustomToolBarButton* button);
void MergeNotification(TVadCustomToolBar& toolBar, TToolBarFields& f, TComponent* component);
void HookMenuChanges(TVadCustomToolBar& toolBar, TToolBarFields& f, TMainMenu* value);

// VadCustomToolBarOptionGlow.cpp
bool OptionIndicatorShows(const TVadCustomToolBar& toolBar, const TToolBarFields& f);
// Starts (or turns) the fade with `inc` a tick; none with the ribbon pager's tones.
void StartOptionGlow(TVadCustomToolBar& toolBar, TToolBarFields& f, int inc, TGlowState state);
void InvalidateOptionIndicator(TVadCustomToolBar& toolBar);
// The face behind the option picture; false for none.
bool OptionIndicatorFace(const TToolBarFields& f, TVadCustomToolBar::TOptionFace& face);

// VadCustomToolBarRibbonKeys.cpp
IVadRibbonKeysPage* KeysPage(const TVadCustomToolBar& toolBar, const TToolBarFields& f);

// VadCustomToolBarRibbonKeysFocus.cpp
void RibbonKeyDown(TVadCustomToolBar& toolBar, TToolBarFields& f, WORD key);
bool RibbonFocusChanged(TVadCustomToolBar& toolBar, TToolBarFields& f);

// VadCustomToolBarRibbonKeysGlow.cpp
void RibbonMouseEnter(TVadCustomToolBar& toolBar, TToolBarFields& f);

// VadCustomToolBarSize.cpp
// The limits the toolbar works out, remembered; a change to them the toolbar did not make joins
// the authored limits.
void RememberWorkedOutLimits(const TVadCustomToolBar& toolBar, TToolBarFields& f);
void KeepProgramsLimits(const TVadCustomToolBar& toolBar, TToolBarFields& f);
void FitMinimumLength(TVadCustomToolBar& toolBar, TToolBarFields& f);
int FullLengthFor(const TVadCustomToolBar& toolBar, const TToolBarFields& f, bool horizontal);
void ApplyAuthoredConstraints(TVadCustomToolBar& toolBar, TToolBarFields& f);

// VadCustomToolBarTones.cpp
void GiveGlowButtonLooks(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TVadCustomGlowButton& glow);
void HookGlowButton(TVadCustomToolBar& toolBar, TToolBarFields& f, TVadCustomGlowButton& glow);

// VadCustomToolBarUpkeep.cpp
void ShowingChanged(TVadCustomToolBar& toolBar, TToolBarFields& f);

}  // namespace vad_toolbar
