#pragma once
// The ribbon pager. Its class sits here, below controls/, because the status
// bar type-tests it and reads its styler; what needs the rest of the family
// (pages, geometry, painting) is defined in toolbars/ribbon/ and reached from
// the overridden operations through TPagerBehaviour, which the ribbon library
// installs. Without it a pager is a plain control with a styler.
#include <functional>
#include <memory>

#include "graphics/GDIPicture.h"
#include "graphics/VadGDIP.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarTabSettings.h"

class TCustomImageList;
struct TQvControlHook;
class TCustomForm;

namespace vad_toolbar {

class TVadPage;
class TVadToolBarPager;
class TTabAppearance;
class TCustomTabAppearance;
class TVadGlowButton;
class TShortCutHintWindow;
class TMinimizedRibbonWindow;
class TVadGlowButton;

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
using TRibbonHideEvent = std::function<void(TPersistent* Sender, bool& CanHide)>;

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

  // ---- mouse and hints ----
  virtual void MouseDown(TVadToolBarPager&, TMouseButton, TShiftState, int, int) {}
  virtual void MouseMove(TVadToolBarPager&, TShiftState, int, int) {}
  virtual void MouseUp(TVadToolBarPager&, TMouseButton, TShiftState, int, int) {}
  virtual void MouseLeft(TVadToolBarPager&) {}
  virtual void HintShow(TVadToolBarPager&, THintInfo&) {}
  // ---- colour tones ----
  virtual void StylerChanged(TVadToolBarPager& Pager, int Kind);
  virtual void SetColorTones(TVadToolBarPager&, const TColorTones&) {}
  // ---- keyboard and key tips ----
  // True when the message was handled whole (the default handling included).
  virtual bool KeysMessage(TVadToolBarPager&, TMessage&) { return false; }
  // ---- help button ----
  virtual void UpdateHelpButton(TVadToolBarPager&) {}
  // ---- published flags and window creation ----
  // Flags a text form sets; their setters live in the ribbon library.
  enum TPublishedFlag : uint8_t { pfShowHelpButton, pfShowExpandCollapsButton, pfAutoMDIButtons, pfShowQATBelow };
  virtual void SetPublishedFlag(TVadToolBarPager&, TPublishedFlag, bool) {}
  virtual void WindowCreated(TVadToolBarPager&) {}
  // ---- branding picture: the picture is published here, its page lives in the ribbon library ----
  virtual void BrandingChanged(TVadToolBarPager&) {}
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
  TCustomVadToolBarStyler* ToolBarStyler() const;
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  // The styler every painter reads: the assigned one, else the pager's own.
  TCustomVadToolBarStyler* CurrentStyler() const;
  TCustomVadToolBarStyler* InternalToolBarStyler() const;
  TVTBTabSettings* TabSettings() const;
  void SetTabSettings(TVTBTabSettings* Value);
  // The process-wide scenic flag, which every ribbon painter reads.
  bool Win7ScenicRibbon() const;
  bool ShadeTabBackground() const;
  bool ReloadHelpPictures() const;
  // Office tones: in force until cleared, which also restores the classic group style.
  void SetOfficeTones(const TOfficeTones& Tones, TGroupStyle Style);
  void ClearOfficeTones();
  bool HasOfficeTones() const;
  const TOfficeTones& OfficeTones() const;

  void ToolBarStylerChanged(int Kind) override;
  bool IsPager() const override { return true; }
  bool ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) override;
  void SetGlass(bool Value) override;
  void SetWin7ScenicRibbon(bool Value) override;
  void SetShadeTabBackground(bool Value) override;
  void SetReloadHelpPictures(bool Value) override;
  void UpdateHelpButton() override;

  // ---- records and plain properties ----
  TVadPageCaption* Caption() const;
  void SetCaption(TVadPageCaption* Value);
  TTabGroups* TabGroups() const;
  TGroupStyle GroupStyle() const;
  void SetTabGroups(TTabGroups* Value);
  TPagerHints* Hints() const;
  void SetHints(TPagerHints* Value);
  TPersistence* Persistence() const;
  TVTBTabScroller* TabScroller() const;
  TAntiAlias AntiAlias() const;
  void SetAntiAlias(TAntiAlias Value);
  TCaptionButtons CaptionButtons() const;
  void SetCaptionButtons(TCaptionButtons Value);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const;
  void SetDisabledImages(TCustomImageList* Value);
  bool HidePagesOnDblClick() const;
  void SetHidePagesOnDblClick(bool Value);
  bool EnableWheel() const;
  void SetEnableWheel(bool Value);
  bool CanMove() const;
  void SetCanMove(bool Value);
  bool ShowNonSelectedTabs() const;
  void SetShowNonSelectedTabs(bool Value);
  bool ShowTabHint() const;
  void SetShowTabHint(bool Value);
  bool ShowDisabledControlsHint() const;
  void SetShowDisabledControlsHint(bool Value);
  int PageLeftMargin() const;
  void SetPageLeftMargin(int Value);
  int PageRightMargin() const;
  void SetPageRightMargin(int Value);
  bool MinimizeApp() const;
  void SetMinimizeApp(bool Value);
  bool AutoCompactToolBars() const;
  void SetAutoCompactToolBars(bool Value);
  String Version() const;
  void SetVersion(const String&) {}
  static uint32_t GetVersionNr() { return 0x06030302; }
  bool Expanded() const;
  bool IsAeroVista() const;
  int DefTabHeight() const;
  int DefTabMargin() const;
  int DesignedHeight() const;
  int HotPageIndex() const;
  TControl* QuickAccessToolBar() const;
  // Set by the ribbon form; its caption-only state hides the tab groups.
  bool HideState() const;
  void SetHideState(bool Value);

  // ---- pages (toolbars/ribbon/VadPagerPages.cpp) ----
  int AddVadPage(TVadPage* VadPage);
  int AddVadPage(const String& PageCaption);
  void RemoveVadPage(TVadPage* VadPage);
  // Moves a page in the tab order; both indexes must be in the list.
  void MoveVadPage(int CurIndex, int NewIndex);
  int VadPageCount() const;
  // nil outside 0..VadPageCount()-1.
  TVadPage* VadPages(int Index) const;
  int IndexOfPage(TVadPage* VadPage) const;
  TVadPage* FindNextPage(TVadPage* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  TVadPage* ActivePage() const;
  void SetActivePage(TVadPage* Value);
  bool PageInTabGroup(TVadPage* VadPage) const { return PageTabGroupIndex(VadPage) >= 0; }
  int PageTabGroupIndex(TVadPage* VadPage) const { return PageTabGroup(IndexOfPage(VadPage)); }
  void BeginUpdate();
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
  // The tab row before the room of the help and expand/collapse buttons is taken off.
  TRect TabRowBeforeButtons() const;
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
  int CurrentTabSpacing() const;
  int CurrentTabLeftMargin() const;
  int CurrentTabRightMargin() const;
  int CurrentGroupTabLeftMargin() const;
  int CurrentGroupTabRightMargin() const;

  // ---- tab scrolling (toolbars/ribbon/VadPagerScroll.cpp) ----
  void ResetTabScroller();
  void UpdateTabScroller();
  int CountFittingTabs(int From, bool Forward, int& Last) const;
  int ScrollTabs(int Steps);
  void ScrollToTab(int Index);
  int StartTabIndex() const;
  TControl* LeftScrollButton() const;
  TControl* RightScrollButton() const;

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

  // ---- branding picture (published here; repainted by toolbars/ribbon/VadPagerBranding.cpp) ----
  // Drawn at the right end of the active page while no toolbar reaches into its place.
  TGDIPPicture* BrandingPicture() const;
  void SetBrandingPicture(TGDIPPicture* Value);
  void RepaintBranding();

 public:
  // ---- page compacting (toolbars/ribbon/VadPageCompacting.cpp) ----
  // Filled by the pager's mouse handling: a page toolbar's compact popup closed
  // (its button dropped last), and the focus passed to the compact button under the mouse.
  std::function<void(TControl* Button)> OnCompactButtonDropped;
  std::function<void()> OnFocusCompactButtonUnderMouse;
  // The pager's height when expanded, which a page's clone is sized from.
  int ExpandedHeight() const;

  // ---- tab glow (toolbars/ribbon/VadPagerTabGlow.cpp) ----
  // A hover glow that finds the mouse off its tab clears the hot tab.
  void SetHotPageIndex(int Value);
  // ---- quick access toolbar (toolbars/ribbon/VadQuickAccessPager.cpp) ----
  // Its area: a strip below the pages in full size, else in the caption band.
  TRect QATRect() const;
  // It is in full size and visible.
  bool QATShowsBelow() const;
  int QATBelowHeight() const;
  // Lays the quick access toolbar out again.
  void UpdateQAT();
  // Seams for the pieces built beside the quick access toolbar; unset does nothing.
  std::function<void()> OnQATVisibilityChanged;
  std::function<void()> OnQATCaptionResized;
  std::function<void()> OnQATKeyTipClicked;
  std::function<TRect()> CaptionButtonsArea;
  // ---- colour tones (toolbars/ribbon/VadPagerTones*.cpp) ----
  // The flat look from one tone set (SetOfficeTones above gives the Office looks).
  void SetColorTones(const TColorTones& ATones) override;
  // The styler's change notification; the pager sends itself 0 when a styler
  // is attached and 11 when the scenic mode changes.
  void StylerChanged(int Kind);
  bool UsesTones() const;
  bool Metro() const;
  bool Office2013() const;
  bool TabRoundEdges() const;
  bool UseCaptionLayer() const;
  TColor ToolBarCaptionTextColor() const;
  // The tone records, nil until a tone setter first runs.
  TVistaBackground* TonePageAppearance() const;
  TCaptionAppearance* ToneCaptionAppearance() const;
  TTabAppearance* ToneTabAppearance() const;
  TToolBarAppearance* ToneToolBarAppearance() const;
  TGlowButtonAppearance* ToneGlowButtonAppearance() const;
  TGlowButtonAppearance* TonePageGlowButtonAppearance() const;
  TGroupAppearance* ToneGroupAppearance() const;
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
  bool TabShortCutHintShowing() const;
  const String& TabShortCutChars() const;
  // Key-tip windows lent to the pages' tabs; a freed one leaves nil in its slot.
  TShortCutHintWindow* CreateShortCutHintWindow();
  void FreeShortCutHintWindow(TShortCutHintWindow* Window);
  // The focus goes back to the window that had it when Alt was pressed.
  void RestoreFocus();
  // The pager takes the focus as by a key press.
  void FocusByKey();
  bool ChangeByKeyPress() const;
  void PrevActivePage();
  void NextActivePage();
  bool IsTabVisible(int Index) const;
  // Ctrl+F1 with Shift and Alt up collapses an expanded ribbon and expands a collapsed one.
  void ToggleOnCtrlF1(WORD Key);
  bool NonActiveMouseWheelOnFocus() const;
  void SetNonActiveMouseWheelOnFocus(bool Value);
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

  // ---- minimised and floating ribbon, caption-only state, saved state ----
  // (toolbars/ribbon/VadPagerMinimized*.cpp, VadPagerFloating.cpp)
  void Collaps() { SetExpanded(false); }
  void Expand() { SetExpanded(true); }
  void SetExpanded(bool Value);
  void ShowFloatingRibbon();
  void HideFloatingRibbon();
  bool IsFloatingRibbonShowing() const;
  void ShowMinimizedRibbonWindow();
  // Gives the active page its toolbars back and frees the popup (later, when Deferred).
  void FreeMinimizedRibbonWindow(bool Deferred = false);
  TMinimizedRibbonWindow* MinimizedRibbonWindow() const;
  bool BlockHide() const;
  void SetBlockHide(bool Value);
  bool ShowQATBelow() const;
  void SetShowQATBelow(bool Value);
  int GetQATBelowHeight() const;
  void QATVisibilityChanged();
  bool ShowExpandCollapsButton() const;
  void SetShowExpandCollapsButton(bool Value);
  TVadGlowButton* ExpandCollapseButton() const;
  void UpdateExpandCollapseButton();
  void UpdateExpandCollapseImage();
  TRect GetExpandCollapseButtonRect() const;
  // The double click on the pager: a tab's OnTabDblClick, the caption toggling the form's maximised state.
  void DblClickAt(int X, int Y);
  void SaveState();
  void LoadState();
  TNotifyEvent OnExpand;
  TNotifyEvent OnCollaps;
  TRibbonHideEvent OnFloatingRibbonHide;
  // Seams to the quick access toolbar, answered by its own unit: whether it shows
  // full size (a band below the ribbon), and switching it.
  std::function<bool()> QATFullSize;
  std::function<void(bool)> SetQATFullSize;
  void SetQuickAccessToolBar(TControl* Value);
  // Help and MDI child buttons at the right end of the tab row (toolbars/ribbon/VadPagerHelp*.cpp).
  bool ShowHelpButton() const;
  void SetShowHelpButton(bool Value);
  TVadGlowButton* HelpButton() const;
  TGDIPPicture* HelpButtonPicture() const;
  void SetHelpButtonPicture(TGDIPPicture* Value);
  TRect GetHelpButtonRect() const;
  void UpdateButtonHints();
  bool AutoMDIButtons() const;
  void SetAutoMDIButtons(bool Value);
  bool MDIButtonsShown() const;
  void UpdateMDIState();
  void UpdateMDIButtons(bool ForceImages);
  TRect GetMDIButtonsRect() const;
  TVadGlowButton* MDICloseButton() const;
  TVadGlowButton* MDIMinimizeButton() const;
  TVadGlowButton* MDIRestoreButton() const;
  TNotifyEvent OnHelpClick;
  // The window region cutting the top-right corner for the system's caption buttons on glass
  // (toolbars/ribbon/VadPagerGlass.cpp); dormant without composition.
  void SetGlassRegion();
  void ClearGlassRegion();
  // The cut's width and height for the glass region.
  TSize GlassCutSize() const;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AlignControls(TControl* Control, TRect& Rect) override;
  void WndProc(TMessage& Message) override;
  void Resize() override;
  void Paint() override;

 private:
  // The state, private to the class's own units (VadToolBarPagerPrivate.h).
  struct TFields;
  std::unique_ptr<TFields> FData;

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

  // ---- caption band, mouse, hints and caption buttons ----
  // (toolbars/ribbon/VadPagerCaption*.cpp, VadPagerMouse*.cpp, VadPagerHints.cpp)
 public:
  // Pieces of the ribbon built in other units, reached through these; unset ones do nothing.
  struct TPagerSeams {
    std::function<void()> Collaps, Expand;
    std::function<bool()> FloatingRibbonShowing;
    std::function<void()> ShowFloatingRibbon, HideFloatingRibbon;
    std::function<void()> HideKeyTips;
    // The tab's glow: TimeInc +20 fades in, -20 fades out; Push for a press, else hover.
    std::function<void(int PageIndex, int TimeInc, bool Push)> StartTabGlow;
    std::function<TCaptionAppearance*()> ToneCaptionAppearance;
    std::function<TGlowButtonAppearance*()> ToneGlowButtonAppearance;
    std::function<void()> ShowCaptionLayer, HideCaptionLayer, ClearGlassRegion;
  };
  TPagerSeams Seams;

  void DrawCaption();
  void DrawFlatCaption();
  // The caption text's place and alignment in the caption band.
  void GetCaptionTextRect(TRect& R, TAlignment& Alignment) const;
  void SetAeroGlass(bool Value);
  void UpdateCaptionButtons(bool WithGlyphs);
  TVadGlowButton* CaptionCloseButton() const;
  TVadGlowButton* CaptionMinButton() const;
  TVadGlowButton* CaptionMaxButton() const;
  // The hot tab fades out.
  void LeaveHotTab();
  int DownPageIndex() const;
  int HintPageIndex() const;
  int ClickCount() const;
  TTimer* DblClickTimer() const;
  void DblClickTimerTick();
  // The caption layer's events, in the layer's coordinates.
  void CaptionLayerDblClick(TPersistent* Sender, int X, int Y);
  void CaptionLayerMouseDown(TPersistent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CaptionLayerMouseUp(TPersistent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  TTabClickEvent OnTabGroupClick;
  TNotifyEvent OnCloseButtonClick;
  TNotifyEvent OnMaxButtonClick;
  TNotifyEvent OnMinButtonClick;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void WMNCHitTest(TMessage& Message) override;

 private:
  void PagerMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void PagerMouseMove(TShiftState Shift, int X, int Y);
  void PagerMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void PagerMouseLeave();
  void PagerHintShow(THintInfo& Info);
  bool OnGlass() const;
  String CaptionText() const;
  int TabGroupsRight() const;
  bool QATShownAbove() const;
  void CaptionTextRect(TRect& R, TAlignment& Alignment, int QATGap) const;
  void DrawCaptionText(TCanvas* C, TRect R, TAlignment Alignment);
  void PaintCaptionBand();
  void ReleaseDownTab();
  void SelectClickedTab(int Tab);
  void ToggleFloatingRibbon();
  void PressScrollArrow(TPoint P);
  void TrackHotTab(int Tab);
  void HoverScrollArrows(TPoint P);
  void ReleaseScrollArrows(TPoint P);
  void CountActiveTabClick(int Tab);
  void SelectTabGroup(int Group);
  bool ShowSystemMenuAt(int X, int Y);
  bool StartCaptionMove(int X, int Y, int Group);
  void DragToRestore(TShiftState Shift, int X, int Y);
  TPoint FromCaptionLayer(TPersistent* Sender, int X, int Y) const;
  bool CaptionLayerInForce(TPersistent* Sender) const;
  TVadGlowButton* MakeCaptionButton(const String& Hint, void (TVadToolBarPager::*Click)(TPersistent*));
  void FreeCaptionButtons();
  void StyleCaptionButtons();
  void PlaceCaptionButtons();
  void PaintCaptionGlyphs();
  // The left edge of the leftmost caption button shown, -1 without one.
  int CaptionButtonsLeft() const;
  void CaptionCloseClick(TPersistent* Sender);
  void CaptionMaxClick(TPersistent* Sender);
  void CaptionMinClick(TPersistent* Sender);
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
  TQvControlHook FormHook(bool (TVadToolBarPager::*Method)(TMessage&));
  // ---- minimised and floating ribbon, caption-only state, saved state ----
  void ExpandedChanged(bool Value);
  void RelayoutPages();
  void PlaceHelpButton();
  void FitTabsToButtons();
  bool MDIFormMessage(TMessage& Message);
  void HookMDIForm(bool On);
  void MDIButtonClicked(TVadGlowButton* Button);
  void ApplyMDIGlyphs();

  // ---- published flags and Persistence, the form watched from window creation ----
  // (toolbarbase/VadToolBarPager.cpp; the flags reach the ribbon library through TPagerBehaviour)
 public:
  void SetPersistence(TPersistence* Value);
  template <TPagerBehaviour::TPublishedFlag Flag>
  void SetPublishedFlag(bool Value);

 protected:
  // The class library's window creation, where a pager made in code starts watching its form.
  void CreateWnd() override;
};

}  // namespace vad_toolbar
