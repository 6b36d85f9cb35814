#pragma once
// Private: the state of TVadToolBarPager and its life cycle, included only by its own units.
#include "controls/VadHintInfo.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

namespace vad_toolbar {

struct TVadToolBarPager::TFields {
  explicit TFields(TVadToolBarPager* pager);
  ~TFields();

  std::unique_ptr<TGDIPPicture> FIBrandingPicture;
  TCustomVadToolBarStyler* FToolBarStyler = nullptr;
  TCustomVadToolBarStyler* FCurrentToolBarStyler = nullptr;
  std::unique_ptr<TCustomVadToolBarStyler> FInternalToolBarStyler = std::make_unique<TCustomVadToolBarStyler>(nullptr);
  std::unique_ptr<TCustomVadToolBarStyler> FOfficeToolBarStyler;
  std::unique_ptr<TPagerHints> FHints = std::make_unique<TPagerHints>();
  std::unique_ptr<TDbgList> FVadPages = std::make_unique<TDbgList>();
  std::unique_ptr<TVTBTabScroller> FTabScroller = std::make_unique<TVTBTabScroller>();
  std::unique_ptr<TVTBTabSettings> FTabSettings = std::make_unique<TVTBTabSettings>();
  std::unique_ptr<TVadPageCaption> FCaption = std::make_unique<TVadPageCaption>();
  std::unique_ptr<TTabGroups> FTabGroups;
  std::unique_ptr<TPersistence> FPersistence;
  std::unique_ptr<TTimer> FShortCutTimer = std::make_unique<TTimer>(nullptr);
  std::unique_ptr<TTimer> FDblClickTimer = std::make_unique<TTimer>(nullptr);
  std::unique_ptr<TVadHintInfo> FOfficeHint = std::make_unique<TVadHintInfo>();
  std::unique_ptr<TGDIPPicture> FIOptionPicture = std::make_unique<TGDIPPicture>();
  std::unique_ptr<TGDIPPicture> FIOptionDisabledPicture = std::make_unique<TGDIPPicture>();
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  TControl* FQuickAccessToolBar = nullptr;
  TControl* FLeftScrollBtn = nullptr;
  TControl* FRightScrollBtn = nullptr;
  TTabAppearance* FTabAppearance = nullptr;  // tone record; none until tones apply
  bool FShadeTabBackground = false;
  bool FReloadHelpPictures = false;
  TAntiAlias FAntiAlias = aaClearType;
  TCaptionButtons FCaptionButtons{cbClose, cbMinimize, cbMaximize};
  bool FHidePagesOnDblClick = true;
  bool FEnableWheel = true;
  bool FCanMove = true;
  bool FShowNonSelectedTabs = false;
  bool FShowTabHint = false;
  bool FShowDisabledControlsHint = false;
  bool FMinimizeApp = true;
  bool FAutoCompactToolBars = true;
  int FPageLeftMargin = 0;
  int FPageRightMargin = 0;
  int FActivePageIndex = -1;
  int FHotPageIndex = -1;
  int FDownPageIndex = -1;
  // OnTabClick freed the pressed tab's page: its release selects nothing either.
  bool FPressedPageFreed = false;
  int FStartTabIndex = 0;
  bool FScrollerHoverLeftBtn = false;
  bool FScrollerDownLeftBtn = false;
  bool FScrollerHoverRightBtn = false;
  bool FScrollerDownRightBtn = false;
  int FCurrentTabSpacing = 4;
  int FCurrentTabLeftMargin = 4;
  int FCurrentTabRightMargin = 4;
  int FCurrentGroupTabLeftMargin = 4;
  int FCurrentGroupTabRightMargin = 4;
  int FDefTabHeight = 26;
  int FDefTabMargin = 60;
  int FDesignedHeight = 149;
  bool FIsAeroVista = false;
  bool FIsWin7 = false;
  bool FTabBackGroundShaded = false;
  bool FItones = false;
  TGroupStyle FGroupStyle = gsClassic;
  TOfficeTones FOfficeTones;
  bool FTabRoundEdges = true;
  bool FShadow = true;
  bool FShow3D = true;
  bool FExpanded = true;
  int FExpandedHeight = 149;
  bool FHideState = false;
  bool FPropertiesLoaded = false;
  bool FFirstRun = true;
  int FUpdateCount = 0;
  int FOldHotPageIndex = -1;
  int FHintPageIndex = -1;
  int FClickCount = 0;
  bool FChangeActiveTab = false;
  TPoint FCaptionClickXY{-1, -1};
  TVadGlowButton* FCaptionCloseBtn = nullptr;
  TVadGlowButton* FCaptionMinBtn = nullptr;
  TVadGlowButton* FCaptionMaxBtn = nullptr;
  int FOldCapRightIndent = 0;
  bool FUseCaptionLayer = true;
  TWindowState FFormWindowState = wsNormal;
  bool FMetro = false;
  bool FOffice2013 = false;
  // Set once the pager is being destroyed: styler changes no longer reach the tones.
  bool FTonesDetached = false;
  bool FItonesBeingSet = false;
  bool FOldAeroVista = false;
  TColor FToolBarCaptionTextColor = clNone;
  std::unique_ptr<TVistaBackground> FTonePageAppearance;
  std::unique_ptr<TCaptionAppearance> FToneCaptionAppearance;
  std::unique_ptr<TTabAppearance> FToneTabAppearance;
  std::unique_ptr<TToolBarAppearance> FToneToolBarAppearance;
  std::unique_ptr<TGlowButtonAppearance> FToneGlowButtonAppearance;
  std::unique_ptr<TGlowButtonAppearance> FTonePageGlowButtonAppearance;
  std::unique_ptr<TGroupAppearance> FToneGroupAppearance;
  bool FALTDown = false;
  bool FOnlyALT = false;
  bool FIgnoreALT = false;
  bool FTabShortCutHintShowing = false;
  bool FChangeByKeyPress = false;
  bool FNonActiveMouseWheelOnFocus = false;
  unsigned FShortCutDelay = 0;
  String FTabShortCutChars;
  std::vector<TShortCutHintWindow*> FShortCutHintWinList;
  HWND FFocusCtrlH = nullptr;
  TCustomForm* FSubclassedForm = nullptr;
  std::shared_ptr<TVadToolBarPager*> FFormHookTarget;
  TMinimizedRibbonWindow* FMinimizedRibbonWindow = nullptr;
  TVadGlowButton* FExpCollapsBtn = nullptr;
  bool FShowExpandCollapsButton = false;
  bool FBlockHide = false;
  int FOldHeight = 0;
  int FQATOldVisible = -1;
  int FShapeBtnOldVisible = -1;
  // Set while the caption-only state itself hides or shows a child.
  bool FSettingVisibleForState = false;
  TVadGlowButton* FHelpBtn = nullptr;
  std::unique_ptr<TGDIPPicture> FHelpButtonPicture;
  bool FShowHelpButton = true;
  bool FUpdateHelpButtonRes = false;
  bool FAutoMDIButtons = false;
  bool FMDIButtonsVisible = false;
  int FMDIButtonsWidth = 16;
  int FMDIButtonsSpace = 2;
  TVadGlowButton* FMDICloseBtn = nullptr;
  TVadGlowButton* FMDIMinBtn = nullptr;
  TVadGlowButton* FMDIMaxBtn = nullptr;
  TCustomForm* FMDIChildForm = nullptr;
  // The form the MDI hook sits on (the pager may have left it when it goes) and the hook's cell.
  TCustomForm* FMDIHookedForm = nullptr;
  std::shared_ptr<TVadToolBarPager*> FMDIHookTarget;
  bool FRegionSet = false;
  // ShowQATBelow read from a text form waits for Loaded, when the quick access toolbar is there.
  bool FQATBelowRead = false;
  // The toolbar placed below the pages by the pager: one being freed can no longer say so.
  bool FQATPlacedBelow = false;
  // A toolbar freed below the pages, only compared by address: its strip goes once it is out of the children.
  TComponent* FFreedQATBelow = nullptr;
  // The compact button whose popup closed last; only compared by address, never reached through.
  TControl* FDroppedCompactButton = nullptr;
};

// The pager's life cycle beside its overridden operations (VadPagerLife.cpp).
class TPagerLife {
 public:
  static void Created(TVadToolBarPager& pager);
  static void Destroying(TVadToolBarPager& pager);
  // Raises "Invalid Parent" for a parent of the family that cannot hold a pager.
  static void CheckParent(TVadToolBarPager& pager, TWinControl* parent);
  static void Loaded(TVadToolBarPager& pager);
  static void BoundsChanged(TVadToolBarPager& pager);
  static void Resized(TVadToolBarPager& pager);
  static void ControlAligned(TVadToolBarPager& pager, TControl* control);
  static void ControlChanged(TVadToolBarPager& pager, TControl* control, bool inserted);
  static void ComponentRemoved(TVadToolBarPager& pager, TComponent* component);
  static void StylerAttached(TVadToolBarPager& pager);
  static void WindowCreated(TVadToolBarPager& pager);
};

}  // namespace vad_toolbar
