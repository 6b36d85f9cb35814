#include "toolbars/buttons/VadToolBarControl.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/SysUtils.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadCustomToolBarControl::TVadCustomToolBarControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

TVadCustomToolBarControl::~TVadCustomToolBarControl() = default;

void TVadCustomToolBarControl::SetVadToolBar(TVadCustomToolBar* Value) {
  if (Value == FVadToolBar) return;
  if (FVadToolBar) FVadToolBar->ControlRemoved(this);
  FVadToolBar = nullptr;
  const bool WasChild = Value && Parent() == Value;
  SetParent(Value);
  // Parenting registers through the toolbar's control-change handling; a
  // control that already was its child is registered by call.
  if (WasChild) Value->ControlInserted(this);
  if (Value && !FVadToolBar) throw Exception(u"VadToolBar not set");
}

void TVadCustomToolBarControl::SetVadQuickAccessToolBar(TVadQuickAccessToolBar* Value) {
  if (Value != FVadQuickAccessToolBar) FVadQuickAccessToolBar = Value;
}

void TVadCustomToolBarControl::SetPosition(TDockAlign Value) {
  if (Value == FPosition) return;
  FPosition = Value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarControl::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TVadCustomToolBarControl::UnregisteredFrom(TVadCustomToolBar* ToolBar) {
  if (FVadToolBar == ToolBar) FVadToolBar = nullptr;
}

void TVadCustomToolBarControl::ReadState(TReader& Reader) {
  Inherited::ReadState(Reader);
  if (auto* ToolBar = dynamic_cast<TVadToolBar*>(Reader.Parent())) SetVadToolBar(ToolBar);
}

TVadToolBarSeparator::TVadToolBarSeparator(TComponent* AOwner) : TVadCustomToolBarControl(AOwner) {
  SetAutoSize(true);
  SetBounds(0, 0, 10, 22);
}

void TVadToolBarSeparator::SetSeparatorStyle(TVadSeparatorStyle Value) {
  if (Value == FSeparatorStyle) return;
  FSeparatorStyle = Value;
  Invalidate();
}

void TVadToolBarSeparator::SetLineColor(TColor Value) {
  if (Value == FLineColor) return;
  FLineColor = Value;
  Invalidate();
}

void TVadToolBarSeparator::Assign(const TPersistent& Source) {
  if (auto* Other = dynamic_cast<const TVadToolBarSeparator*>(&Source)) {
    SetSeparatorStyle(Other->FSeparatorStyle);
    SetLineColor(Other->FLineColor);
    return;
  }
  Inherited::Assign(Source);
}

void TVadToolBarSeparator::AdjustSize() {
  if (!AutoSize()) return;
  TVadCustomToolBar* ToolBar = VadToolBar();
  if (IsHorizontalPosition()) {
    int H = Height();
    if (ToolBar) H = ToolBar->Height() - (ToolBar->OnRibbonPage() ? ToolBar->CaptionHeight() : 0) - 4;
    SetBounds(Left(), Top(), 10, H);
  } else {
    SetBounds(Left(), Top(), ToolBar ? ToolBar->Width() - 4 : Width(), 10);
  }
}

void TVadToolBarSeparator::Paint() {
  if (FSeparatorStyle == ssBlank) return;
  const TRect R = ClientRect();
  TCanvas& C = *Canvas();
  if (IsHorizontalPosition()) {
    const int X = R.Left + (R.Right - R.Left) / 2;
    C.Pen()->SetColor(FLineColor);
    C.MoveTo(X, R.Top + 3);
    C.LineTo(X, R.Bottom - 3);
    C.Pen()->SetColor(clWhite);
    C.MoveTo(X + 1, R.Top + 4);
    C.LineTo(X + 1, R.Bottom - 2);
  } else {
    const int Y = R.Top + (R.Bottom - R.Top) / 2;
    C.Pen()->SetColor(FLineColor);
    C.MoveTo(R.Left + 3, Y);
    C.LineTo(R.Right - 3, Y);
    C.Pen()->SetColor(clWhite);
    C.MoveTo(R.Left + 4, Y + 1);
    C.LineTo(R.Right - 2, Y + 1);
  }
}

void RegisterToolBarControlClasses() { RegisterClasses<TVadToolBarSeparator>(); }

}  // namespace vad_toolbar

using vad_toolbar::TVadCustomToolBarControl;
using vad_toolbar::TVadToolBarSeparator;

KES_PUBLISHED_CPP(TVadCustomToolBarControl) {}

KES_PUBLISHED_CPP(TVadToolBarSeparator) {
  using T = TVadToolBarSeparator;
  b.Property(u"SeparatorStyle", &T::SeparatorStyle, &T::SetSeparatorStyle).Default(vad_toolbar::ssOffice2003);
  b.Property(u"LineColor", &T::LineColor, &T::SetLineColor).NoDefault();
}
