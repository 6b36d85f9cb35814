#include "controls/VadMetroButton.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/ActnList.h"

void TMetroButtonAppearance::SetPictureColor(TColor Value) {
  if (FPictureColor == Value) return;
  FPictureColor = Value;
  if (OnChange) OnChange(this);
}

void TMetroButtonAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TMetroButtonAppearance*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  FPictureColor = source->FPictureColor;
  FPictureColorHover = source->FPictureColorHover;
  FPictureColorDown = source->FPictureColorDown;
  FPictureColorDisabled = source->FPictureColorDisabled;
}

namespace {

TRect CentredSquare(const TRect& R, int Side) {
  const int left = R.Left + (R.Width() - Side) / 2;
  const int top = R.Top + (R.Height() - Side) / 2;
  return Rect(left, top, left + Side, top + Side);
}

}  // namespace

TMetroPictureGeometry ComputeMetroPictureGeometry(const TRect& Area, bool ShowCircle) {
  const int inset = ShowCircle ? 3 : 2;
  const TRect R = Rect(Area.Left + inset, Area.Top + inset, Area.Right - inset, Area.Bottom - inset);
  const int side = std::min(R.Width(), R.Height());
  TMetroPictureGeometry g;
  g.Picture = CentredSquare(R, side);
  if (ShowCircle) {
    g.Circle = g.Picture;
    g.Picture = CentredSquare(R, side - 8);
  }
  return g;
}

float MetroCirclePenWidth(int ButtonWidth) {
  if (ButtonWidth <= 25) return 1.0f;
  return ButtonWidth <= 40 ? 2.0f : 3.0f;
}

TVadCustomMetroButton::TVadCustomMetroButton(TComponent* AOwner)
    : TVadMetroButtonBase(AOwner), FAppearance(std::make_unique<TMetroButtonAppearance>()) {
  SetBounds(0, 0, 33, 33);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

bool TVadCustomMetroButton::IsSameKind(const TControl* Other) const {
  return dynamic_cast<const TVadCustomMetroButton*>(Other) != nullptr;
}

void TVadCustomMetroButton::SetColorTones(const TColorTones& ATones) {
  FAppearance->SetPictureColor(ATones.Background.TextColor);
  FAppearance->SetPictureColorDown(ATones.Selected.BrushColor);
  FAppearance->SetPictureColorHover(ATones.Hover.BrushColor);
}

void TVadCustomMetroButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TVadMetroButtonBase::ActionChange(Sender, CheckDefaults);
  if (auto* action = dynamic_cast<TCustomAction*>(Sender)) SetCaption(action->Caption());
}

TColor TVadCustomMetroButton::PictureColour() const {
  switch (ColourChoice()) {
    case ccDisabled: return FAppearance->PictureColorDisabled();
    case ccDown: return FAppearance->PictureColorDown();
    case ccHover: return FAppearance->PictureColorHover();
    case ccNormal: break;
  }
  return FAppearance->PictureColor();
}

void TVadCustomMetroButton::Paint() {
  UpdatePaintState();
  DrawContent(Canvas(), ClientRect());
}

void TVadCustomMetroButton::DrawContent(TCanvas* Canvas, const TRect& R) {
  const TColor colour = PictureColour();
  TRect area = ClientRect();
  if (!Caption().empty()) {
    Canvas->SetFont(Font());
    Canvas->Font()->SetColor(colour);
    Canvas->Brush()->SetStyle(bsClear);
    RECT text = area;
    const UINT vertical = Picture()->Empty() ? DT_VCENTER : DT_BOTTOM;
    DrawText(Canvas->Handle(), Caption().c_str(), int(Caption().size()), &text,
             DT_CENTER | vertical | DT_SINGLELINE | DT_END_ELLIPSIS);
    area.Bottom -= Canvas->TextHeight(u"gh") + 2;
  }
  if (ComponentState().Contains(csDesigning) && Picture()->Empty()) {
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetColor(FAppearance->PictureColorHover());
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(R);
    return;
  }
  TGPGraphics graphics(Canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  DrawPicture(&graphics, area, colour);
  if (Focused() && ShowFocusRect())
    DrawFocusRoundRect(&graphics, Rect(R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5), 0, clGray);
}

void TVadCustomMetroButton::DrawPicture(TGPGraphics* Graphics, const TRect& Area, TColor Color) {
  if (Picture()->Empty()) return;
  const TMetroPictureGeometry g = ComputeMetroPictureGeometry(Area, FShowCircle);
  const ColorMatrix matrix = FlatColourMatrix(Color);
  const TRect& p = g.Picture;
  DrawPictureThrough(Graphics, *Picture(),
                     TGPRectF{float(p.Left), float(p.Top), float(p.Width()), float(p.Height())}, &matrix);
  if (!FShowCircle) return;
  TGPPen pen(ColorToOpaqueARGB(Color), MetroCirclePenWidth(Width()));
  const TRect& c = g.Circle;
  Graphics->DrawEllipse(&pen, float(c.Left), float(c.Top), float(c.Width()), float(c.Height()));
}

void RegisterMetroButtonClasses() { RegisterClasses<TVadMetroButton>(); }

KES_PUBLISHED_CPP(TMetroButtonAppearance) {
  using A = TMetroButtonAppearance;
  b.Property(u"PictureColor", &A::PictureColor, &A::SetPictureColor).Default(clBlack);
  b.Property(u"PictureColorHover", &A::PictureColorHover, &A::SetPictureColorHover).Default(kMetroHoverColor);
  b.Property(u"PictureColorDown", &A::PictureColorDown, &A::SetPictureColorDown).Default(kMetroDownColor);
  b.Property(u"PictureColorDisabled", &A::PictureColorDisabled, &A::SetPictureColorDisabled).Default(clGray);
}

KES_PUBLISHED_CPP(TVadCustomMetroButton) {}

KES_PUBLISHED_CPP(TVadMetroButton) {
  using T = TVadMetroButton;
  b.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
  b.Property(u"Appearance", &T::Appearance, &T::SetAppearance);
  b.Property(u"Cancel", &T::Cancel, &T::SetCancel).Default(false);
  b.Property(u"Default", &T::Default, &T::SetDefault).Default(false);
  b.Property(u"Down", &T::Down, &T::SetDown).Default(false);
  b.Property(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
  b.Property(u"ModalResult", &T::ModalResult, &T::SetModalResult).Default(0);
  b.Property(u"Picture", &T::Picture, &T::SetPicture);
  b.Property(u"ShowCircle", &T::ShowCircle, &T::SetShowCircle).Default(false);
  b.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(false);
  b.Property(u"Style", &T::Style, &T::SetStyle).Default(tasButton);
  b.Property(u"Version", &T::Version, &T::SetVersion);
}
