// The ribbon's key tips: those of the tabs, the quick access toolbar and the
// application button shown and hidden together, characters typed while they
// show matched against them (a complete tip selects its tab or clicks its
// button, a partial one keeps the tips it begins), and the keys the pager
// handles itself while it has the focus.
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

// The control message that shows (LParam 1) or hides (LParam 0) the application button's key tip.
constexpr UINT kAppButtonKeyTip = 0xB030;

bool Begins(const String& tip, const String& typed) { return tip.compare(0, typed.size(), typed) == 0; }

// The application button's published key-tip text, empty without one.
String AppButtonKeyTip(const TControl& app) {
  return GetPropInfo(app, u"ShortCutHint") ? UpperCase(GetStrProp(app, u"ShortCutHint")) : String();
}

bool KeyTipShows(const TVadPage& page) {
  TShortCutHintWindow* w = page.ShortCutHintWindow();
  return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
}

}  // namespace

TShortCutHintWindow* TVadToolBarPager::CreateShortCutHintWindow() {
  auto* window = new TShortCutHintWindow(this);
  window->SetColor(clWhite);
  window->SetColorTo(CurrentStyler()->ButtonAppearance()->Color());
  window->SetParent(this);
  FData->FShortCutHintWinList.push_back(window);
  return window;
}

void TVadToolBarPager::FreeShortCutHintWindow(TShortCutHintWindow* window) {
  for (TShortCutHintWindow*& slot : FData->FShortCutHintWinList)
    if (window && slot == window) {
      slot = nullptr;
      delete window;
      return;
    }
}

bool TVadToolBarPager::ShowTabShortCutHints() {
  if (!FData->FTabShortCutHintShowing && HandleAllocated()) SetCaptureControl(this);
  for (int i = 0; i < VadPageCount(); ++i) VadPages(i)->ShowShortCutHint();
  const TGuard<TVadToolBarPager> self(this);
  if (IVadPagerQuickAccess* bar = QuickAccessOf(*this)) bar->ShowKeyTips();
  if (!self) return false;
  FData->FTabShortCutHintShowing = true;
  FData->FTabShortCutChars.clear();
  if (TControl* app = FindAppButton(*this)) app->Perform(kAppButtonKeyTip, 1, 1);
  return self.Alive();
}

void TVadToolBarPager::HideTabShortCutHints(bool alsoToolBars) {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  for (int i = 0; i < VadPageCount(); ++i) {
    VadPages(i)->HideShortCutHint();
    if (alsoToolBars) VadPages(i)->HideToolBarShortCutHints();
  }
  if (IVadPagerQuickAccess* bar = QuickAccessOf(*this)) bar->HideKeyTips();
  if (TControl* app = FindAppButton(*this)) {
    if (FData->FTabShortCutHintShowing) app->Perform(kAppButtonKeyTip, 1, 0);
    if (alsoToolBars && WM_TBSHOWSHORTCUTHINT != 0) app->Perform(WM_TBSHOWSHORTCUTHINT, 0, 0);
  }
  FData->FTabShortCutHintShowing = false;
}

void TVadToolBarPager::DropKeyTipsOf(TVadPage& page) {
  page.HideShortCutHint();
  page.HideToolBarShortCutHints();
}

void TVadToolBarPager::PlaceShownTabKeyTips() {
  if (!FData->FTabShortCutHintShowing) return;
  for (int i = 0; i < VadPageCount(); ++i)
    if (KeyTipShows(*VadPages(i))) VadPages(i)->ShowShortCutHint();
}

// Keys the pager handles itself; any other goes to the key tips while they show.
void TVadToolBarPager::TabKeyDown(WORD key) {
  switch (key) {
    case VK_ESCAPE:
      HideTabShortCutHints(false);
      if (TWinControl* p = Parent())
        if (TWinControl* before = p->FindNextControl(this, false, false, false); before && before->CanFocus())
          before->SetFocus();
      return;
    case VK_LEFT:
    case VK_RIGHT:
      HideTabShortCutHints(false);
      SelectNextPage(key == VK_RIGHT);
      return;
    case VK_DOWN:
      if (TVadPage* page = ActivePage(); page && Focused()) {
        TVadToolBar* first = page->FirstToolBar(true);
        if (first && first->CanFocus()) {
          const TGuard<TVadToolBarPager> self(this);
          first->SetFocus();
          if (self) HideTabShortCutHints(false);
        }
      }
      return;
    case VK_F1: return;
    default:
      if (FData->FTabShortCutHintShowing) TypeKeyTip(key);
  }
}

// A typed character that no key tip begins is dropped with a beep, so the
// tips stay as they were and the next character is matched afresh.
void TVadToolBarPager::TypeKeyTip(WORD key) {
  const char16_t theChar = static_cast<char16_t>(key >= 96 && key <= 105 ? key - 48 : key);
  const String typed = UpperCase(FData->FTabShortCutChars + theChar);
  int shown = 0;
  // A tip that acts runs handlers, which may free the pager.
  const TGuard<TVadToolBarPager> self(this);
  if (!OfferTypedKeyTip(typed, false, shown)) {
    // The quick access toolbar acts as it matches, so it is asked only here.
    if (IVadPagerQuickAccess* bar = QuickAccessOf(*this); bar && bar->ProcessKeyTip(typed, shown)) {
      if (!self) return;
      FData->FTabShortCutChars = typed;
      HideTabShortCutHints(false);
      return;
    }
    KeyTipBeep();
    return;
  }
  FData->FTabShortCutChars = typed;
  shown = 0;
  OfferTypedKeyTip(typed, true, shown);
  if (self && shown == 0 && FData->FTabShortCutHintShowing) HideTabShortCutHints(false);
}

// Matches the typed text against every key tip; with `apply` the match takes
// effect: tips it does not begin are hidden, a complete one acts.
bool TVadToolBarPager::OfferTypedKeyTip(const String& typed, bool apply, int& shown) {
  bool matched = false;
  for (int i = 0; i < VadPageCount(); ++i) {
    TVadPage* page = VadPages(i);
    const String tip = UpperCase(page->ShortCutHint());
    if (tip == typed) {
      if (apply && !SelectTabByKeyTip(i)) return true;
      matched = true;
      break;
    }
    if (!tip.empty() && !Begins(tip, typed)) {
      if (apply) page->HideShortCutHint();
    } else if (!tip.empty()) {
      matched = true;
    }
    if (KeyTipShows(*page)) ++shown;
  }
  return OfferAppButtonKeyTip(typed, apply) || matched;
}

bool TVadToolBarPager::OfferAppButtonKeyTip(const String& typed, bool apply) {
  TControl* app = FindAppButton(*this);
  const String tip = app ? AppButtonKeyTip(*app) : String();
  if (tip.empty()) return false;
  if (tip == typed) {
    const TGuard<TVadToolBarPager> self(this);
    if (apply && app->Enabled()) {
      const TGuard<TControl> button(app);
      app->Invalidate();
      app->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (button) app->Perform(WM_LBUTTONUP, 0, 0);
    }
    if (apply && self) HideTabShortCutHints(false);
    return true;
  }
  if (!Begins(tip, typed)) {
    if (apply) app->Perform(kAppButtonKeyTip, 1, 0);
    return false;
  }
  return true;
}

// A tab's complete key tip: the tab is selected (when it can be) and its
// toolbars show their key tips; a collapsed ribbon shows the floating ribbon.
// The page's events and the toolbar's focus run handlers that may free the
// pager (false then) or the page.
bool TVadToolBarPager::SelectTabByKeyTip(int pageIndex) {
  HideTabShortCutHints(false);
  TVadPage* page = VadPages(pageIndex);
  if (!page->TabEnabled() || !page->TabVisible()) return true;
  const TGuard<TVadToolBarPager> self(this);
  SetActivePageIndex(pageIndex);
  if (!self) return false;
  TVadPage* active = ActivePage();
  if (!active) return true;
  if (!FData->FExpanded) {
    if (!IsFloatingRibbonShowing()) ShowFloatingRibbon();
    // The toolbars now lie on the page's clone in the popup.
    active = active->SelfClone();
    if (!active) return true;
  }
  const TGuard<TVadPage> shown(active);
  if (TVadToolBar* first = active->FirstToolBar(true); first && first->CanFocus()) first->SetFocus();
  if (shown) active->ShowToolBarShortCutHints();
  return self.Alive();
}

// Alt with a letter selects the first visible tab with that accelerator.
bool TVadToolBarPager::DialogChar(TMessage& message) {
  FData->FOnlyALT = false;
  if (GetKeyState(VK_MENU) >= 0) return false;
  for (int i = 0; i < VadPageCount(); ++i) {
    if (!IsAccel(static_cast<WORD>(message.WParam), VadPages(i)->Caption()) || !IsTabVisible(i) || !CanFocus())
      continue;
    message.Result = 1;
    SetActivePageIndex(i);
    return true;
  }
  return false;
}

}  // namespace vad_toolbar
