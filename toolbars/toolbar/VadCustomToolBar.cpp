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
#include "toolbars/base/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadToolBarMenuBar.h"

namespace vad_toolbar {

namespace {

// The packed version number: its four bytes, highest first, 6.3.3.2.
constexpr uint32_t GetVersionNr() { return (6u << 24) | (3u << 16) | (3u << 8) | 2u; }

}  // namespace

TVadCustomToolBar::TVadCustomToolBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FVTBControls(std::make_unique<TDbgList>()),
      FRUControls(std::make_unique<TDbgList>()),
      FLUHidedControls(std::make_unique<TDbgList>()),
      FSeqControlList(std::make_unique<TDbgList>()),
      FArrangedHidden(std::make_unique<TDbgList>()),
      FOwner(AOwner),
      FCaptionFont(std::make_unique<TFont>()),
      FTextAutoOptionMenu(u"Add or Remove Buttons"),
      FTextOptionMenu(u"Options"),
      FPersistence(std::make_unique<TPersistence>(this)),
      FIOptionPicture(std::make_unique<TGDIPPicture>()),
      FIOptionDisabledPicture(std::make_unique<TGDIPPicture>()),
      FOfficeHint(std::make_unique<TVadHintInfo>()),
      FICompactPicture(std::make_unique<TGDIPPicture>()) {
  TControlStyle Style = ControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls).Exclude(csOpaque));
  TControl::SetBounds(Left(), Top(), 60, 26);
  Constraints()->SetMinWidth(60);
  FInternalToolBarStyler = new TCustomVadToolBarStyler(this);
  FInternalToolBarStyler->SetName(u"InternalStyler");
  FInternalToolBarStyler->SetSubComponent(true);
  FInternalToolBarStyler->AddControl(this);
  FCurrentToolBarStyler = FInternalToolBarStyler;
  FCaptionHeight = static_cast<int>(std::nearbyint(16.0 * GetDPIScale(nullptr)));
  FSizeAtDock = Height();
  FMaxLength = Constraints()->MinWidth();
  FPersistence->SetSection(u"UnDockedVadToolBars");
  Constraints()->SetMaxWidth(Constraints()->MinWidth());
  SetShowHint(true);
  SetDoubleBuffered(true);
  FIOptionPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  FIOptionDisabledPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  FCompactMinWidth = static_cast<int>(std::nearbyint(45.0 * GetDPIScale(nullptr)));
  FICompactPicture->OnChange = [this](TPersistent*) { CompactPictureChanged(); };
}

TVadCustomToolBar::~TVadCustomToolBar() {
  // A store that cannot be written must not end the program from a destructor.
  try {
    if (FPersistence->Enabled() && !ComponentState().Contains(csDesigning)) SavePosition();
  } catch (const Exception&) {
  }
  UnhookParentForm();
  // The menu buttons ask the toolbar's host, which goes with the toolbar's members.
  FMergedMenu = nullptr;
  while (!FMergedButtons.empty()) {
    TVadCustomToolBarButton* B = FMergedButtons.back();
    FMergedButtons.pop_back();
    delete B;
  }
  HookMenuChanges(nullptr);
  FreeMenuButtons();
  ForgetMenuBarToolBar(this);
  // A panel that is being freed (freeing its children) is past hearing of it.
  if (FCurrentDock && !FCurrentDockControl->ComponentState().Contains(csDestroying)) FCurrentDock->RemoveToolBar(this);
  if (FLastDockControl) FLastDockControl->RemoveFreeNotification(this);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (!Designing && FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
}

void TVadCustomToolBar::Loaded() {
  Inherited::Loaded();
  FOldCursor = Cursor();
  BuildControlList();
  PositionControls(true);
  GetSortedControls(*FSeqControlList, true);
  if (FPersistence->Enabled() && !ComponentState().Contains(csDesigning) && !FPersistSettingLoaded) LoadPosition();
  if (ComponentState().Contains(csDesigning)) {
    if (FMenu) FMenuImages = FMenu->Images();
    FTempMenuItemCount = 0;
  }
  if (FMenu) {
    AdjustButtonSizes(true);
    UpdateMenu();
  }
  if (FAutoMDIButtons) {
    SetAutoMDIButtons(false);
    SetAutoMDIButtons(true);
  }
  ApplyStyleToControls();
  FPropertiesLoaded = true;
  if (OnRibbonPage() && Host()->InPager()) SetParentStyler(FParentStyler);
  if (ComponentState().Contains(csDesigning) && !FParentStyler && FToolBarStyler == FInternalToolBarStyler)
    SetToolBarStyler(nullptr);
  CompactLoaded();
  CustomizerLoaded();
  if (FStreamedToolBarIndex >= 0) SetToolBarIndex(std::exchange(FStreamedToolBarIndex, -1));
  if (FLastDock) FLastDock->ToolBarLoaded();
}

void TVadCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  Inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  CompactNotification(AComponent);
  if (AComponent == FHookedForm) FHookedForm = nullptr;
  MergeNotification(AComponent);
  MenuBarNotification(AComponent);
  if (AComponent == FCurrentDockControl) {
    FCurrentDock = nullptr;
    FCurrentDockControl = nullptr;
  }
  if (AComponent == FLastDockControl) {
    FLastDock = nullptr;
    FLastDockControl = nullptr;
  }
  if (AComponent == FOptionMenu) FOptionMenu = nullptr;
  if (AComponent == FFloatingWindow) FFloatingWindow = nullptr;
  if (AComponent == FParentForm) FParentForm = nullptr;
  if (AComponent == FImages || AComponent == FDisabledImages) {
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
    Invalidate();
  }
  if (AComponent != FToolBarStyler) return;
  // The styler is half gone: forget it before anything else may call it.
  FToolBarStyler = nullptr;
  FCurrentToolBarStyler = FInternalToolBarStyler;
  if (!ComponentState().Contains(csDestroying)) SetToolBarStyler(nullptr);
}

void TVadCustomToolBar::Click() {
  if (FSupressClick) {
    FSupressClick = false;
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
  if (!Value && FToolBarState == tsFloating) return;
  FAllowFloating = Value;
}

void TVadCustomToolBar::SetLocked(bool Value) {
  if (Value && FToolBarState == tsFloating) return;
  FLocked = Value;
}

void TVadCustomToolBar::SetAntiAlias(TAntiAlias Value) {
  FAntiAlias = Value;
  Invalidate();
}

void TVadCustomToolBar::SetAutoArrangeButtons(bool Value) {
  if (Value == FAutoArrangeButtons) return;
  FAutoArrangeButtons = Value;
  if (!Value && !ComponentState().Contains(csLoading) && FAutoRUL) FRUControls->AssignList(*FVTBControls);
}

bool TVadCustomToolBar::FixedOutsideDock() const {
  return FToolBarState == tsFixed && !dynamic_cast<IVadToolBarDockSite*>(Parent());
}

void TVadCustomToolBar::SetAutoSize(bool Value) {
  if (Value == FAutoSize || (!Value && !FixedOutsideDock())) return;
  FAutoSize = Value;
  PositionControls(true);
  if (Value) return;
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
}

void TVadCustomToolBar::SetAutoPositionControls(bool Value) {
  if (Value == FAutoPositionControls || (!Value && !FixedOutsideDock())) return;
  FAutoPositionControls = Value;
  if (Value) PositionControls(true);
  else SetAutoSize(false);
}

void TVadCustomToolBar::SetAutoPositionMultiRow(bool Value) {
  FAutoPositionMultiRow = Value;
  PositionControls(true);
}

void TVadCustomToolBar::SetText(const String& Value) {
  Inherited::SetText(Value);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionFont(TFont* Value) {
  FCaptionFont->Assign(*Value);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionHeight(int Value) {
  if (Value == FCaptionHeight) return;
  FCaptionHeight = Value;
  if (FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionPosition(TCaptionPosition Value) {
  if (Value == FCaptionPosition) return;
  FCaptionPosition = Value;
  if (FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionAlignment(TAlignment Value) {
  if (Value == FCaptionAlignment) return;
  FCaptionAlignment = Value;
  Invalidate();
}

void TVadCustomToolBar::SetShowCaption(bool Value) {
  if (Value == FShowCaption) return;
  FShowCaption = Value;
  PositionControls(true);
  Invalidate();
}

void TVadCustomToolBar::SetWideCaption(const String& Value) {
  FWideCaption = Value;
  Invalidate();
}

void TVadCustomToolBar::SetShowRightHandle(bool Value) {
  if (Value == FShowRightHandle) return;
  FShowRightHandle = Value;
  FPopupIndicatorWidth = Value ? 14 : 4;
  if (!Visible()) return;
  PositionControls(true);
  if (FToolBarState == tsDocked && FCurrentDock) FCurrentDock->UpdateRowRects();
  Invalidate();
}

void TVadCustomToolBar::SetShowOptionIndicator(bool Value) {
  FShowOptionIndicator = Value;
  Invalidate();
}

void TVadCustomToolBar::SetOptionMenu(TPopupMenu* Value) {
  if (FOptionMenu) FOptionMenu->RemoveFreeNotification(this);
  FOptionMenu = Value;
  if (FOptionMenu) FOptionMenu->FreeNotification(this);
}

void TVadCustomToolBar::SetParentOptionPicture(bool Value) {
  FParentOptionPicture = Value;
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
  if (FInternalControlUpdation || dynamic_cast<IVadToolBarOwnWindow*>(Control)) return;
  if (Message.LParam) ControlInserted(Control);
  else ControlRemoved(Control);
}

int TVadCustomToolBar::ToolBarIndex() const { return OnRibbonPage() ? Host()->IndexOfHostedToolBar(this) : -1; }

void TVadCustomToolBar::SetToolBarIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    FStreamedToolBarIndex = Value;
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
