/*
 * Keeps the list of controls shown in the popup, lays them out in rows and reserves the strip
 * below them for the two text entries. Controls enter through AddControl or AddSeparator and leave
 * through WndProc when they lose this parent, which triggers a new layout. ArrangeControls sizes
 * the panel from the list and the entries, then PlaceItems sets the entry rectangles that painting
 * and hovering use. Changes to the list or to which entries are shown take effect only at the next
 * ArrangeControls. Hiding the window frees the separator copies, while other controls stay listed.
 */
#include "toolbars/popup/VadOptionSelector.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "toolbars/hosts/VadAbstractToolBar.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/popup/VadPopupPanel.h"

namespace vad_toolbar {

void TOptionSelectorWindow::CreateParams(TCreateParams& params) {
  TPopupPanelForm::CreateParams(params);
  // WS_POPUP and WS_CHILD exclude each other, so the child style that comes with a parent has to
  // go.
  params.Style = (params.Style | WS_POPUP) & ~WS_CHILD;
}

void TOptionSelectorWindow::DoHide() {
  TPopupPanelForm::DoHide();
  if (Panel()) Panel()->WindowHidden();
}

TControlSelectorPanel::TControlSelectorPanel(TComponent* owner)
    : TOptionSelectorPanel(owner),
      FControlList(std::make_unique<TDbgList>()),
      FTimer(new TTimer(this)),
      FSeparatorList(std::make_unique<TDbgList>()) {
  FAddAndRemoveBtn.Caption = u"Add or Remove Buttons";
  FAddAndRemoveBtn.Width = 130;
  FOptionsBtn.Caption = u"Options";
  FOptionsBtn.Width = 130;
  // Runs only while ShowOptions has the options menu open; its tick then watches for the cursor
  // reaching the other entry.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1);
  FTimer->OnTimer = [this](TPersistent*) { SelectorTimerTick(); };
}

// Frees the separator copies while both lists still exist, since deleting a child comes back
// through WndProc, which reads them.
TControlSelectorPanel::~TControlSelectorPanel() { WindowHidden(); }

void TControlSelectorPanel::TakeItemColours(const TButtonAppearance& a) {
  FItemColorHot = a.ColorHot();
  FItemColorHotTo = a.ColorHotTo();
  FItemColorDown = a.ColorDown();
  FItemColorDownTo = a.ColorDownTo();
  FItemTextColor = a.CaptionTextColor();
  FItemTextColorHot = a.CaptionTextColorHot();
  FItemTextColorDown = a.CaptionTextColorDown();
}

int TControlSelectorPanel::AddControl(TControl* control) {
  if (!control) return -1;
  control->SetParent(this);
  const int index = FControlList->IndexOf(control);
  return index >= 0 ? index : FControlList->Add(control);
}

void TControlSelectorPanel::AddSeparator(TVadToolBarSeparator* source) {
  // A copy is used because AddControl reparents what it gets, which would pull the source out of
  // its toolbar. FControlList serves the layout, FSeparatorList the freeing.
  auto* copy = new TVadToolBarSeparator(this);
  copy->SetSeparatorStyle(source->SeparatorStyle());
  copy->SetLineColor(source->LineColor());
  FSeparatorList->Add(copy);
  AddControl(copy);
}

bool TControlSelectorPanel::IsEmpty() const {
  return FControlList->Count() == 0 && !FShowAddAndRemoveBtn && !ShowOptionsBtn();
}

void TControlSelectorPanel::WindowHidden() {
  // Runs backwards because WndProc removes each deleted separator from this list: with three,
  // indexes 2, 1 and 0 stay valid, while counting up would skip one.
  for (int i = FSeparatorList->Count() - 1; i >= 0; --i)
    delete static_cast<TVadToolBarSeparator*>(FSeparatorList->Get(i));
  FSeparatorList->Clear();
}

void TControlSelectorPanel::WndProc(TMessage& message) {
  TOptionSelectorPanel::WndProc(message);
  // A zero LParam means a child is being removed. A listed control that moves to another parent is
  // thus forgotten here, and no stale pointer stays in the lists.
  if (message.Msg != CM_CONTROLCHANGE || message.LParam) return;
  void* control = reinterpret_cast<void*>(message.WParam);
  if (FControlList->IndexOf(control) < 0) return;
  FControlList->Remove(control);
  FSeparatorList->Remove(control);
  ArrangeControls();
}

void TControlSelectorPanel::SetTextAutoOptionMenu(const String& value) {
  FAddAndRemoveBtn.Caption = value;
  UpdateItemWidths();
}

void TControlSelectorPanel::SetTextOptionMenu(const String& value) {
  if (value == FOptionsBtn.Caption) return;
  FOptionsBtn.Caption = value;
  UpdateItemWidths();
}

// Both entries get the same width, that of the widest shown caption plus 15, but at least 130:
// captions of 140 and 60 make both 155.
void TControlSelectorPanel::UpdateItemWidths() {
  TFont itemFont;
  SetItemFont(itemFont);
  int w = 130;
  if (FShowAddAndRemoveBtn) w = std::max(w, CaptionWidth(&itemFont, FAddAndRemoveBtn.Caption) + 15);
  if (ShowOptionsBtn()) w = std::max(w, CaptionWidth(&itemFont, FOptionsBtn.Caption) + 15);
  FAddAndRemoveBtn.Width = w;
  FOptionsBtn.Width = w;
}

void TControlSelectorPanel::SetItemFont(TFont& itemFont) const {
  itemFont.Assign(*Font());
  itemFont.SetName(u"Tahoma");
  itemFont.SetSize(FItemTextFontSize);
}

void TControlSelectorPanel::ArrangeControls() {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Children not in the list are parked above the top edge: one 20 high goes to -22.
    if (FControlList->IndexOf(c) < 0) c->SetTop(-c->Height() - 2);
  }
  int rw = FAddAndRemoveBtn.Width;
  for (int i = 0; i < FControlList->Count(); ++i) rw = std::max(rw, ListedControl(i)->Width());
  int x = FMarginX, y = FMarginY, rowHeight = 0;
  for (int i = 0; i < FControlList->Count(); ++i) {
    TControl* c = ListedControl(i);
    // Wraps when the rest of the row is too narrow: with rw 130 and controls 60 wide, two fit and
    // the third, with 10 left, starts a new row. The second test keeps the first control of a row
    // from wrapping.
    if (rw - (x - FMarginX) < c->Width() && x > FMarginX) {
      x = FMarginX;
      y += rowHeight;
      rowHeight = 0;
    }
    c->SetBounds(x, y, c->Width(), c->Height());
    x += c->Width();
    rowHeight = std::max(rowHeight, c->Height());
  }
  int b = y + rowHeight;
  if (FShowAddAndRemoveBtn) b += FAddAndRemoveBtn.Height;
  if (ShowOptionsBtn()) b += FOptionsBtn.Height;
  // The gap for the dividing line is needed only when there are controls above and an entry below.
  if (FControlList->Count() > 0 && (FShowAddAndRemoveBtn || ShowOptionsBtn())) b += FSeparatorSize;
  SetBounds(Left(), Top(), rw + 2 * FMarginX, b + FMarginY);
  // Must follow SetBounds, as the entries are placed upwards from the new height.
  PlaceItems();
}

void TControlSelectorPanel::PlaceItems() {
  int end = Height() - FMarginY;
  // Emptied first so that an entry no longer shown cannot be hit by the mouse.
  FAddAndRemoveBtn.FBRect = TRect{};
  FOptionsBtn.FBRect = TRect{};
  if (FShowAddAndRemoveBtn) {
    FAddAndRemoveBtn.FBRect = Rect(FMarginX, end - FAddAndRemoveBtn.Height, Width() - FMarginX, end);
    end = FAddAndRemoveBtn.FBRect.Top;
  }
  // Stacks on top of the other entry if that is shown: with Height 100, FMarginY 2 and entries 20
  // high, that one spans 78 to 98 and this one 58 to 78.
  if (ShowOptionsBtn()) FOptionsBtn.FBRect = Rect(FMarginX, end - FOptionsBtn.Height, Width() - FMarginX, end);
}

}  // namespace vad_toolbar

using vad_toolbar::TControlSelectorPanel;
using vad_toolbar::TOptionSelectorPanel;
using vad_toolbar::TOptionSelectorWindow;

KES_PUBLISHED_CPP(TOptionSelectorPanel) {}
KES_PUBLISHED_CPP(TOptionSelectorWindow) {
  using T = TOptionSelectorWindow;
  b.Property(u"VadToolBar", &T::VadToolBar, &T::SetVadToolBar);
  b.Property(u"OptionsPanel", &T::OptionsPanel, &T::SetOptionsPanel);
}
KES_PUBLISHED_CPP(TControlSelectorPanel) {}
