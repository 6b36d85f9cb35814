/*
 * Links windowless controls to the toolbar that lays them out, and draws the separator.
 * SetVadToolBar leaves the old toolbar and parents the control to the new one, whose registration
 * sets the link; ReadState takes the same path for a control read from a stream. Changes of
 * position or automatic sizing go through AdjustSize to the virtual DoAdjustSize, which is held
 * back during loading and run from Loaded. The separator sizes itself from the linked toolbar and
 * paints along the same orientation.
 */
#include "toolbars/buttons/VadToolBarControl.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/SysUtils.h"
#include "toolbars/hosts/VadAbstractToolBar.h"

namespace vad_toolbar {

TVadCustomToolBarControl::TVadCustomToolBarControl(TComponent* owner) : TGraphicControl(owner) {}

TVadCustomToolBarControl::~TVadCustomToolBarControl() = default;

void TVadCustomToolBarControl::SetVadToolBar(TVadAbstractToolBar* value) {
  if (value == FVadToolBar) return;
  if (FVadToolBar) FVadToolBar->ControlRemoved(this);
  // Cleared here so that the test at the end sees only a link made by the new toolbar's
  // registration.
  FVadToolBar = nullptr;
  // Has to be read before SetParent, after which the parent equals value in either case.
  const bool wasChild = value && Parent() == value;
  SetParent(value);
  // Parenting registers through the toolbar's control-change handling; a
  // control that already was its child is registered by call.
  if (wasChild) value->ControlInserted(this);
  if (value && !FVadToolBar) throw Exception(u"VadToolBar not set");
}

void TVadCustomToolBarControl::SetVadQuickAccessToolBar(TVadQuickAccessToolBar* value) {
  if (value != FVadQuickAccessToolBar) FVadQuickAccessToolBar = value;
}

void TVadCustomToolBarControl::SetPosition(TDockAlign value) {
  if (value == FPosition) return;
  FPosition = value;
  // DoAdjustSize reads the orientation from FPosition, so the field is set before sizing.
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarControl::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

void TVadCustomToolBarControl::AdjustSize() {
  if (!ComponentState().Contains(csLoading)) DoAdjustSize();
}

void TVadCustomToolBarControl::Loaded() {
  Inherited::Loaded();
  AdjustSize();
}

void TVadCustomToolBarControl::UnregisteredFrom(TVadAbstractToolBar* toolBar) {
  // A late call from a former toolbar must not cut the link to the present one.
  if (FVadToolBar == toolBar) FVadToolBar = nullptr;
}

void TVadCustomToolBarControl::ReadState(TReader& reader) {
  Inherited::ReadState(reader);
  // The toolbar link is not among the published properties, so this is where a streamed control
  // gets it back, from the parent it is read under.
  if (auto* toolBar = dynamic_cast<TVadAbstractToolBar*>(reader.Parent())) SetVadToolBar(toolBar);
}

TVadToolBarSeparator::TVadToolBarSeparator(TComponent* owner) : TVadCustomToolBarControl(owner) {
  // This already runs DoAdjustSize, but with no toolbar yet; the bounds set next hold until one is
  // linked.
  SetAutoSize(true);
  SetBounds(0, 0, 10, 22);
}

void TVadToolBarSeparator::SetSeparatorStyle(TVadSeparatorStyle value) {
  if (value == FSeparatorStyle) return;
  FSeparatorStyle = value;
  Invalidate();
}

void TVadToolBarSeparator::SetLineColor(TColor value) {
  if (value == FLineColor) return;
  FLineColor = value;
  Invalidate();
}

void TVadToolBarSeparator::Assign(const TPersistent& source) {
  // Copies style and colour through the setters, so a change repaints; size and toolbar stay.
  // Other sources go to the base class.
  if (auto* other = dynamic_cast<const TVadToolBarSeparator*>(&source)) {
    SetSeparatorStyle(other->FSeparatorStyle);
    SetLineColor(other->FLineColor);
    return;
  }
  Inherited::Assign(source);
}

void TVadToolBarSeparator::DoAdjustSize() {
  if (!AutoSize()) return;
  TVadAbstractToolBar* toolBar = VadToolBar();
  if (IsHorizontalPosition()) {
    int h = Height();
    // A toolbar 26 high gives 22; on a ribbon page, 100 high with a caption of 18 gives 78.
    if (toolBar) h = toolBar->Height() - (toolBar->OnRibbonPage() ? toolBar->CaptionHeight() : 0) - 4;
    SetBounds(Left(), Top(), 10, h);
  } else {
    SetBounds(Left(), Top(), toolBar ? toolBar->Width() - 4 : Width(), 10);
  }
}

void TVadToolBarSeparator::Paint() {
  if (FSeparatorStyle == ssBlank) return;
  const TRect r = ClientRect();
  TCanvas& c = *Canvas();
  if (IsHorizontalPosition()) {
    const int x = r.Left + (r.Right - r.Left) / 2;
    c.Pen()->SetColor(FLineColor);
    // LineTo leaves out its end pixel. At a height of 22 the dark line covers rows 3 to 18 and the
    // white one, a pixel to the right, rows 4 to 19, which makes the engraved look.
    c.MoveTo(x, r.Top + 3);
    c.LineTo(x, r.Bottom - 3);
    c.Pen()->SetColor(clWhite);
    c.MoveTo(x + 1, r.Top + 4);
    c.LineTo(x + 1, r.Bottom - 2);
  } else {
    const int y = r.Top + (r.Bottom - r.Top) / 2;
    c.Pen()->SetColor(FLineColor);
    c.MoveTo(r.Left + 3, y);
    c.LineTo(r.Right - 3, y);
    c.Pen()->SetColor(clWhite);
    c.MoveTo(r.Left + 4, y + 1);
    c.LineTo(r.Right - 2, y + 1);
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
