// A ribbon page's key tips: its tab's key tip, in a window the pager lends,
// and the key-tip mode of the toolbars on it, which typed characters are
// offered to. Also the page's side of its toolbars' keyboard, in the pager
// or on the clone in the minimised ribbon's popup.
#include <algorithm>

#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadRibbonPopup.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

// What the toolbars on a page ask of it and its pager.
class TPageKeysLink : public IVadRibbonKeysPage {
 public:
  explicit TPageKeysLink(TVadPage& Page) : FPage(Page) {}
  bool ToolBarShortCutShowing() const override { return FPage.ToolBarShortCutShowing(); }
  bool TabShortCutShowing() const override { return FPage.ShortCutHintWindow() != nullptr; }
  void ShowToolBarShortCutHints() override { FPage.ShowToolBarShortCutHints(); }
  void HideToolBarShortCutHints() override { FPage.HideToolBarShortCutHints(); }
  void TypeToolBarShortCut(char16_t Char) override {
    // The toolbars are matched against the page's collected text, not against Char alone, so a key
    // tip of several characters can be typed one at a time. The key tips stay up until some
    // toolbar takes the text.
    FPage.AddShortCutChar(Char);
    if (FPage.MatchToolBarShortCut(FPage.ShortCutChars())) FPage.HideToolBarShortCutHints();
  }
  std::vector<TVadCustomToolBar*> VisibleToolBars() const override {
    std::vector<TVadCustomToolBar*> Bars;
    for (int I = 0; I < FPage.VadToolBarCount(); ++I)
      if (FPage.VadToolBars(I)->Visible()) Bars.push_back(FPage.VadToolBars(I));
    return Bars;
  }
  bool HasPager() const override { return Pager() != nullptr; }
  void FocusPagerByKey() override {
    if (Pager()) Pager()->FocusByKey();
  }
  void RestorePagerFocus() override {
    if (Pager()) Pager()->RestoreFocus();
  }
  void ShowTabShortCutHints() override {
    if (Pager()) Pager()->ShowTabShortCutHints();
  }
  // From a key on the popup's own page the popup goes by its hide timer, once
  // the key's handling (in windows the popup frees) has returned.
  void HideFloatingRibbon() override {
    // Only a clone sitting in the popup goes this way. Any other page asks its pager, and there
    // the floating ribbon is closed only if both links are set and it reports itself showing.
    if (auto* Popup = dynamic_cast<TMinimizedRibbonWindow*>(FPage.Parent()); Popup && FPage.IsClone()) {
      Popup->HideTimer()->SetEnabled(true);
      return;
    }
    TVadToolBarPager* P = Pager();
    if (!P || !P->KeysLinks.ShowFloatingRibbon) return;
    if (P->KeysLinks.FloatingRibbonShowing && P->KeysLinks.FloatingRibbonShowing()) P->KeysLinks.ShowFloatingRibbon(false);
  }

 private:
  TVadToolBarPager* Pager() const { return FPage.VadToolBarPager(); }
  TVadPage& FPage;
};

// The visible toolbars among the page's children, in child order.
template <class Each>
void ForEachVisibleToolBar(TVadPage& Page, Each Do) {
  // Do returns true to end the walk early, so a caller that has to reach every visible toolbar
  // must return false.
  for (int I = 0; I < Page.ControlCount(); ++I)
    if (auto* Bar = dynamic_cast<TVadToolBar*>(Page.Controls(I)); Bar && Bar->Visible())
      if (Do(*Bar)) return;
}

}  // namespace

// Null when the page's parent is not the popup, as for a page in the pager itself.
IVadCompactRibbonPopup* TVadPage::RibbonPopup() const { return dynamic_cast<TMinimizedRibbonWindow*>(Parent()); }

IVadRibbonKeysPage* TVadPage::RibbonKeysPage() const {
  // Made on the first request and owned by the page, so callers only borrow the pointer. The
  // const_cast is needed because this getter is const while the link calls methods that change the
  // page.
  if (!FKeysLink) FKeysLink = std::make_unique<TPageKeysLink>(const_cast<TVadPage&>(*this));
  return FKeysLink.get();
}

void TVadPage::ShowShortCutHint() {
  TVadToolBarPager* P = FVadToolBarPager;
  if (!P || !FTabEnabled || !FTabVisible) return;
  // The window is borrowed once and reused by later calls until HideShortCutHint gives it back.
  if (!FShortCutHint) FShortCutHint = P->CreateShortCutHintWindow();
  FShortCutHint->SetVisible(false);
  const TGlowButtonAppearance* Glow = P->UsesTones() && P->ToneGlowButtonAppearance()
                                          ? P->ToneGlowButtonAppearance()
                                          : P->CurrentStyler()->GlowButtonAppearance();
  FShortCutHint->SetColor(clWhite);
  FShortCutHint->SetColorTo(Glow->Color());
  // The tab's rectangle is in the pager's coordinates while the hint is placed on the screen, so
  // the corner is converted first.
  const TRect R = P->TabRect(PageIndex());
  const TPoint O = P->ClientToScreen(TPoint(R.Left, R.Top));
  const TRect Need = FShortCutHint->CalcHintRect(200, FShortCutHintText, nullptr);
  // The minimum keeps a very short text from giving a sliver of a window.
  const int W = std::max(Need.Right - Need.Left, MinShortCutHintWidth(FShortCutHint->Font()));
  const int H = Need.Bottom - Need.Top;
  TPoint At(FShortCutHint->Left(), FShortCutHint->Top());
  // The hint is centred on the chosen edge of the tab, so half of it overlaps the tab. With O.X
  // 100, a tab 60 wide and W 20, its left side is at 90 for shpLeft, 150 for shpRight and 120 for
  // shpTop and shpBottom. Any other value leaves the window where it was.
  switch (FShortCutHintPos) {
    case shpLeft: At = TPoint(O.X - W / 2, O.Y + (R.Height() - H) / 2); break;
    case shpTop: At = TPoint(O.X + (R.Width() - W) / 2, O.Y - H / 2); break;
    case shpRight: At = TPoint(O.X + R.Width() - W / 2, O.Y + (R.Height() - H) / 2); break;
    case shpBottom: At = TPoint(O.X + (R.Width() - W) / 2, O.Y + R.Height() - H / 2); break;
    default: break;
  }
  FShortCutHint->ActivateHint(TRect(At.X, At.Y, At.X + W, At.Y + H), FShortCutHintText);
}

void TVadPage::HideShortCutHint() {
  if (!FShortCutHint || !FVadToolBarPager) return;
  // The handle goes before the window is handed back to the pager. Clearing the pointer afterwards
  // makes the next ShowShortCutHint ask for a new window instead of using one the page no longer
  // holds.
  FShortCutHint->ReleaseHandle();
  FVadToolBarPager->FreeShortCutHintWindow(FShortCutHint);
  FShortCutHint = nullptr;
}

void TVadPage::ShowToolBarShortCutHints() {
  // With the capture, the next click reaches MouseDown even when it falls outside the page, and
  // MouseDown ends the mode. It is taken only on entering the mode, so a repeated call does not
  // take it again.
  if (!FToolBarShortCutShowing && HandleAllocated()) SetCaptureControl(this);
  ForEachVisibleToolBar(*this, [](TVadToolBar& Bar) {
    if (Bar.Enabled()) Bar.ShowShortCutHints();
    return false;
  });
  FToolBarShortCutShowing = true;
  FShortCutChars.clear();
}

void TVadPage::HideToolBarShortCutHints() {
  // The capture may have passed to another control meanwhile, and that one must keep it.
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  ForEachVisibleToolBar(*this, [](TVadToolBar& Bar) {
    // Disabled toolbars are included here, unlike when showing, since one may have been disabled
    // while its key tips were up.
    Bar.HideShortCutHints();
    return false;
  });
  FToolBarShortCutShowing = false;
  FShortCutChars.clear();
}

bool TVadPage::MatchToolBarShortCut(const String& Text) {
  int Partial = 0;
  bool Handled = false;
  // The first toolbar to take the text ends the walk. Partial is shared by all toolbars asked, so
  // a single one that raises it keeps the mode on, without a beep, for further characters.
  ForEachVisibleToolBar(*this, [&](TVadToolBar& Bar) { return Handled = Bar.MatchShortCutHint(Text, Partial); });
  if (!Handled && Partial == 0) {
    FToolBarShortCutShowing = false;
    KeyTipBeep();
  }
  return Handled;
}

void TVadPage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (FToolBarShortCutShowing) HideToolBarShortCutHints();
}

}  // namespace vad_toolbar
