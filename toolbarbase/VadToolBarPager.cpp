#include "toolbarbase/VadToolBarPager.h"

#include "graphics/VadGDIP.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

namespace {
TPagerBehaviour* GBehaviour = nullptr;
}

void SetPagerBehaviour(TPagerBehaviour* Behaviour) { GBehaviour = Behaviour; }

TVadToolBarPager::TFields::TFields(TVadToolBarPager* Pager)
    : FTabGroups(std::make_unique<TTabGroups>(Pager)), FPersistence(std::make_unique<TPersistence>(Pager)) {}

TVadToolBarPager::TFields::~TFields() = default;

TVadToolBarPager::TVadToolBarPager(TComponent* AOwner)
    : TCustomControl(AOwner), FData(std::make_unique<TFields>(this)) {
  int Major = 0, Minor = 0;
  GetWindowsVersion(Major, Minor);
  FData->FIsWin7 = Major > 6 || (Major == 6 && Minor > 0);
  TControlStyle Style = ControlStyle();
  Style.Include(csAcceptsControls);
  Style.Exclude(csOpaque);
  SetControlStyle(Style);
  FData->FInternalToolBarStyler->SetName(u"InternalStyler");
  FData->FInternalToolBarStyler->SetSubComponent(true);
  FData->FInternalToolBarStyler->AddControl(this);
  FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler.get();
  FData->FCurrentTabSpacing = FData->FTabSettings->Spacing();
  FData->FCurrentTabLeftMargin = FData->FCurrentGroupTabLeftMargin = FData->FTabSettings->LeftMargin();
  FData->FCurrentTabRightMargin = FData->FCurrentGroupTabRightMargin = FData->FTabSettings->RightMargin();
  FData->FShortCutTimer->SetEnabled(false);
  FData->FShortCutTimer->SetInterval(50);
  FData->FDblClickTimer->SetEnabled(false);
  FData->FDblClickTimer->SetInterval(600);
  SetAlign(alTop);
  SetDoubleBuffered(true);
  SetHeight(FData->FDesignedHeight);
  FData->FExpandedHeight = Height();
  SetTabStop(true);
  SetShowHint(false);
  FData->FIBrandingPicture = std::make_unique<TGDIPPicture>();
  FData->FIBrandingPicture->OnChange = [this](TPersistent*) {
    if (GBehaviour) GBehaviour->BrandingChanged(*this);
  };
  if (GBehaviour) GBehaviour->Created(*this);
}

void TVadToolBarPager::UpdateHelpButton() {
  if (GBehaviour) GBehaviour->UpdateHelpButton(*this);
}

TVadToolBarPager::~TVadToolBarPager() {
  if (GBehaviour) GBehaviour->Destroying(*this);
  SetToolBarStyler(nullptr);
  FData->FInternalToolBarStyler->RemoveControl(this);
  if (FData->FOfficeToolBarStyler) FData->FOfficeToolBarStyler->RemoveControl(this);
}

void TVadToolBarPager::SetToolBarStyler(TCustomVadToolBarStyler* Value) {
  if (FData->FToolBarStyler == Value && Value) return;
  if (FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler.get()) {
    FData->FToolBarStyler->RemoveControl(this);
    FData->FToolBarStyler->RemoveFreeNotification(this);
  }
  FData->FToolBarStyler = Value;
  FData->FCurrentToolBarStyler = Value ? Value : FData->FInternalToolBarStyler.get();
  if (Value) Value->AddControl(this);
  if (Destroying()) return;
  if (!LoadingState() && GBehaviour) GBehaviour->StylerAttached(*this);
  ToolBarStylerChanged(0);
  if (Value) Value->ApplyStyleToPagers(Value->NewVURStyle());
  Invalidate();
}

void TPagerBehaviour::StylerChanged(TVadToolBarPager& Pager, int) { Pager.Invalidate(); }

void TVadToolBarPager::SetColorTones(const TColorTones& ATones) {
  if (GBehaviour) GBehaviour->SetColorTones(*this, ATones);
}

void TVadToolBarPager::ToolBarStylerChanged(int Kind) {
  if (GBehaviour) GBehaviour->StylerChanged(*this, Kind);
  else Invalidate();
}

bool TVadToolBarPager::Win7ScenicRibbon() const { return GetScenicRibbonFlag(); }

void TVadToolBarPager::SetWin7ScenicRibbon(bool Value) {
  SetScenicRibbonFlag(Value);
  if (Destroying()) return;
  // Kind 11 also rebuilds the caption buttons with their glyphs.
  ToolBarStylerChanged(11);
  if (FData->FTabSettings->Glass() && FData->FIsAeroVista && Value && !Designing() && !LoadingState() && Parent()) {
    Resize();
    if (Parent()->HandleAllocated()) {
      PostMessage(Parent()->Handle(), WM_ACTIVATE, 0, 1);
      PostMessage(Parent()->Handle(), WM_ACTIVATE, 1, 1);
    }
  }
  // The inset and corner radius change with the flag, so the pages are placed again.
  SetBounds(Left(), Top(), Width() + 1, Height());
  SetBounds(Left(), Top(), Width() - 1, Height());
}

bool TVadToolBarPager::ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) {
  if (FData->FToolBarStyler != Styler) return false;
  SetToolBarStyler(nullptr);
  return true;
}

void TVadToolBarPager::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove || Destroying()) return;
  if (AComponent == FData->FToolBarStyler) SetToolBarStyler(nullptr);
  if (GBehaviour) GBehaviour->ComponentRemoved(*this, AComponent);
}

void TVadToolBarPager::Loaded() {
  TCustomControl::Loaded();
  if (GBehaviour) GBehaviour->Loaded(*this);
  else FData->FPropertiesLoaded = true;
}

void TVadToolBarPager::SetParent(TWinControl* Value) {
  if (GBehaviour && Value) GBehaviour->CheckParent(*this, Value);
  TCustomControl::SetParent(Value);
}

void TVadToolBarPager::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (GBehaviour) GBehaviour->BoundsChanged(*this);
}

void TVadToolBarPager::Resize() {
  TCustomControl::Resize();
  if (GBehaviour) GBehaviour->Resized(*this);
}

void TVadToolBarPager::AlignControls(TControl* Control, TRect& Rect) {
  TCustomControl::AlignControls(Control, Rect);
  if (Control && GBehaviour) GBehaviour->ControlAligned(*this, Control);
}

void TVadToolBarPager::WndProc(TMessage& Message) {
  if (GBehaviour && GBehaviour->KeysMessage(*this, Message)) return;
  TCustomControl::WndProc(Message);
  if (Message.Msg == CM_CONTROLCHANGE && GBehaviour)
    GBehaviour->ControlChanged(*this, reinterpret_cast<TControl*>(Message.WParam), Message.LParam != 0);
}

void TVadToolBarPager::Paint() {
  if (GBehaviour) GBehaviour->Paint(*this);
  else TCustomControl::Paint();
}

void TVadToolBarPager::Invalidate() {
  if (Destroying()) return;
  TCustomControl::Invalidate();
}

void TVadToolBarPager::Update() {
  TCustomControl::Update();
  if (GBehaviour && !LoadingState()) GBehaviour->Updated(*this);
  Invalidate();
}

String TVadToolBarPager::Version() const {
  const uint32_t Nr = GetVersionNr();
  String Text;
  for (int Shift = 24; Shift >= 0; Shift -= 8) {
    if (Shift < 24) Text += u".";
    Text += IntToStr((Nr >> Shift) & 0xFF);
  }
  return Text;
}

void TVadToolBarPager::SetShowNonSelectedTabs(bool Value) {
  FData->FShowNonSelectedTabs = Value;
  Invalidate();
}

void TVadToolBarPager::SetPageLeftMargin(int Value) {
  FData->FPageLeftMargin = Value;
  if (GBehaviour) GBehaviour->Resized(*this);
  Invalidate();
}

void TVadToolBarPager::SetPageRightMargin(int Value) {
  FData->FPageRightMargin = Value;
  if (GBehaviour) GBehaviour->Resized(*this);
  Invalidate();
}

// ---- mouse and hints ----

void TVadToolBarPager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (GBehaviour) GBehaviour->MouseDown(*this, Button, Shift, X, Y);
}

void TVadToolBarPager::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (GBehaviour) GBehaviour->MouseMove(*this, Shift, X, Y);
}

void TVadToolBarPager::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (GBehaviour) GBehaviour->MouseUp(*this, Button, Shift, X, Y);
}

void TVadToolBarPager::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  // A child's leave passes through with the child in LParam.
  if (Message.LParam == 0 && GBehaviour) GBehaviour->MouseLeft(*this);
}

void TVadToolBarPager::CMHintShow(TMessage& Message) {
  TCustomControl::CMHintShow(Message);
  auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (Info && GBehaviour) GBehaviour->HintShow(*this, *Info);
}

// The thin edges hand the mouse to the form below, whose frame sizes the window.
void TVadToolBarPager::WMNCHitTest(TMessage& Message) {
  TCustomControl::WMNCHitTest(Message);
  if (Designing()) return;
  const TPoint P = ScreenToClient(
      TPoint(static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam))));
  if (P.X < 3 || P.Y < 3 || P.X > Width() - 6) Message.Result = HTTRANSPARENT;
}

// ---- published flags and Persistence, the form watched from window creation ----

template <TPagerBehaviour::TPublishedFlag Flag>
void TVadToolBarPager::SetPublishedFlag(bool Value) {
  if (GBehaviour) GBehaviour->SetPublishedFlag(*this, Flag, Value);
}

// Read here, not in the ribbon library, so the text form can read it back.
bool TVadToolBarPager::ShowQATBelow() const {
  return FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible() && QATFullSize && QATFullSize();
}

void TVadToolBarPager::SetBrandingPicture(TGDIPPicture* Value) {
  FData->FIBrandingPicture->Assign(Value);
  if (GBehaviour) GBehaviour->BrandingChanged(*this);
}

void TVadToolBarPager::CreateWnd() {
  TCustomControl::CreateWnd();
  if (GBehaviour && !Destroying()) GBehaviour->WindowCreated(*this);
}

}  // namespace vad_toolbar

using vad_toolbar::TVadToolBarPager;

KES_PUBLISHED_CPP(TVadToolBarPager) {
  using T = TVadToolBarPager;
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  b.Property(u"ToolBarStyler", &T::ToolBarStyler, &T::SetToolBarStyler);
  b.Property(u"TabSettings", &T::TabSettings, &T::SetTabSettings);
  b.Property(u"TabGroups", &T::TabGroups, &T::SetTabGroups);
  b.Property(u"PageLeftMargin", &T::PageLeftMargin, &T::SetPageLeftMargin).Default(0);
  b.Property(u"PageRightMargin", &T::PageRightMargin, &T::SetPageRightMargin).Default(0);
  b.Property(u"ShowNonSelectedTabs", &T::ShowNonSelectedTabs, &T::SetShowNonSelectedTabs).Default(false);
  b.Property(u"ShowTabHint", &T::ShowTabHint, &T::SetShowTabHint).Default(false);
  b.Property(u"HidePagesOnDblClick", &T::HidePagesOnDblClick, &T::SetHidePagesOnDblClick).Default(true);
  b.Property(u"EnableWheel", &T::EnableWheel, &T::SetEnableWheel).Default(true);
  b.Property(u"CanMove", &T::CanMove, &T::SetCanMove).Default(true);
  b.Property(u"Version", &T::Version, &T::SetVersion);
  using B = vad_toolbar::TPagerBehaviour;
  b.Property(u"AutoMDIButtons", &T::AutoMDIButtons, &T::SetPublishedFlag<B::pfAutoMDIButtons>).Default(false);
  b.Property(u"Persistence", &T::Persistence, &T::SetPersistence);
  b.Property(u"ShowHelpButton", &T::ShowHelpButton, &T::SetPublishedFlag<B::pfShowHelpButton>).Default(true);
  b.Property(u"ShowExpandCollapsButton", &T::ShowExpandCollapsButton,
             &T::SetPublishedFlag<B::pfShowExpandCollapsButton>)
      .Default(false);
  b.Property(u"ShowQATBelow", &T::ShowQATBelow, &T::SetPublishedFlag<B::pfShowQATBelow>).Default(false);
  b.Property(u"BrandingPicture", &T::BrandingPicture, &T::SetBrandingPicture);
  b.Property(u"Win7ScenicRibbon", &T::Win7ScenicRibbon, &T::SetWin7ScenicRibbon).Default(false);
}

