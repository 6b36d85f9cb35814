#include "toolbars/popup/VadOptionSelector.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/popup/VadPopupPanel.h"

namespace vad_toolbar {

void TOptionSelectorWindow::CreateParams(TCreateParams& Params) {
  TPopupPanelForm::CreateParams(Params);
  Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
}

void TOptionSelectorWindow::DoHide() {
  TPopupPanelForm::DoHide();
  if (Panel()) Panel()->WindowHidden();
}

TControlSelectorPanel::TControlSelectorPanel(TComponent* AOwner)
    : TOptionSelectorPanel(AOwner),
      FControlList(std::make_unique<TDbgList>()),
      FTimer(new TTimer(this)),
      FSeparatorList(std::make_unique<TDbgList>()) {
  FAddAndRemoveBtn.Caption = u"Add or Remove Buttons";
  FAddAndRemoveBtn.Width = 130;
  FOptionsBtn.Caption = u"Options";
  FOptionsBtn.Width = 130;
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1);
  FTimer->OnTimer = [this](TPersistent*) { SelectorTimerTick(); };
}

TControlSelectorPanel::~TControlSelectorPanel() { WindowHidden(); }

void TControlSelectorPanel::TakeItemColours(const TButtonAppearance& A) {
  ItemColorHot = A.ColorHot();
  ItemColorHotTo = A.ColorHotTo();
  ItemColorDown = A.ColorDown();
  ItemColorDownTo = A.ColorDownTo();
  ItemTextColor = A.CaptionTextColor();
  ItemTextColorHot = A.CaptionTextColorHot();
  ItemTextColorDown = A.CaptionTextColorDown();
}

int TControlSelectorPanel::AddControl(TControl* Control) {
  if (!Control) return -1;
  Control->SetParent(this);
  const int Index = FControlList->IndexOf(Control);
  return Index >= 0 ? Index : FControlList->Add(Control);
}

void TControlSelectorPanel::AddSeparator(TVadToolBarSeparator* Source) {
  auto* Copy = new TVadToolBarSeparator(this);
  Copy->SetSeparatorStyle(Source->SeparatorStyle());
  Copy->SetLineColor(Source->LineColor());
  FSeparatorList->Add(Copy);
  AddControl(Copy);
}

bool TControlSelectorPanel::IsEmpty() const {
  return FControlList->Count() == 0 && !ShowAddAndRemoveBtn && !ShowOptionsBtn();
}

void TControlSelectorPanel::WindowHidden() {
  for (int I = FSeparatorList->Count() - 1; I >= 0; --I) delete static_cast<TVadToolBarSeparator*>(FSeparatorList->Get(I));
  FSeparatorList->Clear();
}

void TControlSelectorPanel::WndProc(TMessage& Message) {
  TOptionSelectorPanel::WndProc(Message);
  if (Message.Msg != CM_CONTROLCHANGE || Message.LParam) return;
  void* Control = reinterpret_cast<void*>(Message.WParam);
  if (FControlList->IndexOf(Control) < 0) return;
  FControlList->Remove(Control);
  FSeparatorList->Remove(Control);
  ArrangeControls();
}

void TControlSelectorPanel::SetTextAutoOptionMenu(const String& Value) {
  FAddAndRemoveBtn.Caption = Value;
  UpdateItemWidths();
}

void TControlSelectorPanel::SetTextOptionMenu(const String& Value) {
  if (Value == FOptionsBtn.Caption) return;
  FOptionsBtn.Caption = Value;
  UpdateItemWidths();
}

void TControlSelectorPanel::UpdateItemWidths() {
  TFont ItemFont;
  SetItemFont(ItemFont);
  int W = 130;
  if (ShowAddAndRemoveBtn) W = std::max(W, CaptionWidth(&ItemFont, FAddAndRemoveBtn.Caption) + 15);
  if (ShowOptionsBtn()) W = std::max(W, CaptionWidth(&ItemFont, FOptionsBtn.Caption) + 15);
  FAddAndRemoveBtn.Width = W;
  FOptionsBtn.Width = W;
}

void TControlSelectorPanel::SetItemFont(TFont& ItemFont) const {
  ItemFont.Assign(*Font());
  ItemFont.SetName(u"Tahoma");
  ItemFont.SetSize(ItemTextFontSize);
}

void TControlSelectorPanel::ArrangeControls() {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (FControlList->IndexOf(C) < 0) C->SetTop(-C->Height() - 2);
  }
  int RW = FAddAndRemoveBtn.Width;
  for (int I = 0; I < FControlList->Count(); ++I) RW = std::max(RW, ListedControl(I)->Width());
  int X = FMarginX, Y = FMarginY, RowHeight = 0;
  for (int I = 0; I < FControlList->Count(); ++I) {
    TControl* C = ListedControl(I);
    if (RW - (X - FMarginX) < C->Width() && X > FMarginX) {
      X = FMarginX;
      Y += RowHeight;
      RowHeight = 0;
    }
    C->SetBounds(X, Y, C->Width(), C->Height());
    X += C->Width();
    RowHeight = std::max(RowHeight, C->Height());
  }
  int B = Y + RowHeight;
  if (ShowAddAndRemoveBtn) B += FAddAndRemoveBtn.Height;
  if (ShowOptionsBtn()) B += FOptionsBtn.Height;
  if (FControlList->Count() > 0 && (ShowAddAndRemoveBtn || ShowOptionsBtn())) B += FSeparatorSize;
  SetBounds(Left(), Top(), RW + 2 * FMarginX, B + FMarginY);
  PlaceItems();
}

void TControlSelectorPanel::PlaceItems() {
  int End = Height() - FMarginY;
  FAddAndRemoveBtn.FBRect = TRect{};
  FOptionsBtn.FBRect = TRect{};
  if (ShowAddAndRemoveBtn) {
    FAddAndRemoveBtn.FBRect = Rect(FMarginX, End - FAddAndRemoveBtn.Height, Width() - FMarginX, End);
    End = FAddAndRemoveBtn.FBRect.Top;
  }
  if (ShowOptionsBtn()) FOptionsBtn.FBRect = Rect(FMarginX, End - FOptionsBtn.Height, Width() - FMarginX, End);
}

}  // namespace vad_toolbar

using vad_toolbar::TOptionSelectorPanel;
using vad_toolbar::TOptionSelectorWindow;
using vad_toolbar::TControlSelectorPanel;

KES_PUBLISHED_CPP(TOptionSelectorPanel) {}
KES_PUBLISHED_CPP(TOptionSelectorWindow) {}
KES_PUBLISHED_CPP(TControlSelectorPanel) {}
