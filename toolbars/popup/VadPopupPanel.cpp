#include "toolbars/popup/VadPopupPanel.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/vcl/controls/ActnList.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"

namespace vad_toolbar {

namespace {

bool ActionHasImage(TControl& Control) {
  auto* Action = dynamic_cast<TCustomAction*>(Control.Action());
  return Action && Action->ActionList() && Action->ImageIndex() >= 0;
}

bool HasImage(TControl* Control) {
  if (auto* Button = dynamic_cast<TVadCustomToolBarButton*>(Control))
    return Button->ImageIndex() >= 0 || !Button->Glyph()->Empty();
  if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Control))
    return Glow->ImageIndex() >= 0 || !Glow->Picture()->Empty() || ActionHasImage(*Glow);
  return false;
}

}  // namespace

TVTBPopupPanel::TVTBPopupPanel(TComponent* AOwner) : TVTBCustomPopupPanel(AOwner) {}

void TVTBPopupPanel::SetItems(TVTBMenuItem* Value) {
  FItems = Value;
  ArrangeItems();
}

bool TVTBPopupPanel::AnyItemHasImage() const {
  for (int I = 0; I < ItemCount(); ++I)
    if (HasImage(Item(I)->Objects)) return true;
  return false;
}

void TVTBPopupPanel::ArrangeItems() {
  int A = 0;
  for (int I = 0; I < ItemCount(); ++I) {
    A = std::max(A, CaptionWidth(Font(), Item(I)->Caption) + 7);
    // Each item with children widens the row again, as the rows are measured.
    if (Item(I)->HasChildren()) A += 30;
  }
  if (!FShowImageBar && AnyItemHasImage()) FShowImageBar = true;
  if (FVadMenuStyler && FShowIconBar) A += FVadMenuStyler->IconBar()->Size();
  if (FShowImageBar) A += FImageBarSize;
  A = std::max(A, 70);
  int Y = FMarginY;
  for (int I = 0; I < ItemCount(); ++I) {
    Item(I)->FBoundRect = Rect(FMarginX, Y, FMarginX + A, Y + FItemHeight);
    Y += FItemHeight + FMarginY;
  }
  SetBounds(Left(), Top(), A + 2 * FMarginX, Y);
}

int TVTBPopupPanel::IndexOfItemAt(int X, int Y) const {
  for (int I = 0; I < ItemCount(); ++I) {
    const TRect& R = Item(I)->FBoundRect;
    if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return I;
  }
  return -1;
}

void TVTBPopupPanel::ToggleCheck(int Index) {
  if (Index < 0 || Index >= ItemCount() || !Item(Index)->Objects) return;
  TControl* Control = Item(Index)->Objects;
  Control->SetVisible(!Control->Visible());
  Item(Index)->Checked = Control->Visible();
  InvalidateItem(Index);
}

void TVTBPopupPanel::InvalidateItem(int Index) {
  if (Index < 0 || Index >= ItemCount() || !HandleAllocated()) return;
  const TRect& R = Item(Index)->FBoundRect;
  RECT Area{R.Left, R.Top, R.Right, R.Bottom};
  InvalidateRect(Handle(), &Area, TRUE);
}

void TVTBPopupPanel::SetHotItem(int Value) {
  if (Value == FHotItem) return;
  if (FHotItem >= 0) {
    HideSubMenu();
    const int Old = FHotItem;
    FHotItem = -1;
    InvalidateItem(Old);
  }
  FHotItem = Value;
  if (Value >= 0) InvalidateItem(Value);
}

void TVTBPopupPanel::MouseMove(TShiftState Shift, int X, int Y) {
  TVTBCustomPopupPanel::MouseMove(Shift, X, Y);
  const int Index = IndexOfItemAt(X, Y);
  if (Index >= 0 && Index != FHotItem && !Shift.Contains(ssLeft)) {
    SetHotItem(Index);
    ShowSubMenu();
  }
}

void TVTBPopupPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TVTBCustomPopupPanel::MouseUp(Button, Shift, X, Y);
  const int Index = IndexOfItemAt(X, Y);
  if (Index >= 0 && Item(Index)->AutoCheck) ToggleCheck(Index);
}

void TVTBPopupPanel::CMMouseLeave(TMessage& Message) {
  TVTBCustomPopupPanel::CMMouseLeave(Message);
  if (FPopupItem < 0) SetHotItem(-1);
}

TVTBPopupWindow* TVTBPopupPanel::OwnWindow() const { return dynamic_cast<TVTBPopupWindow*>(Parent()); }

void TVTBPopupPanel::CreateItemPopup() {
  FItemPopup = new TVTBPopupWindow(this);
  FItemPopup->SetUpAsPopup();
  TVTBPopupWindow* Own = OwnWindow();
  FItemPopup->SetVadToolBar(Own ? Own->VadToolBar() : nullptr);
  FItemPopup->OnHide = [this](TPersistent*) {
    if (TVTBPopupWindow* Window = OwnWindow()) Window->SetHideOnDeActivate(true);
    FPopupItem = -1;
  };
  // Deactivation closes the whole chain of windows.
  FItemPopup->OnDeActivateHide = [this](TPersistent*) {
    TVTBPopupWindow* Window = OwnWindow();
    if (!Window) return;
    Window->Hide();
    if (Window->OnDeActivateHide) Window->OnDeActivateHide(Window);
  };
}

void TVTBPopupPanel::ShowSubMenu() {
  if (FHotItem == FPopupItem || FHotItem < 0) return;
  HideSubMenu();
  TVTBMenuItem* Hot = Item(FHotItem);
  if (!Hot->HasChildren()) return;
  if (!FItemPopup) CreateItemPopup();
  TVTBPopupPanel* Sub = FItemPopup->PopupPanel();
  Sub->SetShowIconBar(true);
  Sub->SetVadMenuStyler(FVadMenuStyler);
  Sub->SetItems(Hot);
  FPopupItem = FHotItem;
  FItemPopup->SetWindowSize();
  if (TVTBPopupWindow* Window = OwnWindow()) Window->SetHideOnDeActivate(false);
  const TPoint TopRight = ClientToScreen(TPoint(Hot->FBoundRect.Right + 2, Hot->FBoundRect.Top));
  const int AnchorLeft = ClientToScreen(TPoint(Hot->FBoundRect.Left, 0)).X;
  const TPoint At = PlacePopupBeside(TopRight, AnchorLeft, FItemPopup->Width(), FItemPopup->Height());
  FItemPopup->SetBounds(At.X, At.Y, FItemPopup->Width(), FItemPopup->Height());
  FItemPopup->Show();
}

void TVTBPopupPanel::HideSubMenu() {
  if (FItemPopup && FItemPopup->Visible()) FItemPopup->Hide();
}

void TVTBPopupPanel::ResetHot() {
  HideSubMenu();
  FHotItem = -1;
  FPopupItem = -1;
}

TVTBPopupWindow::TVTBPopupWindow(TComponent* AOwner) : TPopupPanelForm(AOwner), FPopupPanel(new TVTBPopupPanel(this)) {
  FPopupPanel->SetParent(this);
  SetPanel(FPopupPanel);
}

void TVTBPopupWindow::CreateItems() {
  FItems = std::make_unique<TVTBMenuItem>();
  FPopupPanel->SetItems(FItems.get());
}

void TVTBPopupWindow::Hide() {
  FPopupPanel->ResetHot();
  TPopupPanelForm::Hide();
}

}  // namespace vad_toolbar

using vad_toolbar::TVTBCustomPopupPanel;
using vad_toolbar::TVTBPopupPanel;
using vad_toolbar::TVTBPopupWindow;

KES_PUBLISHED_CPP(TVTBCustomPopupPanel) {}
KES_PUBLISHED_CPP(TVTBPopupPanel) {}
KES_PUBLISHED_CPP(TVTBPopupWindow) {}
