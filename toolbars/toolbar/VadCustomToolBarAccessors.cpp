// The TVadCustomToolBar's accessors that read its private state.
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

// Gives the rest of the program a narrow way into the record behind FData, so that callers need
// not know its layout. Getters mostly hand back a field as it stands, and the plain setters here
// store the value and do nothing else: no repaint, no new layout. A few go further: the drag grip
// style lives in the current styler, and the hint and pictures are taken over with Assign into
// objects the record already holds. Pointers that come from get() are borrowed, so a caller must
// not delete them.
int TVadCustomToolBar::ToolBarControlCount() const { return FData->FVTBControls->Count(); }
int TVadCustomToolBar::IndexOfToolBarControl(TControl* control) const { return FData->FVTBControls->IndexOf(control); }
TList* TVadCustomToolBar::RUControls() const { return FData->FRUControls.get(); }
TList* TVadCustomToolBar::LUHidedControls() const { return FData->FLUHidedControls.get(); }
TList* TVadCustomToolBar::SeqControlList() const { return FData->FSeqControlList.get(); }
TToolBarState TVadCustomToolBar::ToolBarState() const { return FData->FToolBarState; }
TDockAlign TVadCustomToolBar::Position() const { return FData->FPosition; }
bool TVadCustomToolBar::IsHorizontalToolBar() const { return IsHorizontal(FData->FPosition); }
int TVadCustomToolBar::Row() const { return FData->FRow; }
void TVadCustomToolBar::SetRow(int value) { FData->FRow = value; }
bool TVadCustomToolBar::AllowBoundChange() const { return FData->FAllowBoundChange; }
// While csLoading is set, Left and Top may not be final, so the place kept in FDesignedPlace is
// given instead. After loading the live Left and Top count, and FDesignedPlace is no longer looked
// at here.
TPoint TVadCustomToolBar::DesignedPlace() const {
  return ComponentState().Contains(csLoading) ? FData->FDesignedPlace : TPoint(Left(), Top());
}
// True as long as the record holds a streamed floating place. HostHeight relies on this to give
// buttons FSizeAtDock in place of Height.
bool TVadCustomToolBar::FloatsOnceLoaded() const { return FData->FStreamedFloatingPlace.has_value(); }
void TVadCustomToolBar::SetAllowBoundChange(bool value) { FData->FAllowBoundChange = value; }
IVadToolBarDockSite* TVadCustomToolBar::VadDockPanel() const { return FData->FCurrentDock; }
IVadToolBarDockSite* TVadCustomToolBar::LastDock() const { return FData->FLastDock; }
bool TVadCustomToolBar::Dragging() const { return FData->FDragging; }
bool TVadCustomToolBar::ChangingParent() const { return FData->FChangingParent; }
void TVadCustomToolBar::SetDragging(bool value) { FData->FDragging = value; }
TCustomVadToolBarStyler* TVadCustomToolBar::ToolBarStyler() const { return FData->FToolBarStyler; }
bool TVadCustomToolBar::ParentStyler() const { return FData->FParentStyler; }
TCustomVadToolBarStyler* TVadCustomToolBar::CurrentToolBarStyler() const { return FData->FCurrentToolBarStyler; }
TCustomVadToolBarStyler* TVadCustomToolBar::InternalToolBarStyler() const { return FData->FInternalToolBarStyler; }
// The style is not kept in the toolbar but asked of the current styler, so that pointer must be
// set before the call.
TDragGripStyle TVadCustomToolBar::DragGripStyle() const { return FData->FCurrentToolBarStyler->DragGripStyle(); }
// The value goes into the styler object itself, so any other toolbar that reads its grip style
// from the same styler object gets the new one as well.
void TVadCustomToolBar::SetDragGripStyle(TDragGripStyle value) {
  FData->FCurrentToolBarStyler->SetDragGripStyle(value);
}
bool TVadCustomToolBar::AllowFloating() const { return FData->FAllowFloating; }
TAntiAlias TVadCustomToolBar::AntiAlias() const { return FData->FAntiAlias; }
bool TVadCustomToolBar::AutoArrangeButtons() const { return FData->FAutoArrangeButtons; }
bool TVadCustomToolBar::AutoDockOnClose() const { return FData->FAutoDockOnClose; }
void TVadCustomToolBar::SetAutoDockOnClose(bool value) { FData->FAutoDockOnClose = value; }
bool TVadCustomToolBar::AutoMDIButtons() const { return FData->FAutoMDIButtons; }
bool TVadCustomToolBar::AutoOptionMenu() const { return FData->FAutoOptionMenu; }
void TVadCustomToolBar::SetAutoOptionMenu(bool value) { FData->FAutoOptionMenu = value; }
// CompactOn switches this off and keeps the former value in FOldAutoPosition, so on a compact
// toolbar the answer need not be the setting that comes back on expanding.
bool TVadCustomToolBar::AutoPositionControls() const { return FData->FAutoPositionControls; }
bool TVadCustomToolBar::AutoPositionMultiRow() const { return FData->FAutoPositionMultiRow; }
bool TVadCustomToolBar::AutoSize() const { return FData->FAutoSize; }
bool TVadCustomToolBar::Locked() const { return FData->FLocked; }
TFont* TVadCustomToolBar::CaptionFont() const { return FData->FCaptionFont.get(); }
// Gives the height even when the caption is hidden. For layout sums use ShownCaptionHeight, which
// turns a height of 20 into 0 while ShowCaption is false.
int TVadCustomToolBar::CaptionHeight() const { return FData->FCaptionHeight; }
TCaptionPosition TVadCustomToolBar::CaptionPosition() const { return FData->FCaptionPosition; }
TAlignment TVadCustomToolBar::CaptionAlignment() const { return FData->FCaptionAlignment; }
bool TVadCustomToolBar::ShowCaption() const { return FData->FShowCaption; }
const String& TVadCustomToolBar::WideCaption() const { return FData->FWideCaption; }
const String& TVadCustomToolBar::HintOptionButton() const { return FData->FHintOptionButton; }
void TVadCustomToolBar::SetHintOptionButton(const String& value) { FData->FHintOptionButton = value; }
const String& TVadCustomToolBar::HintCloseButton() const { return FData->FHintCloseButton; }
void TVadCustomToolBar::SetHintCloseButton(const String& value) { FData->FHintCloseButton = value; }
bool TVadCustomToolBar::ShowRightHandle() const { return FData->FShowRightHandle; }
bool TVadCustomToolBar::ShowClose() const { return FData->FShowClose; }
void TVadCustomToolBar::SetShowClose(bool value) { FData->FShowClose = value; }
bool TVadCustomToolBar::ShowOptionIndicator() const { return FData->FShowOptionIndicator; }
TDockableTo TVadCustomToolBar::DockableTo() const { return FData->FDockableTo; }
void TVadCustomToolBar::SetDockableTo(TDockableTo value) { FData->FDockableTo = value; }
TDockMode TVadCustomToolBar::DockMode() const { return FData->FDockMode; }
void TVadCustomToolBar::SetDockMode(TDockMode value) { FData->FDockMode = value; }
bool TVadCustomToolBar::FullSize() const { return FData->FFullSize; }
const String& TVadCustomToolBar::TextAutoOptionMenu() const { return FData->FTextAutoOptionMenu; }
void TVadCustomToolBar::SetTextAutoOptionMenu(const String& value) { FData->FTextAutoOptionMenu = value; }
const String& TVadCustomToolBar::TextOptionMenu() const { return FData->FTextOptionMenu; }
void TVadCustomToolBar::SetTextOptionMenu(const String& value) { FData->FTextOptionMenu = value; }
TCustomImageList* TVadCustomToolBar::Images() const { return FData->FImages; }
TCustomImageList* TVadCustomToolBar::DisabledImages() const { return FData->FDisabledImages; }
TPopupMenu* TVadCustomToolBar::OptionMenu() const { return FData->FOptionMenu; }
TVadHintInfo* TVadCustomToolBar::OfficeHint() const { return FData->FOfficeHint.get(); }
// The record's own hint object stays and takes over the contents of value, so a pointer got
// earlier from OfficeHint still points to the live object. The argument is dereferenced, so null
// cannot be used to clear the hint.
void TVadCustomToolBar::SetOfficeHint(TVadHintInfo* value) { FData->FOfficeHint->Assign(*value); }
TGDIPPicture* TVadCustomToolBar::OptionPicture() const { return FData->FIOptionPicture.get(); }
// Works on the picture object the record already has, which must exist by then. When a toolbar
// turns compact, its clone gets the pager's picture or the toolbar's own through this call.
void TVadCustomToolBar::SetOptionPicture(TGDIPPicture* value) { FData->FIOptionPicture->Assign(*value); }
TGDIPPicture* TVadCustomToolBar::OptionDisabledPicture() const { return FData->FIOptionDisabledPicture.get(); }
void TVadCustomToolBar::SetOptionDisabledPicture(TGDIPPicture* value) {
  FData->FIOptionDisabledPicture->Assign(*value);
}
bool TVadCustomToolBar::ParentOptionPicture() const { return FData->FParentOptionPicture; }
bool TVadCustomToolBar::HideOnEmpty() const { return FData->FHideOnEmpty; }
void TVadCustomToolBar::SetHideOnEmpty(bool value) { FData->FHideOnEmpty = value; }
TPersistence* TVadCustomToolBar::Persistence() const { return FData->FPersistence.get(); }
int TVadCustomToolBar::PopupIndicatorWidth() const { return FData->FPopupIndicatorWidth; }
int TVadCustomToolBar::DragGripWidth() const { return FData->FDragGripWidth; }
int TVadCustomToolBar::MinLength() const { return FData->FMinLength; }
int TVadCustomToolBar::MaxLength() const { return FData->FMaxLength; }
int TVadCustomToolBar::SizeAtDock() const { return FData->FSizeAtDock; }
int TVadCustomToolBar::FloatingRows() const { return FData->FFloatingRows; }
TFloatingWindow* TVadCustomToolBar::FloatingWindow() const { return FData->FFloatingWindow; }
TCustomForm* TVadCustomToolBar::ParentForm() const { return FData->FParentForm; }
bool TVadCustomToolBar::AutoHiding() const { return FData->FAutoHiding; }
bool TVadCustomToolBar::PersistSettingLoaded() const { return FData->FPersistSettingLoaded; }
// The index is used as given, without a range check, so it must lie within FButtonRows.
int TVadCustomToolBar::ButtonRow(int index) const { return FData->FButtonRows[index]; }
bool TVadCustomToolBar::CompactShortCutHintShowing() const { return FData->FCompactShortCutHintShowing; }
int TVadCustomToolBar::HoverGlowStep() const { return FData->FStepHover; }
TGlowState TVadCustomToolBar::HoverGlowState() const { return FData->FGlowState; }
TTimer* TVadCustomToolBar::HoverGlowTimer() const { return FData->FGlowTimer.get(); }
TMainMenu* TVadCustomToolBar::Menu() const { return FData->FMenu; }
TVadCustomToolBarButton* TVadCustomToolBar::HotButton() const { return FData->FHotButton; }
TVadPopupMenu* TVadCustomToolBar::ActiveMenu() const { return FData->FTempMenu; }
bool TVadCustomToolBar::InMenuLoop() const { return FData->FInMenuLoop; }
bool TVadCustomToolBar::MenuDropped() const { return FData->FMenuDropped; }
bool TVadCustomToolBar::MenuFocused() const { return FData->FMenuFocused; }
bool TVadCustomToolBar::MenuResult() const { return FData->FMenuResult; }
void TVadCustomToolBar::SetMenuResult(bool value) { FData->FMenuResult = value; }
void TVadCustomToolBar::SetCaptureChangeCancels(bool value) { FData->FCaptureChangeCancels = value; }
void TVadCustomToolBar::RemoveAllMDIChildMenu() { FData->FMDIChildMenuSL.clear(); }
int TVadCustomToolBar::MDIChildMenuCount() const { return static_cast<int>(FData->FMDIChildMenuSL.size()); }
bool TVadCustomToolBar::MDIButtonsVisible() const { return FData->FMDIButtonsVisible; }
TOptionSelectorWindow* TVadCustomToolBar::OptionWindow() const { return FData->FOptionWindow; }
IVadToolBarCustomizerLink* TVadCustomToolBar::Customizer() const { return FData->FCustomizer; }
void TVadCustomToolBar::SetCustomizer(IVadToolBarCustomizerLink* value) { FData->FCustomizer = value; }
// Tells the present state, not the wish: a Compact value read during loading sits in FCompactMode,
// and this stays false until CompactLoaded has applied it.
bool TVadCustomToolBar::Compact() const { return FData->FCompact; }
bool TVadCustomToolBar::IsCompact() const { return FData->FCompact; }
// FCompactMode is set once SetCompact(true) has gone through, which pins the toolbar compact. From
// then on this is false and SetCompactState returns at once, until SetCompact(false) clears the
// flag.
bool TVadCustomToolBar::CanAutoCompact() const { return !FData->FCompactMode; }
bool TVadCustomToolBar::PropertiesLoaded() const { return FData->FPropertiesLoaded; }
// Opens the way for SetCompactState, which does nothing before the flag is set. CreateSelfClone
// sets the same flag directly on the clone.
void TVadCustomToolBar::MarkPropertiesLoaded() { FData->FPropertiesLoaded = true; }
// The flag records that the clone has been shrunk to its smallest. While it is false,
// GetExpandedWidth may shrink the clone before measuring; while it is true,
// UpdateControlsVisibility may ask for a new layout.
void TVadCustomToolBar::SetCompactSmallest(bool value) { FData->FCompactSmallest = value; }
const String& TVadCustomToolBar::CompactCaption() const { return FData->FCompactCaption; }
const String& TVadCustomToolBar::WideCompactCaption() const { return FData->FWideCompactCaption; }
void TVadCustomToolBar::SetWideCompactCaption(const String& value) { FData->FWideCompactCaption = value; }
TGDIPPicture* TVadCustomToolBar::CompactPicture() const { return FData->FICompactPicture.get(); }
void TVadCustomToolBar::SetCompactPicture(TGDIPPicture* value) { FData->FICompactPicture->Assign(*value); }
int TVadCustomToolBar::CompactImageIndex() const { return FData->FCompactImageIndex; }
const String& TVadCustomToolBar::CompactShortCutHint() const { return FData->FCompactShortCutHint; }
void TVadCustomToolBar::SetCompactShortCutHint(const String& value) { FData->FCompactShortCutHint = value; }
TCloseQueryEvent TVadCustomToolBar::OnCompactCloseQuery() const { return FData->FOnCompactCloseQuery; }
// The link runs both ways: in the toolbar it leads to the clone, in the clone back to the toolbar.
// CompactNotification clears it when the component it points to goes away.
TVadCustomToolBar* TVadCustomToolBar::SelfClone() const { return FData->FSelfClone; }
TCompactWindow* TVadCustomToolBar::CompactWindow() const { return FData->FCompactWindow; }
TVadGlowButton* TVadCustomToolBar::CompactButton() const { return FData->FCompactBtn; }
// A snapshot from the last RefillCtrlVisList, not a live view. Three controls of which the second
// is hidden give 1, 0, 1, in the order of FVTBControls.
const std::vector<int>& TVadCustomToolBar::CtrlVisList() const { return FData->FCtrlVisList; }
TMainMenu* TVadCustomToolBar::MergedMenu() const { return FData->FMergedMenu; }
TTimer* TVadCustomToolBar::OptionTimer() const { return FData->FOptionTimer.get(); }
TGlowState TVadCustomToolBar::OptionGlowState() const { return FData->FOptionGlowState; }
int TVadCustomToolBar::OptionStepHover() const { return FData->FOptionStepHover; }
int TVadCustomToolBar::OptionStepPush() const { return FData->FOptionStepPush; }

}  // namespace vad_toolbar
