// The TVadToolBarPager's accessors that read its private state.
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"

namespace vad_toolbar {

// Gives access to the pager's state, which sits in the record behind FData. The bodies are here
// and not in the class because TFields is incomplete in the header, so an inline body there could
// not reach a field. Getters hand back a value, or lend a pointer that stays with whoever holds
// it. Setters come in two kinds: some copy the given object into the pager's own record through
// Assign, others just store a value. The storing ones neither lay out nor repaint, so a new value
// shows when some later code reads it. A few members do more than pass a field on: they combine
// two flags, derive a height or forward to a record.
TCustomVadToolBarStyler* TVadToolBarPager::ToolBarStyler() const { return FData->FToolBarStyler; }
TCustomVadToolBarStyler* TVadToolBarPager::CurrentStyler() const { return FData->FCurrentToolBarStyler; }
// Follows the current styler without a null test, so a styler must be in force before this is
// called.
TColor TVadToolBarPager::StylerCaptionTextColor() const {
  return FData->FCurrentToolBarStyler->CaptionAppearance()->CaptionTextColor();
}
// Held by a smart pointer in the record, so callers only borrow it and must not delete it.
TCustomVadToolBarStyler* TVadToolBarPager::InternalToolBarStyler() const { return FData->FInternalToolBarStyler.get(); }
TVTBTabSettings* TVadToolBarPager::TabSettings() const { return FData->FTabSettings.get(); }
// Copies the settings into the existing record and does not swap the object, so a pointer obtained
// earlier from TabSettings() stays valid and the caller keeps its own object. The argument is
// dereferenced first, so it must not be null. The other setters written with Assign(*value) follow
// the same rule.
void TVadToolBarPager::SetTabSettings(TVTBTabSettings* value) { FData->FTabSettings->Assign(*value); }
bool TVadToolBarPager::ShadeTabBackground() const { return FData->FShadeTabBackground; }
bool TVadToolBarPager::ReloadHelpPictures() const { return FData->FReloadHelpPictures; }
// Reads the same flag as UsesTones, so the two can't disagree.
bool TVadToolBarPager::HasOfficeTones() const { return FData->FItones; }
// A reference into the pager's record, not a snapshot: copy it if the tones must outlast the pager
// or a later change.
const TOfficeTones& TVadToolBarPager::OfficeTones() const { return FData->FOfficeTones; }
// Goes straight to the tab settings. The pager stores no second glass flag here that could drift
// from theirs.
void TVadToolBarPager::SetGlass(bool value) { FData->FTabSettings->SetGlass(value); }
void TVadToolBarPager::SetShadeTabBackground(bool value) { FData->FShadeTabBackground = value; }
void TVadToolBarPager::SetReloadHelpPictures(bool value) { FData->FReloadHelpPictures = value; }
TVadPageCaption* TVadToolBarPager::Caption() const { return FData->FCaption.get(); }
void TVadToolBarPager::SetCaption(TVadPageCaption* value) { FData->FCaption->Assign(*value); }
TTabGroups* TVadToolBarPager::TabGroups() const { return FData->FTabGroups.get(); }
TGroupStyle TVadToolBarPager::GroupStyle() const { return FData->FGroupStyle; }
void TVadToolBarPager::SetTabGroups(TTabGroups* value) { FData->FTabGroups->Assign(*value); }
TPagerHints* TVadToolBarPager::Hints() const { return FData->FHints.get(); }
void TVadToolBarPager::SetHints(TPagerHints* value) { FData->FHints->Assign(*value); }
TVadHintInfo* TVadToolBarPager::OfficeHint() const { return FData->FOfficeHint.get(); }
void TVadToolBarPager::SetOfficeHint(TVadHintInfo* value) { FData->FOfficeHint->Assign(*value); }
TGDIPPicture* TVadToolBarPager::OptionPicture() const { return FData->FIOptionPicture.get(); }
// Passes the pointer on as it is, unlike the record setters that dereference it, so the picture's
// own Assign decides what null means.
void TVadToolBarPager::SetOptionPicture(TGDIPPicture* value) { FData->FIOptionPicture->Assign(value); }
TGDIPPicture* TVadToolBarPager::OptionDisabledPicture() const { return FData->FIOptionDisabledPicture.get(); }
void TVadToolBarPager::SetOptionDisabledPicture(TGDIPPicture* value) { FData->FIOptionDisabledPicture->Assign(value); }
TPersistence* TVadToolBarPager::Persistence() const { return FData->FPersistence.get(); }
TVTBTabScroller* TVadToolBarPager::TabScroller() const { return FData->FTabScroller.get(); }
TAntiAlias TVadToolBarPager::AntiAlias() const { return FData->FAntiAlias; }
TCaptionButtons TVadToolBarPager::CaptionButtons() const { return FData->FCaptionButtons; }
TCustomImageList* TVadToolBarPager::Images() const { return FData->FImages; }
TCustomImageList* TVadToolBarPager::DisabledImages() const { return FData->FDisabledImages; }
bool TVadToolBarPager::HidePagesOnDblClick() const { return FData->FHidePagesOnDblClick; }
void TVadToolBarPager::SetHidePagesOnDblClick(bool value) { FData->FHidePagesOnDblClick = value; }
bool TVadToolBarPager::EnableWheel() const { return FData->FEnableWheel; }
void TVadToolBarPager::SetEnableWheel(bool value) { FData->FEnableWheel = value; }
bool TVadToolBarPager::CanMove() const { return FData->FCanMove; }
void TVadToolBarPager::SetCanMove(bool value) { FData->FCanMove = value; }
bool TVadToolBarPager::ShowNonSelectedTabs() const { return FData->FShowNonSelectedTabs; }
bool TVadToolBarPager::ShowTabHint() const { return FData->FShowTabHint; }
void TVadToolBarPager::SetShowTabHint(bool value) { FData->FShowTabHint = value; }
bool TVadToolBarPager::ShowDisabledControlsHint() const { return FData->FShowDisabledControlsHint; }
void TVadToolBarPager::SetShowDisabledControlsHint(bool value) { FData->FShowDisabledControlsHint = value; }
int TVadToolBarPager::PageLeftMargin() const { return FData->FPageLeftMargin; }
int TVadToolBarPager::PageRightMargin() const { return FData->FPageRightMargin; }
bool TVadToolBarPager::MinimizeApp() const { return FData->FMinimizeApp; }
void TVadToolBarPager::SetMinimizeApp(bool value) { FData->FMinimizeApp = value; }
bool TVadToolBarPager::AutoCompactToolBars() const { return FData->FAutoCompactToolBars; }
void TVadToolBarPager::SetAutoCompactToolBars(bool value) { FData->FAutoCompactToolBars = value; }
bool TVadToolBarPager::Expanded() const { return FData->FExpanded; }
bool TVadToolBarPager::IsAeroVista() const { return FData->FIsAeroVista; }
int TVadToolBarPager::DefTabHeight() const { return FData->FDefTabHeight; }
int TVadToolBarPager::DefTabMargin() const { return FData->FDefTabMargin; }
int TVadToolBarPager::DesignedHeight() const { return FData->FDesignedHeight; }
int TVadToolBarPager::HotPageIndex() const { return FData->FHotPageIndex; }
TControl* TVadToolBarPager::QuickAccessToolBar() const { return FData->FQuickAccessToolBar; }
bool TVadToolBarPager::HideState() const { return FData->FHideState; }
int TVadToolBarPager::VadPageCount() const { return FData->FVadPages->Count(); }
// PageTabGroupIndex feeds this result to PageTabGroup without a test, so the value for a page that
// isn't in the list has to remain one that PageTabGroup can take.
int TVadToolBarPager::IndexOfPage(TVadPage* vadPage) const { return FData->FVadPages->IndexOf(vadPage); }
int TVadToolBarPager::ActivePageIndex() const { return FData->FActivePageIndex; }
// A count, not a flag, so that update blocks can nest: two calls raise it by 2, and the first
// EndUpdate still leaves the outer block open. Pair the calls on every path, early returns
// included, or the count never comes back down.
void TVadToolBarPager::BeginUpdate() { ++FData->FUpdateCount; }
int TVadToolBarPager::CurrentTabSpacing() const { return FData->FCurrentTabSpacing; }
int TVadToolBarPager::CurrentTabLeftMargin() const { return FData->FCurrentTabLeftMargin; }
int TVadToolBarPager::CurrentTabRightMargin() const { return FData->FCurrentTabRightMargin; }
int TVadToolBarPager::CurrentGroupTabLeftMargin() const { return FData->FCurrentGroupTabLeftMargin; }
int TVadToolBarPager::CurrentGroupTabRightMargin() const { return FData->FCurrentGroupTabRightMargin; }
int TVadToolBarPager::StartTabIndex() const { return FData->FStartTabIndex; }
TControl* TVadToolBarPager::LeftScrollButton() const { return FData->FLeftScrollBtn; }
TControl* TVadToolBarPager::RightScrollButton() const { return FData->FRightScrollBtn; }
TGDIPPicture* TVadToolBarPager::BrandingPicture() const { return FData->FIBrandingPicture.get(); }
int TVadToolBarPager::ExpandedHeight() const { return FData->FExpandedHeight; }
// Stores the index without a range check and repaints neither tab. A caller moving the mark from
// tab 2 to tab 3 has to see to the redrawing of both.
void TVadToolBarPager::SetHotPageIndex(int value) { FData->FHotPageIndex = value; }
// Derived from the caption height on each call, so it follows a changed caption at once: a height
// of 28 gives 26. No lower limit is applied, so a height below 2 would give a negative result.
int TVadToolBarPager::QATBelowHeight() const { return FData->FCaption->Height() - 2; }
bool TVadToolBarPager::UsesTones() const { return FData->FItones; }
bool TVadToolBarPager::Metro() const { return FData->FMetro; }
bool TVadToolBarPager::Office2013() const { return FData->FOffice2013; }
bool TVadToolBarPager::TabRoundEdges() const { return FData->FTabRoundEdges; }
bool TVadToolBarPager::UseCaptionLayer() const { return FData->FUseCaptionLayer; }
TColor TVadToolBarPager::ToolBarCaptionTextColor() const { return FData->FToolBarCaptionTextColor; }
// Test this pointer itself before use, as with the other tone records: UsesTones reads a separate
// flag and says nothing about whether the record exists.
TVistaBackground* TVadToolBarPager::TonePageAppearance() const { return FData->FTonePageAppearance.get(); }
TCaptionAppearance* TVadToolBarPager::ToneCaptionAppearance() const { return FData->FToneCaptionAppearance.get(); }
TTabAppearance* TVadToolBarPager::ToneTabAppearance() const { return FData->FToneTabAppearance.get(); }
TToolBarAppearance* TVadToolBarPager::ToneToolBarAppearance() const { return FData->FToneToolBarAppearance.get(); }
TGlowButtonAppearance* TVadToolBarPager::ToneGlowButtonAppearance() const {
  return FData->FToneGlowButtonAppearance.get();
}
TGlowButtonAppearance* TVadToolBarPager::TonePageGlowButtonAppearance() const {
  return FData->FTonePageGlowButtonAppearance.get();
}
TGroupAppearance* TVadToolBarPager::ToneGroupAppearance() const { return FData->FToneGroupAppearance.get(); }
bool TVadToolBarPager::TabShortCutHintShowing() const { return FData->FTabShortCutHintShowing; }
// Refers to the pager's own string, so take a copy to keep the text across a later change.
const String& TVadToolBarPager::TabShortCutChars() const { return FData->FTabShortCutChars; }
bool TVadToolBarPager::ChangeByKeyPress() const { return FData->FChangeByKeyPress; }
bool TVadToolBarPager::NonActiveMouseWheelOnFocus() const { return FData->FNonActiveMouseWheelOnFocus; }
void TVadToolBarPager::SetNonActiveMouseWheelOnFocus(bool value) { FData->FNonActiveMouseWheelOnFocus = value; }
// Don't hold on to this pointer across FreeMinimizedRibbonWindow, which frees the window, possibly
// at a later moment.
TMinimizedRibbonWindow* TVadToolBarPager::MinimizedRibbonWindow() const { return FData->FMinimizedRibbonWindow; }
bool TVadToolBarPager::BlockHide() const { return FData->FBlockHide; }
// A single flag, unlike the count in BeginUpdate: if two callers block hiding, the first to pass
// false lifts the block for both.
void TVadToolBarPager::SetBlockHide(bool value) { FData->FBlockHide = value; }
bool TVadToolBarPager::ShowExpandCollapsButton() const { return FData->FShowExpandCollapsButton; }
TVadGlowButton* TVadToolBarPager::ExpandCollapseButton() const { return FData->FExpCollapsBtn; }
// Only records which control is the toolbar. It sets no parent and does not call UpdateQAT, so
// placing the toolbar is a separate step. Null is stored like any other value.
void TVadToolBarPager::SetQuickAccessToolBar(TControl* value) { FData->FQuickAccessToolBar = value; }
bool TVadToolBarPager::ShowHelpButton() const { return FData->FShowHelpButton; }
TVadGlowButton* TVadToolBarPager::HelpButton() const { return FData->FHelpBtn; }
TGDIPPicture* TVadToolBarPager::HelpButtonPicture() const { return FData->FHelpButtonPicture.get(); }
bool TVadToolBarPager::AutoMDIButtons() const { return FData->FAutoMDIButtons; }
// Both flags must hold. Switching AutoMDIButtons off makes this false at once, even while the
// visible flag is still set.
bool TVadToolBarPager::MDIButtonsShown() const { return FData->FMDIButtonsVisible && FData->FAutoMDIButtons; }
TVadGlowButton* TVadToolBarPager::MDICloseButton() const { return FData->FMDICloseBtn; }
TVadGlowButton* TVadToolBarPager::MDIMinimizeButton() const { return FData->FMDIMinBtn; }
// The restore button lives in the field named for maximizing; look for FMDIMaxBtn when tracing it.
TVadGlowButton* TVadToolBarPager::MDIRestoreButton() const { return FData->FMDIMaxBtn; }
TVadGlowButton* TVadToolBarPager::CaptionCloseButton() const { return FData->FCaptionCloseBtn; }
TVadGlowButton* TVadToolBarPager::CaptionMinButton() const { return FData->FCaptionMinBtn; }
TVadGlowButton* TVadToolBarPager::CaptionMaxButton() const { return FData->FCaptionMaxBtn; }
int TVadToolBarPager::DownPageIndex() const { return FData->FDownPageIndex; }
int TVadToolBarPager::HintPageIndex() const { return FData->FHintPageIndex; }
int TVadToolBarPager::ClickCount() const { return FData->FClickCount; }
TTimer* TVadToolBarPager::DblClickTimer() const { return FData->FDblClickTimer.get(); }
// Copies the settings only; this call itself neither saves nor loads, which SaveState and
// LoadState do. The argument must not be null.
void TVadToolBarPager::SetPersistence(TPersistence* value) { FData->FPersistence->Assign(*value); }

}  // namespace vad_toolbar
