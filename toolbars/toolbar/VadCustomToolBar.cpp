// The toolbar's creation, loading, destruction, removal notifications and
// plain property setters.
#include "toolbars/toolbar/VadCustomToolBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarMenuBarHooks.h"

namespace vad_toolbar {

namespace {

// The packed version number: its four bytes, highest first, 6.3.3.2.
constexpr uint32_t GetVersionNr() { return (6u << 24) | (3u << 16) | (3u << 8) | 2u; }

}  // namespace

// Runs before the toolbar's FData points to the new record, so the toolbar pointer handed to the
// persistence object may be stored at this stage, but the record cannot be reached through it yet.
TVadCustomToolBar::TFields::TFields(TVadCustomToolBar* toolBar, TComponent* owner)
    : FOwner(owner), FPersistence(std::make_unique<TPersistence>(toolBar)) {}

// Defaulted here, where the types held by the record are complete, which a unique_ptr needs in
// order to delete its object.
TVadCustomToolBar::TFields::~TFields() = default;

// Opens the toolbar's record to free functions. The reference is good only as long as the toolbar
// lives.
TToolBarFields& RecordOf(TVadCustomToolBar& toolBar) { return *toolBar.FData; }

// Sets up size, internal styler and limits, and connects the change handlers. The order matters
// for the limits: they are set and remembered before the handler that watches them is put in
// place.
TVadCustomToolBar::TVadCustomToolBar(TComponent* owner)
    : TVadAbstractToolBar(owner), FData(std::make_unique<TFields>(this, owner)) {
  TControlStyle style = ControlStyle();
  SetControlStyle(style.Include(csAcceptsControls).Exclude(csOpaque));
  // The qualified name calls the base version directly, so no override in a toolbar class runs its
  // layout while the record is only half filled.
  TControl::SetBounds(Left(), Top(), 60, 26);
  Constraints()->SetMinWidth(60);
  // Owned by the toolbar as a component, so no explicit delete is needed. It is also the styler to
  // fall back on whenever no other one is set.
  FData->FInternalToolBarStyler = new TCustomVadToolBarStyler(this);
  FData->FInternalToolBarStyler->SetName(u"InternalStyler");
  FData->FInternalToolBarStyler->SetSubComponent(true);
  FData->FInternalToolBarStyler->AddControl(this);
  FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler;
  // Scaled to the screen and rounded to whole pixels: a scale of 1.5 makes 24 of 16.
  FData->FCaptionHeight = static_cast<int>(std::nearbyint(16.0 * GetDPIScale(nullptr)));
  // Read after the bounds were set above, so that it starts from their height.
  FData->FSizeAtDock = Height();
  FData->FMaxLength = Constraints()->MinWidth();
  FData->FPersistence->SetSection(u"UnDockedVadToolBars");
  // With both limits at 60 the width is pinned until the first layout works out new ones.
  Constraints()->SetMaxWidth(Constraints()->MinWidth());
  FData->FAuthoredConstraints->OnChange = [this](TPersistent*) { ApplyAuthoredConstraints(*this, *FData); };
  // Has to run before the handler below is attached; otherwise the constructor's own limits would
  // reach KeepProgramsLimits as if a program had set them.
  RememberWorkedOutLimits(*this, *FData);
  Constraints()->OnChange = [this](TPersistent*) { KeepProgramsLimits(*this, *FData); };
  SetShowHint(true);
  SetDoubleBuffered(true);
  FData->FIOptionPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  FData->FIOptionDisabledPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  // At a scale of 1.5 this is 67.5, which the default rounding mode turns into 68.
  FData->FCompactMinWidth = static_cast<int>(std::nearbyint(45.0 * GetDPIScale(nullptr)));
  FData->FICompactPicture->OnChange = [this](TPersistent*) { CompactPictureChanged(*this, *FData); };
}

// Takes the toolbar apart while its record still exists: the position is saved first, then the
// links to form, window, menu, dock and styler are cut one by one. The record itself goes only
// after this body has ended.
TVadCustomToolBar::~TVadCustomToolBar() {
  // Cleared first, so that a limit changed by one of the steps below does not call back into a
  // toolbar that is being taken down.
  Constraints()->OnChange = nullptr;
  // A store that cannot be written must not end the program from a destructor.
  try {
    // Comes before the floating window is freed and the dock is left, since afterwards the
    // position to save would be lost. Nothing is saved in the designer.
    if (FData->FPersistence->Enabled() && !ComponentState().Contains(csDesigning)) SavePosition();
  } catch (const Exception&) {
  }
  UnhookParentForm();
  // A floating toolbar takes its window along, unless the window is what frees it.
  if (FData->FFloatingWindow && !FData->FFloatingWindow->ComponentState().Contains(csDestroying))
    FreeFloatingWindow(*this, *FData);
  // The menu buttons ask the toolbar's host, which goes with the toolbar's members.
  FData->FMergedMenu = nullptr;
  while (!FData->FMergedButtons.empty()) {
    TVadCustomToolBarButton* b = FData->FMergedButtons.back();
    // The button leaves the list before it is deleted, so code set off by the delete cannot find a
    // dead pointer there.
    FData->FMergedButtons.pop_back();
    delete b;
  }
  HookMenuChanges(*this, *FData, nullptr);
  FreeMenuButtons(*this, *FData);
  ForgetMenuBarToolBar(this);
  // A panel that is being freed (freeing its children) is past hearing of it.
  if (FData->FCurrentDock && !FData->FCurrentDockControl->ComponentState().Contains(csDestroying))
    FData->FCurrentDock->RemoveToolBar(this);
  // The last dock may outlive the toolbar and would otherwise go on holding its address.
  if (FData->FLastDockControl) FData->FLastDockControl->RemoveFreeNotification(this);
  const bool designing = ComponentState().Contains(csDesigning);
  if (!designing && FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler)
    FData->FToolBarStyler->RemoveControl(this);
}

// The limits worked out for the controls made so far would hold back the size a text gives; they
// are worked out again once the toolbar is loaded.
void TVadCustomToolBar::ReadState(TReader& reader) {
  // Lives to the end of the function, so both the Assign and the inherited read fall within its
  // scope.
  const TWorkedOutLimits own(*this);
  Constraints()->Assign(*FData->FAuthoredConstraints);
  Inherited::ReadState(reader);
}

// Finishes what could not be done while properties arrived one at a time: controls are listed and
// laid out, the saved position is loaded, then menu, stylers, compact mode and the place on the
// page follow. The steps build on one another, as the layout needs the control list and the final
// fit needs all the rest.
void TVadCustomToolBar::Loaded() {
  Inherited::Loaded();
  FData->FOldCursor = Cursor();
  // Comes ahead of the layout calls, which work on the controls it gathers.
  BuildControlList();
  // A separator is written shown; the size is of the controls that show once it is hidden again.
  if (FData->FAutoPositionControls) ArrangeSeparators();
  // A toolbar read floating lays its controls out as it floats: laid out where it was read, a
  // control aligned along it would take the floating height as its own.
  FloatAsRead(*this, *FData);
  PositionControls(true);
  // Taken after the layout, so that the sequence reflects where the controls now stand.
  GetSortedControls(*FData->FSeqControlList, true);
  // The flag prevents a second load when the settings were already taken in earlier. The designer
  // shows the position as designed, not a user's saved one.
  if (FData->FPersistence->Enabled() && !ComponentState().Contains(csDesigning) && !FData->FPersistSettingLoaded)
    LoadPosition();
  if (ComponentState().Contains(csDesigning)) {
    if (FData->FMenu) FData->FMenuImages = FData->FMenu->Images();
    FData->FTempMenuItemCount = 0;
  }
  if (FData->FMenu) {
    AdjustButtonSizes(true);
    UpdateMenu();
  }
  if (FData->FAutoMDIButtons) {
    // The flag is already true here, so it goes off and on again for the setter to see a real
    // change now that the toolbar is complete.
    SetAutoMDIButtons(false);
    SetAutoMDIButtons(true);
  }
  ApplyStyleToControls();
  FData->FPropertiesLoaded = true;
  // Passing the property its own value looks idle, but runs the setter again now that the toolbar
  // sits on its page.
  if (OnRibbonPage() && Host()->InPager()) SetParentStyler(FData->FParentStyler);
  // The panel's styler link is read after the toolbar docked, and the panel
  // tells no toolbar while it loads: take the styler it has now.
  if (FData->FCurrentDock) SetParentStyler(FData->FParentStyler);
  // In the designer a toolbar that neither follows its parent nor has a styler of its own is given
  // its styler afresh through the setter.
  if (ComponentState().Contains(csDesigning) && !FData->FParentStyler &&
      FData->FToolBarStyler == FData->FInternalToolBarStyler)
    SetToolBarStyler(nullptr);
  CompactLoaded(*this, *FData);
  CustomizerLoaded(*FData);
  // The exchange clears the stored index, so it is applied once. The setter stores the index again
  // while csLoading is set, so this must come after the inherited Loaded, which ends that state.
  if (FData->FStreamedToolBarIndex >= 0) SetToolBarIndex(std::exchange(FData->FStreamedToolBarIndex, -1));
  if (FData->FLastDock) FData->FLastDock->ToolBarLoaded();
  // The room the row gives decides again which controls show: a text holds every control, those
  // hidden for want of room included, and the length it gives may leave no change to refit on.
  FitControls();
}

// Forgets whatever the toolbar points to when that component goes away. The component may be
// partly destroyed by now, so this function compares addresses and calls nothing on it. One
// component can match several fields, hence the separate tests without an early return.
void TVadCustomToolBar::Notification(TComponent* component, TOperation operation) {
  Inherited::Notification(component, operation);
  if (operation != opRemove) return;
  CompactNotification(*FData, component);
  if (component == FData->FHookedForm) FData->FHookedForm = nullptr;
  MergeNotification(*this, *FData, component);
  MenuBarNotification(*this, *FData, component);
  if (component == FData->FCurrentDockControl) {
    // The interface and the control are two views of one dock and must be cleared together; the
    // destructor tests the first and then uses the second.
    FData->FCurrentDock = nullptr;
    FData->FCurrentDockControl = nullptr;
  }
  if (component == FData->FLastDockControl) {
    FData->FLastDock = nullptr;
    FData->FLastDockControl = nullptr;
  }
  if (component == FData->FOptionMenu) FData->FOptionMenu = nullptr;
  if (component == FData->FFloatingWindow) FData->FFloatingWindow = nullptr;
  if (component == FData->FParentForm) FData->FParentForm = nullptr;
  // Both fields may name the same image list, so each is tested on its own inside.
  if (component == FData->FImages || component == FData->FDisabledImages) {
    if (component == FData->FImages) FData->FImages = nullptr;
    if (component == FData->FDisabledImages) FData->FDisabledImages = nullptr;
    Invalidate();
  }
  if (component != FData->FToolBarStyler) return;
  // The styler is half gone: forget it before anything else may call it.
  FData->FToolBarStyler = nullptr;
  // Put back at once, so that painting finds a living styler before the setter below has run.
  FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler;
  // Left out during destruction, when choosing a new styler would start work on a toolbar that is
  // going away.
  if (!ComponentState().Contains(csDestroying)) SetToolBarStyler(nullptr);
}

void TVadCustomToolBar::Click() {
  // The flag swallows exactly one click and resets itself, so the next click gets through.
  if (FData->FSupressClick) {
    FData->FSupressClick = false;
    return;
  }
  Inherited::Click();
}

String TVadCustomToolBar::Version() const {
  const uint32_t nr = GetVersionNr();
  return IntToStr(nr >> 24) + u"." + IntToStr((nr >> 16) & 0xFF) + u"." + IntToStr((nr >> 8) & 0xFF) + u"." +
         IntToStr(nr & 0xFF);
}

// A floating toolbar cannot have floating forbidden; the request is dropped without an error, and
// the property keeps its old value.
void TVadCustomToolBar::SetAllowFloating(bool value) {
  if (!value && FData->FToolBarState == tsFloating) return;
  FData->FAllowFloating = value;
}

// The counterpart of SetAllowFloating: a floating toolbar cannot be locked in place.
void TVadCustomToolBar::SetLocked(bool value) {
  if (value && FData->FToolBarState == tsFloating) return;
  FData->FLocked = value;
}

void TVadCustomToolBar::SetAntiAlias(TAntiAlias value) {
  FData->FAntiAlias = value;
  Invalidate();
}

void TVadCustomToolBar::SetAutoArrangeButtons(bool value) {
  if (value == FData->FAutoArrangeButtons) return;
  FData->FAutoArrangeButtons = value;
  // Switched off by a program, the recent-use list is refilled from the current control list.
  // During loading this is skipped, as the controls may not all be there yet.
  if (!value && !ComponentState().Contains(csLoading) && FData->FAutoRUL)
    FData->FRUControls->AssignList(*FData->FVTBControls);
}

// True also without a parent, because the cast of a null pointer gives null.
bool FixedOutsideDock(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  return f.FToolBarState == tsFixed && !dynamic_cast<IVadToolBarDockSite*>(toolBar.Parent());
}

void TVadCustomToolBar::SetAutoSize(bool value) {
  // Switching off is accepted only for a fixed toolbar outside a dock; elsewhere the call changes
  // nothing. Switching on is always accepted.
  if (value == FData->FAutoSize || (!value && !FixedOutsideDock(*this, *FData))) return;
  FData->FAutoSize = value;
  PositionControls(true);
  if (value) return;
  const TWorkedOutLimits own(*this);
  // Zero means no limit for a size constraint, so these four lines free the size before the
  // authored limits are put back.
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  // Only the limits the toolbar worked out go: a text's or a program's hold on.
  ApplyAuthoredConstraints(*this, *FData);
}

// Ruled by the same condition as SetAutoSize. Switching it off takes the automatic size along,
// since a size worked out from the layout makes no sense once the controls are placed by hand.
void TVadCustomToolBar::SetAutoPositionControls(bool value) {
  if (value == FData->FAutoPositionControls || (!value && !FixedOutsideDock(*this, *FData))) return;
  FData->FAutoPositionControls = value;
  // A text says the size mode itself, after this line or by leaving it out.
  if (value) PositionControls(true);
  else if (!ComponentState().Contains(csReading)) SetAutoSize(false);
}

void TVadCustomToolBar::SetAutoPositionMultiRow(bool value) {
  FData->FAutoPositionMultiRow = value;
  PositionControls(true);
}

void TVadCustomToolBar::SetText(const String& value) {
  Inherited::SetText(value);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionFont(TFont* value) {
  // Copies the font's settings, so the caller keeps its own object. The argument is dereferenced
  // and must not be null.
  FData->FCaptionFont->Assign(*value);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionHeight(int value) {
  if (value == FData->FCaptionHeight) return;
  FData->FCaptionHeight = value;
  // The height takes up room only while the caption shows; a hidden one needs no new layout.
  if (FData->FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionPosition(TCaptionPosition value) {
  if (value == FData->FCaptionPosition) return;
  FData->FCaptionPosition = value;
  if (FData->FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionAlignment(TAlignment value) {
  if (value == FData->FCaptionAlignment) return;
  FData->FCaptionAlignment = value;
  Invalidate();
}

void TVadCustomToolBar::SetShowCaption(bool value) {
  if (value == FData->FShowCaption) return;
  FData->FShowCaption = value;
  PositionControls(true);
  Invalidate();
}

void TVadCustomToolBar::SetWideCaption(const String& value) {
  FData->FWideCaption = value;
  Invalidate();
}

void TVadCustomToolBar::SetShowRightHandle(bool value) {
  if (value == FData->FShowRightHandle) return;
  FData->FShowRightHandle = value;
  // The handle at the end takes 14 pixels when shown and 4 when not, so the width must be set
  // before the layout below uses it.
  FData->FPopupIndicatorWidth = value ? 14 : 4;
  // A hidden toolbar just keeps the new values and is neither laid out nor repainted.
  if (!Visible()) return;
  PositionControls(true);
  // Comes after the toolbar's own layout, because the row is measured from the toolbar's new
  // length.
  if (FData->FToolBarState == tsDocked && FData->FCurrentDock) FData->FCurrentDock->UpdateRowRects();
  Invalidate();
}

void TVadCustomToolBar::SetShowOptionIndicator(bool value) {
  FData->FShowOptionIndicator = value;
  Invalidate();
}

void TVadCustomToolBar::SetOptionMenu(TPopupMenu* value) {
  // The old menu is released before the new one is noted. Setting the same menu again therefore
  // ends with one registration, and Notification can clear the field when the menu is freed.
  if (FData->FOptionMenu) FData->FOptionMenu->RemoveFreeNotification(this);
  FData->FOptionMenu = value;
  if (FData->FOptionMenu) FData->FOptionMenu->FreeNotification(this);
}

void TVadCustomToolBar::SetParentOptionPicture(bool value) {
  FData->FParentOptionPicture = value;
  Invalidate();
}

namespace {

// The message carries the control in WParam and, in LParam, whether it came or went. Changes the
// toolbar makes itself, and windows it owns, are no content and are left out.
void CMControlChange(TVadCustomToolBar& toolBar, TToolBarFields& f, TMessage& message) {
  auto* control = reinterpret_cast<TControl*>(message.WParam);
  if (f.FInternalControlUpdation || dynamic_cast<IVadToolBarOwnWindow*>(control)) return;
  if (message.LParam) toolBar.ControlInserted(control);
  else toolBar.ControlRemoved(control);
}

}  // namespace

// Order is essential here: the menu bar may take a message first, key presses reach the ribbon
// before the inherited handling, and the remaining reactions come after it, when the control's
// state is up to date.
void TVadCustomToolBar::WndProc(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // Tells Windows that the background is done, which avoids the flicker of an erase before
    // painting.
    message.Result = 1;
    return;
  }
  // An id of zero means that none was assigned; without this test WM_NULL, which is zero, would
  // match.
  if (WM_TBCOMPACTWINHIDE != 0 && message.Msg == WM_TBCOMPACTWINHIDE) CompactWinHideReceived(*this);
  if (MenuBarMessage(*this, *FData, message)) return;
  // Any handler the message reaches may free the toolbar.
  const TGuard<TVadCustomToolBar> self(this);
  if (message.Msg == WM_KEYDOWN) RibbonKeyDown(*this, *FData, static_cast<WORD>(message.WParam));
  // Tested again after each call that may have freed the toolbar, since touching the record then
  // would be a use of dead memory.
  if (!self) return;
  Inherited::WndProc(message);
  if (!self) return;
  if (message.Msg == CM_FOCUSCHANGED && !RibbonFocusChanged(*this, *FData)) return;
  if (message.Msg == CM_MOUSEENTER) RibbonMouseEnter(*this, *FData);
  MenuBarAfterMessage(*this, *FData, message);
  if (message.Msg == CM_CONTROLCHANGE) CMControlChange(*this, *FData, message);
  FloatingTimer(*this, *FData, message);
  if (message.Msg == CM_SHOWINGCHANGED) ShowingChanged(*this, *FData);
}

int TVadCustomToolBar::ToolBarIndex() const { return OnRibbonPage() ? Host()->IndexOfHostedToolBar(this) : -1; }

// While loading, the page may not hold its toolbars yet, so the value is only stored and Loaded
// applies it.
void TVadCustomToolBar::SetToolBarIndex(int value) {
  if (ComponentState().Contains(csLoading)) {
    FData->FStreamedToolBarIndex = value;
    return;
  }
  if (!OnRibbonPage() || Host()->HostedToolBarCount() == 0) return;
  IVadToolBarHost& page = *Host();
  // With three toolbars, 7 becomes 2 and -1 becomes 0. The test for an empty page above is needed,
  // since clamp must not get an upper bound below the lower one.
  const int index = std::clamp(value, 0, page.HostedToolBarCount() - 1);
  const int current = page.IndexOfHostedToolBar(this);
  // A toolbar the page does not list has index -1 and is not moved.
  if (current >= 0 && current != index) page.MoveHostedToolBar(current, index);
  SetTabOrder(index);
}

// The toolbar with the styler and the popup windows a window holding it may hold too.
void RegisterToolBarClasses() {
  // A class has to be registered by name before a reader can create it from a form's text.
  RegisterClasses<TVadToolBar, TVadToolBarOfficeStyler, TVTBPopupWindow, TOptionSelectorWindow>();
}

}  // namespace vad_toolbar

using vad_toolbar::TVadCustomToolBar;
using vad_toolbar::TVadToolBar;

KES_PUBLISHED_CPP(TVadCustomToolBar) {
  using T = TVadCustomToolBar;
  // Published under the usual name but bound to the authored limits, so that limits worked out by
  // the layout are not written into a form.
  b.Property(u"Constraints", &T::AuthoredConstraints, &T::SetAuthoredConstraints);
}

KES_PUBLISHED_CPP(TVadToolBar) {
  using T = TVadToolBar;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).Default(true);
  // Setting ShowHint in the constructor switches ParentShowHint off, which makes false the
  // starting value here.
  b.Property(u"ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint).Default(false);
  using namespace vad_toolbar;
  const TDockableTo allAlignments{daLeft, daTop, daRight, daBottom};
  // A stated default must equal the value a new toolbar starts with: a property that equals its
  // default is left out of the text and is not set on loading.
  b.Property(u"AllowFloating", &T::AllowFloating, &T::SetAllowFloating).Default(true);
  b.Property(u"AntiAlias", &T::AntiAlias, &T::SetAntiAlias).Default(aaClearType);
  b.Property(u"AutoArrangeButtons", &T::AutoArrangeButtons, &T::SetAutoArrangeButtons).Default(true);
  b.Property(u"AutoDockOnClose", &T::AutoDockOnClose, &T::SetAutoDockOnClose).Default(false);
  b.Property(u"AutoMDIButtons", &T::AutoMDIButtons, &T::SetAutoMDIButtons).Default(false);
  b.Property(u"AutoOptionMenu", &T::AutoOptionMenu, &T::SetAutoOptionMenu).Default(false);
  b.Property(u"AutoPositionControls", &T::AutoPositionControls, &T::SetAutoPositionControls).Default(true);
  b.Property(u"AutoPositionMultiRow", &T::AutoPositionMultiRow, &T::SetAutoPositionMultiRow).Default(false);
  // Stays after AutoPositionControls, whose setter leaves the size mode alone during reading
  // because this line is still to come.
  b.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  b.Property(u"Locked", &T::Locked, &T::SetLocked).Default(false);
  b.Property(u"CaptionFont", &T::CaptionFont, &T::SetCaptionFont);
  b.Property(u"CaptionHeight", &T::CaptionHeight, &T::SetCaptionHeight);
  b.Property(u"CaptionPosition", &T::CaptionPosition, &T::SetCaptionPosition).Default(cpTop);
  b.Property(u"CaptionAlignment", &T::CaptionAlignment, &T::SetCaptionAlignment).Default(taLeftJustify);
  b.Property(u"CompactCaption", &T::CompactCaption, &T::SetCompactCaption);
  b.Property(u"CompactPicture", &T::CompactPicture, &T::SetCompactPicture);
  b.Property(u"CompactImageIndex", &T::CompactImageIndex, &T::SetCompactImageIndex).Default(-1);
  b.Property(u"CompactShortCutHint", &T::CompactShortCutHint, &T::SetCompactShortCutHint);
  b.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(false);
  b.Property(u"HintOptionButton", &T::HintOptionButton, &T::SetHintOptionButton);
  b.Property(u"HintCloseButton", &T::HintCloseButton, &T::SetHintCloseButton);
  b.Property(u"ShowRightHandle", &T::ShowRightHandle, &T::SetShowRightHandle).Default(true);
  b.Property(u"ShowClose", &T::ShowClose, &T::SetShowClose).Default(true);
  b.Property(u"ShowOptionIndicator", &T::ShowOptionIndicator, &T::SetShowOptionIndicator).Default(true);
  // Sets are compared by their bits, so the default is all four sides as one number.
  b.Property(u"DockableTo", &T::DockableTo, &T::SetDockableTo).Default(allAlignments.Bits());
  b.Property(u"DockMode", &T::DockMode, &T::SetDockMode).Default(dmAll);
  b.Property(u"FullSize", &T::FullSize, &T::SetFullSize).Default(false);
  b.Property(u"TextAutoOptionMenu", &T::TextAutoOptionMenu, &T::SetTextAutoOptionMenu).WrittenWhenEmpty();
  b.Property(u"TextOptionMenu", &T::TextOptionMenu, &T::SetTextOptionMenu).WrittenWhenEmpty();
  b.Property(u"ParentStyler", &T::ParentStyler, &T::SetParentStyler).Default(true);
  b.Property(u"ToolBarStyler", &T::ToolBarStyler, &T::SetToolBarStyler);
  b.Property(u"Images", &T::Images, &T::SetImages);
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"Menu", &T::Menu, &T::SetMenu);
  b.Property(u"OptionMenu", &T::OptionMenu, &T::SetOptionMenu);
  b.Property(u"OptionPicture", &T::OptionPicture, &T::SetOptionPicture);
  b.Property(u"OptionDisabledPicture", &T::OptionDisabledPicture, &T::SetOptionDisabledPicture);
  b.Property(u"ParentOptionPicture", &T::ParentOptionPicture, &T::SetParentOptionPicture).Default(true);
  // Matches what the getter returns for a toolbar that is on no ribbon page, so such a toolbar
  // writes no index.
  b.Property(u"ToolBarIndex", &T::ToolBarIndex, &T::SetToolBarIndex).Default(-1);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  b.Property(u"Version", &T::Version, &T::SetVersion);
  b.Property(u"Compact", &T::Compact, &T::SetCompact).Default(false);
  b.Property(u"HideOnEmpty", &T::HideOnEmpty, &T::SetHideOnEmpty).Default(false);
  b.Property(u"OnClose", &T::OnClose, &T::OnClose);
  b.Property(u"OnCompactShow", &T::OnCompactShow, &T::OnCompactShow);
  b.Property(u"OnCompactCloseQuery", &T::OnCompactCloseQuery, &T::SetOnCompactCloseQuery);
  b.Property(u"OnOptionClick", &T::OnOptionClick, &T::OnOptionClick);
  b.Property(u"OnCanFloat", &T::OnCanFloat, &T::OnCanFloat);
  b.Property(u"OnDocked", &T::OnDocked, &T::OnDocked);
  b.Property(u"OnUnDocked", &T::OnUnDocked, &T::OnUnDocked);
}
