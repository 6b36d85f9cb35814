// The quick access toolbar's geometry and layout: its margins and content
// area, its size from the pager's strip, the controls placed left to right,
// and the overflow rule that moves what does not fit into the hidden list.
#include <algorithm>

#include "graphics/VadGDIP.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"

namespace vad_toolbar {

bool TVadCustomQuickAccessToolBar::Scenic() const { return GetScenicRibbonFlag(); }

bool TVadCustomQuickAccessToolBar::UsesOffice2013Look() const {
  // Without a pager the answer is no, and the margins fall back to those of the other looks.
  TVadToolBarPager* p = Pager();
  return p && p->HasOfficeTones() && (p->GroupStyle() == gsOffice2013 || p->GroupStyle() == gsOffice2016);
}

TCustomVadToolBarStyler* TVadCustomQuickAccessToolBar::GetStyler() const {
  TVadToolBarPager* p = Pager();
  return p ? p->CurrentStyler() : nullptr;
}

TRect TVadCustomQuickAccessToolBar::GetFrameRect() const {
  TRect r = ClientRect();
  if (FFullSize) return r;
  if (CompactLook()) {
    // The compact frame reaches one pixel past both sides of the bar.
    r.Top += 1;
    r.Right += 1;
    r.Left -= 1;
  } else {
    r.Right -= FButtonWidth + FButtonGap;
    r.Top += 3;
  }
  return r;
}

int TVadCustomQuickAccessToolBar::GetLeftMargin() const {
  if (FFullSize) return 4;
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) return 11;
  // Grows with the bar: a height of 26 gives 15.
  return Height() / 2 + 2;
}

int TVadCustomQuickAccessToolBar::GetRightMargin() const {
  if (FFullSize) return 4;
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) return 5;
  return 12;
}

TRect TVadCustomQuickAccessToolBar::GetContentRect() const {
  TRect r = GetFrameRect();
  // Set, not added: the frame's own left edge, -1 in the compact looks, does not move the
  // controls.
  r.Left = GetLeftMargin();
  r.Right -= GetRightMargin();
  r.Bottom -= 1;
  return r;
}

TRect TVadCustomQuickAccessToolBar::GetButtonRect() const {
  return TRect(Width() - FButtonWidth, 1, Width(), Height());
}

// In the caption the icon's room and the overflow reserve of the compact
// looks count too: without them the last control never fits.
int TVadCustomQuickAccessToolBar::GetFullWidth() const {
  int w = GetLeftMargin() + GetRightMargin() + FButtonWidth + FButtonGap;
  if (CompactLook() && !FFullSize) w += DPIScaled(16);
  // The same 14 that UpdateHiddenControls and BringBackHidden take off the right edge; the three
  // must stay equal.
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) w += 14;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Hidden controls may still be children of the bar, so they are skipped here and counted once
    // in the loop below. Counting them lets the bar ask for enough room to bring them back.
    if (!IsSpecial(c) && !IsHidden(c) && (c->Visible() || Designing())) w += c->Width();
  }
  for (TControl* c : FHiddenCtrlList) w += c->Width();
  return w;
}

bool TVadCustomQuickAccessToolBar::LayoutBlocked() const {
  return FInternalUpdatingControlPos || Loading() || FUpdateCount > 0;
}

// The shown controls sorted by their left edge; equal edges keep child order.
void TVadCustomQuickAccessToolBar::UpdateControlList() {
  FCtrlList.clear();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (IsSpecial(c) || IsHidden(c) || !(c->Visible() || Designing())) continue;
    // Inserts before the first control that lies further right. With left edges 10, 30 and 10, the
    // third control lands after the first and before the second.
    auto at = std::find_if(FCtrlList.begin(), FCtrlList.end(), [c](TControl* l) { return l->Left() > c->Left(); });
    FCtrlList.insert(at, c);
  }
  PurgeHiddenList();
}

void TVadCustomQuickAccessToolBar::PurgeHiddenList() {
  // A hidden control belongs on the bar or in the overflow window; one moved to another parent is
  // dropped. Each entry is read, so a control must leave the list before it is freed.
  std::erase_if(FHiddenCtrlList, [this](TControl* c) {
    return c->Parent() != this && (!FOverflowWindowPanel || c->Parent() != FOverflowWindowPanel);
  });
}

// A pager that has not taken the bar in yet keeps no place for it: the bar keeps its size.
void TVadCustomQuickAccessToolBar::UpdateSize() {
  TVadToolBarPager* p = Pager();
  // The flag stops a resize from starting another one inside it.
  if (FInternalUpdatingSize || !p || p->QuickAccessToolBar() != this) return;
  FInternalUpdatingSize = true;
  const TRect r = p->QATRect();
  if (FFullSize) {
    TCustomControl::SetBounds(r.Left, r.Top, std::max(GetMinWidth(), r.Width()), r.Height());
  } else if (p->Caption()->Visible()) {
    // The minimum width wins over the strip. With a full width of 180 and a minimum of 60, a strip
    // of 150 gives 150 and a strip of 40 gives 60.
    TCustomControl::SetBounds(r.Left, r.Top, std::max(GetMinWidth(), std::min(GetFullWidth(), r.Width())), r.Height());
    if (!Designing()) p->Invalidate();
  }
  FInternalUpdatingSize = false;
}

// Places the shown controls edge to edge in FCtrlList order, parks the hidden ones, then places
// the button at the end. It reads the lists as they are, so they must be up to date.
void TVadCustomQuickAccessToolBar::ArrangeControls(bool alsoSize) {
  if (FInternalUpdatingControlPos || Loading() || FUpdateCount > 0) return;
  FInternalUpdatingControlPos = true;
  const TRect c = GetContentRect();
  int x = c.Left + (CompactLook() && !FFullSize ? DPIScaled(16) : 0);
  for (TControl* control : FCtrlList) {
    // Centres the control in the content height: between 1 and 25, a control 20 high gets top 3.
    const int top = IsHidden(control) ? control->Top() : (c.Bottom - c.Top - control->Height()) / 2 + c.Top;
    control->SetBounds(x, top, control->Width(), control->Height());
    x += control->Width();
  }
  // Parked just above the bar, out of sight: a height of 22 gives top -24. Those in the overflow
  // window keep their place.
  for (TControl* control : FHiddenCtrlList)
    if (control->Parent() == this) control->SetTop(-control->Height() - 2);
  const int left = FFullSize ? x : GetButtonRect().Left;
  // The customize button and the overflow button share the end of the bar; whether the hidden list
  // is empty decides which one is placed.
  if (FCustomizeButton && FCustomizeButton->Visible() && FHiddenCtrlList.empty()) {
    const int customizeLeft = FFullSize || CompactLook() ? left : Width() - FCustomizeButton->Width();
    FCustomizeButton->SetBounds(customizeLeft, c.Top, FCustomizeButton->Width(), c.Bottom - c.Top);
  }
  if (FScrollButton && FScrollButton->Visible() && !FHiddenCtrlList.empty())
    FScrollButton->SetBounds(left, c.Top, FScrollButton->Width(), c.Bottom - c.Top);
  // Released before UpdateSize, so that a layout set off by the resize is not blocked.
  FInternalUpdatingControlPos = false;
  if (alsoSize) UpdateSize();
}

void TVadCustomQuickAccessToolBar::UpdateHiddenControls() {
  TVadToolBarPager* p = Pager();
  if (!p || LayoutBlocked()) return;
  if (CompactLook() && FApp) FApp->SetVisible(p->Caption()->Visible());
  TRect r = GetContentRect();
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) r.Right -= 14;
  FInternalUpdatingControlPos = true;
  // Tests the present positions, so the controls must already lie left to right. From the first
  // that crosses the edge on, all go, even a narrow one that would fit.
  auto k =
      std::find_if(FCtrlList.begin(), FCtrlList.end(), [&r](TControl* c) { return c->Left() + c->Width() > r.Right; });
  if (k != FCtrlList.end()) HideOverflowing(static_cast<size_t>(k - FCtrlList.begin()));
  else if (!FHiddenCtrlList.empty()) BringBackHidden();
  FInternalUpdatingControlPos = false;
  // Neither branch updates FCtrlList, so it is rebuilt here, once the changes are done.
  UpdateControlList();
}

void TVadCustomQuickAccessToolBar::FollowPagerSize() {
  // The new width comes first, since it decides what fits; the controls are placed last, when both
  // lists are settled.
  UpdateSize();
  UpdateHiddenControls();
  ArrangeControls();
}

// The controls from `first` on go to the front of the hidden list; the
// customize button will show in the overflow window.
void TVadCustomQuickAccessToolBar::HideOverflowing(size_t first) {
  if (!FScrollButton || !FScrollButton->Visible()) SetOverflowButtonVisible(true);
  // Put in front because these controls stood left of those hidden earlier: with A B C D shown, E
  // hidden and first at 2, the list becomes C D E.
  FHiddenCtrlList.insert(FHiddenCtrlList.begin(), FCtrlList.begin() + static_cast<std::ptrdiff_t>(first),
                         FCtrlList.end());
  for (TControl* c : FHiddenCtrlList)
    if (c->Parent() == this) c->SetTop(-c->Height() - 2);
  if (FCustomizeButton && FCustomizeButton->Parent() == this && FCustomizeButton->Visible())
    FCustomizeButton->SetVisible(false);
}

// Hidden controls come back from the front while each fits whole.
void TVadCustomQuickAccessToolBar::BringBackHidden() {
  TRect r = GetContentRect();
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) r.Right -= 14;
  int x = FCtrlList.empty() ? r.Left : FCtrlList.back()->Left() + FCtrlList.back()->Width();
  int room = r.Right - x;
  // Stops at the first control that is too wide, which keeps the order. With room for 50 and
  // widths 20, 25 and 10, two come back and the third waits, as only 5 are left.
  while (room > 0 && !FHiddenCtrlList.empty() && FHiddenCtrlList.front()->Width() <= room) {
    TControl* c = FHiddenCtrlList.front();
    // Only a control in the overflow window changes parent and gets a left edge here; one parked
    // on the bar just leaves the list, and ArrangeControls sets its place.
    if (c->Parent() != this) {
      c->SetParent(this);
      c->SetLeft(x);
      x += c->Width();
    }
    FHiddenCtrlList.erase(FHiddenCtrlList.begin());
    room -= c->Width();
  }
  if (!FHiddenCtrlList.empty()) return;
  SetOverflowButtonVisible(false);
  if (FShowCustomizeOption &&
      (!FCustomizeButton || FCustomizeButton->Parent() != this || !FCustomizeButton->Visible())) {
    // Switched off and on again so that the setter sees a change and the customize button returns
    // to the bar.
    SetShowCustomizeOption(false);
    SetShowCustomizeOption(true);
  }
}

}  // namespace vad_toolbar
