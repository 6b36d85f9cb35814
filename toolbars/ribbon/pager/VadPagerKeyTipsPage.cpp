// A ribbon page's key tips: its tab's key tip, in a window the pager lends,
// and the key-tip mode of the toolbars on it, which typed characters are
// offered to. Also the page's side of its toolbars' keyboard, in the pager
// or on the clone in the minimised ribbon's popup.
#include <algorithm>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/ribbon/pager/VadRibbonPopup.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

// What the toolbars on a page ask of it and its pager.
class TPageKeysLink : public IVadRibbonKeysPage {
 public:
  explicit TPageKeysLink(TVadPage& page) : FPage(page) {}
  bool ToolBarShortCutShowing() const override { return FPage.ToolBarShortCutShowing(); }
  bool TabShortCutShowing() const override { return FPage.ShortCutHintWindow() != nullptr; }
  void ShowToolBarShortCutHints() override { FPage.ShowToolBarShortCutHints(); }
  void HideToolBarShortCutHints() override { FPage.HideToolBarShortCutHints(); }
  // A tip that acts runs handlers, which may free the page and this link with it.
  void TypeToolBarShortCut(char16_t theChar) override {
    TVadPage& page = FPage;
    const TGuard<TVadPage> alive(&page);
    page.AddShortCutChar(theChar);
    if (page.MatchToolBarShortCut(page.ShortCutChars()) && alive) page.HideToolBarShortCutHints();
  }
  std::vector<TVadCustomToolBar*> VisibleToolBars() const override {
    std::vector<TVadCustomToolBar*> bars;
    for (int i = 0; i < FPage.VadToolBarCount(); ++i)
      if (FPage.VadToolBars(i)->Visible()) bars.push_back(FPage.VadToolBars(i));
    return bars;
  }
  bool HasPager() const override { return Pager() != nullptr; }
  void FocusPagerByKey() override {
    if (Pager()) Pager()->FocusByKey();
  }
  void RestorePagerFocus() override {
    if (Pager()) Pager()->RestoreFocus();
  }
  // A tip's handler may free the page, and this link with it, or the page's toolbar that has
  // the focus: the pager left takes the focus they had, so the next key still reaches the tips.
  bool ShowTabShortCutHints() override {
    TVadToolBarPager* pager = Pager();
    if (!pager) return true;
    const TGuard<TVadPage> page(&FPage);
    const TGuard<TVadToolBarPager> shown(pager);
    TWinControl* focusedBefore = FindControl(GetFocus());
    const TGuard<TWinControl> focused(focusedBefore);
    pager->ShowTabShortCutHints();
    if ((!page || (focusedBefore && !focused)) && shown) pager->FocusByKey();
    return page.Alive();
  }
  // From a key on the popup's own page the popup goes by its hide timer, once
  // the key's handling (in windows the popup frees) has returned.
  void HideFloatingRibbon() override {
    if (auto* popup = dynamic_cast<TMinimizedRibbonWindow*>(FPage.Parent()); popup && FPage.IsClone()) {
      popup->HideTimer()->SetEnabled(true);
      return;
    }
    TVadToolBarPager* p = Pager();
    if (p && p->IsFloatingRibbonShowing()) p->HideFloatingRibbon();
  }

 private:
  TVadToolBarPager* Pager() const { return FPage.VadToolBarPager(); }
  TVadPage& FPage;
};

// The visible toolbars among the page's children, in child order.
template <class Each>
void ForEachVisibleToolBar(TVadPage& page, Each theDo) {
  for (int i = 0; i < page.ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TVadToolBar*>(page.Controls(i)); bar && bar->Visible())
      if (theDo(*bar)) return;
}

}  // namespace

IVadCompactRibbonPopup* TVadPage::RibbonPopup() const { return dynamic_cast<TMinimizedRibbonWindow*>(Parent()); }

IVadRibbonKeysPage* TVadPage::RibbonKeysPage() const {
  if (!FKeysLink) FKeysLink = std::make_unique<TPageKeysLink>(const_cast<TVadPage&>(*this));
  return FKeysLink.get();
}

void TVadPage::ShowShortCutHint() {
  TVadToolBarPager* p = FVadToolBarPager;
  if (!p || !FTabEnabled || !FTabVisible) return;
  if (!FShortCutHint) FShortCutHint = p->CreateShortCutHintWindow();
  FShortCutHint->SetVisible(false);
  const TGlowButtonAppearance* glow = p->UsesTones() && p->ToneGlowButtonAppearance()
                                          ? p->ToneGlowButtonAppearance()
                                          : p->CurrentStyler()->GlowButtonAppearance();
  FShortCutHint->SetColor(clWhite);
  FShortCutHint->SetColorTo(glow->Color());
  const TRect r = p->TabRect(PageIndex());
  const TPoint o = p->ClientToScreen(TPoint(r.Left, r.Top));
  const TRect need = FShortCutHint->CalcHintRect(200, FShortCutHintText, nullptr);
  const int w = std::max(need.Right - need.Left, MinShortCutHintWidth(FShortCutHint->Font()));
  const int h = need.Bottom - need.Top;
  TPoint at(FShortCutHint->Left(), FShortCutHint->Top());
  switch (FShortCutHintPos) {
    case shpLeft: at = TPoint(o.X - w / 2, o.Y + (r.Height() - h) / 2); break;
    case shpTop: at = TPoint(o.X + (r.Width() - w) / 2, o.Y - h / 2); break;
    case shpRight: at = TPoint(o.X + r.Width() - w / 2, o.Y + (r.Height() - h) / 2); break;
    case shpBottom: at = TPoint(o.X + (r.Width() - w) / 2, o.Y + r.Height() - h / 2); break;
    default: break;
  }
  FShortCutHint->ActivateHint(TRect(at.X, at.Y, at.X + w, at.Y + h), FShortCutHintText);
}

void TVadPage::HideShortCutHint() {
  if (!FShortCutHint || !FVadToolBarPager) return;
  FShortCutHint->ReleaseHandle();
  FVadToolBarPager->FreeShortCutHintWindow(FShortCutHint);
  FShortCutHint = nullptr;
}

// The handlers placing the buttons' tips may free a toolbar, this page or the pager.
bool TVadPage::ShowToolBarShortCutHints() {
  const TGuard<TVadPage> self(this);
  if (!FToolBarShortCutShowing && HandleAllocated()) SetCaptureControl(this);
  ForEachVisibleToolBar(*this, [&self](TVadToolBar& bar) {
    if (bar.Enabled()) bar.ShowShortCutHints();
    return !self;
  });
  if (!self) return false;
  FToolBarShortCutShowing = true;
  FShortCutChars.clear();
  return true;
}

void TVadPage::HideToolBarShortCutHints() {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  ForEachVisibleToolBar(*this, [](TVadToolBar& bar) {
    bar.HideShortCutHints();
    return false;
  });
  FToolBarShortCutShowing = false;
  FShortCutChars.clear();
}

bool TVadPage::MatchToolBarShortCut(const String& text) {
  int partial = 0;
  bool handled = false;
  ForEachVisibleToolBar(*this, [&](TVadToolBar& bar) { return handled = bar.MatchShortCutHint(text, partial); });
  if (!handled && partial == 0) {
    FToolBarShortCutShowing = false;
    KeyTipBeep();
  }
  return handled;
}

void TVadPage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadPage> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self) return;
  if (FToolBarShortCutShowing) HideToolBarShortCutHints();
}

}  // namespace vad_toolbar
