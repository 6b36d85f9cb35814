// The quick access toolbar's geometry and layout: its margins and content
// area, its size from the pager's strip, the controls placed left to right,
// and the overflow rule that moves what does not fit into the hidden list.
#include <algorithm>

#include "graphics/VadGDIP.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

bool TVadCustomQuickAccessToolBar::Scenic() const { return GetScenicRibbonFlag(); }

// The pager's group style alone is not enough; its Office tones have to be in force too.
bool TVadCustomQuickAccessToolBar::UsesOffice2013Look() const {
  TVadToolBarPager* P = Pager();
  return P && P->HasOfficeTones() && (P->GroupStyle() == gsOffice2013 || P->GroupStyle() == gsOffice2016);
}

// Null without a pager, so callers have to check.
TCustomVadToolBarStyler* TVadCustomQuickAccessToolBar::GetStyler() const {
  TVadToolBarPager* P = Pager();
  return P ? P->CurrentStyler() : nullptr;
}

// At full size the frame is the whole client area. The compact looks push it one pixel out at both
// sides; otherwise the overflow button and its gap are cut off at the right, so a width of 200
// with 14 for both ends at 186.
TRect TVadCustomQuickAccessToolBar::GetFrameRect() const {
  TRect R = ClientRect();
  if (FFullSize) return R;
  if (CompactLook()) {
    R.Top += 1;
    R.Right += 1;
    R.Left -= 1;
  } else {
    R.Right -= FButtonWidth + FButtonGap;
    R.Top += 3;
  }
  return R;
}

int TVadCustomQuickAccessToolBar::GetLeftMargin() const {
  if (FFullSize) return 4;
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) return 11;
  // Grows with the height: a toolbar 26 high gets 26 / 2 + 2 = 15.
  return Height() / 2 + 2;
}

int TVadCustomQuickAccessToolBar::GetRightMargin() const {
  if (FFullSize) return 4;
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) return 5;
  return 12;
}

TRect TVadCustomQuickAccessToolBar::GetContentRect() const {
  TRect R = GetFrameRect();
  // Set outright, not added to the frame's left, so the compact looks' shift of that edge does not
  // move the controls. The right edge does follow the frame.
  R.Left = GetLeftMargin();
  R.Right -= GetRightMargin();
  R.Bottom -= 1;
  return R;
}

TRect TVadCustomQuickAccessToolBar::GetButtonRect() const { return TRect(Width() - FButtonWidth, 1, Width(), Height()); }

// In the caption the icon's room and the overflow reserve of the compact
// looks count too: without them the last control never fits.
int TVadCustomQuickAccessToolBar::GetFullWidth() const {
  int W = GetLeftMargin() + GetRightMargin() + FButtonWidth + FButtonGap;
  if (CompactLook() && !FFullSize) W += DPIScaled(16);
  // The same 14 is taken off the right edge in UpdateHiddenControls and BringBackHidden; change
  // all three together, or the width asked for no longer matches the room the controls get.
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) W += 14;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (!IsSpecial(C) && !IsHidden(C) && (C->Visible() || Designing())) W += C->Width();
  }
  // Hidden controls count too, so the result is the width at which everything would show. The loop
  // above skips them, so none is counted twice.
  for (TControl* C : FHiddenCtrlList) W += C->Width();
  return W;
}

bool TVadCustomQuickAccessToolBar::LayoutBlocked() const {
  return FInternalUpdatingControlPos || Loading() || FUpdateCount > 0;
}

// The shown controls sorted by their left edge; equal edges keep child order.
void TVadCustomQuickAccessToolBar::UpdateControlList() {
  FCtrlList.clear();
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (IsSpecial(C) || IsHidden(C) || !(C->Visible() || Designing())) continue;
    auto At = std::find_if(FCtrlList.begin(), FCtrlList.end(), [C](TControl* L) { return L->Left() > C->Left(); });
    FCtrlList.insert(At, C);
  }
  PurgeHiddenList();
}

// Forgets controls that have moved to a parent other than this toolbar or its overflow window. It
// reads each entry's Parent, so a control must leave the list before it is destroyed.
void TVadCustomQuickAccessToolBar::PurgeHiddenList() {
  std::erase_if(FHiddenCtrlList, [this](TControl* C) {
    return C->Parent() != this && (!FOverflowWindowPanel || C->Parent() != FOverflowWindowPanel);
  });
}

// The flag stops a resize from starting another one. With no pager, or in the caption while that
// is hidden, the bounds stay as they are.
void TVadCustomQuickAccessToolBar::UpdateSize() {
  TVadToolBarPager* P = Pager();
  if (FInternalUpdatingSize || !P) return;
  FInternalUpdatingSize = true;
  const TRect R = P->QATRect();
  if (FFullSize) {
    TCustomControl::SetBounds(R.Left, R.Top, std::max(GetMinWidth(), R.Width()), R.Height());
  } else if (P->Caption()->Visible()) {
    // Takes the width it needs, at most the strip's, but never below the minimum. With a strip of
    // 300 and a minimum of 40, a need of 220 gives 220 and a need of 400 gives 300.
    TCustomControl::SetBounds(R.Left, R.Top, std::max(GetMinWidth(), std::min(GetFullWidth(), R.Width())),
                              R.Height());
    if (!Designing() && P->OnQATCaptionResized) P->OnQATCaptionResized();
  }
  FInternalUpdatingSize = false;
}

void TVadCustomQuickAccessToolBar::ArrangeControls(bool AlsoSize) {
  if (FInternalUpdatingControlPos || Loading() || FUpdateCount > 0) return;
  FInternalUpdatingControlPos = true;
  const TRect C = GetContentRect();
  int X = C.Left + (CompactLook() && !FFullSize ? DPIScaled(16) : 0);
  for (TControl* Control : FCtrlList) {
    // Centred in the content area: between 3 and 25, a control 16 high gets (22 - 16) / 2 + 3 = 6.
    // A hidden one keeps its top, so it is not pulled back into view.
    const int Top = IsHidden(Control) ? Control->Top() : (C.Bottom - C.Top - Control->Height()) / 2 + C.Top;
    Control->SetBounds(X, Top, Control->Width(), Control->Height());
    X += Control->Width();
  }
  // Hidden controls that are still children are parked just above the top edge, out of sight
  // without changing their Visible.
  for (TControl* Control : FHiddenCtrlList)
    if (Control->Parent() == this) Control->SetTop(-Control->Height() - 2);
  const int Left = FFullSize ? X : GetButtonRect().Left;
  // Only one of the two buttons is placed: the customize button while nothing is hidden, the
  // scroll button otherwise.
  if (FCustomizeButton && FCustomizeButton->Visible() && FHiddenCtrlList.empty()) {
    const int CustomizeLeft = FFullSize || CompactLook() ? Left : Width() - FCustomizeButton->Width();
    FCustomizeButton->SetBounds(CustomizeLeft, C.Top, FCustomizeButton->Width(), C.Bottom - C.Top);
  }
  if (FScrollButton && FScrollButton->Visible() && !FHiddenCtrlList.empty())
    FScrollButton->SetBounds(Left, C.Top, FScrollButton->Width(), C.Bottom - C.Top);
  // Lowered before UpdateSize, so that a layout set off by the new size is not turned away.
  FInternalUpdatingControlPos = false;
  if (AlsoSize) UpdateSize();
}

// Judges by the positions the controls have now, so ArrangeControls should have run before. The
// first control past the right edge takes all after it along, even narrower ones; only when none
// sticks out are hidden ones brought back.
void TVadCustomQuickAccessToolBar::UpdateHiddenControls() {
  TVadToolBarPager* P = Pager();
  if (!P || LayoutBlocked()) return;
  if (CompactLook() && FApp) FApp->SetVisible(P->Caption()->Visible());
  TRect R = GetContentRect();
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) R.Right -= 14;
  FInternalUpdatingControlPos = true;
  auto K = std::find_if(FCtrlList.begin(), FCtrlList.end(),
                        [&R](TControl* C) { return C->Left() + C->Width() > R.Right; });
  if (K != FCtrlList.end())
    HideOverflowing(static_cast<size_t>(K - FCtrlList.begin()));
  else if (!FHiddenCtrlList.empty())
    BringBackHidden();
  FInternalUpdatingControlPos = false;
  // HideOverflowing leaves the controls it hides in FCtrlList; rebuilding the list takes them out.
  UpdateControlList();
}

// The controls from First on go to the front of the hidden list; the
// customize button will show in the overflow window.
void TVadCustomQuickAccessToolBar::HideOverflowing(size_t First) {
  if (!FScrollButton || !FScrollButton->Visible()) SetOverflowButtonVisible(true);
  // Going in at the front keeps the left to right order: with C and D overflowing and E already
  // hidden, the list becomes C, D, E, and BringBackHidden starts with C.
  FHiddenCtrlList.insert(FHiddenCtrlList.begin(), FCtrlList.begin() + static_cast<std::ptrdiff_t>(First),
                         FCtrlList.end());
  for (TControl* C : FHiddenCtrlList)
    if (C->Parent() == this) C->SetTop(-C->Height() - 2);
  if (FCustomizeButton && FCustomizeButton->Parent() == this && FCustomizeButton->Visible())
    FCustomizeButton->SetVisible(false);
}

// Hidden controls come back from the front while each fits whole.
void TVadCustomQuickAccessToolBar::BringBackHidden() {
  TRect R = GetContentRect();
  if ((FIsAeroVista && Scenic()) || UsesOffice2013Look()) R.Right -= 14;
  int X = FCtrlList.empty() ? R.Left : FCtrlList.back()->Left() + FCtrlList.back()->Width();
  int Room = R.Right - X;
  // Stops at the first control that does not fit, so the order holds. With room for 50 and widths
  // 20, 24 and 10, two come back, 6 remains and the third stays hidden.
  while (Room > 0 && !FHiddenCtrlList.empty() && FHiddenCtrlList.front()->Width() <= Room) {
    TControl* C = FHiddenCtrlList.front();
    if (C->Parent() != this) {
      C->SetParent(this);
      C->SetLeft(X);
      X += C->Width();
    }
    FHiddenCtrlList.erase(FHiddenCtrlList.begin());
    Room -= C->Width();
  }
  // While even one control is hidden the overflow button is still needed, and the customize button
  // stays away.
  if (!FHiddenCtrlList.empty()) return;
  SetOverflowButtonVisible(false);
  if (FShowCustomizeOption &&
      (!FCustomizeButton || FCustomizeButton->Parent() != this || !FCustomizeButton->Visible())) {
    // The option is already on, so it is switched off first to give the setter a real change to
    // act on.
    SetShowCustomizeOption(false);
    SetShowCustomizeOption(true);
  }
}

}  // namespace vad_toolbar
