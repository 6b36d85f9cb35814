/*
 * Runs a status bar whose panels show text, HTML with links, the time, key states, images,
 * animation or progress. A panel change goes through its collection's Update, which refits
 * auto-sized panels and repaints, while a 100 ms timer refreshes the panels whose content changes
 * by itself. Mouse and hint messages find their panel with GetPanel and their link with AnchorAt,
 * which lays the HTML out again on a scratch bitmap. Colours come from FCurrentStyler, either the
 * assigned styler or the bar's own. Event handlers may free the bar, so methods that go on after
 * one hold a TGuard and test it.
 */
#include "controls/VadOfficeStatusBar.h"

#include <algorithm>
#include <cmath>

#include "controls/VadOfficeStatusBarPaint.h"
#include "controls/VadRibbonParts.h"
#include "graphics/HTMLText.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/HintAction.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "platform/rtl/Fire.h"

// An empty or reversed range gives 0, which also keeps the division from meeting a zero span. The
// subtraction is done in double so that extreme int bounds can't overflow, and the clamp comes
// before the cast to int. In a range of 0 to 200, position 47 is 23.5 and rounds to 24; position
// 250 is 125 and is held at 100.
int ProgressPercent(int min, int max, int position) {
  if (max <= min) return 0;
  const double share = 100.0 * (double(position) - min) / (double(max) - min);
  return int(std::clamp(std::nearbyint(share), 0.0, 100.0));
}

// ---- progress ----

void TProgressStyle::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TProgressStyle*>(&source);
  if (!other) throw EConvertError(u"Invalid type conversion");
  TVadOfficeStatusPanel* owner = FOwner;
  FMin = other->FMin, FMax = other->FMax, FPosition = other->FPosition, FIndication = other->FIndication;
  FBackGround = other->FBackGround;
  FLevel0Color = other->FLevel0Color, FLevel0ColorTo = other->FLevel0ColorTo;
  FLevel1Color = other->FLevel1Color, FLevel1ColorTo = other->FLevel1ColorTo;
  FLevel2Color = other->FLevel2Color, FLevel2ColorTo = other->FLevel2ColorTo;
  FLevel3Color = other->FLevel3Color, FLevel3ColorTo = other->FLevel3ColorTo;
  FLevel1Perc = other->FLevel1Perc, FLevel2Perc = other->FLevel2Perc, FBorderColor = other->FBorderColor;
  FShowBorder = other->FShowBorder, FStacked = other->FStacked, FShowPercentage = other->FShowPercentage;
  FCompletionSmooth = other->FCompletionSmooth, FShowGradient = other->FShowGradient;
  FPrefix = other->FPrefix, FSuffix = other->FSuffix;
  FOwner = owner;
  // The range fields were written directly, not through SetRangeValue, so the cached percentage
  // has to be recomputed here. A stale one would make the next SetRangeValue compare against the
  // wrong value and perhaps skip a needed repaint.
  FPercent = Percent();
  InvalidatePanel();
}

// Range changes repaint only when the whole-number percentage moves.
void TProgressStyle::SetRangeValue(int& field, int value) {
  if (field == value) return;
  field = value;
  // With a range of 0 to 1000, going from 500 to 504 stays at 50 and paints nothing, while going
  // on to 506 gives 51 and repaints the panel.
  const int percent = Percent();
  if (percent != FPercent) InvalidatePanel();
  FPercent = percent;
}

// Does nothing for a style without a panel or for a panel that isn't in a status bar's collection,
// so a detached style can be changed freely.
void TProgressStyle::InvalidatePanel() {
  if (!FOwner) return;
  if (TVadOfficeStatusBar* bar = FOwner->StatusBar()) bar->InvalidatePanel(FOwner->Index());
}

// ---- panel ----

TVadOfficeStatusPanel::TVadOfficeStatusPanel(TCollection* collection)
    : TCollectionItem(collection),
      FTimeFormat(FormatSettings.LongTimeFormat),
      FDateFormat(FormatSettings.ShortDateFormat),
      FImageIndexes(std::make_unique<TStringList>()),
      FProgress(std::make_unique<TProgressStyle>(this)),
      FOfficeHint(std::make_unique<TVadHintInfo>()) {
  // The base constructor has already been given the collection, so StatusBar can find the bar
  // here. A panel created outside a bar keeps its initial reading direction.
  if (TVadOfficeStatusBar* bar = StatusBar()) FBiDiMode = bar->BiDiMode();
}

// The token is cleared in the body, which runs before the members are destroyed, so guards on this
// panel see it as gone before its parts go.
TVadOfficeStatusPanel::~TVadOfficeStatusPanel() { FGuardToken.Clear(); }

// Found through the collection on each call, not stored, so the result follows the collection the
// panel is in now. Null means no status bar collection, and callers have to test for it.
TVadOfficeStatusBar* TVadOfficeStatusPanel::StatusBar() const {
  auto* panels = dynamic_cast<TVadOfficeStatusPanels*>(Collection());
  return panels ? panels->StatusBar() : nullptr;
}

void TVadOfficeStatusPanel::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TVadOfficeStatusPanel*>(&source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  // Fields are written directly, so the width and layout changes are reported once, by the Changed
  // call at the end. The progress style and the hint are copied by content, and each panel keeps
  // its own objects.
  FText = other->FText;
  FWidth = other->FWidth;
  FAlignment = other->FAlignment;
  FStyle = other->FStyle;
  FDateFormat = other->FDateFormat;
  FTimeFormat = other->FTimeFormat;
  FProgress->Assign(*other->FProgress);
  FOfficeHint->Assign(*other->FOfficeHint);
  FAppearanceStyle = other->FAppearanceStyle;
  FAutoSize = other->FAutoSize;
  FMinWidth = other->FMinWidth;
  Changed(false);
}

TRect TVadOfficeStatusPanel::Rect() const {
  TVadOfficeStatusBar* bar = StatusBar();
  return bar ? bar->GetPanelRect(Index()) : TRect{-1, -1, -1, -1};
}

// Stops at Max, so extra calls have no effect. SetPosition decides through the percentage whether
// the step is worth a repaint.
void TVadOfficeStatusPanel::StepIt() {
  if (FProgress->Position() < FProgress->Max()) FProgress->SetPosition(FProgress->Position() + 1);
}

// The indexes are kept as strings. A position outside the list and an entry that isn't a number
// both read as -1.
int TVadOfficeStatusPanel::GetImageIndexes(int index) const {
  if (index < 0 || index >= FImageIndexes->Count()) return -1;
  return StrToIntDef(FImageIndexes->Strings(index), -1);
}

// Fills any gap with "-1" before it stores the value: on an empty list, setting index 2 to 7
// leaves -1, -1, 7. A negative index is ignored.
void TVadOfficeStatusPanel::SetImageIndexes(int index, int value) {
  if (index < 0) return;
  while (FImageIndexes->Count() <= index) FImageIndexes->Add(u"-1");
  FImageIndexes->SetStrings(index, IntToStr(value));
}

void TVadOfficeStatusPanel::SetText(const String& value) {
  // This test matters for the timer, which sets the clock and key texts on each tick: an unchanged
  // text causes no resizing and no repaint. It also means that setting the same text again can't
  // be used to force a repaint.
  if (FText == value) return;
  FText = value;
  Changed(false);
}

void TVadOfficeStatusPanel::SetAutoSize(bool value) {
  if (FAutoSize == value) return;
  FAutoSize = value;
  Changed(false);
}

void TVadOfficeStatusPanel::SetAnimationImages(TCustomImageList* value) {
  if (FAnimationImages == value) return;
  FAnimationImages = value;
  // Asks the image list to tell the bar when it is freed. The bar's Notification then clears the
  // pointer in the panel, which would otherwise dangle.
  if (TVadOfficeStatusBar* bar = StatusBar(); bar && value) value->FreeNotification(bar);
  Changed(false);
}

// Copies the settings into the panel's own style; the caller keeps the object it passed, which
// must not be null.
void TVadOfficeStatusPanel::SetProgress(TProgressStyle* value) {
  FProgress->Assign(*value);
  Changed(false);
}

// Setting a direction explicitly cuts the panel loose from the bar, so later changes to the bar's
// direction pass it by until SetParentBiDiMode(true).
void TVadOfficeStatusPanel::SetBiDiMode(TBiDiMode value) {
  FBiDiMode = value;
  FParentBiDiMode = false;
}

// Turning this on takes the bar's direction at once. Turning it off leaves the current direction
// in place.
void TVadOfficeStatusPanel::SetParentBiDiMode(bool value) {
  FParentBiDiMode = value;
  if (TVadOfficeStatusBar* bar = StatusBar(); bar && value) FBiDiMode = bar->BiDiMode();
}

// The image list must be set, as UpdateTimedPanels checks before it calls. The index wraps after
// the last image, and with an empty list it stays at 0.
void TVadOfficeStatusPanel::AdvanceAnimation() {
  ++FAnimationIndex;
  if (FAnimationIndex >= FAnimationImages->Count()) FAnimationIndex = 0;
}

TVadOfficeStatusPanels::TVadOfficeStatusPanels(TVadOfficeStatusBar* owner)
    : TCollection(owner, ItemClassOf<TVadOfficeStatusPanel>()), FStatusBar(owner) {}

// Widths are settled first, because the rectangle invalidated next depends on them. UpdateWindow
// then paints that area at once instead of waiting for the message queue, and PanelsChanged marks
// the whole bar, since one panel's new width can move its neighbours. A null item stands for a
// change to the whole collection.
void TVadOfficeStatusPanels::Update(TCollectionItem* item) {
  FStatusBar->AutoSizePanels();
  if (item) FStatusBar->InvalidatePanel(item->Index());
  if (FStatusBar->HandleAllocated()) UpdateWindow(FStatusBar->Handle());
  FStatusBar->PanelsChanged();
}

TDummyHintControl::TDummyHintControl(TComponent* owner)
    : TControl(owner), FOfficeHint(std::make_unique<TVadHintInfo>()) {
  // The control is never meant to be seen: it only carries hint data, and CMHintShow names it as
  // the control that the hint belongs to.
  SetVisible(false);
}

TDummyHintControl::~TDummyHintControl() = default;

// ---- bar: life ----

TVadOfficeStatusBar::TVadOfficeStatusBar(TComponent* owner)
    : TCustomControl(owner), FPanels(std::make_unique<TVadOfficeStatusPanels>(this)) {
  // Owned by the bar as a component, so it is freed with the bar and is there to fall back on
  // whenever no other styler is assigned. FCurrentStyler can therefore be used without a null
  // test.
  FInternalStyler = new TCustomVadOfficeStatusBarStyler(this);
  FInternalStyler->SetName(u"InternalStyler");
  FCurrentStyler = FInternalStyler;
  FInternalStyler->RegisterStatusBar(this);
  FDummyHint = new TDummyHintControl(this);
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), Width(), 19);
  SetAlign(alBottom);
  SetParentFont(false);
  SetDoubleBuffered(true);
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csDoubleClicks);
}

TVadOfficeStatusBar::~TVadOfficeStatusBar() {
  // Panels go first, while the bar is still whole. The smart pointer becomes null before the
  // collection is deleted, so updates raised while the panels go find no panels and stop at the
  // null tests in AutoSizePanels, GetPanelRect and PanelsChanged.
  FPanels.reset();
  if (FStyler) {
    // An assigned styler can outlive the bar, so both links back to the bar are cut here;
    // otherwise the styler would later call a freed object.
    FStyler->UnregisterStatusBar(this);
    FStyler->RemoveFreeNotification(this);
  }
  FStyler = nullptr;
  FCurrentStyler = FInternalStyler;
}

void TVadOfficeStatusBar::Loaded() {
  // Must come first: it ends the loading state, and ApplySystemFont and AutoSizePanels return
  // early while that state is set. Below it, the unscaled height is saved before scaling changes
  // it, and the clock texts and the font are put in place before the panels are measured with
  // them.
  TCustomControl::Loaded();
  FDesignHeight = Height();
  ApplyDpiHeight();
  FLoadedCursor = Cursor();
  UpdateTimedPanels();
  ApplySystemFont();
  AutoSizePanels();
}

// Scales from the saved design height, not the current one, so repeated calls don't compound.
void TVadOfficeStatusBar::ApplyDpiHeight() {
  HDC dc = GetDC(nullptr);
  const float factor = CalcDPIScale(true, dc);
  ReleaseDC(nullptr, dc);
  int height = int(std::lround(factor * float(FDesignHeight)));
  // Keeps the height odd: 19 at a factor of 1.25 is 23.75, which rounds to 24 and becomes 25.
  if (height % 2 == 0) ++height;
  SetHeight(height);
}

void TVadOfficeStatusBar::ChangeScale(int m, int d) {
  TCustomControl::ChangeScale(m, d);
  auto* form = dynamic_cast<TCustomForm*>(Parent());
  // Replaces the height that the base class has just scaled with one worked out from the design
  // height. During loading this is left to Loaded, which records the design height first.
  if (form && !ComponentState().Contains(csLoading)) {
    HDC dc = GetDC(nullptr);
    SetHeight(int(std::lround(CalcDPIScale(true, dc) * float(FDesignHeight))));
    ReleaseDC(nullptr, dc);
  }
}

void TVadOfficeStatusBar::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Cleared even while the bar is being destroyed; the pointers below are left alone in that case.
  if (component == FContainer) FContainer = nullptr;
  if (ComponentState().Contains(csDestroying)) return;
  if (component == FImages) FImages = nullptr;
  if (component == FDisabledImages) FDisabledImages = nullptr;
  if (component == FStyler) {
    FStyler = nullptr;
    FCurrentStyler = FInternalStyler;
    Invalidate();
  }
  // A removal can be reported at a time when the panel collection doesn't exist, such as after the
  // destructor has released it.
  if (!FPanels) return;
  for (int i = 0; i < FPanels->Count(); ++i)
    if (FPanels->Items(i)->AnimationImages() == component) FPanels->Items(i)->ClearAnimationImages();
}

void TVadOfficeStatusBar::CreateWnd() {
  TCustomControl::CreateWnd();
  // The timer belongs to the window handle, so it has to be started again each time the window is
  // recreated, for example after a colour change. WM_DESTROY stops it while the handle is still
  // valid.
  SetTimer(Handle(), kTimerId, 100, nullptr);
}

void TVadOfficeStatusBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_TIMER:
      if (message.WParam == kTimerId) {
        OnTimerTick();
        return;
      }
      break;
    case WM_DESTROY: KillTimer(Handle(), kTimerId); break;
    // Answers with the length of the simple text and doesn't pass the message on, whatever the
    // panels show.
    case WM_GETTEXTLENGTH: message.Result = LRESULT(FSimpleText.size()); return;
    case WM_SETTINGCHANGE:
      // Only these two parameter values reload the font; each settings message still goes on to
      // the base class.
      if (message.WParam == 0 || message.WParam == 42) ApplySystemFont();
      break;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

// ---- styling ----

void TVadOfficeStatusBar::SetStyler(TCustomVadOfficeStatusBarStyler* value) {
  if (value == FStyler) return;
  // The old styler is released completely before the new one is stored, so a styler that is no
  // longer used can't notify this bar. Null is allowed and brings back the internal styler.
  // FreeNotification lets Notification do the same if the new styler is freed first.
  if (FStyler) {
    FStyler->UnregisterStatusBar(this);
    FStyler->RemoveFreeNotification(this);
  }
  FStyler = value;
  FCurrentStyler = value ? value : FInternalStyler;
  if (value) {
    value->RegisterStatusBar(this);
    value->FreeNotification(this);
  }
  Invalidate();
}

void TVadOfficeStatusBar::RemoveStyler() {
  FCurrentStyler = FInternalStyler;
  FInternalStyler->RegisterStatusBar(this);
  Invalidate();
}

namespace {

// Gives all four gradient colours of a state the same value, which makes the fill flat. The normal
// state uses the colours passed in, while the hot and down states come from the Hover and Selected
// tones, so the light and dark sets react alike.
void FillSet(TVistaBackground& set, TColor fill, TColor text, const TColorTones& tones) {
  set.SetBorderColor(clNone);
  set.SetColor(fill), set.SetColorTo(fill), set.SetColorMirror(fill), set.SetColorMirrorTo(fill);
  set.SetTextColor(text);
  const TColor hot = tones.Hover.BrushColor;
  set.SetColorHot(hot), set.SetColorHotTo(hot), set.SetColorMirrorHot(hot), set.SetColorMirrorHotTo(hot);
  set.SetBorderColorHot(tones.Hover.BorderColor);
  set.SetTextColorHot(tones.Hover.TextColor);
  const TColor down = tones.Selected.BrushColor;
  set.SetColorDown(down), set.SetColorDownTo(down), set.SetColorMirrorDown(down), set.SetColorMirrorDownTo(down);
  set.SetBorderColorDown(tones.Selected.BorderColor);
  set.SetTextColorDown(tones.Selected.TextColor);
}

}  // namespace

// Writes into the current styler object itself, not into a copy, so an assigned styler keeps these
// colours. FMetro, set when the tones aren't empty, also switches off the special border handling
// in WMNCHitTest. The light set takes the background tone and the dark set the foreground tone.
void TVadOfficeStatusBar::SetColorTones(const TColorTones& tones) {
  FMetro = !IsColorTonesEmpty(tones);
  FCurrentStyler->SetBorderColor(tones.Background.BorderColor);
  FillSet(*FCurrentStyler->PanelAppearanceLight(), tones.Background.BrushColor, tones.Background.TextColor, tones);
  FillSet(*FCurrentStyler->PanelAppearanceDark(), tones.Foreground.BrushColor, tones.Foreground.TextColor, tones);
  Invalidate();
}

// ---- layout ----

void TVadOfficeStatusBar::SetStretchPanel(int value) {
  // -1 means that no panel stretches. Any other index is checked against the panels present now,
  // so the panels have to be added before this is set; a bad index is ignored.
  if (value < -1 || value >= FPanels->Count()) return;
  Store(FStretchPanel, value);
}

// Works the edges out from the left each time, with nothing cached. With a bar width of 300, panel
// widths of 50, 80 and 60 and panel 1 stretching, the fixed widths add up to 110, so the panels
// span 0 to 50, 50 to 240 and 240 to 299. Without a stretching panel the last one takes the rest.
// A bad index gives a rectangle of -1s, which callers recognise by its negative left edge.
TRect TVadOfficeStatusBar::GetPanelRect(int index) const {
  const int count = FPanels ? FPanels->Count() : 0;
  if (index < 0 || index >= count) return TRect{-1, -1, -1, -1};
  const bool stretching = FStretchPanel >= 0 && FStretchPanel < count;
  int fixed = 0;
  for (int k = 0; k < count; ++k)
    if (k != FStretchPanel) fixed += FPanels->Items(k)->Width();
  int x = 0;
  // Needs no end condition, because the index was checked above and the loop returns on reaching
  // it.
  for (int k = 0;; ++k) {
    int right;
    // When the other panels are wider than the bar, the remainder is negative; taking at least x
    // gives an empty panel instead of a reversed rectangle.
    if (stretching && k == FStretchPanel) right = std::max(x, x + (Width() - fixed));
    else if (k == count - 1) right = std::max(x, Width() - 1);
    else right = x + FPanels->Items(k)->Width();
    if (k == index) return TRect{x, 1, right, Height() - 1};
    x = right;
  }
}

// Both edges count as inside, and the scan runs from the left, so a shared edge belongs to the
// left panel: where one panel spans 0 to 50 and the next starts at 50, x = 50 gives the first.
// Only x is tested, so callers that care about the vertical position check y themselves.
int TVadOfficeStatusBar::GetPanel(int x) const {
  for (int i = 0; i < FPanels->Count(); ++i) {
    const TRect r = GetPanelRect(i);
    if (r.Left <= x && x <= r.Right) return i;
  }
  return -1;
}

void TVadOfficeStatusBar::InvalidatePanel(int index) {
  if (!HandleAllocated()) return;
  const TRect r = GetPanelRect(index);
  // An index without a panel, -1 included, repaints the whole bar rather than nothing.
  if (r.Left < 0) {
    InvalidateRect(Handle(), nullptr, FALSE);
    return;
  }
  RECT area{r.Left, r.Top, r.Right, r.Bottom};
  InvalidateRect(Handle(), &area, FALSE);
}

// Stays quiet inside BeginUpdate and EndUpdate, so a batch of changes doesn't repaint for each
// one.
void TVadOfficeStatusBar::PanelsChanged() {
  if (FPanels && FPanels->UpdateCount() == 0) Invalidate();
}

void TVadOfficeStatusBar::FlipChildren(bool) {
  if (!HandleAllocated() || FSimplePanel || FPanels->Count() == 0) return;
  const int count = FPanels->Count();
  int w = ClientWidth();
  // What remains is the width the last panel really fills, not its stored width. With a client
  // width of 300 and panels of 50, 80 and 60, that is 170; after the reversal the first panel gets
  // 170 and the last gets 50, so the mirrored layout still fills the bar.
  for (int i = 0; i < count - 1; ++i) w -= FPanels->Items(i)->Width();
  const int firstWidth = FPanels->Items(0)->Width();
  // The reversal reads from a copy, because writing the panels in place would overwrite the second
  // half before it was read.
  TVadOfficeStatusPanels copy(this);
  copy.Assign(*FPanels);
  FPanels->BeginUpdate();
  for (int i = 0; i < count; ++i) FPanels->Items(i)->Assign(*copy.Items(count - 1 - i));
  if (count >= 2) {
    FPanels->Items(count - 1)->SetWidth(firstWidth);
    FPanels->Items(0)->SetWidth(w);
  }
  FPanels->EndUpdate();
}

// ---- timer ----

void TVadOfficeStatusBar::OnTimerTick() {
  UpdateTimedPanels();
  // Panels are updated first, so they see the count run from 0 to 10 and start over: eleven ticks,
  // or about 1.1 seconds. The blink and animation tests below depend on that range.
  if (++FTimerCount > 10) FTimerCount = 0;
}

namespace {

// The low bit of GetKeyState tells whether the key is switched on; whether it is held down is in
// the high bit.
bool KeyToggled(int key) { return (GetKeyState(key) & 1) != 0; }

// Changes only the letters a to z, which is enough to find a tag written in either case.
String UpperCased(String s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

}  // namespace

void TVadOfficeStatusBar::UpdateTimedPanels() {
  if (ComponentState().Contains(csDestroying)) return;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TVadOfficeStatusPanel& panel = *FPanels->Items(i);
    switch (panel.Style()) {
      case psHTML:
        // Blinking text is refreshed twice in each timer cycle. SetText ignores an equal text, so
        // the text is emptied and put back to force the repaint; the local copy is needed because
        // the first call wipes the original.
        if ((FTimerCount == 5 || FTimerCount == 10) && UpperCased(panel.Text()).find(u"<BLINK") != String::npos) {
          const String text = panel.Text();
          panel.SetText(String());
          panel.SetText(text);
        }
        break;
      case psTime: panel.SetText(FormatDateTime(panel.TimeFormat(), Now())); break;
      case psDate: panel.SetText(FormatDateTime(panel.DateFormat(), Now())); break;
      case psNumLock: panel.SetText(KeyToggled(VK_NUMLOCK) ? u"NUM" : u""); break;
      case psCapsLock: panel.SetText(KeyToggled(VK_CAPITAL) ? u"CAP" : u""); break;
      case psScrollLock: panel.SetText(KeyToggled(VK_SCROLL) ? u"SCRL" : u""); break;
      case psAnimation:
        // A delay of 2 moves the picture on at counts 0, 3, 6 and 9, then at 0 again. The count
        // never passes 10, so any delay of 10 or more gives one step per timer cycle.
        if (panel.AnimationImages() && FTimerCount % (panel.AnimationDelay() + 1) == 0) {
          panel.AdvanceAnimation();
          const String text = panel.Text();
          // The picture changes but the text doesn't, so a different text is set for a moment to
          // make the panel report a change.
          panel.SetText(u"*");
          panel.SetText(text);
        }
        break;
      default: break;
    }
  }
}

// ---- auto-size ----

namespace {

bool AnyAutoSized(const TVadOfficeStatusPanels& panels) {
  for (int i = 0; i < panels.Count(); ++i)
    if (panels.Items(i)->AutoSize()) return true;
  return false;
}

}  // namespace

void TVadOfficeStatusBar::AutoSizePanels() {
  if (!FPanels || FSizingPanels || ComponentState().Contains(csLoading)) return;
  if (!AnyAutoSized(*FPanels)) return;
  // Setting a width can lead back here through the collection's Update, so the flag stops the
  // recursion. The scope guard resets it on every way out, exceptions included; left set, it would
  // switch auto-sizing off for good.
  FSizingPanels = true;
  const TScopeExit done([this] { FSizingPanels = false; });
  // Measuring on a small bitmap needs no window handle, so sizes can be worked out before the
  // window exists.
  TBitmap measure;
  measure.SetSize(1, 1);
  TCanvas& canvas = *measure.Canvas();
  canvas.SetFont(Font());
  for (int i = 0; i < FPanels->Count(); ++i) {
    TVadOfficeStatusPanel& panel = *FPanels->Items(i);
    if (!panel.AutoSize()) continue;
    const int last = FPanels->Count() - 1;
    if (panel.Style() == psHTML) {
      String anchor, title;
      int w = 0, h = 0;
      HTMLPass(canvas, panel.Text(), TRect{0, 0, 1000, 100}, true, true, FTimerCount > 5, false, false, 0, 0, anchor,
               title, w, h);
      panel.SetWidth(std::max(panel.MinWidth(), w + 10));
      continue;
    }
    String text;
    int imageWidth = 0;
    switch (panel.Style()) {
      case psText:
      case psTime:
      case psDate: text = panel.Text(); break;
      // Key panels are measured by their full caption, because their real text is empty while the
      // key is off. The width therefore doesn't jump when the key is pressed.
      case psNumLock: text = u"NUM"; break;
      case psCapsLock: text = u"CAP"; break;
      case psScrollLock: text = u"SCRL"; break;
      case psImage:
        text = panel.Text();
        if (FImages && panel.ImageIndex() >= 0) imageWidth = FImages->Width();
        break;
      default: break;
    }
    // With nothing to measure, the panel keeps the width it has, even if it shows an image.
    if (text.empty()) continue;
    TRect extent;
    DrawPanelText(&canvas, panel.Alignment(), kPanelTextFormats[0], TRect{0, 0, 1000, 100}, text, Font(), true, false,
                  FAntiAlias, true, false, extent);
    // Text 40 wide with a 16-wide image gives 40 + 16 + 12 = 68. The grip's 16 is added after the
    // minimum is applied, so a last panel held at a minimum of 20 becomes 36 and the grip doesn't
    // use up its room.
    const int w = extent.Right - extent.Left + imageWidth + 12;
    const int grip = FSizeGrip && i == last ? 16 : 0;
    panel.SetWidth(std::max(w, panel.MinWidth()) + grip);
  }
}

// ---- fonts ----

// A bar set to take its window's font keeps it.
void TVadOfficeStatusBar::ApplySystemFont() {
  if (!FUseSystemFont || ParentFont() || ComponentState().Contains(csLoading)) return;
  // Copies the font's settings into the bar's own font, so the shared hint font isn't tied to this
  // bar.
  Font()->Assign(*Screen->HintFont());
}

void TVadOfficeStatusBar::SetUseSystemFont(bool value) {
  FUseSystemFont = value;
  if (!value) return;
  // Has to come before ApplySystemFont, which does nothing while the parent's font is in use.
  // Turning the option off leaves the current font as it is.
  SetParentFont(false);
  ApplySystemFont();
}

void TVadOfficeStatusBar::SetSizeGrip(bool value) {
  Store(FSizeGrip, value);
  // The last panel's automatic width includes room for the grip, so it has to be worked out again.
  AutoSizePanels();
}

void TVadOfficeStatusBar::CMFontChanged(TMessage& message) {
  TCustomControl::CMFontChanged(message);
  AutoSizePanels();
}

void TVadOfficeStatusBar::CMSysFontChanged(TMessage& message) {
  TCustomControl::CMSysFontChanged(message);
  ApplySystemFont();
}

void TVadOfficeStatusBar::CMColorChanged(TMessage& message) {
  TCustomControl::CMColorChanged(message);
  // Without a window there is nothing to rebuild, and the new colour is picked up when one is
  // created.
  if (HandleAllocated()) RecreateWnd();
}

void TVadOfficeStatusBar::CMBiDiModeChanged(TMessage& message) {
  TCustomControl::CMBiDiModeChanged(message);
  for (int i = 0; i < FPanels->Count(); ++i)
    if (FPanels->Items(i)->ParentBiDiMode()) FPanels->Items(i)->SetParentBiDiMode(true);
}

// Tells Windows that the background is already erased, which avoids flicker but means that
// painting has to cover the whole bar.
void TVadOfficeStatusBar::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

void TVadOfficeStatusBar::WMSize(TMessage& message) {
  if (!ComponentState().Contains(csLoading)) TCustomControl::WMSize(message);
  // The last or stretching panel depends on the bar's width, so the whole bar is marked and then
  // painted at once to keep up with a window being dragged.
  Invalidate();
  if (HandleAllocated()) UpdateWindow(Handle());
}

// ---- hints ----

bool TVadOfficeStatusBar::FireOnHint() {
  if (!OnHint) return false;
  Fire(OnHint, this);
  return true;
}

// A handler takes precedence over the automatic display, and with AutoHint off it isn't called at
// all. The handler may have freed the bar, so that path returns without reading another field.
bool TVadOfficeStatusBar::ExecuteHint(const String& hintText) {
  if (!FAutoHint || FireOnHint()) return false;
  if (FSimplePanel || FPanels->Count() == 0) SetSimpleText(hintText);
  else FPanels->Items(0)->SetText(hintText);
  return true;
}

// The application's hint action (the hint of the control under the mouse) ends here.
// OnHint may free the bar, its parent or its form: the hint is then spent, and neither the bar nor
// the tree it stood in is touched again.
bool TVadOfficeStatusBar::ExecuteAction(TBasicAction* action) {
  auto* hint = dynamic_cast<THintAction*>(action);
  if (!hint) return TCustomControl::ExecuteAction(action);
  const TGuard<TVadOfficeStatusBar> self(this);
  if (ExecuteHint(hint->Hint())) return true;
  // A false result above doesn't tell whether the hint was declined or a handler ran, so the guard
  // decides: a freed bar reports the action as handled, and a living one lets the base class try.
  return !self || TCustomControl::ExecuteAction(action);
}

void TVadOfficeStatusBar::CMHintShow(TMessage& message) {
  message.Result = 0;
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  if (!info) return;
  const int i = GetPanel(info->CursorPos.X);
  if (i < 0 || i >= FPanels->Count()) return;
  TVadOfficeStatusPanel& panel = *FPanels->Items(i);
  FDummyHint->SetOfficeHint(panel.OfficeHint());
  String anchor, title;
  // AnchorAt can succeed with both strings empty, so they are tested as well. It needs client
  // coordinates and has to run before the cursor position is replaced below.
  if (panel.Style() == psHTML && FAnchorHint && AnchorAt(info->CursorPos.X, info->CursorPos.Y, anchor, title) &&
      !(anchor.empty() && title.empty())) {
    const TPoint screen = ClientToScreen(info->CursorPos);
    // Puts the hint 10 pixels right of and 10 above the pointer, now in screen coordinates.
    info->CursorPos = TPoint{screen.X + 10, screen.Y - 10};
    // The panel's own title would not fit a link, so it is blanked and the link's title, or its
    // target when it has none, becomes the text. This has to follow SetOfficeHint, which brings in
    // the panel's hint.
    FDummyHint->OfficeHint()->SetTitle(String());
    const String text = title.empty() ? anchor : title;
    info->HintStr = text;
    FDummyHint->OfficeHint()->Notes()->SetText(text);
  }
  info->HintControl = FDummyHint;
}

// ---- links ----

bool TVadOfficeStatusBar::HTMLPass(TCanvas& canvas, const String& text, const TRect& r, bool hitTest, bool wordWrap,
                                   bool blink, bool keepColors, bool underlineHoveredOnly, int x, int y, String& anchor,
                                   String& title, int& w, int& h) {
  // Measuring and hit testing share this one call and its drawing settings, so a link is looked
  // for in the same layout that was measured. The text size comes back in w and h; the results
  // held in these locals are dropped.
  String plain;
  int links = 0, hitIndex = 0;
  TRect hitRect;
  return DrawHTMLText(&canvas, text, r, FImages, x, y, -1, -1, 1, hitTest, false, false, keepColors, blink,
                      underlineHoveredOnly, wordWrap, 1.0, FURLColor, clNone, clNone, clGray, anchor, plain, title, w,
                      h, links, hitIndex, hitRect, nullptr, FContainer, 0, bdLeftToRight);
}

// Finds the link under a point by laying the text out again in the panel's inner rectangle. False
// means no panel or no hit, and callers also test for an empty anchor.
bool TVadOfficeStatusBar::AnchorAt(int x, int y, String& anchor, String& title) {
  TBitmap measure;
  measure.SetSize(std::max(1, Width()), std::max(1, Height()));
  TCanvas& canvas = *measure.Canvas();
  canvas.SetFont(Font());
  String text;
  TRect r;
  int w = 0, h = 0;
  if (FSimplePanel) {
    text = FSimpleText;
    r = TRect{1, 1, Width() - 1, Height() - 1};
  } else {
    const int i = GetPanel(x);
    if (i < 0) return false;
    const TVadOfficeStatusPanel& panel = *FPanels->Items(i);
    text = panel.Text();
    r = GetPanelRect(i);
    r.Left += panel.HTMLOffsetX() + 2;
    r.Top += panel.HTMLOffsetY() + 2;
    r.Right -= 2;
    if (i == FPanels->Count() - 1 && SizeGripVisible()) r.Right -= 15;
    // Text that isn't left-aligned is measured first to learn how far to move it. In a space from
    // 100 to 200 with text 40 wide, 60 is free: centred text starts at 130, and right-aligned text
    // with an offset of 1 starts at 159. Separate strings are used so the measuring pass can't
    // leave a link in the caller's results.
    if (panel.Alignment() != taLeftJustify) {
      String a, t;
      HTMLPass(canvas, text, r, true, true, true, true, false, 0, 0, a, t, w, h);
      const int free = r.Right - r.Left - w;
      if (panel.Alignment() == taRightJustify && free > 0) r.Left = r.Right - w - panel.HTMLOffsetX();
      if (panel.Alignment() == taCenter) r.Left += free / 2;
    }
  }
  return HTMLPass(canvas, text, r, true, true, true, true, false, x, y, anchor, title, w, h);
}

// ---- mouse ----

void TVadOfficeStatusBar::SetHotPanel(int index) {
  if (index == FHotPanel) return;
  const int old = FHotPanel;
  FHotPanel = index;
  InvalidatePanel(old);
  if (index >= 0) InvalidatePanel(index);
}

void TVadOfficeStatusBar::SetDownPanel(int index) {
  if (index == FDownPanel) return;
  const int old = FDownPanel;
  FDownPanel = index;
  InvalidatePanel(old);
  if (index >= 0) InvalidatePanel(index);
}

void TVadOfficeStatusBar::MouseMove(TShiftState shift, int x, int y) {
  String anchor, title;
  const bool found = AnchorAt(x, y, anchor, title) && !anchor.empty();
  const int i = GetPanel(x);
  if (i != FMousePanel) {
    // Drops the hint of the panel just left, so the next one can be asked for the new panel.
    Application->CancelHint();
    FMousePanel = i;
  }
  if (i < 0) SetHotPanel(-1);
  else if (i != FHotPanel) SetHotPanel(FPanels->Items(i)->Button() && y > 0 && y < Height() ? i : -1);
  // The link handlers may free the bar or its form.
  const TGuard<TVadOfficeStatusBar> self(this);
  if (found) {
    // The cursor doubles as the record of being over a link. Leaving resets it to the default, so
    // coming back to the same link raises the enter event again, while moving within one link
    // doesn't. Fields and cursor are set before the event, as the bar may not survive it.
    if (Cursor() == crDefault || anchor != FAnchor) {
      FAnchor = anchor;
      SetCursor(crHandPoint);
      if (FAnchorHint) Application->CancelHint();
      Fire(OnAnchorEnter, this, anchor);
    }
  } else if (Cursor() == crHandPoint && FLoadedCursor != crHandPoint) {
    SetCursor(crDefault);
    Fire(OnAnchorExit, this, String());
  }
  if (self) TCustomControl::MouseMove(shift, x, y);
}

void TVadOfficeStatusBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Each handler may free the bar, its parent or the form.
  const TGuard<TVadOfficeStatusBar> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self) return;
  // Found once, so both click events get the same panel number even if a handler changes the
  // panels. A click beyond the panels reports -1.
  const int i = GetPanel(x);
  if (i < 0) SetDownPanel(-1);
  else if (i != FDownPanel) SetDownPanel(FPanels->Items(i)->Button() && y > 0 && y < Height() ? i : -1);
  if (button == mbLeft) Fire(OnPanelClick, this, i);
  if (!self) return;
  if (button == mbRight) Fire(OnPanelRightClick, this, i);
  if (!self) return;
  String anchor, title;
  // Looked up after the click handlers, so it uses the panels as those handlers left them.
  if (!AnchorAt(x, y, anchor, title) || anchor.empty()) return;
  FollowHTMLLink(anchor, [this](const String& target) { Fire(OnAnchorClick, this, target); });
}

void TVadOfficeStatusBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadOfficeStatusBar> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (self) SetDownPanel(-1);
}

void TVadOfficeStatusBar::CMMouseLeave(TMessage& message) {
  const TGuard<TVadOfficeStatusBar> self(this);
  TCustomControl::CMMouseLeave(message);
  if (!self) return;
  // No further mouse move arrives once the pointer has left, so both highlights have to be cleared
  // here.
  SetDownPanel(-1);
  SetHotPanel(-1);
}

// ---- size grip ----

TCustomForm* TVadOfficeStatusBar::ParentForm() const { return dynamic_cast<TCustomForm*>(Parent()); }

bool TVadOfficeStatusBar::ParentFormBorderSizeable() const {
  auto* form = dynamic_cast<TForm*>(Parent());
  return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

// A form with a ribbon directly on it counts as sizable whatever its border style says.
bool TVadOfficeStatusBar::IsParentFormSizable() const {
  TCustomForm* form = ParentForm();
  if (!form) return false;
  for (int i = 0; i < form->ControlCount(); ++i)
    if (dynamic_cast<IVadRibbonPager*>(form->Controls(i))) return true;
  return ParentFormBorderSizeable();
}

bool TVadOfficeStatusBar::SizeGripVisible() const {
  if (!FSizeGrip || !IsParentFormSizable()) return false;
  auto* form = dynamic_cast<TForm*>(Parent());
  // A parent that isn't a TForm offers no window state to test here, so its grip stays visible.
  return !form || form->WindowState() != wsMaximized;
}

void TVadOfficeStatusBar::WMNCHitTest(TMessage& message) {
  // Fills in the result that the corner test below compares with HTCLIENT, so it has to run first.
  TCustomControl::WMNCHitTest(message);
  if (ComponentState().Contains(csDesigning) || !ParentFormBorderSizeable() || FMetro) return;
  constexpr LRESULT kBottomRightBorder = 17;
  // Each half is read as a signed 16-bit number, because screens left of or above the main one
  // have negative coordinates: 0xFFF6 means -10, not 65526.
  const TPoint p = ScreenToClient(TPoint{int16_t(message.LParam & 0xFFFF), int16_t((message.LParam >> 16) & 0xFFFF)});
  const int arrowW = GetSystemMetrics(SM_CXHSCROLL), arrowH = GetSystemMetrics(SM_CYHSCROLL);
  // The corner, as large as a scroll bar arrow, reports itself as the window's bottom-right
  // border, so it behaves as a sizing corner.
  if (p.X > Width() - arrowW && p.Y > Height() - arrowH && message.Result == HTCLIENT && SizeGripVisible()) {
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    message.Result = kBottomRightBorder;
  } else if (p.X > Width() - 4 || p.Y > Height() - 4) {
    // Lets the form underneath receive the hit near the right and bottom edges, so its own border
    // stays reachable. At a width of 300, that covers x from 297 to 299.
    message.Result = HTTRANSPARENT;
  }
}

void RegisterOfficeStatusBarClasses() {
  RegisterOfficeStatusBarStylerClasses();
  RegisterClasses<TVadOfficeStatusBar>();
}

// Each default has to match the value a new object starts with, because a property at its default
// needs no entry in saved text. Change the two together.
KES_PUBLISHED_CPP(TProgressStyle) {
  using C = TProgressStyle;
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"BackGround", &C::BackGround, &C::SetBackGround).AsNamedInteger(color).Default(clNone);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color).Default(clBlack);
  b.Property(u"CompletionSmooth", &C::CompletionSmooth, &C::SetCompletionSmooth).Default(false);
  b.Property(u"Indication", &C::Indication, &C::SetIndication).Default(piPercentage);
  b.Property(u"Level0Color", &C::Level0Color, &C::SetLevel0Color).AsNamedInteger(color).Default(clLime);
  b.Property(u"Level0ColorTo", &C::Level0ColorTo, &C::SetLevel0ColorTo).AsNamedInteger(color).Default(14811105);
  b.Property(u"Level1Color", &C::Level1Color, &C::SetLevel1Color).AsNamedInteger(color).Default(clYellow);
  b.Property(u"Level1ColorTo", &C::Level1ColorTo, &C::SetLevel1ColorTo).AsNamedInteger(color).Default(13303807);
  b.Property(u"Level2Color", &C::Level2Color, &C::SetLevel2Color).AsNamedInteger(color).Default(5483007);
  b.Property(u"Level2ColorTo", &C::Level2ColorTo, &C::SetLevel2ColorTo).AsNamedInteger(color).Default(11064319);
  b.Property(u"Level3Color", &C::Level3Color, &C::SetLevel3Color).AsNamedInteger(color).Default(clRed);
  b.Property(u"Level3ColorTo", &C::Level3ColorTo, &C::SetLevel3ColorTo).AsNamedInteger(color).Default(13290239);
  b.Property(u"Level1Perc", &C::Level1Perc, &C::SetLevel1Perc).Default(70);
  b.Property(u"Level2Perc", &C::Level2Perc, &C::SetLevel2Perc).Default(90);
  b.Property(u"Min", &C::Min, &C::SetMin).Default(0);
  b.Property(u"Max", &C::Max, &C::SetMax).Default(100);
  b.Property(u"Position", &C::Position, &C::SetPosition).Default(0);
  b.Property(u"Prefix", &C::Prefix, &C::SetPrefix);
  b.Property(u"ShowBorder", &C::ShowBorder, &C::SetShowBorder).Default(false);
  b.Property(u"ShowGradient", &C::ShowGradient, &C::SetShowGradient).Default(true);
  b.Property(u"ShowPercentage", &C::ShowPercentage, &C::SetShowPercentage).Default(true);
  b.Property(u"Stacked", &C::Stacked, &C::SetStacked).Default(false);
  b.Property(u"Suffix", &C::Suffix, &C::SetSuffix);
}

KES_PUBLISHED_CPP(TVadOfficeStatusPanel) {
  using C = TVadOfficeStatusPanel;
  b.Property(u"Alignment", &C::Alignment, &C::SetAlignment).Default(taLeftJustify);
  b.Property(u"AnimationImages", &C::AnimationImagesComponent, &C::SetAnimationImagesComponent);
  b.Property(u"Animated", &C::Animated, &C::SetAnimated).Default(false);
  b.Property(u"AnimationDelay", &C::AnimationDelay, &C::SetAnimationDelay).Default(0);
  b.Property(u"AppearanceStyle", &C::AppearanceStyle, &C::SetAppearanceStyle).Default(psLight);
  b.Property(u"AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
  b.Property(u"BiDiMode", &C::BiDiMode, &C::SetBiDiMode).Default(bdLeftToRight);
  b.Property(u"Button", &C::Button, &C::SetButton).Default(false);
  // Has no default, as does TimeFormat, because a new panel takes its formats from the system's
  // regional settings.
  b.Property(u"DateFormat", &C::DateFormat, &C::SetDateFormat);
  b.Property(u"Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  b.Property(u"HTMLOffsetX", &C::HTMLOffsetX, &C::SetHTMLOffsetX).Default(1);
  b.Property(u"HTMLOffsetY", &C::HTMLOffsetY, &C::SetHTMLOffsetY).Default(1);
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"MinWidth", &C::MinWidth, &C::SetMinWidth).Default(20);
  b.Property(u"OfficeHint", &C::OfficeHint, &C::SetOfficeHint);
  b.Property(u"ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode).Default(true);
  b.Property(u"Progress", &C::Progress, &C::SetProgress);
  b.Property(u"Style", &C::Style, &C::SetStyle).Default(psHTML);
  b.Property(u"Text", &C::Text, &C::SetText).Stored(&C::IsTextStored);
  b.Property(u"TimeFormat", &C::TimeFormat, &C::SetTimeFormat);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(50);
}

KES_PUBLISHED_CPP(TVadOfficeStatusPanels) {}

KES_PUBLISHED_CPP(TDummyHintControl) {
  b.Property(u"OfficeHint", &TDummyHintControl::OfficeHint, &TDummyHintControl::SetOfficeHint);
}

KES_PUBLISHED_CPP(TVadOfficeStatusBar) {
  using C = TVadOfficeStatusBar;
  // Published with the values the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"Align", &C::Align, &C::SetAlign).Default(alBottom);
  b.Property(u"DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered).Default(true);
  b.Property(u"ParentFont", &C::ParentFont, &C::SetParentFont).Default(false);
  b.Property(u"Font", &C::Font, &C::SetFont).Stored(&C::IsOwnFontStored);
  b.Property(u"AnchorHint", &C::AnchorHint, &C::SetAnchorHint).Default(false);
  b.Property(u"AntiAlias", &C::AntiAlias, &C::SetAntiAlias).Default(aaClearType);
  b.Property(u"AutoHint", &C::AutoHint, &C::SetAutoHint).Default(false);
  b.Property(u"DisabledImages", &C::DisabledImagesComponent, &C::SetDisabledImagesComponent);
  b.Property(u"Images", &C::ImagesComponent, &C::SetImagesComponent);
  b.Property(u"Panels", &C::Panels, &C::SetPanels);
  b.Property(u"PictureContainer", &C::PictureContainerComponent, &C::SetPictureContainerComponent);
  b.Property(u"ShowSplitter", &C::ShowSplitter, &C::SetShowSplitter).Default(true);
  b.Property(u"SimplePanel", &C::SimplePanel, &C::SetSimplePanel).Default(false);
  b.Property(u"SimpleText", &C::SimpleText, &C::SetSimpleText);
  b.Property(u"SizeGrip", &C::SizeGrip, &C::SetSizeGrip).Default(true);
  // Listed after Panels: SetStretchPanel refuses an index that has no panel yet, so the panels
  // have to be read first.
  b.Property(u"StretchPanel", &C::StretchPanel, &C::SetStretchPanel).Default(-1);
  b.Property(u"Styler", &C::StylerComponent, &C::SetStylerComponent);
  b.Property(u"URLColor", &C::URLColor, &C::SetURLColor).AsNamedInteger(ColorTypeInfo()).Default(clBlue);
  b.Property(u"URLStyle", &C::URLStyle, &C::SetURLStyle).Default(usUnderline);
  b.Property(u"UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont).Default(true);
  b.Property(u"Version", &C::Version, &C::SetVersion);
  b.Property(u"OnAnchorClick", &C::OnAnchorClick, &C::OnAnchorClick);
  b.Property(u"OnAnchorEnter", &C::OnAnchorEnter, &C::OnAnchorEnter);
  b.Property(u"OnAnchorExit", &C::OnAnchorExit, &C::OnAnchorExit);
  b.Property(u"OnDrawPanel", &C::OnDrawPanel, &C::OnDrawPanel);
  b.Property(u"OnHint", &C::OnHint, &C::OnHint);
  b.Property(u"OnPanelClick", &C::OnPanelClick, &C::OnPanelClick);
  b.Property(u"OnPanelDblClick", &C::OnPanelDblClick, &C::OnPanelDblClick);
  b.Property(u"OnPanelRightClick", &C::OnPanelRightClick, &C::OnPanelRightClick);
}
