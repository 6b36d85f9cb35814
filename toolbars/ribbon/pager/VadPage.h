#pragma once
// One page of the ribbon: its tab's caption, image and measures, which the
// pager lays out and paints, and the area under the tab row.
#include <memory>
#include <vector>

#include "controls/VadHintInfo.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarTabSettings.h"
#include "toolbars/glow/GlowButtonTypes.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"
#include "toolbars/hosts/VadToolBarHost.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

class TVadToolBar;
class TVadToolBarPager;
class TGroupAppearance;
class TVistaPageBackground;
class TVadPageScrollButton;
class TVistaBackground;
class TShortCutHintWindow;

// The page stands in for its pager towards its compact toolbars.
class TVadPage : public TCustomControl, public IVadToolBarHost, public IVadCompactPage, public IVadCompactPager {
  KES_CLASS(TVadPage, TCustomControl)

 public:
  explicit TVadPage(TComponent* owner);
  ~TVadPage() override;

  // ---- toolbars, in placing order (VadPageToolBars.cpp) ----
  int VadToolBarCount() const { return FVadToolBars->Count(); }
  // `nullptr` outside 0..count-1.
  TVadToolBar* VadToolBars(int index) const;
  int IndexOfVadToolBar(TVadToolBar* toolBar) const { return FVadToolBars->IndexOf(toolBar); }
  TVadToolBar* CreateVadToolBar();
  // -1 for `nullptr` or a toolbar already listed.
  int AddVadToolBar(TVadToolBar* toolBar);
  void RemoveVadToolBar(TVadToolBar* toolBar);
  void InsertVadToolBar(int index, TVadToolBar* toolBar);
  void MoveVadToolBar(int curIndex, int newIndex);
  // Places the toolbars left to right, 3 px from the edges and apart.
  void UpdateToolBarPositions();
  bool AutoPosition() const { return FAutoPosition; }
  void SetAutoPosition(bool value);
  void BeginUpdate();
  void EndUpdate();
  void SetBounds(int left, int top, int width, int height) override;

  TToolBarHostKind ToolBarHostKind() const override { return hkRibbonPage; }
  int IndexOfHostedToolBar(const TVadCustomToolBar* toolBar) const override;
  int HostedToolBarCount() const override { return VadToolBarCount(); }
  void MoveHostedToolBar(int curIndex, int newIndex) override { MoveVadToolBar(curIndex, newIndex); }
  // A page being read stands in its pager before the pager lists it.
  bool InPager() const override { return HostPager() != nullptr; }
  TCustomVadToolBarStyler* HostToolBarStyler() const override;

  TVadToolBarPager* VadToolBarPager() const { return FVadToolBarPager; }
  // Leaves the old pager and joins the new one as its page.
  void SetVadToolBarPager(TVadToolBarPager* value);
  // What the pager's page list sets and clears.
  void SetPagerReference(TVadToolBarPager* value) { FVadToolBarPager = value; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  const String& TabHint() const { return FTabHint; }
  void SetTabHint(const String& value) { FTabHint = value; }
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* value) { FOfficeHint->Assign(*value); }
  int PageIndex() const;
  void SetPageIndex(int value);

  // The tab's measures, written by the pager's tab layout.
  int TabLeft() const { return FTabLeft; }
  void SetTabLeft(int value) { FTabLeft = value; }
  int TabClientWidth() const { return FTabClientWidth; }
  void SetTabClientWidth(int value) { FTabClientWidth = value; }
  int TabRealClientWidth() const { return FTabRealClientWidth; }
  void SetTabRealClientWidth(int value) { FTabRealClientWidth = value; }
  int GetTabWidth() const;
  bool IsInTabGroup() const;

  // ---- auto compacting (VadPageCompacting.cpp) ----
  // Fits the toolbars to the page: size steps, compact buttons, and back.
  void UpdateAllToolBars() override;
  // After a widening: one toolbar expanded, or grow steps while they fit.
  void GrowToolBars();
  // After a narrowing: shrink steps, then the last toolbar compacted.
  void ShrinkToolBars();
  // Closes the compact popups of the page's toolbars.
  void HideCompactWindows();
  // The compact button of a compact toolbar whose window handle is `handle`.
  TVadGlowButton* FindCompactButton(HWND handle) const;
  TVadToolBar* FirstToolBar(bool visibleOnly) const;
  IVadCompactPager* CompactPager() const override;
  // The minimised ribbon's popup a clone page lies in; `nullptr` elsewhere.
  IVadCompactRibbonPopup* RibbonPopup() const override;
  void SetLastDroppedCompactBtn(TVadGlowButton* button) override;
  void FocusCompactButtonUnderMouse() override;

  // ---- toolbar scrolling (VadPageScrolling.cpp) ----
  // How many toolbars fit from `index` on (or back to 0) in the visible toolbar list.
  int CountFittingToolBars(int index, bool forward) const;
  int VisibleToolBarCount() const;
  bool AllToolBarsCompact() const;
  // The scroller's range from the fitting toolbars; the arrows shown where it can move.
  void UpdateToolBarScroller();
  // Scrolls by screens; returns the screens moved, negative backward.
  int ScrollToolBars(int steps);
  void ScrollToToolBar(int index);
  void ResetToolBarScroll();
  TVTBTabScroller* ToolBarScroller() const { return FToolBarScroller.get(); }
  int LeftVTBIndex() const { return FLeftVTBIndex; }
  TVadPageScrollButton* LeftScrollButton() const { return FLeftScrollBtn; }
  TVadPageScrollButton* RightScrollButton() const { return FRightScrollBtn; }

  // ---- clone for the minimised ribbon (VadPageClone.cpp) ----
  // A page parented by `window` that holds this page's toolbars until FreeClone;
  // `nullptr` without `window` or pager.
  TVadPage* CreateClone(TWinControl* window);
  void FreeClone();
  // On a page, its clone; on a clone, the page it clones.
  TVadPage* SelfClone() const { return FSelfClone; }
  bool IsClone() const { return FIsClone; }

  // ---- tab glow (VadPagerTabGlow.cpp) ----
  // Starts (or turns) the glow: +20 fades in, -20 fades out; the timer is made
  // on first need with the given interval.
  void StartGlow(int interval, int timeInc, TGlowState state);
  // One step of the tab's hover or push glow.
  void GlowTimerTick();
  TGlowState GlowState() const { return FGlowState; }
  int StepHover() const { return FStepHover; }
  int StepPush() const { return FStepPush; }
  TTimer* GlowTimer() const { return FTimer.get(); }

  // Hands the page to the pager it is dropped on (or the pager of the page it is dropped on).
  void SetParent(TWinControl* value) override;
  void SetParentComponent(TComponent* parent) override;

  // ---- colour tones (VadPagerTones.cpp) ----
  IVadToolBarTonesPager* TonesPager() const override;
  // Every listed toolbar takes the pager's tones, or drops them.
  void ApplyToolBarTones();
  void ResetToolBarTones();

  // ---- key tips (VadPagerKeyTipsPage.cpp) ----
  const String& ShortCutHint() const { return FShortCutHintText; }
  void SetShortCutHint(const String& value) { FShortCutHintText = value; }
  TShortCutHintPos ShortCutHintPos() const { return FShortCutHintPos; }
  void SetShortCutHintPos(TShortCutHintPos value) { FShortCutHintPos = value; }
  // The tab's key tip, in a window the pager lends.
  void ShowShortCutHint();
  void HideShortCutHint();
  TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHint; }
  bool ShowToolBarShortCutHints();  // false when a handler freed the page
  void HideToolBarShortCutHints();
  // Offers typed key-tip text to the visible toolbars; nothing matched, not
  // even partly, ends the toolbars' key tips with a beep.
  bool MatchToolBarShortCut(const String& text);
  bool ToolBarShortCutShowing() const { return FToolBarShortCutShowing; }
  const String& ShortCutChars() const { return FShortCutChars; }
  void AddShortCutChar(char16_t theChar) { FShortCutChars += theChar; }
  IVadRibbonKeysPage* RibbonKeysPage() const override;

 protected:
  // ---- key tips ----
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void ReadState(TReader& reader) override;
  void Loaded() override;
  void AlignControls(TControl* control, TRect& rect) override;
  void WndProc(TMessage& message) override;
  // The page background under the tab row (VadPagePaint.cpp).
  void Paint() override;

 private:
  bool LeavePager(TWinControl* value);
  bool JoinsPager(TVadToolBarPager* pager);
  // Its pager, or the pager it stands in while being read.
  TVadToolBarPager* HostPager() const;
  bool IsActivePage() const;
  TGroupAppearance* GroupAppearanceInForce() const;
  void PaintPageLines(const TRect& r, const TVistaBackground& a, TColor shadow);
  void OpenUnderActiveTab(TColor pageColor);
  void PaintBranding(const TRect& r);
  void TabChanged(bool remeasure);
  // Moves the pages of a text read to the PageIndex each was given, lowest first.
  void PlaceReadPages();
  // The visible (or, designing, every) child toolbar sorted by Left.
  std::vector<TVadToolBar*> VisibleToolBarList() const;
  bool CompactingAllowed() const;
  int PageInsetOfPager() const;
  // Guards, places the toolbars and lists them with the free width; false: no pass.
  bool StartPass(std::vector<TVadToolBar*>& bars, int& free);
  void RunPasses(bool (TVadPage::*pass)());
  // One auto-compacting pass; true when it asks to run again.
  bool AutoCompactPass();
  bool GrowPass();
  bool ShrinkPass();
  // Expands the first automatically compacted toolbar when it fits; false without one.
  bool ExpandFirstCompact(const std::vector<TVadToolBar*>& bars, int free, bool needWidth, bool& expanded);
  bool ExpandIfItFits(TVadToolBar& bar);
  void WidthChanged();
  // Lets auto-sized glow buttons take their size, then fits the toolbars.
  void FitToButtonSizes();
  static UINT RefitMessage();
  void UpdateScrollArrow(TVadPageScrollButton*& button, bool show, bool left);
  void ShiftToolBars(const std::vector<TVadToolBar*>& bars, int delta);
  void ScrollRightTo(const std::vector<TVadToolBar*>& bars, int index);
  void ScrollLeftTo(const std::vector<TVadToolBar*>& bars, int index);
  void FreeGlowTimer();
  void ReleaseClone();
  void TakeToolBarsBack();
  static void FitCompactParts(TVadToolBar& toolBar);

  std::unique_ptr<TDbgList> FVadToolBars;
  TVadToolBarPager* FVadToolBarPager = nullptr;
  bool FAutoPosition = true;
  bool FUpdatingVTBPosition = false;
  bool FFitting = false;      // a compacting pass runs
  bool FRefitPosted = false;  // a resized toolbar waits for the page's refit
  int FUpdateCount = 0;
  int FOldWidth = 0;
  String FCaption;
  String FWideCaption;
  String FTabHint;
  std::unique_ptr<TVadHintInfo> FOfficeHint = std::make_unique<TVadHintInfo>();
  bool FTabVisible = true;
  bool FTabEnabled = true;
  bool FUpdatingParent = false;
  int FImageIndex = -1;
  int FReadPageIndex = -1;  // given by a text, taken once every page is listed
  int FTabLeft = 0;
  int FTabClientWidth = 0;
  int FTabRealClientWidth = 0;
  std::unique_ptr<TVTBTabScroller> FToolBarScroller;
  TVadPage* FSelfClone = nullptr;
  bool FIsClone = false;
  bool FCloning = false;
  bool FOldAutoPosition = true;
  int FLeftVTBIndex = 0;
  TVadPageScrollButton* FLeftScrollBtn = nullptr;
  TVadPageScrollButton* FRightScrollBtn = nullptr;
  // The glow timer of the tab while a glow runs; the page's own, so no tick outlives it.
  std::unique_ptr<TTimer> FTimer;
  // A timer ended from its own tick, kept until the next glow or the page goes.
  std::unique_ptr<TTimer> FRetiredTimer;
  int FTimeInc = 0;
  int FStepHover = 0;
  int FStepPush = 0;
  TGlowState FGlowState = gsNone;
  // ---- colour tones ----
  mutable std::unique_ptr<IVadToolBarTonesPager> FTonesLink;
  // ---- key tips ----
  mutable std::unique_ptr<IVadRibbonKeysPage> FKeysLink;
  TShortCutHintWindow* FShortCutHint = nullptr;
  String FShortCutHintText;
  TShortCutHintPos FShortCutHintPos = shpBottom;
  bool FToolBarShortCutShowing = false;
  String FShortCutChars;
};

// Registers the page, pager, toolbar container and caption layer classes with the component stream.
void RegisterRibbonClasses();

}  // namespace vad_toolbar
