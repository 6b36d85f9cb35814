/*
 * Joins the ribbon's pager control to the component framework. Framework calls such as resizing,
 * mouse input and window creation run their inherited part and then pass to TPagerLife or to the
 * pager's own handlers, with a TGuard where a program's event may free the pager in between. The
 * state sits in one TFields record behind FData. A new styler, a change in the styler and the
 * scenic flag all lead through ToolBarStylerChanged to StylerChanged. The published list at the
 * end ties property names to these getters and setters.
 */
#include "toolbars/ribbon/pager/VadToolBarPager.h"

#include "graphics/VadGDIP.h"
#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

// Runs while the pager is still being constructed and before FData is assigned, so the two objects
// may keep the pointer but must not call anything in the pager that needs its fields.
TVadToolBarPager::TFields::TFields(TVadToolBarPager* pager)
    : FTabGroups(std::make_unique<TTabGroups>(pager)), FPersistence(std::make_unique<TPersistence>(pager)) {}

// Defined here, where the includes make the members' types complete, as unique_ptr needs in order
// to delete them.
TVadToolBarPager::TFields::~TFields() = default;

TVadToolBarPager::TVadToolBarPager(TComponent* owner) : TCustomControl(owner), FData(std::make_unique<TFields>(this)) {
  int theMajor = 0, theMinor = 0;
  GetWindowsVersion(theMajor, theMinor);
  // Windows 7 reports 6.1, so 6.0 gives false while 6.1, 6.2 and 10.0 give true.
  FData->FIsWin7 = theMajor > 6 || (theMajor == 6 && theMinor > 0);
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  style.Exclude(csOpaque);
  SetControlStyle(style);
  FData->FInternalToolBarStyler->SetName(u"InternalStyler");
  FData->FInternalToolBarStyler->SetSubComponent(true);
  // The destructor undoes this registration by hand, since SetToolBarStyler(nullptr) detaches a
  // styler the program has set, not this one.
  FData->FInternalToolBarStyler->AddControl(this);
  // The internal styler serves until a program sets its own, so code that reads the current styler
  // has one from here on.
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
  // Read back rather than copied from FDesignedHeight, so it holds the height the control really
  // took.
  FData->FExpandedHeight = Height();
  SetTabStop(true);
  SetShowHint(false);
  FData->FIBrandingPicture = std::make_unique<TGDIPPicture>();
  // The lambda keeps a bare pointer to the pager. That holds because the picture belongs to FData
  // and goes with it.
  FData->FIBrandingPicture->OnChange = [this](TPersistent*) { RepaintBranding(); };
  TPagerLife::Created(*this);
}

void TVadToolBarPager::UpdateHelpButton() { PlaceHelpButton(); }

// The order matters: TPagerLife is told while the fields and stylers are still whole, then the
// program's styler is detached, then the internal and Office stylers. A styler left with this
// pager in its list would later call a dead object.
TVadToolBarPager::~TVadToolBarPager() {
  TPagerLife::Destroying(*this);
  SetToolBarStyler(nullptr);
  FData->FInternalToolBarStyler->RemoveControl(this);
  if (FData->FOfficeToolBarStyler) FData->FOfficeToolBarStyler->RemoveControl(this);
}

void TVadToolBarPager::SetToolBarStyler(TCustomVadToolBarStyler* value) {
  // Only setting the same styler again is skipped. Null goes through in full even when no styler
  // was set, so it also serves to refresh the pager from the internal styler.
  if (FData->FToolBarStyler == value && value) return;
  if (FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler.get()) {
    FData->FToolBarStyler->RemoveControl(this);
    FData->FToolBarStyler->RemoveFreeNotification(this);
  }
  FData->FToolBarStyler = value;
  // Falls back to the internal styler, so the current styler is not null after the program's one
  // is taken away.
  FData->FCurrentToolBarStyler = value ? value : FData->FInternalToolBarStyler.get();
  if (value) value->AddControl(this);
  // During destruction the setter only detaches; restyling and repainting a control that is going
  // away would reach parts already released.
  if (Destroying()) return;
  if (!LoadingState()) TPagerLife::StylerAttached(*this);
  ToolBarStylerChanged(0);
  if (value) value->ApplyStyleToPagers(value->NewVURStyle());
  Invalidate();
}

void TVadToolBarPager::SetColorTones(const TColorTones& tones) { ApplyColorTones(tones); }

void TVadToolBarPager::ToolBarStylerChanged(int kind) { StylerChanged(kind); }

bool TVadToolBarPager::Win7ScenicRibbon() const { return GetScenicRibbonFlag(); }

void TVadToolBarPager::SetWin7ScenicRibbon(bool value) {
  SetScenicRibbonFlag(value);
  if (Destroying()) return;
  // Kind 11 also rebuilds the caption buttons with their glyphs.
  ToolBarStylerChanged(11);
  // The activation round is needed only for glass tabs being switched to scenic on a running,
  // loaded pager that has a parent; in the designer and while a form is read it is left out.
  if (FData->FTabSettings->Glass() && FData->FIsAeroVista && value && !Designing() && !LoadingState() && Parent()) {
    Resize();
    if (Parent()->HandleAllocated()) {
      // Posted, not sent, so the form handles both after this setter has returned. The values 0
      // and 1 are WA_INACTIVE and WA_ACTIVE: the form goes through a deactivation and then an
      // activation.
      PostMessage(Parent()->Handle(), WM_ACTIVATE, 0, 1);
      PostMessage(Parent()->Handle(), WM_ACTIVATE, 1, 1);
    }
  }
  // The inset and corner radius change with the flag, so the pages are placed again.
  SetBounds(Left(), Top(), Width() + 1, Height());
  // Width() already counts the extra pixel here, so a pager of 800 goes to 801 and back to 800.
  SetBounds(Left(), Top(), Width() - 1, Height());
}

// Tells whether the styler was the pager's own choice and has been dropped for the internal one. A
// styler the pager does not use changes nothing and gives false.
bool TVadToolBarPager::ReleaseToolBarStyler(TCustomVadToolBarStyler* styler) {
  if (FData->FToolBarStyler != styler) return false;
  SetToolBarStyler(nullptr);
  return true;
}

void TVadToolBarPager::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove || Destroying()) return;
  // A styler that is being freed must not stay behind as the current one, so the internal styler
  // takes over before TPagerLife handles the removal.
  if (component == FData->FToolBarStyler) SetToolBarStyler(nullptr);
  TPagerLife::ComponentRemoved(*this, component);
}

void TVadToolBarPager::Loaded() {
  TCustomControl::Loaded();
  TPagerLife::Loaded(*this);
  // The caption buttons made just now take the places the read pages left them.
  FixupTabList();
}

void TVadToolBarPager::SetParent(TWinControl* value) {
  // Checked before the inherited call, so that a parent refused by an exception leaves the pager
  // where it was. Null skips the check, because taking the pager off its parent has to work.
  if (value) TPagerLife::CheckParent(*this, value);
  TCustomControl::SetParent(value);
}

void TVadToolBarPager::SetBounds(int left, int top, int width, int height) {
  // The inherited call can lead to Resize and so to a program's OnResize, which may free the
  // pager; FData must not be touched after that. BoundsChanged runs even when the bounds are the
  // same as before.
  const TGuard<TVadToolBarPager> self(this);
  TCustomControl::SetBounds(left, top, width, height);
  if (self) TPagerLife::BoundsChanged(*this);
}

void TVadToolBarPager::Resize() {
  // A program's OnResize may free the pager.
  const TGuard<TVadToolBarPager> self(this);
  TCustomControl::Resize();
  if (self) TPagerLife::Resized(*this);
}

void TVadToolBarPager::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  // A null control stands for a realignment of all children, with no single one to report.
  if (control) TPagerLife::ControlAligned(*this, control);
}

void TVadToolBarPager::WndProc(TMessage& message) {
  // Key handling sees each message first, and one it takes goes no further, not even to the
  // inherited procedure.
  if (KeysMessage(message)) return;
  if (message.Msg == CM_CONTROLSETVISIBLE) {
    // Answered here without the inherited procedure: the result decides whether the child may
    // change its visibility.
    message.Result = KeepVisibleWhileNarrow(reinterpret_cast<TControl*>(message.WParam), message.LParam != 0);
    return;
  }
  TCustomControl::WndProc(message);
  // Reported after the inherited procedure has dealt with the change. WParam carries the child,
  // and LParam is nonzero when it is being added.
  if (message.Msg == CM_CONTROLCHANGE)
    TPagerLife::ControlChanged(*this, reinterpret_cast<TControl*>(message.WParam), message.LParam != 0);
}

void TVadToolBarPager::Paint() {
  // Brought up to date before painting, so that PaintPager draws from the current MDI state.
  UpdateMDIState();
  PaintPager();
}

void TVadToolBarPager::Invalidate() {
  // Requests made during destruction end here, so callers such as the setters and StylerChanged
  // need no test of their own.
  if (Destroying()) return;
  TCustomControl::Invalidate();
}

void TVadToolBarPager::Update() {
  TCustomControl::Update();
  // While a form is being read the properties are still incomplete, so the layout is left out and
  // only the repaint is requested.
  if (!LoadingState()) UpdateLayout();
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
  // Calls the hook directly, not Resize, so the pages are placed again without the program's
  // OnResize running.
  TPagerLife::Resized(*this);
  Invalidate();
}

void TVadToolBarPager::SetPageRightMargin(int value) {
  FData->FPageRightMargin = value;
  TPagerLife::Resized(*this);
  Invalidate();
}

// ---- mouse and hints ----

// OnMouseDown, OnMouseMove and OnMouseUp may free the pager.
void TVadToolBarPager::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The program's handler runs first, so PagerMouseDown works with whatever pages and state that
  // handler has left.
  const TGuard<TVadToolBarPager> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (self) PagerMouseDown(button, shift, x, y);
}

void TVadToolBarPager::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadToolBarPager> self(this);
  TCustomControl::MouseMove(shift, x, y);
  if (self) PagerMouseMove(shift, x, y);
}

void TVadToolBarPager::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadToolBarPager> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (self) PagerMouseUp(button, shift, x, y);
}

void TVadToolBarPager::CMMouseLeave(TMessage& message) {
  const TGuard<TVadToolBarPager> self(this);
  TCustomControl::CMMouseLeave(message);  // the parent, then OnMouseLeave, may free the pager
  // A child's leave passes through with the child in LParam.
  if (self && message.LParam == 0) PagerMouseLeave();
}

void TVadToolBarPager::CMHintShow(TMessage& message) {
  TCustomControl::CMHintShow(message);
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  // The pager comes after the inherited handling and so has the last word. It changes the sender's
  // own hint record through the pointer, which is why no result is set here.
  if (info) PagerHintShow(*info);
}

// The thin edges hand the mouse to the form below, whose frame sizes the window.
void TVadToolBarPager::WMNCHitTest(TMessage& message) {
  TCustomControl::WMNCHitTest(message);
  if (Designing()) return;
  // The coordinates are signed: on a screen to the left of the main one x may be -10, which
  // arrives as 0xFFF6 and without the cast would read as 65526.
  const TPoint p = ScreenToClient(
      TPoint(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))));
  // At a width of 800 this covers x from 0 to 2 and from 795 up, and y from 0 to 2; the bottom
  // edge is not included. It replaces whatever result the inherited handler gave.
  if (p.X < 3 || p.Y < 3 || p.X > Width() - 6) message.Result = HTTRANSPARENT;
}

// ---- published flags and Persistence, the form watched from window creation ----

bool TVadToolBarPager::ShowQATBelow() const {
  // The state on screen, not the setting: a bar that is missing, hidden or not at full size gives
  // false even when the program has chosen to show it below.
  return FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible() && QuickAccessFullSize(*this);
}

void TVadToolBarPager::SetBrandingPicture(TGDIPPicture* value) {
  // Copies the content into the pager's own picture, so the caller keeps the object passed in and
  // the OnChange handler set in the constructor stays connected.
  FData->FIBrandingPicture->Assign(value);
  RepaintBranding();
}

// Runs again each time the window is recreated, as RevertFlatLook does, so WindowCreated must bear
// being called more than once.
void TVadToolBarPager::CreateWnd() {
  TCustomControl::CreateWnd();
  if (!Destroying()) TPagerLife::WindowCreated(*this);
}

}  // namespace vad_toolbar

using vad_toolbar::TVadToolBarPager;

// The names are what a stored form contains, so they have to stay as spelled,
// ShowExpandCollapsButton and OnCollaps included, or existing forms no longer load.
KES_PUBLISHED_CPP(TVadToolBarPager) {
  using T = TVadToolBarPager;
  // Published with the values the constructor sets, so a text that sets others keeps them.
  b.Property(u"Align", &T::Align, &T::SetAlign).Default(alTop);
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).Default(true);
  b.Property(u"TabStop", &T::TabStop, &T::SetTabStop).Default(true);
  b.Property(u"Height", &T::TextHeight, &T::SetTextHeight);
  const TCaptionButtons allCaptionButtons{cbClose, cbMinimize, cbMaximize};
  b.Property(u"ActivePage", &T::ActivePage, &T::SetActivePage);
  // A value equal to its Default is left out of the stored text. Each Default must therefore match
  // what a new pager starts with; change one and the other has to follow.
  b.Property(u"AntiAlias", &T::AntiAlias, &T::SetAntiAlias).Default(aaClearType);
  b.Property(u"AutoMDIButtons", &T::AutoMDIButtons, &T::SetAutoMDIButtons).Default(false);
  b.Property(u"CanMove", &T::CanMove, &T::SetCanMove).Default(true);
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  b.Property(u"CaptionButtons", &T::CaptionButtons, &T::SetCaptionButtons).Default(allCaptionButtons.Bits());
  b.Property(u"Images", &T::Images, &T::SetImages);
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"HidePagesOnDblClick", &T::HidePagesOnDblClick, &T::SetHidePagesOnDblClick).Default(true);
  b.Property(u"Hints", &T::Hints, &T::SetHints);
  b.Property(u"EnableWheel", &T::EnableWheel, &T::SetEnableWheel).Default(true);
  b.Property(u"TabGroups", &T::TabGroups, &T::SetTabGroups);
  b.Property(u"TabSettings", &T::TabSettings, &T::SetTabSettings);
  b.Property(u"Persistence", &T::Persistence, &T::SetPersistence);
  b.Property(u"ToolBarStyler", &T::ToolBarStyler, &T::SetToolBarStyler);
  b.Property(u"ShowDisabledControlsHint", &T::ShowDisabledControlsHint, &T::SetShowDisabledControlsHint).Default(false);
  b.Property(u"ShowHelpButton", &T::ShowHelpButton, &T::SetShowHelpButton).Default(true);
  b.Property(u"ShowExpandCollapsButton", &T::ShowExpandCollapsButton, &T::SetShowExpandCollapsButton).Default(false);
  // Reads the chosen setting rather than ShowQATBelow(), which turns false while the bar is hidden
  // and would lose the choice on saving.
  b.Property(u"ShowQATBelow", &T::QATBelowChosen, &T::SetShowQATBelow).Default(false);
  b.Property(u"ShowNonSelectedTabs", &T::ShowNonSelectedTabs, &T::SetShowNonSelectedTabs).Default(false);
  b.Property(u"ShowTabHint", &T::ShowTabHint, &T::SetShowTabHint).Default(false);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  b.Property(u"Version", &T::Version, &T::SetVersion);
  b.Property(u"PageLeftMargin", &T::PageLeftMargin, &T::SetPageLeftMargin).Default(0);
  b.Property(u"PageRightMargin", &T::PageRightMargin, &T::SetPageRightMargin).Default(0);
  b.Property(u"HelpButtonPicture", &T::HelpButtonPicture, &T::SetHelpButtonPicture);
  b.Property(u"OptionPicture", &T::OptionPicture, &T::SetOptionPicture);
  b.Property(u"OptionDisabledPicture", &T::OptionDisabledPicture, &T::SetOptionDisabledPicture);
  b.Property(u"BrandingPicture", &T::BrandingPicture, &T::SetBrandingPicture);
  b.Property(u"Win7ScenicRibbon", &T::Win7ScenicRibbon, &T::SetWin7ScenicRibbon).Default(false);
  // Events are plain members, so the same member serves for both reading and writing.
  b.Property(u"OnCloseButtonClick", &T::OnCloseButtonClick, &T::OnCloseButtonClick);
  b.Property(u"OnMinButtonClick", &T::OnMinButtonClick, &T::OnMinButtonClick);
  b.Property(u"OnMaxButtonClick", &T::OnMaxButtonClick, &T::OnMaxButtonClick);
  b.Property(u"OnChange", &T::OnChange, &T::OnChange);
  b.Property(u"OnTabChanged", &T::OnTabChanged, &T::OnTabChanged);
  b.Property(u"OnExpand", &T::OnExpand, &T::OnExpand);
  b.Property(u"OnCollaps", &T::OnCollaps, &T::OnCollaps);
  b.Property(u"OnHelpClick", &T::OnHelpClick, &T::OnHelpClick);
  b.Property(u"OnChanging", &T::OnChanging, &T::OnChanging);
  b.Property(u"OnTabClick", &T::OnTabClick, &T::OnTabClick);
  b.Property(u"OnTabDblClick", &T::OnTabDblClick, &T::OnTabDblClick);
  b.Property(u"OnTabGroupClick", &T::OnTabGroupClick, &T::OnTabGroupClick);
  b.Property(u"OnFloatingRibbonHide", &T::OnFloatingRibbonHide, &T::OnFloatingRibbonHide);
  b.Property(u"OnHintHelpF1", &T::OnHintHelpF1, &T::OnHintHelpF1);
}
