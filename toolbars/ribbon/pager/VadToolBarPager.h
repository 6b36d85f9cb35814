#pragma once
// The ribbon pager: the tab row, its pages, the caption band and the quick
// access toolbar above them. The status bar below sees it as IVadRibbonPager,
// the stylers and tab groups as TToolBarStylerPager.
#include <functional>
#include <memory>

#include "controls/VadRibbonParts.h"
#include "graphics/GDIPicture.h"
#include "graphics/VadGDIP.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarTabSettings.h"

class TCustomImageList;
class TVadHintInfo;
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
}  // namespace vad_toolbar
KES_ENUM(vad_toolbar::TCaptionButton, u"cbClose", u"cbMinimize", u"cbMaximize")
namespace vad_toolbar {
using TCaptionButtons = Set<TCaptionButton, uint8_t>;

using TTabChangingEvent = std::function<void(TPersistent* sender, int fromPage, int toPage, bool& allowChange)>;
using TTabClickEvent = std::function<void(TPersistent* sender, int page)>;
using TRibbonHideEvent = std::function<void(TPersistent* sender, bool& canHide)>;
using THintHelpEvent = std::function<void(TPersistent* sender, TControl* aControl)>;

class TVadToolBarPager : public TCustomControl,
                         public TToolBarStylerClient,
                         public TToolBarStylerPager,
                         public IVadRibbonPager,
                         public IVadTones {
  KES_CLASS(TVadToolBarPager, TCustomControl)
  friend class TPagerLife;

 public:
  explicit TVadToolBarPager(TComponent* owner);
  ~TVadToolBarPager() override;

  // ---- styler ----
  TCustomVadToolBarStyler* ToolBarStyler() const;
  void SetToolBarStyler(TCustomVadToolBarStyler* value);
  TCustomVadToolBarStyler* CurrentStyler() const override;
  TColor StylerCaptionTextColor() const override;
  TCustomVadToolBarStyler* InternalToolBarStyler() const;
  TVTBTabSettings* TabSettings() const;
  void SetTabSettings(TVTBTabSettings* value);
  // The process-wide scenic flag, which every ribbon painter reads.
  bool Win7ScenicRibbon() const;
  bool ShadeTabBackground() const;
  bool ReloadHelpPictures() const;
  void SetOfficeTones(const TOfficeTones& tones, TGroupStyle style) override;
  void ClearOfficeTones() override;
  bool HasOfficeTones() const;
  const TOfficeTones& OfficeTones() const;

  void ToolBarStylerChanged(int kind) override;
  bool IsPager() const override { return true; }
  bool ReleaseToolBarStyler(TCustomVadToolBarStyler* styler) override;
  void SetGlass(bool value) override;
  void SetWin7ScenicRibbon(bool value) override;
  void SetShadeTabBackground(bool value) override;
  void SetReloadHelpPictures(bool value) override;
  void UpdateHelpButton() override;

  // ---- records and plain properties ----
  TVadPageCaption* Caption() const;
  void SetCaption(TVadPageCaption* value);
  TTabGroups* TabGroups() const;
  TGroupStyle GroupStyle() const;
  void SetTabGroups(TTabGroups* value);
  TPagerHints* Hints() const;
  void SetHints(TPagerHints* value);
  TVadHintInfo* OfficeHint() const;
  void SetOfficeHint(TVadHintInfo* value);
  TGDIPPicture* OptionPicture() const;
  void SetOptionPicture(TGDIPPicture* value);
  TGDIPPicture* OptionDisabledPicture() const;
  void SetOptionDisabledPicture(TGDIPPicture* value);
  TPersistence* Persistence() const;
  TVTBTabScroller* TabScroller() const;
  TAntiAlias AntiAlias() const;
  void SetAntiAlias(TAntiAlias value);
  TCaptionButtons CaptionButtons() const;
  void SetCaptionButtons(TCaptionButtons value);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const;
  void SetDisabledImages(TCustomImageList* value);
  bool HidePagesOnDblClick() const;
  void SetHidePagesOnDblClick(bool value);
  bool EnableWheel() const;
  void SetEnableWheel(bool value);
  bool CanMove() const;
  void SetCanMove(bool value);
  bool ShowNonSelectedTabs() const;
  void SetShowNonSelectedTabs(bool value);
  bool ShowTabHint() const;
  void SetShowTabHint(bool value);
  bool ShowDisabledControlsHint() const;
  void SetShowDisabledControlsHint(bool value);
  int PageLeftMargin() const;
  void SetPageLeftMargin(int value);
  int PageRightMargin() const;
  void SetPageRightMargin(int value);
  bool MinimizeApp() const;
  void SetMinimizeApp(bool value);
  bool AutoCompactToolBars() const;
  void SetAutoCompactToolBars(bool value);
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
  void SetHideState(bool value);
  // What a text holds, the author's design rather than a state the person left the window in
  // (toolbar hidden, pages minimized, window narrowed to its caption): the quick access
  // toolbar chosen below the pages, and whether the toolbar is shown.
  bool QATBelowChosen() const;
  bool QATDesignedVisible() const;
  int QATDesignedTop() const;

  // ---- pages (VadPagerPages.cpp) ----
  int AddVadPage(TVadPage* vadPage);
  int AddVadPage(const String& pageCaption);
  void RemoveVadPage(TVadPage* vadPage);
  // Moves a page in the tab order; both indexes must be in the list.
  void MoveVadPage(int curIndex, int newIndex);
  int VadPageCount() const;
  // `nullptr` outside 0..VadPageCount()-1.
  TVadPage* VadPages(int index) const;
  int IndexOfPage(TVadPage* vadPage) const;
  TVadPage* FindNextPage(TVadPage* curPage, bool goForward, bool checkTabVisible) const;
  void SelectNextPage(bool goForward);
  int ActivePageIndex() const;
  void SetActivePageIndex(int value);
  TVadPage* ActivePage() const;
  void SetActivePage(TVadPage* value);
  bool PageInTabGroup(TVadPage* vadPage) const { return PageTabGroupIndex(vadPage) >= 0; }
  int PageTabGroupIndex(TVadPage* vadPage) const { return PageTabGroup(IndexOfPage(vadPage)); }
  void BeginUpdate();
  // Ends one BeginUpdate; the last one re-lays out and repaints.
  void EndUpdate();
  void SetGlowSpeed(int speed);
  void Invalidate() override;
  void Update() override;
  // Raises "Invalid Parent" for a dock panel, toolbar, pager or page.
  void SetParent(TWinControl* value) override;
  void SetBounds(int left, int top, int width, int height) override;

  // ---- geometry (VadPagerGeometry.cpp) ----
  int PageInset() const;
  TRect CaptionRect() const;
  TRect GetTabsArea() const;
  TRect GetTabsRect() const;
  // The tab row before the room of the help and expand/collapse buttons is taken off.
  TRect TabRowBeforeButtons() const;
  TRect GetPageRect() const;
  TRect TabRect(int pageIndex) const;
  TRect VisibleTabRect(int pageIndex) const;
  TRect ScrollerRect() const;
  // `leftOwn` and `rightOwn` start true; they tell whether the edges are the group's own.
  TRect GetTabGroupRect(int groupIndex, bool& leftOwn, bool& rightOwn) const;
  TRect GetTabGroupRect(int groupIndex) const;
  int TabAtPos(int x, int y) const;
  int TabGroupAtPos(int x, int y) const;
  int PageTabGroup(int pageIndex) const;
  int GroupTabCount(int groupIndex) const;
  // The tab's width with the margins in force.
  int TabWidthOf(const TVadPage* page) const;
  void PositionPage(TVadPage* page);
  void InvalidateTab(int pageIndex);

  // ---- tab fitting (VadPagerFitting.cpp) ----
  int ComputeTabWidth(int pageIndex);
  void MeasureTab(int pageIndex);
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

  // ---- tab scrolling (VadPagerScroll.cpp) ----
  void ResetTabScroller();
  void UpdateTabScroller();
  int CountFittingTabs(int from, bool forward, int& last) const;
  int ScrollTabs(int steps);
  void ScrollToTab(int index);
  int StartTabIndex() const;
  TControl* LeftScrollButton() const;
  TControl* RightScrollButton() const;

  // ---- painting (VadPagerPaint*.cpp) ----
  // The tab appearance in force (tone record or the styler's).
  TCustomTabAppearance* TabAppearanceInForce() const;
  // The appearance a page's tab is measured and captioned with (its group's for a grouped tab).
  TCustomTabAppearance* TabAppearanceOf(int pageIndex) const;
  TCustomImageList* TabImagesOf(const TVadPage* page) const;
  bool IsGlassActive(bool maximizedCheck) const;
  bool IsShadedGlassMaximized() const;
  bool Show3D() const;
  bool ShowShadow() const;
  // The spacing is squeezed to its minimum and an earlier tab is visible.
  bool NeedsTabSeparator(int pageIndex) const;
  bool IsLastTabOfGroup(int pageIndex) const;
  void DrawTab(int pageIndex);

  // ---- branding picture (VadToolBarPager.cpp; repainted by VadPagerBranding.cpp) ----
  // Drawn at the right end of the active page while no toolbar reaches into its place.
  TGDIPPicture* BrandingPicture() const;
  void SetBrandingPicture(TGDIPPicture* value);
  void RepaintBranding();
  void RepaintOptionPictures();

 public:
  // ---- page compacting (VadPageCompacting.cpp) ----
  // A page toolbar's compact popup closed (its button dropped last).
  void CompactButtonDropped(TControl* button);
  // A compact popup closing with the mouse over another compact button of the
  // active page opens that one, so a person moves from group to group.
  void FocusCompactButtonUnderMouse();
  // The pager's height when expanded, which a page's clone is sized from.
  int ExpandedHeight() const;

  // ---- tab glow (VadPagerTabGlow.cpp) ----
  // A hover glow that finds the mouse off its tab clears the hot tab.
  void SetHotPageIndex(int value);
  // ---- quick access toolbar (VadPagerQuickAccess.cpp) ----
  // Its area: a strip below the pages in full size, else in the caption band,
  // clear of the caption buttons (which are made first when one is missing).
  TRect QATRect();
  // It is in full size and visible.
  bool QATShowsBelow() const;
  int QATBelowHeight() const;
  void UpdateQAT() override;
  // ---- colour tones (VadPagerTones*.cpp) ----
  // The flat look from one tone set (SetOfficeTones above gives the Office looks).
  void SetColorTones(const TColorTones& tones) override;
  // The styler's change notification; the pager sends itself 0 when a styler
  // is attached and 11 when the scenic mode changes.
  void StylerChanged(int kind);
  bool UsesTones() const;
  bool Metro() const;
  bool Office2013() const;
  bool TabRoundEdges() const;
  bool UseCaptionLayer() const;
  TColor ToolBarCaptionTextColor() const;
  // The tone records, `nullptr` until a tone setter first runs.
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

  // ---- keyboard and key tips (VadPagerKeys*.cpp, VadPagerKeyTips*.cpp) ----
  // The tabs' key tips (with the quick access toolbar's and the application button's).
  void ShowShortCutHint() { ShowTabShortCutHints(); }
  // Every key tip, the toolbars' too.
  void HideShortCutHint() { HideTabShortCutHints(true); }
  bool ShowTabShortCutHints();  // false when a handler placing a tip freed the pager
  void HideTabShortCutHints(bool alsoToolBars);
  bool TabShortCutHintShowing() const;
  const String& TabShortCutChars() const;
  // Key-tip windows lent to the pages' tabs; a freed one leaves null in its slot.
  TShortCutHintWindow* CreateShortCutHintWindow();
  void FreeShortCutHintWindow(TShortCutHintWindow* window);
  // The focus goes back to the window that had it when Alt was pressed.
  void RestoreFocus();
  // The pager takes the focus as by a key press.
  void FocusByKey();
  bool ChangeByKeyPress() const;
  void PrevActivePage();
  void NextActivePage();
  bool IsTabVisible(int index) const;
  // Ctrl+F1 with Shift and Alt up collapses an expanded ribbon and expands a collapsed one.
  void ToggleOnCtrlF1(WORD key);
  bool NonActiveMouseWheelOnFocus() const;
  void SetNonActiveMouseWheelOnFocus(bool value);

  TNotifyEvent OnChange;
  TNotifyEvent OnTabChanged;
  TTabChangingEvent OnChanging;
  TTabClickEvent OnTabClick;
  TTabClickEvent OnTabDblClick;

  // ---- minimised and floating ribbon, caption-only state, saved state ----
  // (VadPagerMinimized*.cpp, VadPagerFloating.cpp)
  void Collaps() { SetExpanded(false); }
  void Expand() { SetExpanded(true); }
  void SetExpanded(bool value);
  void ShowFloatingRibbon();
  void HideFloatingRibbon();
  bool IsFloatingRibbonShowing() const;
  void ShowMinimizedRibbonWindow();
  // Gives the active page its toolbars back and frees the popup (later, when `deferred`).
  void FreeMinimizedRibbonWindow(bool deferred = false);
  TMinimizedRibbonWindow* MinimizedRibbonWindow() const;
  bool BlockHide() const;
  void SetBlockHide(bool value);
  bool ShowQATBelow() const;
  void SetShowQATBelow(bool value);
  int GetQATBelowHeight() const;
  // The height a text holds: the expanded pages' without the quick access strip below them,
  // which reading ShowQATBelow adds (designed texts rely on that).
  int TextHeight() const;
  void SetTextHeight(int value);
  void QATVisibilityChanged();
  bool ShowExpandCollapsButton() const;
  void SetShowExpandCollapsButton(bool value);
  TVadGlowButton* ExpandCollapseButton() const;
  void UpdateExpandCollapseButton();
  void UpdateExpandCollapseImage();
  TRect GetExpandCollapseButtonRect() const;
  // The double click on the pager: a tab's OnTabDblClick, the caption toggling the form's maximised state.
  void DblClickAt(int x, int y);
  void SaveState();
  void LoadState();
  TNotifyEvent OnExpand;
  TNotifyEvent OnCollaps;
  TRibbonHideEvent OnFloatingRibbonHide;
  void SetQuickAccessToolBar(TControl* value);
  // Help and MDI child buttons at the right end of the tab row (VadPagerHelp*.cpp).
  bool ShowHelpButton() const;
  void SetShowHelpButton(bool value);
  TVadGlowButton* HelpButton() const;
  TGDIPPicture* HelpButtonPicture() const;
  void SetHelpButtonPicture(TGDIPPicture* value);
  TRect GetHelpButtonRect() const;
  void UpdateButtonHints();
  bool AutoMDIButtons() const;
  void SetAutoMDIButtons(bool value);
  bool MDIButtonsShown() const;
  void UpdateMDIState();
  void UpdateMDIButtons(bool forceImages);
  TRect GetMDIButtonsRect() const;
  TVadGlowButton* MDICloseButton() const;
  TVadGlowButton* MDIMinimizeButton() const;
  TVadGlowButton* MDIRestoreButton() const;
  TNotifyEvent OnHelpClick;
  // F1 over an office hint; no hint component here reports a control, so it is never raised.
  THintHelpEvent OnHintHelpF1;
  // The window region cutting the top-right corner for the system's caption buttons on glass
  // (VadPagerGlass.cpp); dormant without composition.
  void SetGlassRegion();
  void ClearGlassRegion();
  // The cut's width and height for the glass region.
  TSize GlassCutSize() const;

 protected:
  void Loaded() override;
  // Pages in tab order, then the other child controls a text holds.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void WndProc(TMessage& message) override;
  void Resize() override;
  void Paint() override;

 public:
  // The state's record, complete only in the class's own units (VadToolBarPagerPrivate.h),
  // whose file-local helpers take it.
  struct TFields;

 private:
  std::unique_ptr<TFields> FData;

  bool Destroying() const { return ComponentState().Contains(csDestroying); }
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool LoadingState() const { return ComponentState().Contains(csLoading); }
  void ChangeActivePage(int value);
  bool LeaveRemovedPage(TVadPage* vadPage);
  void ConnectRecords();
  void TabSettingsChanged();
  void CaptionChanged();
  void ResizePages();
  void UpdateLayout();
  void ForceCaptionHeight();
  void PaintPager();
  void PaintBackGroundPicture();
  void DrawTabRow();
  void PaintTabFace(TCanvas* c, int pageIndex, const TRect& t, bool offScreen);
  void PaintTabBody(TCanvas* c, int pageIndex, const TRect& t, TColor color, TColor colorTo, TColor mirror,
                    TColor mirrorTo, TColor border, TGDIPGradient gradient, TGDIPGradient gradientMirror, TColor h,
                    bool focus);
  void DrawTabContent(TCanvas* c, int pageIndex, const TRect& t, TColor textColor, bool glow);
  void DrawTabGroups();
  void DrawTabGroup(int groupIndex, const TRect& g, bool rightOwn);
  int CaptionImageLeft(const TTabGroupItem& item, const TRect& band, TFont& font);
  void DrawTabScrollArrows();
  void DrawPageShadow();
  void DrawFormCorners();
  void ComputeGroupMargins();
  void ShrinkTabs(int width);
  void GrowTabs(int room);
  bool HasVisibleTabs() const;
  TControl* MakeScrollButton(bool left);
  void UpdateScrollButton(TControl* button, bool show, bool left);

  // ---- caption band, mouse, hints and caption buttons ----
  // (VadPagerCaption*.cpp, VadPagerMouse*.cpp, VadPagerHints.cpp)
 public:
  void DrawCaption();
  void DrawFlatCaption();
  // The caption text's place and alignment in the caption band.
  void GetCaptionTextRect(TRect& r, TAlignment& alignment) const;
  void SetAeroGlass(bool value);
  void UpdateCaptionButtons(bool withGlyphs);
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
  void CaptionLayerDblClick(TPersistent* sender, int x, int y);
  void CaptionLayerMouseDown(TPersistent* sender, TMouseButton button, TShiftState shift, int x, int y);
  void CaptionLayerMouseUp(TPersistent* sender, TMouseButton button, TShiftState shift, int x, int y);

  TTabClickEvent OnTabGroupClick;
  TNotifyEvent OnCloseButtonClick;
  TNotifyEvent OnMaxButtonClick;
  TNotifyEvent OnMinButtonClick;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseLeave(TMessage& message) override;
  void CMHintShow(TMessage& message) override;
  void WMNCHitTest(TMessage& message) override;

 private:
  void PagerMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void PagerMouseMove(TShiftState shift, int x, int y);
  void PagerMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void PagerMouseLeave();
  void PagerHintShow(THintInfo& info);
  bool OnGlass() const;
  String CaptionText() const;
  int TabGroupsRight() const;
  bool QATShownAbove() const;
  void CaptionTextRect(TRect& r, TAlignment& alignment, int qatGap) const;
  void DrawCaptionText(TCanvas* c, TRect r, TAlignment alignment);
  void PaintCaptionBand();
  void ReleaseDownTab();
  bool SelectClickedTab(int tab);
  bool PressTab(TVadPage& page);
  void ToggleFloatingRibbon();
  void PressScrollArrow(TPoint p);
  void TrackHotTab(int tab);
  void HoverScrollArrows(TPoint p);
  void ReleaseScrollArrows(TPoint p);
  void CountActiveTabClick(int tab);
  void SelectTabGroup(int group);
  bool ShowSystemMenuAt(int x, int y);
  bool StartCaptionMove(int x, int y, int group);
  void DragToRestore(TShiftState shift, int x, int y);
  TPoint FromCaptionLayer(TPersistent* sender, int x, int y) const;
  bool CaptionLayerInForce(TPersistent* sender) const;
  TVadGlowButton* MakeCaptionButton(const String& hint, void (TVadToolBarPager::*click)(TPersistent*));
  void FreeCaptionButtons();
  void StyleCaptionButtons();
  void PlaceCaptionButtons();
  void PaintCaptionGlyphs();
  // The left edge of the leftmost caption button shown, -1 without one.
  int CaptionButtonsLeft() const;
  void CaptionCloseClick(TPersistent* sender);
  void CaptionMaxClick(TPersistent* sender);
  void CaptionMinClick(TPersistent* sender);
  // ---- colour tones ----
  void ApplyColorTones(const TColorTones& t);
  void ApplyFlatLook();
  void RevertFlatLook();
  void FillFlatTones(const TColorTones& t);
  void FillOfficeTones(const TColorTones& w, TGroupStyle style);
  bool TonesBlocked() const;

  // ---- keyboard and key tips ----
  bool KeysMessage(TMessage& message);
  void DefaultWndProc(TMessage& message) { TCustomControl::WndProc(message); }
  void DialogKey(TMessage& message);
  bool DialogChar(TMessage& message);
  void KeysFocusChanged(TMessage& message);
  void TabKeyDown(WORD key);
  void TypeKeyTip(WORD key);
  // A page leaving the pager takes its key tips along; the tips still shown move with their tabs.
  void DropKeyTipsOf(TVadPage& page);
  void PlaceShownTabKeyTips();
  bool OfferTypedKeyTip(const String& typed, bool apply, int& shown);
  bool OfferAppButtonKeyTip(const String& typed, bool apply);
  bool SelectTabByKeyTip(int pageIndex);
  void ShortCutTimerTick();
  void ShowKeyTipsFromTimer();
  void SubclassForm();
  void UnsubclassForm();
  bool FormMessageBefore(TMessage& message);
  bool FormMessageAfter(TMessage& message);
  bool FocusWithin(HWND window, HWND container) const;
  void InstallKeyHook();
  void RemoveKeyHook();
  TQvControlHook FormHook(const std::shared_ptr<TVadToolBarPager*>& cell, bool (TVadToolBarPager::*method)(TMessage&));
  // ---- minimised and floating ribbon, caption-only state, saved state ----
  void ExpandedChanged(bool value);
  void ExpandedChangedWhileNarrow(bool value);
  void RelayoutPages();
  // True when the pager, narrowed to its caption, keeps a child's Visible for widening.
  bool KeepVisibleWhileNarrow(TControl* control, bool value);
  bool SetVisibleForState(TControl* control, bool value);
  bool HideForState(TControl* control, int& saved);
  bool RestoreVisible(TControl* control, int saved);
  void ResizeForQATStrip(bool below);
  void HideAddedWhileNarrow(TControl* control);
  void QATInserted(TControl* control);
  void QATRemoved(TControl* control);
  void FreedQATGone(TComponent* component);
  void PlaceHelpButton();
  void FitTabsToButtons();
  bool MDIFormMessage(TMessage& message);
  void HookMDIForm(bool on);
  void MDIButtonClicked(TVadGlowButton* button);
  void ApplyMDIGlyphs();

  // ---- Persistence, the form watched from window creation (VadToolBarPager.cpp) ----
 public:
  void SetPersistence(TPersistence* value);

 protected:
  // The class library's window creation, where a pager made in code starts watching its form.
  void CreateWnd() override;
};

}  // namespace vad_toolbar
