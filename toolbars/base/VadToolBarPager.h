#pragma once
// The ribbon pager. Its class sits here, below controls/, because the status
// bar type-tests it and reads its styler; what needs the rest of the family
// (pages, geometry, painting) is defined in toolbars/ribbon/ and reached from
// the overridden operations through TPagerBehaviour, which the ribbon library
// installs. Without it a pager is a plain control with a styler.
#include <functional>
#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbars/base/VadToolBarRecords.h"
#include "toolbars/base/VadToolBarStylers.h"
#include "toolbars/base/VadToolBarTabSettings.h"

class TCustomImageList;
struct TQvControlHook;

namespace vad_toolbar {

class TVadPage;
class TVadToolBarPager;
class TTabAppearance;
class TCustomTabAppearance;
class TShortCutHintWindow;

enum TCaptionButton : uint8_t { cbClose, cbMinimize, cbMaximize };
using TCaptionButtons = Set<TCaptionButton, uint8_t>;
enum TGroupStyle : uint8_t { gsClassic, gsOffice2013, gsWindows8, gsOffice2016 };

// The tone set a tone preset of the office styler hands to the ribbon; App is
// the styler's own object, not a copy.
struct TOfficeTones {
  TColorTones Buttons;
  TColorTones Tab;
  TColorTones Pager;
  TAppColor* App = nullptr;
};

using TTabChangingEvent = std::function<void(TPersistent* Sender, int FromPage, int ToPage, bool& AllowChange)>;
using TTabClickEvent = std::function<void(TPersistent* Sender, int Page)>;

// The ribbon library's side of the pager's overridden operations.
class TPagerBehaviour {
 public:
  virtual ~TPagerBehaviour() = default;
  virtual void Created(TVadToolBarPager& Pager) = 0;
  virtual void Destroying(TVadToolBarPager& Pager) = 0;
  // Raises "Invalid Parent" for a parent of the family that cannot hold a pager.
  virtual void CheckParent(TVadToolBarPager& Pager, TWinControl* Parent) = 0;
  virtual void Loaded(TVadToolBarPager& Pager) = 0;
  virtual void BoundsChanged(TVadToolBarPager& Pager) = 0;
  virtual void Resized(TVadToolBarPager& Pager) = 0;
  virtual void Updated(TVadToolBarPager& Pager) = 0;
  virtual void ControlAligned(TVadToolBarPager& Pager, TControl* Control) = 0;
  virtual void ControlChanged(TVadToolBarPager& Pager, TControl* Control, bool Inserted) = 0;
  virtual void ComponentRemoved(TVadToolBarPager& Pager, TComponent* Component) = 0;
  virtual void StylerAttached(TVadToolBarPager& Pager) = 0;
  virtual void Paint(TVadToolBarPager& Pager) = 0;
  // ---- colour tones ----
  virtual void StylerChanged(TVadToolBarPager& Pager, int Kind);
  virtual void SetColorTones(TVadToolBarPager&, const TColorTones&) {}
  // ---- keyboard and key tips ----
  // True when the message was handled whole (the default handling included).
  virtual bool KeysMessage(TVadToolBarPager&, TMessage&) { return false; }
};
void SetPagerBehaviour(TPagerBehaviour* Behaviour);

class TVadToolBarPager : public TCustomControl, public TToolBarStylerClient, public TToolBarStylerPager,
                         public IVadTones {
  KES_CLASS(TVadToolBarPager, TCustomControl)
  friend class TRibbonPagerBehaviour;

 public:
  explicit TVadToolBarPager(TComponent* AOwner);
  ~TVadToolBarPager() override;

  // ---- styler ----
  TCustomVadToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  // The styler every painter reads: the assigned one, else the pager's own.
  TCustomVadToolBarStyler* CurrentStyler() const { return FCurrentToolBarStyler; }
  TCustomVadToolBarStyler* InternalToolBarStyler() const { return FInternalToolBarStyler.get(); }
  TVTBTabSettings* TabSettings() const { return FTabSettings.get(); }
  void SetTabSettings(TVTBTabSettings* Value) { FTabSettings->Assign(*Value); }
  bool Win7ScenicRibbon() const { return FWin7ScenicRibbon; }
  bool ShadeTabBackground() const { return FShadeTabBackground; }
  bool ReloadHelpPictures() const { return FReloadHelpPictures; }
  // Office tones: in force until cleared, which also restores the classic group style.
  void SetOfficeTones(const TOfficeTones& Tones, TGroupStyle Style);
  void ClearOfficeTones();
  bool HasOfficeTones() const { return FItones; }
  const TOfficeTones& OfficeTones() const { return FOfficeTones; }

  void ToolBarStylerChanged(int Kind) override;
  bool IsPager() const override { return true; }
  bool ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) override;
  void SetGlass(bool Value) override { FTabSettings->SetGlass(Value); }
  void SetWin7ScenicRibbon(bool Value) override { FWin7ScenicRibbon = Value; }
  void SetShadeTabBackground(bool Value) override { FShadeTabBackground = Value; }
  void SetReloadHelpPictures(bool Value) override { FReloadHelpPictures = Value; }
  void UpdateHelpButton() override {}

  // ---- records and plain properties ----
  TVadPageCaption* Caption() const { return FCaption.get(); }
  void SetCaption(TVadPageCaption* Value) { FCaption->Assign(*Value); }
  TTabGroups* TabGroups() const { return FTabGroups.get(); }
  TGroupStyle GroupStyle() const { return FGroupStyle; }
  void SetTabGroups(TTabGroups* Value) { FTabGroups->Assign(*Value); }
  TPagerHints* Hints() const { return FHints.get(); }
  void SetHints(TPagerHints* Value) { FHints->Assign(*Value); }
  TPersistence* Persistence() const { return FPersistence.get(); }
  TVTBTabScroller* TabScroller() const { return FTabScroller.get(); }
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias Value);
  TCaptionButtons CaptionButtons() const { return FCaptionButtons; }
  void SetCaptionButtons(TCaptionButtons Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  bool HidePagesOnDblClick() const { return FHidePagesOnDblClick; }
  void SetHidePagesOnDblClick(bool Value) { FHidePagesOnDblClick = Value; }
  bool EnableWheel() const { return FEnableWheel; }
  void SetEnableWheel(bool Value) { FEnableWheel = Value; }
  bool CanMove() const { return FCanMove; }
  void SetCanMove(bool Value) { FCanMove = Value; }
  bool ShowNonSelectedTabs() const { return FShowNonSelectedTabs; }
  void SetShowNonSelectedTabs(bool Value);
  bool ShowTabHint() const { return FShowTabHint; }
  void SetShowTabHint(bool Value) { FShowTabHint = Value; }
  bool ShowDisabledControlsHint() const { return FShowDisabledControlsHint; }
  void SetShowDisabledControlsHint(bool Value) { FShowDisabledControlsHint = Value; }
  int PageLeftMargin() const { return FPageLeftMargin; }
  void SetPageLeftMargin(int Value);
  int PageRightMargin() const { return FPageRightMargin; }
  void SetPageRightMargin(int Value);
  bool MinimizeApp() const { return FMinimizeApp; }
  void SetMinimizeApp(bool Value) { FMinimizeApp = Value; }
  bool AutoCompactToolBars() const { return FAutoCompactToolBars; }
  void SetAutoCompactToolBars(bool Value) { FAutoCompactToolBars = Value; }
  String Version() const;
  void SetVersion(const String&) {}
  static uint32_t GetVersionNr() { return 0x06030302; }
  bool Expanded() const { return FExpanded; }
  bool IsAeroVista() const { return FIsAeroVista; }
  int DefTabHeight() const { return FDefTabHeight; }
  int DefTabMargin() const { return FDefTabMargin; }
  int DesignedHeight() const { return FDesignedHeight; }
  int HotPageIndex() const { return FHotPageIndex; }
  TControl* QuickAccessToolBar() const { return FQuickAccessToolBar; }
  // Set by the ribbon form; its caption-only state hides the tab groups.
  bool HideState() const { return FHideState; }
  void SetHideState(bool Value) { FHideState = Value; }

  // ---- pages (toolbars/ribbon/VadPagerPages.cpp) ----
  int AddVadPage(TVadPage* VadPage);
  int AddVadPage(const String& PageCaption);
  void RemoveVadPage(TVadPage* VadPage);
  // Moves a page in the tab order; both indexes must be in the list.
  void MoveVadPage(int CurIndex, int NewIndex);
  int VadPageCount() const { return FVadPages->Count(); }
  // nil outside 0..VadPageCount()-1.
  TVadPage* VadPages(int Index) const;
  int IndexOfPage(TVadPage* VadPage) const { return FVadPages->IndexOf(VadPage); }
  TVadPage* FindNextPage(TVadPage* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);
  int ActivePageIndex() const { return FActivePageIndex; }
  void SetActivePageIndex(int Value);
  TVadPage* ActivePage() const { return VadPages(FActivePageIndex); }
  void SetActivePage(TVadPage* Value);
  bool PageInTabGroup(TVadPage* VadPage) const { return PageTabGroupIndex(VadPage) >= 0; }
  int PageTabGroupIndex(TVadPage* VadPage) const { return PageTabGroup(IndexOfPage(VadPage)); }
  void BeginUpdate() { ++FUpdateCount; }
  // Ends one BeginUpdate; the last one re-lays out and repaints.
  void EndUpdate();
  void SetGlowSpeed(int Speed);
  void Invalidate() override;
  void Update() override;
  // Raises "Invalid Parent" for a dock panel, toolbar, pager or page.
  void SetParent(TWinControl* Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // ---- geometry (toolbars/ribbon/VadPagerGeometry.cpp) ----
  int PageInset() const;
  TRect CaptionRect() const;
  TRect GetTabsArea() const;
  TRect GetTabsRect() const;
  TRect GetPageRect() const;
  TRect TabRect(int PageIndex) const;
  TRect VisibleTabRect(int PageIndex) const;
  TRect ScrollerRect() const;
  // LeftOwn and RightOwn start true; they tell whether the edges are the group's own.
  TRect GetTabGroupRect(int GroupIndex, bool& LeftOwn, bool& RightOwn) const;
  TRect GetTabGroupRect(int GroupIndex) const;
  int TabAtPos(int X, int Y) const;
  int TabGroupAtPos(int X, int Y) const;
  int PageTabGroup(int PageIndex) const;
  int GroupTabCount(int GroupIndex) const;
  // The tab's width with the margins in force.
  int TabWidthOf(const TVadPage* Page) const;
  void PositionPage(TVadPage* Page);
  void InvalidateTab(int PageIndex);

  // ---- tab fitting (toolbars/ribbon/VadPagerFitting.cpp) ----
  int ComputeTabWidth(int PageIndex);
  void MeasureTab(int PageIndex);
  void ResetTabFitting();
  void PlaceTabs();
  void ArrangeTabs();
  void LayoutTabs();
  int TotalTabWidth() const;
  int CurrentTabSpacing() const { return FCurrentTabSpacing; }
  int CurrentTabLeftMargin() const { return FCurrentTabLeftMargin; }
  int CurrentTabRightMargin() const { return FCurrentTabRightMargin; }
  int CurrentGroupTabLeftMargin() const { return FCurrentGroupTabLeftMargin; }
  int CurrentGroupTabRightMargin() const { return FCurrentGroupTabRightMargin; }

  // ---- tab scrolling (toolbars/ribbon/VadPagerScroll.cpp) ----
  void ResetTabScroller();
  void UpdateTabScroller();
  int CountFittingTabs(int From, bool Forward, int& Last) const;
  int ScrollTabs(int Steps);
  void ScrollToTab(int Index);
  int StartTabIndex() const { return FStartTabIndex; }
  TControl* LeftScrollButton() const { return FLeftScrollBtn; }
  TControl* RightScrollButton() const { return FRightScrollBtn; }

  // ---- painting (toolbars/ribbon/VadPagerPaint*.cpp) ----
  // The tab appearance in force (tone record or the styler's).
  TCustomTabAppearance* TabAppearanceInForce() const;
  // The appearance a page's tab is measured and captioned with (its group's for a grouped tab).
  TCustomTabAppearance* TabAppearanceOf(int PageIndex) const;
  TCustomImageList* TabImagesOf(const TVadPage* Page) const;
  bool IsGlassActive(bool MaximizedCheck) const;
  bool IsShadedGlassMaximized() const;
  bool Show3D() const;
  bool ShowShadow() const;
  // The spacing is squeezed to its minimum and an earlier tab is visible.
  bool NeedsTabSeparator(int PageIndex) const;
  bool IsLastTabOfGroup(int PageIndex) const;
  void DrawTab(int PageIndex);

  // ---- colour tones (toolbars/ribbon/VadPagerTones*.cpp) ----
  // The flat look from one tone set (SetOfficeTones above gives the Office looks).
  void SetColorTones(const TColorTones& ATones) override;
  // The styler's change notification; the pager sends itself 0 when a styler
  // is attached and 11 when the scenic mode changes.
  void StylerChanged(int Kind);
  bool UsesTones() const { return FItones; }
  bool Metro() const { return FMetro; }
  bool Office2013() const { return FOffice2013; }
  bool TabRoundEdges() const { return FTabRoundEdges; }
  bool UseCaptionLayer() const { return FUseCaptionLayer; }
  TColor ToolBarCaptionTextColor() const { return FToolBarCaptionTextColor; }
  // The tone records, nil until a tone setter first runs.
  TVistaBackground* TonePageAppearance() const { return FTonePageAppearance.get(); }
  TCaptionAppearance* ToneCaptionAppearance() const { return FToneCaptionAppearance.get(); }
  TTabAppearance* ToneTabAppearance() const { return FToneTabAppearance.get(); }
  TToolBarAppearance* ToneToolBarAppearance() const { return FToneToolBarAppearance.get(); }
  TGlowButtonAppearance* ToneGlowButtonAppearance() const { return FToneGlowButtonAppearance.get(); }
  TGlowButtonAppearance* TonePageGlowButtonAppearance() const { return FTonePageGlowButtonAppearance.get(); }
  TGroupAppearance* ToneGroupAppearance() const { return FToneGroupAppearance.get(); }
  // What a tab group on the default appearance paints with: the tone record
  // under tones other than the Office 2013 and 2016 group styles, else the styler's.
  TGroupAppearance* DefaultGroupAppearance() const;
  // Where tones reach pieces built elsewhere; each does nothing unless set.
  struct TTonesLinks {
    // Caption, MDI, help and expand/collapse buttons rebuilt (with glyphs in a tone look).
    std::function<void(bool WithGlyphs)> RebuildSystemButtons;
    // Those buttons, the application button and the caption layer follow a styler change.
    std::function<void(int Kind)> SystemButtonsStylerChanged;
    // The caption layer placed (true) or hidden (false).
    std::function<void(bool Show)> ShowCaptionLayer;
    std::function<void(TColor Color, const TColorTones& Tones)> QuickAccessTones;
    std::function<void(int Kind)> QuickAccessStylerChanged;
    // The ribbon form parent: applying its own flat look, taking tones (App set
    // for Office tones), leaving its tone look.
    std::function<bool()> FormApplyingFlatLook;
    std::function<void(const TColorTones& Tones, const TAppColor* App)> FormTones;
    std::function<void()> FormLeaveTones;
  };
  TTonesLinks TonesLinks;

  // ---- keyboard and key tips (toolbars/ribbon/VadPagerKeys*.cpp, VadPagerKeyTips*.cpp) ----
  // The tabs' key tips (with the quick access toolbar's and the application button's).
  void ShowShortCutHint() { ShowTabShortCutHints(); }
  // Every key tip, the toolbars' too.
  void HideShortCutHint() { HideTabShortCutHints(true); }
  void ShowTabShortCutHints();
  void HideTabShortCutHints(bool AlsoToolBars);
  bool TabShortCutHintShowing() const { return FTabShortCutHintShowing; }
  const String& TabShortCutChars() const { return FTabShortCutChars; }
  // Key-tip windows lent to the pages' tabs; a freed one leaves nil in its slot.
  TShortCutHintWindow* CreateShortCutHintWindow();
  void FreeShortCutHintWindow(TShortCutHintWindow* Window);
  // The focus goes back to the window that had it when Alt was pressed.
  void RestoreFocus();
  // The pager takes the focus as by a key press.
  void FocusByKey();
  bool ChangeByKeyPress() const { return FChangeByKeyPress; }
  void PrevActivePage();
  void NextActivePage();
  bool IsTabVisible(int Index) const;
  // Ctrl+F1 with Shift and Alt up collapses an expanded ribbon and expands a collapsed one.
  void ToggleOnCtrlF1(WORD Key);
  bool NonActiveMouseWheelOnFocus() const { return FNonActiveMouseWheelOnFocus; }
  void SetNonActiveMouseWheelOnFocus(bool Value) { FNonActiveMouseWheelOnFocus = Value; }
  // Where the keyboard reaches pieces built elsewhere; each does nothing unless set.
  struct TKeysLinks {
    // Collapses (false) or expands (true) the ribbon.
    std::function<void(bool Expand)> SetExpanded;
    std::function<bool()> FloatingRibbonShowing;
    std::function<void(bool Show)> ShowFloatingRibbon;
    std::function<void(bool Show)> QuickAccessKeyTips;
    // The typed text offered to the quick access toolbar; adds its visible tips to Shown.
    std::function<bool(const String& Typed, int& Shown)> QuickAccessKeyTip;
  };
  TKeysLinks KeysLinks;

  TNotifyEvent OnChange;
  TNotifyEvent OnTabChanged;
  TTabChangingEvent OnChanging;
  TTabClickEvent OnTabClick;
  TTabClickEvent OnTabDblClick;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AlignControls(TControl* Control, TRect& Rect) override;
  void WndProc(TMessage& Message) override;
  void Resize() override;
  void Paint() override;

 private:
  bool Destroying() const { return ComponentState().Contains(csDestroying); }
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool LoadingState() const { return ComponentState().Contains(csLoading); }
  void ChangeActivePage(int Value);
  void ConnectRecords();
  void TabSettingsChanged();
  void CaptionChanged();
  void ResizePages();
  void UpdateLayout();
  void ForceCaptionHeight();
  void PaintPager();
  void PaintBackGroundPicture();
  void DrawTabRow();
  void PaintTabFace(TCanvas* C, int PageIndex, const TRect& T, bool OffScreen);
  void PaintTabBody(TCanvas* C, int PageIndex, const TRect& T, TColor Color, TColor ColorTo, TColor Mirror,
                    TColor MirrorTo, TColor Border, TGDIPGradient Gradient, TGDIPGradient GradientMirror, TColor H,
                    bool Focus);
  void DrawTabContent(TCanvas* C, int PageIndex, const TRect& T, TColor TextColor, bool Glow);
  void DrawTabGroups();
  void DrawTabGroup(int GroupIndex, const TRect& G, bool RightOwn);
  int CaptionImageLeft(const TTabGroupItem& Item, const TRect& Band, TFont& Font);
  void DrawTabScrollArrows();
  void DrawPageShadow();
  void DrawFormCorners();
  void ComputeGroupMargins();
  int GroupedShrinkTotal() const;
  void ShrinkTabs(int Width);
  void GrowTabs(int Room);
  bool ShrinkWidestTab(int& Excess, bool GroupedOnly);
  bool GrowNarrowestShrunkTab(int& Room);
  void MoveTabsAfter(int PageIndex, int Delta);
  bool HasVisibleTabs() const;
  void UpdateScrollButton(TControl*& Button, bool Show, bool Left);

  TCustomVadToolBarStyler* FToolBarStyler = nullptr;
  TCustomVadToolBarStyler* FCurrentToolBarStyler = nullptr;
  std::unique_ptr<TCustomVadToolBarStyler> FInternalToolBarStyler;
  std::unique_ptr<TCustomVadToolBarStyler> FOfficeToolBarStyler;
  std::unique_ptr<TPagerHints> FHints;
  std::unique_ptr<TDbgList> FVadPages;
  std::unique_ptr<TVTBTabScroller> FTabScroller;
  std::unique_ptr<TVTBTabSettings> FTabSettings;
  std::unique_ptr<TVadPageCaption> FCaption;
  std::unique_ptr<TTabGroups> FTabGroups;
  std::unique_ptr<TPersistence> FPersistence;
  std::unique_ptr<TTimer> FShortCutTimer;
  std::unique_ptr<TTimer> FDblClickTimer;
  std::unique_ptr<TPersistent> FOfficeHint;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  TControl* FQuickAccessToolBar = nullptr;
  TControl* FLeftScrollBtn = nullptr;
  TControl* FRightScrollBtn = nullptr;
  TTabAppearance* FTabAppearance = nullptr;  // tone record; none until tones apply

  bool FWin7ScenicRibbon = false;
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

  // ---- colour tones ----
  void ApplyColorTones(const TColorTones& T);
  void ApplyFlatLook();
  void RevertFlatLook();
  void MakeToneRecords();
  void FillFlatTones(const TColorTones& T);
  void FillOfficeTones(const TColorTones& W, TGroupStyle Style);
  void ToneTabs(const TColorTones& Tab, const TColorTones& Pager, TGroupStyle Style);
  void ToneGlowButtons(const TColorTones& W, TColor Color, TColor Mirror, bool Checked);
  void ApplyPageToolBarTones(bool Apply);
  void SendToAppButton(uint16_t Message, WPARAM Param);
  void ForceFullLayout();
  bool TonesBlocked() const;
  bool FMetro = false;
  bool FOffice2013 = false;
  // Set once the pager is being destroyed: styler changes no longer reach the tones.
  bool FTonesDetached = false;
  bool FItonesBeingSet = false;
  bool FOldAeroVista = false;
  bool FUseCaptionLayer = true;
  TColor FToolBarCaptionTextColor = clNone;
  std::unique_ptr<TVistaBackground> FTonePageAppearance;
  std::unique_ptr<TCaptionAppearance> FToneCaptionAppearance;
  std::unique_ptr<TTabAppearance> FToneTabAppearance;
  std::unique_ptr<TToolBarAppearance> FToneToolBarAppearance;
  std::unique_ptr<TGlowButtonAppearance> FToneGlowButtonAppearance;
  std::unique_ptr<TGlowButtonAppearance> FTonePageGlowButtonAppearance;
  std::unique_ptr<TGroupAppearance> FToneGroupAppearance;

  // ---- keyboard and key tips ----
  bool KeysMessage(TMessage& Message);
  void DefaultWndProc(TMessage& Message) { TCustomControl::WndProc(Message); }
  void DialogKey(TMessage& Message);
  bool DialogChar(TMessage& Message);
  void KeysFocusChanged(TMessage& Message);
  void TabKeyDown(WORD Key);
  void TypeKeyTip(WORD Key);
  bool OfferTypedKeyTip(const String& Typed, bool Apply, int& Shown);
  bool OfferAppButtonKeyTip(const String& Typed, bool Apply);
  void SelectTabByKeyTip(int PageIndex);
  void ShortCutTimerTick();
  void ShowKeyTipsFromTimer();
  void SubclassForm();
  void UnsubclassForm();
  bool FormMessageBefore(TMessage& Message);
  bool FormMessageAfter(TMessage& Message);
  bool FocusWithin(HWND Window, HWND Container) const;
  void InstallKeyHook();
  void RemoveKeyHook();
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
  TQvControlHook FormHook(bool (TVadToolBarPager::*Method)(TMessage&));
};

}  // namespace vad_toolbar
