/*
 * Implements the ribbon pager as a control that keeps settings and the styler link itself and
 * leaves painting, layout and mouse handling to one shared TPagerBehaviour. Window, size and mouse
 * overrides mostly let TCustomControl act first and then tell the behaviour, if one is set.
 * FToolBarStyler is the styler assigned from outside and may be null; FCurrentToolBarStyler is the
 * one in use and falls back to the internal styler. The behaviour should be set before pagers are
 * built, since Created is called only from the constructor. Destroying() is tested in many places
 * so that a pager being torn down is no longer restyled or repainted.
 */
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

void SetPagerBehaviour(TPagerBehaviour* behaviour) { GBehaviour = behaviour; }

// Runs while the pager's FData is still being initialised, so the two objects may keep the pager
// pointer but must not reach its fields yet.
TVadToolBarPager::TFields::TFields(TVadToolBarPager* pager)
    : FTabGroups(std::make_unique<TTabGroups>(pager)), FPersistence(std::make_unique<TPersistence>(pager)) {}

// Defined here, where the held types are complete, because unique_ptr needs the full type to
// delete its object.
TVadToolBarPager::TFields::~TFields() = default;

TVadToolBarPager::TVadToolBarPager(TComponent* owner) : TCustomControl(owner), FData(std::make_unique<TFields>(this)) {
  int theMajor = 0, theMinor = 0;
  GetWindowsVersion(theMajor, theMinor);
  FData->FIsWin7 = theMajor > 6 || (theMajor == 6 && theMinor > 0);
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  // Without csOpaque the control does not claim to cover its whole area, so what lies behind it
  // can show through.
  style.Exclude(csOpaque);
  SetControlStyle(style);
  FData->FInternalToolBarStyler->SetName(u"InternalStyler");
  FData->FInternalToolBarStyler->SetSubComponent(true);
  FData->FInternalToolBarStyler->AddControl(this);
  // From here on the current styler is set, and later changes swap it for another rather than
  // clear it.
  FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler.get();
  FData->FCurrentTabSpacing = FData->FTabSettings->Spacing();
  FData->FCurrentTabLeftMargin = FData->FCurrentGroupTabLeftMargin = FData->FTabSettings->LeftMargin();
  FData->FCurrentTabRightMargin = FData->FCurrentGroupTabRightMargin = FData->FTabSettings->RightMargin();
  // Both timers are switched off before their intervals, in milliseconds, are set, so neither can
  // tick during construction.
  FData->FShortCutTimer->SetEnabled(false);
  FData->FShortCutTimer->SetInterval(50);
  FData->FDblClickTimer->SetEnabled(false);
  FData->FDblClickTimer->SetInterval(600);
  SetAlign(alTop);
  SetDoubleBuffered(true);
  // Setting the height leads to SetBounds, so the behaviour can receive BoundsChanged before
  // Created, at a time when the branding picture does not exist yet.
  SetHeight(FData->FDesignedHeight);
  FData->FExpandedHeight = Height();
  SetTabStop(true);
  SetShowHint(false);
  FData->FIBrandingPicture = std::make_unique<TGDIPPicture>();
  // The picture belongs to FData and goes with the pager, which is why capturing this is enough.
  // GBehaviour is looked up at each change, so one set later is also told.
  FData->FIBrandingPicture->OnChange = [this](TPersistent*) {
    if (GBehaviour) GBehaviour->BrandingChanged(*this);
  };
  if (GBehaviour) GBehaviour->Created(*this);
}

void TVadToolBarPager::UpdateHelpButton() {
  if (GBehaviour) GBehaviour->UpdateHelpButton(*this);
}

TVadToolBarPager::~TVadToolBarPager() {
  // The behaviour is told first, while fields and styler links are still complete. The internal
  // styler is then unlinked by hand, because SetToolBarStyler leaves that link alone.
  if (GBehaviour) GBehaviour->Destroying(*this);
  SetToolBarStyler(nullptr);
  FData->FInternalToolBarStyler->RemoveControl(this);
  if (FData->FOfficeToolBarStyler) FData->FOfficeToolBarStyler->RemoveControl(this);
}

void TVadToolBarPager::SetToolBarStyler(TCustomVadToolBarStyler* value) {
  // Setting the same styler again does nothing, but null always goes on, so a pager without a
  // styler is still refreshed from its internal one.
  if (FData->FToolBarStyler == value && value) return;
  // Only an outside styler is unlinked; the internal one stays connected for the pager's whole
  // life as the fallback.
  if (FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler.get()) {
    FData->FToolBarStyler->RemoveControl(this);
    FData->FToolBarStyler->RemoveFreeNotification(this);
  }
  FData->FToolBarStyler = value;
  FData->FCurrentToolBarStyler = value ? value : FData->FInternalToolBarStyler.get();
  if (value) value->AddControl(this);
  // The links are settled by now, and a pager being destroyed needs no more than that.
  if (Destroying()) return;
  if (!LoadingState() && GBehaviour) GBehaviour->StylerAttached(*this);
  ToolBarStylerChanged(0);
  if (value) value->ApplyStyleToPagers(value->NewVURStyle());
  Invalidate();
}

// The base answer to a styler change is a plain repaint, whatever the kind.
void TPagerBehaviour::StylerChanged(TVadToolBarPager& pager, int) { pager.Invalidate(); }

void TVadToolBarPager::SetColorTones(const TColorTones& tones) {
  if (GBehaviour) GBehaviour->SetColorTones(*this, tones);
}

void TVadToolBarPager::ToolBarStylerChanged(int kind) {
  if (GBehaviour) GBehaviour->StylerChanged(*this, kind);
  else Invalidate();
}

// The flag is read through a free function that takes no pager, so it is not a setting of this one
// control.
bool TVadToolBarPager::Win7ScenicRibbon() const { return GetScenicRibbonFlag(); }

void TVadToolBarPager::SetWin7ScenicRibbon(bool value) {
  SetScenicRibbonFlag(value);
  if (Destroying()) return;
  // Kind 11 also rebuilds the caption buttons with their glyphs.
  ToolBarStylerChanged(11);
  if (FData->FTabSettings->Glass() && FData->FIsAeroVista && value && !Designing() && !LoadingState() && Parent()) {
    Resize();
    // Asking for Handle() would create the window, so it is tested first. The posted messages
    // deactivate the parent (0) and activate it again (1), and are handled only after this setter
    // has returned.
    if (Parent()->HandleAllocated()) {
      PostMessage(Parent()->Handle(), WM_ACTIVATE, 0, 1);
      PostMessage(Parent()->Handle(), WM_ACTIVATE, 1, 1);
    }
  }
  // The inset and corner radius change with the flag, so the pages are placed again.
  SetBounds(Left(), Top(), Width() + 1, Height());
  // Width() is read afresh, so 600 goes to 601 and back to 600, and BoundsChanged runs at both
  // steps.
  SetBounds(Left(), Top(), Width() - 1, Height());
}

// False means the styler was not the assigned one; on a match the pager moves over to its internal
// styler.
bool TVadToolBarPager::ReleaseToolBarStyler(TCustomVadToolBarStyler* styler) {
  if (FData->FToolBarStyler != styler) return false;
  SetToolBarStyler(nullptr);
  return true;
}

void TVadToolBarPager::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove || Destroying()) return;
  // The styler is about to be freed, so its pointer must be dropped before anything draws with it.
  if (component == FData->FToolBarStyler) SetToolBarStyler(nullptr);
  if (GBehaviour) GBehaviour->ComponentRemoved(*this, component);
}

void TVadToolBarPager::Loaded() {
  TCustomControl::Loaded();
  if (GBehaviour) GBehaviour->Loaded(*this);
  else FData->FPropertiesLoaded = true;
}

void TVadToolBarPager::SetParent(TWinControl* value) {
  // Asked before the move, while the old parent is still in place; removal with a null parent is
  // not checked.
  if (GBehaviour && value) GBehaviour->CheckParent(*this, value);
  TCustomControl::SetParent(value);
}

void TVadToolBarPager::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, height);
  // Called with the new bounds already in force. A behaviour that sets bounds from here comes back
  // into this method, so it has to stop once the size fits.
  if (GBehaviour) GBehaviour->BoundsChanged(*this);
}

void TVadToolBarPager::Resize() {
  TCustomControl::Resize();
  if (GBehaviour) GBehaviour->Resized(*this);
}

void TVadToolBarPager::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  // A null control stands for a realignment of the whole area, with no single child to report.
  if (control && GBehaviour) GBehaviour->ControlAligned(*this, control);
}

void TVadToolBarPager::WndProc(TMessage& message) {
  if (GBehaviour && GBehaviour->KeysMessage(*this, message)) return;
  TCustomControl::WndProc(message);
  // Reported after the base class has dealt with it. WParam carries the child, and LParam is
  // nonzero for an insertion and zero for a removal.
  if (message.Msg == CM_CONTROLCHANGE && GBehaviour)
    GBehaviour->ControlChanged(*this, reinterpret_cast<TControl*>(message.WParam), message.LParam != 0);
}

void TVadToolBarPager::Paint() {
  // Here the behaviour replaces the base painting instead of adding to it.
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
  const uint32_t nr = GetVersionNr();
  String text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (shift < 24) text += u".";
    text += IntToStr((nr >> shift) & 0xFF);
  }
  return text;
}

void TVadToolBarPager::SetShowNonSelectedTabs(bool value) {
  FData->FShowNonSelectedTabs = value;
  Invalidate();
}

void TVadToolBarPager::SetPageLeftMargin(int value) {
  FData->FPageLeftMargin = value;
  // The pages must be placed again although the pager's size is unchanged, so the behaviour is
  // called directly and the base Resize does not run.
  if (GBehaviour) GBehaviour->Resized(*this);
  Invalidate();
}

void TVadToolBarPager::SetPageRightMargin(int value) {
  FData->FPageRightMargin = value;
  if (GBehaviour) GBehaviour->Resized(*this);
  Invalidate();
}

// ---- mouse and hints ----

void TVadToolBarPager::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (GBehaviour) GBehaviour->MouseDown(*this, button, shift, x, y);
}

void TVadToolBarPager::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (GBehaviour) GBehaviour->MouseMove(*this, shift, x, y);
}

void TVadToolBarPager::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (GBehaviour) GBehaviour->MouseUp(*this, button, shift, x, y);
}

void TVadToolBarPager::CMMouseLeave(TMessage& message) {
  TCustomControl::CMMouseLeave(message);
  // A child's leave passes through with the child in LParam.
  if (message.LParam == 0 && GBehaviour) GBehaviour->MouseLeft(*this);
}

void TVadToolBarPager::CMHintShow(TMessage& message) {
  TCustomControl::CMHintShow(message);
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  if (info && GBehaviour) GBehaviour->HintShow(*this, *info);
}

// The thin edges hand the mouse to the form below, whose frame sizes the window.
void TVadToolBarPager::WMNCHitTest(TMessage& message) {
  TCustomControl::WMNCHitTest(message);
  if (Designing()) return;
  // LParam packs two signed 16-bit screen coordinates. The casts keep the sign for monitors left
  // of or above the main one: 0xFFF6 is read as -10, not 65526.
  const TPoint p = ScreenToClient(
      TPoint(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))));
  // At a width of 500 this covers x from 0 to 2 and from 495 on, and y from 0 to 2.
  if (p.X < 3 || p.Y < 3 || p.X > Width() - 6) message.Result = HTTRANSPARENT;
}

// ---- published flags and Persistence, the form watched from window creation ----

template <TPagerBehaviour::TPublishedFlag Flag>
void TVadToolBarPager::SetPublishedFlag(bool value) {
  // With the flag as a template argument, each instance has the one-argument form that a property
  // setter needs. Without a behaviour the value is dropped.
  if (GBehaviour) GBehaviour->SetPublishedFlag(*this, Flag, value);
}

// Read here, not in the ribbon library, so the text form can read it back.
bool TVadToolBarPager::ShowQATBelow() const {
  // Each test guards the next: a missing or hidden toolbar, or an unset QATFullSize, gives false.
  return FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible() && QATFullSize && QATFullSize();
}

void TVadToolBarPager::SetBrandingPicture(TGDIPPicture* value) {
  FData->FIBrandingPicture->Assign(value);
  // Called outright so that the behaviour hears of the new picture even if Assign raises no
  // OnChange; it must accept being told twice.
  if (GBehaviour) GBehaviour->BrandingChanged(*this);
}

void TVadToolBarPager::CreateWnd() {
  TCustomControl::CreateWnd();
  // A window can be recreated during the control's life, so WindowCreated may come more than once
  // for the same pager.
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
