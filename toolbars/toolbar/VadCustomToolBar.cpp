// The toolbar's creation, loading, destruction, removal notifications and
// plain property setters.
#include "toolbars/toolbar/VadCustomToolBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarMenuBar.h"

namespace vad_toolbar {

namespace {

// The packed version number: its four bytes, highest first, 6.3.3.2.
constexpr uint32_t GetVersionNr() { return (6u << 24) | (3u << 16) | (3u << 8) | 2u; }

}  // namespace

TVadCustomToolBar::TFields::TFields(TVadCustomToolBar* ToolBar, TComponent* AOwner)
    : FOwner(AOwner), FPersistence(std::make_unique<TPersistence>(ToolBar)) {}

TVadCustomToolBar::TFields::~TFields() = default;

TVadCustomToolBar::TVadCustomToolBar(TComponent* AOwner)
    : TCustomControl(AOwner), FData(std::make_unique<TFields>(this, AOwner)) {
  TControlStyle Style = ControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls).Exclude(csOpaque));
  TControl::SetBounds(Left(), Top(), 60, 26);
  Constraints()->SetMinWidth(60);
  FData->FInternalToolBarStyler = new TCustomVadToolBarStyler(this);
  FData->FInternalToolBarStyler->SetName(u"InternalStyler");
  FData->FInternalToolBarStyler->SetSubComponent(true);
  FData->FInternalToolBarStyler->AddControl(this);
  FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler;
  FData->FCaptionHeight = static_cast<int>(std::nearbyint(16.0 * GetDPIScale(nullptr)));
  FData->FSizeAtDock = Height();
  FData->FMaxLength = Constraints()->MinWidth();
  FData->FPersistence->SetSection(u"UnDockedVadToolBars");
  Constraints()->SetMaxWidth(Constraints()->MinWidth());
  SetShowHint(true);
  SetDoubleBuffered(true);
  FData->FIOptionPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  FData->FIOptionDisabledPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  FData->FCompactMinWidth = static_cast<int>(std::nearbyint(45.0 * GetDPIScale(nullptr)));
  FData->FICompactPicture->OnChange = [this](TPersistent*) { CompactPictureChanged(); };
}

TVadCustomToolBar::~TVadCustomToolBar() {
  // A store that cannot be written must not end the program from a destructor.
  try {
    if (FData->FPersistence->Enabled() && !ComponentState().Contains(csDesigning)) SavePosition();
  } catch (const Exception&) {
  }
  UnhookParentForm();
  // The menu buttons ask the toolbar's host, which goes with the toolbar's members.
  FData->FMergedMenu = nullptr;
  while (!FData->FMergedButtons.empty()) {
    TVadCustomToolBarButton* B = FData->FMergedButtons.back();
    FData->FMergedButtons.pop_back();
    delete B;
  }
  HookMenuChanges(nullptr);
  FreeMenuButtons();
  ForgetMenuBarToolBar(this);
  // A panel that is being freed (freeing its children) is past hearing of it.
  if (FData->FCurrentDock && !FData->FCurrentDockControl->ComponentState().Contains(csDestroying))
    FData->FCurrentDock->RemoveToolBar(this);
  if (FData->FLastDockControl) FData->FLastDockControl->RemoveFreeNotification(this);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (!Designing && FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler)
    FData->FToolBarStyler->RemoveControl(this);
}

void TVadCustomToolBar::Loaded() {
  Inherited::Loaded();
  FData->FOldCursor = Cursor();
  BuildControlList();
  PositionControls(true);
  GetSortedControls(*FData->FSeqControlList, true);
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
    SetAutoMDIButtons(false);
    SetAutoMDIButtons(true);
  }
  ApplyStyleToControls();
  FData->FPropertiesLoaded = true;
  if (OnRibbonPage() && Host()->InPager()) SetParentStyler(FData->FParentStyler);
  if (ComponentState().Contains(csDesigning) && !FData->FParentStyler &&
      FData->FToolBarStyler == FData->FInternalToolBarStyler)
    SetToolBarStyler(nullptr);
  CompactLoaded();
  CustomizerLoaded();
  if (FData->FStreamedToolBarIndex >= 0) SetToolBarIndex(std::exchange(FData->FStreamedToolBarIndex, -1));
  if (FData->FLastDock) FData->FLastDock->ToolBarLoaded();
}

void TVadCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  Inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  CompactNotification(AComponent);
  if (AComponent == FData->FHookedForm) FData->FHookedForm = nullptr;
  MergeNotification(AComponent);
  MenuBarNotification(AComponent);
  if (AComponent == FData->FCurrentDockControl) {
    FData->FCurrentDock = nullptr;
    FData->FCurrentDockControl = nullptr;
  }
  if (AComponent == FData->FLastDockControl) {
    FData->FLastDock = nullptr;
    FData->FLastDockControl = nullptr;
  }
  if (AComponent == FData->FOptionMenu) FData->FOptionMenu = nullptr;
  if (AComponent == FData->FFloatingWindow) FData->FFloatingWindow = nullptr;
  if (AComponent == FData->FParentForm) FData->FParentForm = nullptr;
  if (AComponent == FData->FImages || AComponent == FData->FDisabledImages) {
    if (AComponent == FData->FImages) FData->FImages = nullptr;
    if (AComponent == FData->FDisabledImages) FData->FDisabledImages = nullptr;
    Invalidate();
  }
  if (AComponent != FData->FToolBarStyler) return;
  // The styler is half gone: forget it before anything else may call it.
  FData->FToolBarStyler = nullptr;
  FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler;
  if (!ComponentState().Contains(csDestroying)) SetToolBarStyler(nullptr);
}

void TVadCustomToolBar::Click() {
  if (FData->FSupressClick) {
    FData->FSupressClick = false;
    return;
  }
  Inherited::Click();
}

String TVadCustomToolBar::Version() const {
  const uint32_t Nr = GetVersionNr();
  return IntToStr(Nr >> 24) + u"." + IntToStr((Nr >> 16) & 0xFF) + u"." + IntToStr((Nr >> 8) & 0xFF) + u"." +
         IntToStr(Nr & 0xFF);
}

void TVadCustomToolBar::SetAllowFloating(bool Value) {
  if (!Value && FData->FToolBarState == tsFloating) return;
  FData->FAllowFloating = Value;
}

void TVadCustomToolBar::SetLocked(bool Value) {
  if (Value && FData->FToolBarState == tsFloating) return;
  FData->FLocked = Value;
}

void TVadCustomToolBar::SetAntiAlias(TAntiAlias Value) {
  FData->FAntiAlias = Value;
  Invalidate();
}

void TVadCustomToolBar::SetAutoArrangeButtons(bool Value) {
  if (Value == FData->FAutoArrangeButtons) return;
  FData->FAutoArrangeButtons = Value;
  if (!Value && !ComponentState().Contains(csLoading) && FData->FAutoRUL)
    FData->FRUControls->AssignList(*FData->FVTBControls);
}

bool TVadCustomToolBar::FixedOutsideDock() const {
  return FData->FToolBarState == tsFixed && !dynamic_cast<IVadToolBarDockSite*>(Parent());
}

void TVadCustomToolBar::SetAutoSize(bool Value) {
  if (Value == FData->FAutoSize || (!Value && !FixedOutsideDock())) return;
  FData->FAutoSize = Value;
  PositionControls(true);
  if (Value) return;
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
}

void TVadCustomToolBar::SetAutoPositionControls(bool Value) {
  if (Value == FData->FAutoPositionControls || (!Value && !FixedOutsideDock())) return;
  FData->FAutoPositionControls = Value;
  if (Value) PositionControls(true);
  else SetAutoSize(false);
}

void TVadCustomToolBar::SetAutoPositionMultiRow(bool Value) {
  FData->FAutoPositionMultiRow = Value;
  PositionControls(true);
}

void TVadCustomToolBar::SetText(const String& Value) {
  Inherited::SetText(Value);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionFont(TFont* Value) {
  FData->FCaptionFont->Assign(*Value);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionHeight(int Value) {
  if (Value == FData->FCaptionHeight) return;
  FData->FCaptionHeight = Value;
  if (FData->FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionPosition(TCaptionPosition Value) {
  if (Value == FData->FCaptionPosition) return;
  FData->FCaptionPosition = Value;
  if (FData->FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionAlignment(TAlignment Value) {
  if (Value == FData->FCaptionAlignment) return;
  FData->FCaptionAlignment = Value;
  Invalidate();
}

void TVadCustomToolBar::SetShowCaption(bool Value) {
  if (Value == FData->FShowCaption) return;
  FData->FShowCaption = Value;
  PositionControls(true);
  Invalidate();
}

void TVadCustomToolBar::SetWideCaption(const String& Value) {
  FData->FWideCaption = Value;
  Invalidate();
}

void TVadCustomToolBar::SetShowRightHandle(bool Value) {
  if (Value == FData->FShowRightHandle) return;
  FData->FShowRightHandle = Value;
  FData->FPopupIndicatorWidth = Value ? 14 : 4;
  if (!Visible()) return;
  PositionControls(true);
  if (FData->FToolBarState == tsDocked && FData->FCurrentDock) FData->FCurrentDock->UpdateRowRects();
  Invalidate();
}

void TVadCustomToolBar::SetShowOptionIndicator(bool Value) {
  FData->FShowOptionIndicator = Value;
  Invalidate();
}

void TVadCustomToolBar::SetOptionMenu(TPopupMenu* Value) {
  if (FData->FOptionMenu) FData->FOptionMenu->RemoveFreeNotification(this);
  FData->FOptionMenu = Value;
  if (FData->FOptionMenu) FData->FOptionMenu->FreeNotification(this);
}

void TVadCustomToolBar::SetParentOptionPicture(bool Value) {
  FData->FParentOptionPicture = Value;
  Invalidate();
}

void TVadCustomToolBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  if (WM_TBCOMPACTWINHIDE != 0 && Message.Msg == WM_TBCOMPACTWINHIDE) CompactWinHideReceived();
  if (MenuBarMessage(Message)) return;
  if (Message.Msg == WM_KEYDOWN) RibbonKeyDown(static_cast<WORD>(Message.WParam));
  Inherited::WndProc(Message);
  if (Message.Msg == CM_FOCUSCHANGED) RibbonFocusChanged();
  if (Message.Msg == CM_MOUSEENTER) RibbonMouseEnter();
  MenuBarAfterMessage(Message);
  if (Message.Msg == CM_CONTROLCHANGE) CMControlChange(Message);
  FloatingTimer(Message);
  if (Message.Msg == CM_SHOWINGCHANGED) ShowingChanged();
}

void TVadCustomToolBar::CMControlChange(TMessage& Message) {
  auto* Control = reinterpret_cast<TControl*>(Message.WParam);
  if (FData->FInternalControlUpdation || dynamic_cast<IVadToolBarOwnWindow*>(Control)) return;
  if (Message.LParam) ControlInserted(Control);
  else ControlRemoved(Control);
}

int TVadCustomToolBar::ToolBarIndex() const { return OnRibbonPage() ? Host()->IndexOfHostedToolBar(this) : -1; }

void TVadCustomToolBar::SetToolBarIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    FData->FStreamedToolBarIndex = Value;
    return;
  }
  if (!OnRibbonPage() || Host()->HostedToolBarCount() == 0) return;
  IVadToolBarHost& Page = *Host();
  const int Index = std::clamp(Value, 0, Page.HostedToolBarCount() - 1);
  const int Current = Page.IndexOfHostedToolBar(this);
  if (Current >= 0 && Current != Index) Page.MoveHostedToolBar(Current, Index);
  SetTabOrder(Index);
}

void RegisterToolBarClasses() { RegisterClasses<TVadToolBar>(); }

}  // namespace vad_toolbar

using vad_toolbar::TVadCustomToolBar;
using vad_toolbar::TVadToolBar;

KES_PUBLISHED_CPP(TVadCustomToolBar) {}

KES_PUBLISHED_CPP(TVadToolBar) {
  using T = TVadToolBar;
  b.Property(u"AllowFloating", &T::AllowFloating, &T::SetAllowFloating).Default(true);
  b.Property(u"AutoArrangeButtons", &T::AutoArrangeButtons, &T::SetAutoArrangeButtons).Default(true);
  b.Property(u"AutoDockOnClose", &T::AutoDockOnClose, &T::SetAutoDockOnClose).Default(false);
  b.Property(u"AutoMDIButtons", &T::AutoMDIButtons, &T::SetAutoMDIButtons).Default(false);
  b.Property(u"AutoOptionMenu", &T::AutoOptionMenu, &T::SetAutoOptionMenu).Default(false);
  b.Property(u"AutoPositionControls", &T::AutoPositionControls, &T::SetAutoPositionControls).Default(true);
  b.Property(u"AutoPositionMultiRow", &T::AutoPositionMultiRow, &T::SetAutoPositionMultiRow).Default(false);
  b.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  b.Property(u"Locked", &T::Locked, &T::SetLocked).Default(false);
  b.Property(u"CaptionFont", &T::CaptionFont, &T::SetCaptionFont);
  b.Property(u"CaptionHeight", &T::CaptionHeight, &T::SetCaptionHeight);
  b.Property(u"CaptionPosition", &T::CaptionPosition, &T::SetCaptionPosition).Default(vad_toolbar::cpTop);
  b.Property(u"CaptionAlignment", &T::CaptionAlignment, &T::SetCaptionAlignment).Default(taLeftJustify);
  b.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(false);
  b.Property(u"HintOptionButton", &T::HintOptionButton, &T::SetHintOptionButton);
  b.Property(u"HintCloseButton", &T::HintCloseButton, &T::SetHintCloseButton);
  b.Property(u"ShowRightHandle", &T::ShowRightHandle, &T::SetShowRightHandle).Default(true);
  b.Property(u"ShowClose", &T::ShowClose, &T::SetShowClose).Default(true);
  b.Property(u"ShowOptionIndicator", &T::ShowOptionIndicator, &T::SetShowOptionIndicator).Default(true);
  b.Property(u"DockMode", &T::DockMode, &T::SetDockMode).Default(vad_toolbar::dmAll);
  b.Property(u"FullSize", &T::FullSize, &T::SetFullSize).Default(false);
  b.Property(u"TextAutoOptionMenu", &T::TextAutoOptionMenu, &T::SetTextAutoOptionMenu);
  b.Property(u"TextOptionMenu", &T::TextOptionMenu, &T::SetTextOptionMenu);
  b.Property(u"ParentStyler", &T::ParentStyler, &T::SetParentStyler).Default(true);
  b.Property(u"ToolBarIndex", &T::ToolBarIndex, &T::SetToolBarIndex).Default(-1);
  b.Property(u"ToolBarStyler", &T::ToolBarStyler, &T::SetToolBarStyler);
  b.Property(u"Images", &T::Images, &T::SetImages);
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"OptionMenu", &T::OptionMenu, &T::SetOptionMenu);
  b.Property(u"Menu", &T::Menu, &T::SetMenu);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  b.Property(u"OptionPicture", &T::OptionPicture, &T::SetOptionPicture);
  b.Property(u"OptionDisabledPicture", &T::OptionDisabledPicture, &T::SetOptionDisabledPicture);
  b.Property(u"ParentOptionPicture", &T::ParentOptionPicture, &T::SetParentOptionPicture).Default(true);
  b.Property(u"HideOnEmpty", &T::HideOnEmpty, &T::SetHideOnEmpty).Default(false);
  b.Property(u"Version", &T::Version, &T::SetVersion);
  // Compact mode.
  b.Property(u"Compact", &T::Compact, &T::SetCompact).Default(false);
  b.Property(u"CompactCaption", &T::CompactCaption, &T::SetCompactCaption);
  b.Property(u"CompactPicture", &T::CompactPicture, &T::SetCompactPicture);
  b.Property(u"CompactImageIndex", &T::CompactImageIndex, &T::SetCompactImageIndex).Default(-1);
}
