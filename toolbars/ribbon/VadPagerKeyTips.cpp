// The ribbon's key tips: those of the tabs, the quick access toolbar and the
// application button shown and hidden together, characters typed while they
// show matched against them (a complete tip selects its tab or clicks its
// button, a partial one keeps the tips it begins), and the keys the pager
// handles itself while it has the focus.
#include "platform/classes/TypInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

// The control message that shows (LParam 1) or hides (LParam 0) the application button's key tip.
constexpr UINT kAppButtonKeyTip = 0xB030;

bool Begins(const String& Tip, const String& Typed) { return Tip.compare(0, Typed.size(), Typed) == 0; }

// The application button's published key-tip text, empty without one.
String AppButtonKeyTip(const TControl& App) {
  return GetPropInfo(App, u"ShortCutHint") ? UpperCase(GetStrProp(App, u"ShortCutHint")) : String();
}

bool KeyTipShows(const TVadPage& Page) {
  TShortCutHintWindow* W = Page.ShortCutHintWindow();
  return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
}

}  // namespace

TShortCutHintWindow* TVadToolBarPager::CreateShortCutHintWindow() {
  auto* Window = new TShortCutHintWindow(this);
  Window->SetColor(clWhite);
  Window->SetColorTo(CurrentStyler()->ButtonAppearance()->Color());
  Window->SetParent(this);
  FData->FShortCutHintWinList.push_back(Window);
  return Window;
}

void TVadToolBarPager::FreeShortCutHintWindow(TShortCutHintWindow* Window) {
  for (TShortCutHintWindow*& Slot : FData->FShortCutHintWinList)
    if (Window && Slot == Window) {
      Slot = nullptr;
      delete Window;
      return;
    }
}

void TVadToolBarPager::ShowTabShortCutHints() {
  if (!FData->FTabShortCutHintShowing && HandleAllocated()) SetCaptureControl(this);
  for (int I = 0; I < VadPageCount(); ++I) VadPages(I)->ShowShortCutHint();
  if (FData->FQuickAccessToolBar && KeysLinks.QuickAccessKeyTips) KeysLinks.QuickAccessKeyTips(true);
  FData->FTabShortCutHintShowing = true;
  FData->FTabShortCutChars.clear();
  if (TControl* App = FindAppButton(*this)) App->Perform(kAppButtonKeyTip, 1, 1);
}

void TVadToolBarPager::HideTabShortCutHints(bool AlsoToolBars) {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  for (int I = 0; I < VadPageCount(); ++I) {
    VadPages(I)->HideShortCutHint();
    if (AlsoToolBars) VadPages(I)->HideToolBarShortCutHints();
  }
  if (FData->FQuickAccessToolBar && KeysLinks.QuickAccessKeyTips) KeysLinks.QuickAccessKeyTips(false);
  if (TControl* App = FindAppButton(*this)) {
    if (FData->FTabShortCutHintShowing) App->Perform(kAppButtonKeyTip, 1, 0);
    if (AlsoToolBars && WM_TBSHOWSHORTCUTHINT != 0) App->Perform(WM_TBSHOWSHORTCUTHINT, 0, 0);
  }
  FData->FTabShortCutHintShowing = false;
}

// Keys the pager handles itself; any other goes to the key tips while they show.
void TVadToolBarPager::TabKeyDown(WORD Key) {
  switch (Key) {
    case VK_ESCAPE:
      HideTabShortCutHints(false);
      if (TWinControl* P = Parent())
        if (TWinControl* Before = P->FindNextControl(this, false, false, false); Before && Before->CanFocus())
          Before->SetFocus();
      return;
    case VK_LEFT:
    case VK_RIGHT:
      HideTabShortCutHints(false);
      SelectNextPage(Key == VK_RIGHT);
      return;
    case VK_DOWN:
      if (TVadPage* Page = ActivePage(); Page && Focused()) {
        TVadToolBar* First = Page->FirstToolBar(true);
        if (First && First->CanFocus()) {
          First->SetFocus();
          HideTabShortCutHints(false);
        }
      }
      return;
    case VK_F1:
      return;
    default:
      if (FData->FTabShortCutHintShowing) TypeKeyTip(Key);
  }
}

// A typed character that no key tip begins is dropped with a beep, so the
// tips stay as they were and the next character is matched afresh.
void TVadToolBarPager::TypeKeyTip(WORD Key) {
  const char16_t Char = static_cast<char16_t>(Key >= 96 && Key <= 105 ? Key - 48 : Key);
  const String Typed = UpperCase(FData->FTabShortCutChars + Char);
  int Shown = 0;
  if (!OfferTypedKeyTip(Typed, false, Shown)) {
    // The quick access toolbar acts as it matches, so it is asked only here.
    if (FData->FQuickAccessToolBar && KeysLinks.QuickAccessKeyTip && KeysLinks.QuickAccessKeyTip(Typed, Shown)) {
      FData->FTabShortCutChars = Typed;
      HideTabShortCutHints(false);
      return;
    }
    KeyTipBeep();
    return;
  }
  FData->FTabShortCutChars = Typed;
  Shown = 0;
  OfferTypedKeyTip(Typed, true, Shown);
  if (Shown == 0 && FData->FTabShortCutHintShowing) HideTabShortCutHints(false);
}

// Matches the typed text against every key tip; with Apply the match takes
// effect: tips it does not begin are hidden, a complete one acts.
bool TVadToolBarPager::OfferTypedKeyTip(const String& Typed, bool Apply, int& Shown) {
  bool Matched = false;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    const String Tip = UpperCase(Page->ShortCutHint());
    if (Tip == Typed) {
      if (Apply) SelectTabByKeyTip(I);
      Matched = true;
      break;
    }
    if (!Tip.empty() && !Begins(Tip, Typed)) {
      if (Apply) Page->HideShortCutHint();
    } else if (!Tip.empty()) {
      Matched = true;
    }
    if (KeyTipShows(*Page)) ++Shown;
  }
  return OfferAppButtonKeyTip(Typed, Apply) || Matched;
}

bool TVadToolBarPager::OfferAppButtonKeyTip(const String& Typed, bool Apply) {
  TControl* App = FindAppButton(*this);
  const String Tip = App ? AppButtonKeyTip(*App) : String();
  if (Tip.empty()) return false;
  if (Tip == Typed) {
    if (Apply && App->Enabled()) {
      App->Invalidate();
      App->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
      App->Perform(WM_LBUTTONUP, 0, 0);
    }
    if (Apply) HideTabShortCutHints(false);
    return true;
  }
  if (!Begins(Tip, Typed)) {
    if (Apply) App->Perform(kAppButtonKeyTip, 1, 0);
    return false;
  }
  return true;
}

// A tab's complete key tip: the tab is selected (when it can be) and its
// toolbars show their key tips; a collapsed ribbon shows the floating ribbon.
void TVadToolBarPager::SelectTabByKeyTip(int PageIndex) {
  HideTabShortCutHints(false);
  TVadPage* Page = VadPages(PageIndex);
  if (!Page->TabEnabled() || !Page->TabVisible()) return;
  SetActivePageIndex(PageIndex);
  TVadPage* Active = ActivePage();
  if (!Active) return;
  if (!FData->FExpanded && KeysLinks.ShowFloatingRibbon) {
    if (!KeysLinks.FloatingRibbonShowing || !KeysLinks.FloatingRibbonShowing()) KeysLinks.ShowFloatingRibbon(true);
    // The toolbars now lie on the page's clone in the popup.
    Active = Active->SelfClone();
    if (!Active) return;
  }
  if (TVadToolBar* First = Active->FirstToolBar(true); First && First->CanFocus()) First->SetFocus();
  Active->ShowToolBarShortCutHints();
}

// Alt with a letter selects the first visible tab with that accelerator.
bool TVadToolBarPager::DialogChar(TMessage& Message) {
  FData->FOnlyALT = false;
  if (GetKeyState(VK_MENU) >= 0) return false;
  for (int I = 0; I < VadPageCount(); ++I) {
    if (!IsAccel(static_cast<WORD>(Message.WParam), VadPages(I)->Caption()) || !IsTabVisible(I) || !CanFocus())
      continue;
    Message.Result = 1;
    SetActivePageIndex(I);
    return true;
  }
  return false;
}

}  // namespace vad_toolbar
