#include "controls/VadMetroTile.h"

#include <algorithm>
#include <cmath>

#include "controls/VadVersion.h"
#include "graphics/HTMLText.h"
#include "graphics/PictureBytes.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr UINT kSingleLineEllipsis = DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr float kBrightenStep = 0.075f;

TRect Shrunk(const TRect& R, int dx, int dy) {
  return Rect(R.Left + dx, R.Top + dy, R.Right - dx, R.Bottom - dy);
}

}  // namespace

// ---- appearance ----

void TMetroTileAppearance::Notify(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange(this);
}

void TMetroTileAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TMetroTileAppearance*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  TNotifyEvent keep = OnChange;
  *this = *source;
  OnChange = keep;
}

// ---- geometry ----

TTileGeometry ComputeTileGeometry(const TTileLayoutParams& P) {
  const TRect& inner = P.Inner;
  const int innerW = inner.Right - inner.Left;
  const int innerH = inner.Bottom - inner.Top;
  int w = P.PictureWidth;
  int h = P.PictureHeight;
  if (P.AutoSize && w > 0 && h > 0) {
    const double fx = double(innerW - 2 * P.MarginHorz) / w;
    const double fy = double(innerH - 2 * P.MarginVert) / h;
    const double f = fx >= fy ? fy : fx;
    w = int(std::nearbyint(f * w));
    h = int(std::nearbyint(f * h));
  }
  // The centring terms count from the client origin, not from the inner rectangle.
  const int centredTop = P.MarginVert + (innerH - 2 * P.MarginVert - h) / 2;
  const int centredLeft = P.MarginHorz + (innerW - 2 * P.MarginHorz - w) / 2;
  TTileGeometry g;
  g.Text = inner;
  switch (P.Layout) {
    case tlPicLeft:
      g.Picture = Rect(inner.Left + P.MarginHorz, centredTop, inner.Left + P.MarginHorz + w, centredTop + h);
      g.Text.Left = g.Picture.Right;
      g.TextFlags = DT_LEFT | DT_VCENTER;
      break;
    case tlPicRight:
      g.Picture = Rect(inner.Right - P.MarginHorz - w, centredTop, inner.Right - P.MarginHorz, centredTop + h);
      g.Text.Right = g.Picture.Left;
      g.TextFlags = DT_RIGHT | DT_VCENTER;
      break;
    case tlPicTop:
      g.Picture = Rect(centredLeft, inner.Top + P.MarginVert, centredLeft + w, inner.Top + P.MarginVert + h);
      g.Text.Top = g.Picture.Bottom;
      g.TextFlags = DT_CENTER | DT_TOP;
      break;
    case tlPicBottom:
      g.Picture = Rect(centredLeft, inner.Bottom - P.MarginVert - h, centredLeft + w, inner.Bottom - P.MarginVert);
      g.Text.Bottom = g.Picture.Top;
      g.TextFlags = DT_CENTER | DT_BOTTOM;
      break;
    case tlPicBackground:
      g.Picture = inner;
      g.TextFlags = DT_CENTER | DT_VCENTER;
      break;
  }
  g.TextFlags |= kSingleLineEllipsis;
  return g;
}

// ---- tile ----

TVadCustomMetroTile::TVadCustomMetroTile(TComponent* AOwner)
    : TVadMetroButtonBase(AOwner), FAppearance(std::make_unique<TMetroTileAppearance>()) {
  FControlStyle.Include(csAcceptsControls);
  SetBounds(0, 0, 128, 90);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

bool TVadCustomMetroTile::IsSameKind(const TControl* Other) const {
  return dynamic_cast<const TVadCustomMetroTile*>(Other) != nullptr;
}

void TVadCustomMetroTile::SetZoomOnHover(int Value) {
  if (Value >= 0) FZoomOnHover = Value;
}

void TVadCustomMetroTile::SetPictureContainer(TPictureContainer* Value) {
  if (FPictureContainer) FPictureContainer->RemoveFreeNotification(this);
  FPictureContainer = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadCustomMetroTile::SetImages(TCustomImageList* Value) {
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadCustomMetroTile::SetPictureContainerComponent(TComponent* Value) {
  SetPictureContainer(dynamic_cast<TPictureContainer*>(Value));
}

void TVadCustomMetroTile::SetImagesComponent(TComponent* Value) {
  SetImages(dynamic_cast<TCustomImageList*>(Value));
}

void TVadCustomMetroTile::Notification(TComponent* AComponent, TOperation Operation) {
  TVadMetroButtonBase::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPictureContainer) FPictureContainer = nullptr;
  if (AComponent == FImageList) FImageList = nullptr;
}

void TVadCustomMetroTile::CreateWnd() {
  TVadMetroButtonBase::CreateWnd();
  SetDoubleBuffered(ControlCount() == 0);
}

void TVadCustomMetroTile::SetColorTones(const TColorTones& ATones) {
  TMetroTileAppearance& a = *FAppearance;
  a.SetColor(ATones.Background.BrushColor);
  a.SetBorderColor(ATones.Background.BorderColor);
  a.SetTextColor(ATones.Background.TextColor);
  a.SetDownColor(ATones.Selected.BrushColor);
  a.SetDownBorderColor(ATones.Selected.BorderColor);
  a.SetDownTextColor(ATones.Selected.TextColor);
  a.SetHoverColor(ATones.Hover.BrushColor);
  a.SetHoverBorderColor(ATones.Hover.BorderColor);
  a.SetHoverTextColor(ATones.Hover.TextColor);
  a.SetDisabledColor(ATones.Disabled.BrushColor);
  a.SetDisabledBorderColor(ATones.Disabled.BorderColor);
  a.SetDisabledTextColor(ATones.Disabled.TextColor);
  Invalidate();
}

void TVadCustomMetroTile::StateColours(TColor& Fill, TColor& Border, TColor& Text) const {
  const TMetroTileAppearance& a = *FAppearance;
  switch (ColourChoice()) {
    case ccDisabled:
      Fill = a.DisabledColor(), Border = a.DisabledBorderColor(), Text = a.DisabledTextColor();
      break;
    case ccDown:
      Fill = a.DownColor(), Border = a.DownBorderColor(), Text = a.DownTextColor();
      break;
    case ccHover:
      Fill = a.HoverColor(), Border = a.HoverBorderColor(), Text = a.HoverTextColor();
      break;
    case ccNormal:
      Fill = a.Color(), Border = a.BorderColor(), Text = a.TextColor();
      break;
  }
}

void TVadCustomMetroTile::Paint() {
  TRect R = ClientRect();
  UpdatePaintState();
  if (!MouseInControl()) R = Shrunk(R, FZoomOnHover, FZoomOnHover);
  TColor fill, border, text;
  StateColours(fill, border, text);
  TCanvas& canvas = *Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(fill);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetColor(FBorderStyle == bsSingle ? border : fill);
  canvas.Rectangle(R);
  DrawContent(&canvas, R);
}

void TVadCustomMetroTile::DrawContent(TCanvas* Canvas, const TRect& R) {
  TColor fill, border, text;
  StateColours(fill, border, text);
  const TRect inner = FBorderStyle == bsSingle ? Shrunk(R, 1, 1) : R;
  TTileLayoutParams params;
  params.Inner = inner;
  if (!Picture()->Empty()) {
    Picture()->GetImageSizes();
    params.PictureWidth = Picture()->Width();
    params.PictureHeight = Picture()->Height();
  }
  params.AutoSize = FPictureAutoSize;
  params.MarginHorz = FPictureMarginHorz;
  params.MarginVert = FPictureMarginVert;
  params.Layout = FLayout;
  TTileGeometry geometry = ComputeTileGeometry(params);
  {
    TGPGraphics graphics(Canvas->Handle());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    DrawPicture(&graphics, geometry.Picture, text);
    if (Focused() && ShowFocusRect())
      DrawFocusRoundRect(&graphics, Rect(R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5), 0, clGray);
  }
  if (!Caption().empty()) {
    Canvas->SetFont(Font());
    Canvas->Font()->SetColor(text);
    Canvas->Brush()->SetStyle(bsClear);
    TRect T = geometry.Text;
    T = Rect(T.Left + FTextMarginHorz, T.Top + FTextMarginVert, T.Right - FTextMarginHorz, T.Bottom - FTextMarginVert);
    if (Caption().find(u"</") != String::npos) {
      String anchor, plain, focusTitle;
      int width = 0, height = 0, links = 0, hitIndex = 0;
      TRect hitRect;
      DrawHTMLText(Canvas, Caption(), T, FImageList, -1, -1, -1, -1, 2, false, false, false, false, true, false,
                   true, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusTitle, width, height, links,
                   hitIndex, hitRect, nullptr, FPictureContainer, 2, BiDiMode());
    } else {
      RECT area = T;
      DrawText(Canvas->Handle(), Caption().c_str(), int(Caption().size()), &area, geometry.TextFlags);
    }
  }
  if (ComponentState().Contains(csDesigning) && Picture()->Empty()) {
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetColor(FAppearance->HoverBorderColor());
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(R);
  }
}

void TVadCustomMetroTile::DrawPicture(TGPGraphics* Graphics, const TRect& P, TColor Color) {
  ColorMatrix matrix{};
  const ColorMatrix* through = nullptr;
  if (FPictureAutoBrighten && MouseInControl()) {
    // Brighter on hover, darker while pressed.
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    const float step = MouseDownInControl() ? -kBrightenStep : kBrightenStep;
    for (int i = 0; i < 3; ++i) matrix.m[4][i] = step;
    through = &matrix;
  } else if (FPictureAutoColor || !Enabled()) {
    matrix = FlatColourMatrix(Color);
    through = &matrix;
  }
  const TGPRectF target{float(P.Left), float(P.Top), float(P.Right - P.Left), float(P.Bottom - P.Top)};
  DrawPictureThrough(Graphics, *Picture(), target, through);
}

void RegisterMetroTileClasses() { RegisterClasses<TVadMetroTile>(); }

KES_PUBLISHED_CPP(TMetroTileAppearance) {
  using A = TMetroTileAppearance;
  b.Property(u"HoverBorderColor", &A::HoverBorderColor, &A::SetHoverBorderColor).Default(kTileHoverColor);
  b.Property(u"HoverTextColor", &A::HoverTextColor, &A::SetHoverTextColor).Default(clWhite);
  b.Property(u"DownBorderColor", &A::DownBorderColor, &A::SetDownBorderColor).Default(kTileDownColor);
  b.Property(u"HoverColor", &A::HoverColor, &A::SetHoverColor).Default(kTileHoverColor);
  b.Property(u"DownTextColor", &A::DownTextColor, &A::SetDownTextColor).Default(clWhite);
  b.Property(u"DownColor", &A::DownColor, &A::SetDownColor).Default(kTileDownColor);
  b.Property(u"BorderColor", &A::BorderColor, &A::SetBorderColor).Default(clHighlight);
  b.Property(u"TextColor", &A::TextColor, &A::SetTextColor).Default(clBlack);
  b.Property(u"Color", &A::Color, &A::SetColor).Default(clWhite);
  b.Property(u"DisabledColor", &A::DisabledColor, &A::SetDisabledColor).Default(clSilver);
  b.Property(u"DisabledBorderColor", &A::DisabledBorderColor, &A::SetDisabledBorderColor).Default(clSilver);
  b.Property(u"DisabledTextColor", &A::DisabledTextColor, &A::SetDisabledTextColor).Default(clGray);
  b.Property(u"OnChange", &A::OnChange, &A::OnChange);
}

KES_PUBLISHED_CPP(TVadCustomMetroTile) {}

KES_PUBLISHED_CPP(TVadMetroTile) {
  using T = TVadMetroTile;
  b.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
  b.Property(u"Appearance", &T::Appearance, &T::SetAppearance);
  b.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
  b.Property(u"Cancel", &T::Cancel, &T::SetCancel).Default(false);
  b.Property(u"Default", &T::Default, &T::SetDefault).Default(false);
  b.Property(u"Down", &T::Down, &T::SetDown).Default(false);
  b.Property(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
  b.Property(u"Images", &T::ImagesComponent, &T::SetImagesComponent);
  b.Property(u"Layout", &T::Layout, &T::SetLayout).Default(tlPicTop);
  b.Property(u"ModalResult", &T::ModalResult, &T::SetModalResult).Default(0);
  b.Property(u"Picture", &T::Picture, &T::SetPicture);
  b.Property(u"PictureAutoBrighten", &T::PictureAutoBrighten, &T::SetPictureAutoBrighten).Default(false);
  b.Property(u"PictureAutoColor", &T::PictureAutoColor, &T::SetPictureAutoColor).Default(true);
  b.Property(u"PictureAutoSize", &T::PictureAutoSize, &T::SetPictureAutoSize).Default(true);
  b.Property(u"PictureContainer", &T::PictureContainerComponent, &T::SetPictureContainerComponent);
  b.Property(u"PictureMarginHorz", &T::PictureMarginHorz, &T::SetPictureMarginHorz).Default(2);
  b.Property(u"PictureMarginVert", &T::PictureMarginVert, &T::SetPictureMarginVert).Default(2);
  b.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(false);
  b.Property(u"Style", &T::Style, &T::SetStyle).Default(tasButton);
  b.Property(u"TextMarginHorz", &T::TextMarginHorz, &T::SetTextMarginHorz).Default(2);
  b.Property(u"TextMarginVert", &T::TextMarginVert, &T::SetTextMarginVert).Default(2);
  b.Property(u"Version", &T::Version, &T::SetVersion);
  b.Property(u"ZoomOnHover", &T::ZoomOnHover, &T::SetZoomOnHover).Default(0);
}
