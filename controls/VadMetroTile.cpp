/*
 * Draws a tile with a picture and a caption in the colours of its current state and publishes its
 * settings. Paint fills the rectangle, then DrawContent takes the picture and text areas from
 * ComputeTileGeometry and draws the picture first, the text over it. State, clicks and hover come
 * from the base class; the colours come from the appearance object, whose change event repaints
 * the tile. The picture container and image list belong to others, so the tile asks to be told
 * when they are freed.
 */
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
#include "platform/rtl/Fire.h"

namespace {

// DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so these flags are
// added to those of every layout.
constexpr UINT kSingleLineEllipsis = DT_SINGLELINE | DT_END_ELLIPSIS;
// A fraction of the full channel range: 0.075 of 255 is about 19 levels.
constexpr float kBrightenStep = 0.075f;

// Each side moves in, so the size falls by twice the amount: a width of 128 with dx 4 becomes 120.
// Nothing stops the edges from crossing if the amount is too large.
TRect Shrunk(const TRect& r, int dx, int dy) { return Rect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy); }

}  // namespace

// ---- appearance ----

void TMetroTileAppearance::Notify(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Fire(OnChange, this);
}

void TMetroTileAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TMetroTileAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // Copying the whole object would also copy the source's OnChange, and this appearance would then
  // notify the source's owner. The own handler is kept and put back. Assign raises no event
  // itself, so the caller has to repaint.
  TNotifyEvent keep = OnChange;
  *this = *source;
  OnChange = keep;
}

// ---- geometry ----

TTileGeometry ComputeTileGeometry(const TTileLayoutParams& p) {
  const TRect& inner = p.Inner;
  const int innerW = inner.Right - inner.Left;
  const int innerH = inner.Bottom - inner.Top;
  int w = p.PictureWidth;
  int h = p.PictureHeight;
  // The smaller factor wins, so the picture keeps its proportions and fits both ways; it may also
  // grow. An inner area of 126 by 88 with margins of 2 and a 64 by 64 picture gives 122/64 = 1.906
  // and 84/64 = 1.3125, so the picture becomes 84 by 84. A size of zero skips the step and with it
  // a division by zero.
  if (p.AutoSize && w > 0 && h > 0) {
    const double fx = double(innerW - 2 * p.MarginHorz) / w;
    const double fy = double(innerH - 2 * p.MarginVert) / h;
    const double f = fx >= fy ? fy : fx;
    w = int(std::nearbyint(f * w));
    h = int(std::nearbyint(f * h));
  }
  // The centring terms count from the client origin, not from the inner rectangle.
  const int centredTop = p.MarginVert + (innerH - 2 * p.MarginVert - h) / 2;
  // In the example above this is 2 + (122 - 84) / 2 = 21.
  const int centredLeft = p.MarginHorz + (innerW - 2 * p.MarginHorz - w) / 2;
  TTileGeometry g;
  // Text starts as the whole inner area; the layouts that place the picture at a side then cut off
  // the picture's part.
  g.Text = inner;
  switch (p.Layout) {
    case tlPicLeft:
      g.Picture = Rect(inner.Left + p.MarginHorz, centredTop, inner.Left + p.MarginHorz + w, centredTop + h);
      // The text begins right at the picture's edge. With inner.Left 1, a margin of 2 and a width
      // of 84, the picture spans 3 to 87 and the text starts at 87; DrawContent adds the text
      // margin later.
      g.Text.Left = g.Picture.Right;
      g.TextFlags = DT_LEFT | DT_VCENTER;
      break;
    case tlPicRight:
      g.Picture = Rect(inner.Right - p.MarginHorz - w, centredTop, inner.Right - p.MarginHorz, centredTop + h);
      g.Text.Right = g.Picture.Left;
      g.TextFlags = DT_RIGHT | DT_VCENTER;
      break;
    case tlPicTop:
      g.Picture = Rect(centredLeft, inner.Top + p.MarginVert, centredLeft + w, inner.Top + p.MarginVert + h);
      g.Text.Top = g.Picture.Bottom;
      g.TextFlags = DT_CENTER | DT_TOP;
      break;
    case tlPicBottom:
      g.Picture = Rect(centredLeft, inner.Bottom - p.MarginVert - h, centredLeft + w, inner.Bottom - p.MarginVert);
      g.Text.Bottom = g.Picture.Top;
      g.TextFlags = DT_CENTER | DT_BOTTOM;
      break;
    case tlPicBackground:
      // Here the picture is stretched over the inner area. Its computed size and the margins are
      // ignored, so its proportions may change, and the text lies on top.
      g.Picture = inner;
      g.TextFlags = DT_CENTER | DT_VCENTER;
      break;
  }
  g.TextFlags |= kSingleLineEllipsis;
  return g;
}

// ---- tile ----

TVadCustomMetroTile::TVadCustomMetroTile(TComponent* owner)
    : TVadMetroButtonBase(owner), FAppearance(std::make_unique<TMetroTileAppearance>()) {
  // Lets the designer put other controls on the tile; CreateWnd takes account of such children.
  FControlStyle.Include(csAcceptsControls);
  SetBounds(0, 0, 128, 90);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

// Docking has its own event with the same drag object. When the tile is docked rather than
// dragged, the inherited handling is left out.
void TVadCustomMetroTile::DoStartDrag(TDragObject*& dragObject) {
  if (DragKind() != dkDock) return Inherited::DoStartDrag(dragObject);
  Fire(OnStartDock, this, dragObject);
}

void TVadCustomMetroTile::DoEndDrag(TPersistent* target, int x, int y) {
  if (DragKind() != dkDock) return Inherited::DoEndDrag(target, x, y);
  Fire(OnEndDock, this, target, x, y);
}

// Classes derived from the tile count as the same kind, so they share groups and the Enter role
// with it.
bool TVadCustomMetroTile::IsSameKind(const TControl* other) const {
  return dynamic_cast<const TVadCustomMetroTile*>(other) != nullptr;
}

void TVadCustomMetroTile::SetZoomOnHover(int value) {
  // A negative value is ignored and the old one stays; it would make the resting tile larger than
  // its client area.
  if (value >= 0) FZoomOnHover = value;
}

void TVadCustomMetroTile::SetPictureContainer(TPictureContainer* value) {
  // The old registration is removed before the new one is made. In the opposite order, setting the
  // same container again would drop the registration just made and leave the tile without notice
  // when it is freed.
  if (FPictureContainer) FPictureContainer->RemoveFreeNotification(this);
  FPictureContainer = value;
  if (value) value->FreeNotification(this);
  Invalidate();
}

void TVadCustomMetroTile::SetImages(TCustomImageList* value) {
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = value;
  if (value) value->FreeNotification(this);
  Invalidate();
}

void TVadCustomMetroTile::SetPictureContainerComponent(TComponent* value) {
  // The property is published as a plain component. One of another class comes out of the cast as
  // null and so clears the container.
  SetPictureContainer(dynamic_cast<TPictureContainer*>(value));
}

void TVadCustomMetroTile::SetImagesComponent(TComponent* value) { SetImages(dynamic_cast<TCustomImageList*>(value)); }

void TVadCustomMetroTile::Notification(TComponent* component, TOperation operation) {
  TVadMetroButtonBase::Notification(component, operation);
  if (operation != opRemove) return;
  // Without this, the next paint would use a freed object. Both pointers are tested, as the notice
  // tells just which component goes.
  if (component == FPictureContainer) FPictureContainer = nullptr;
  if (component == FImageList) FImageList = nullptr;
}

// A tile holding controls paints straight to the window; one without keeps the
// double buffering its text or program chose.
void TVadCustomMetroTile::CreateWnd() {
  TVadMetroButtonBase::CreateWnd();
  if (ControlCount() > 0) SetDoubleBuffered(false);
}

// The selected tones become the down colours. Each setter that changes a value already asks for a
// repaint; Windows merges these requests into one paint.
void TVadCustomMetroTile::SetColorTones(const TColorTones& tones) {
  TMetroTileAppearance& a = *FAppearance;
  a.SetColor(tones.Background.BrushColor);
  a.SetBorderColor(tones.Background.BorderColor);
  a.SetTextColor(tones.Background.TextColor);
  a.SetDownColor(tones.Selected.BrushColor);
  a.SetDownBorderColor(tones.Selected.BorderColor);
  a.SetDownTextColor(tones.Selected.TextColor);
  a.SetHoverColor(tones.Hover.BrushColor);
  a.SetHoverBorderColor(tones.Hover.BorderColor);
  a.SetHoverTextColor(tones.Hover.TextColor);
  a.SetDisabledColor(tones.Disabled.BrushColor);
  a.SetDisabledBorderColor(tones.Disabled.BorderColor);
  a.SetDisabledTextColor(tones.Disabled.TextColor);
  Invalidate();
}

// Paint and DrawContent both call this, and it reads state without changing it, so fill, frame and
// text of one paint agree. ColourChoice returns one of the four cases, so the three results are
// always set.
void TVadCustomMetroTile::StateColours(TColor& fill, TColor& border, TColor& text) const {
  const TMetroTileAppearance& a = *FAppearance;
  switch (ColourChoice()) {
    case ccDisabled: fill = a.DisabledColor(), border = a.DisabledBorderColor(), text = a.DisabledTextColor(); break;
    case ccDown: fill = a.DownColor(), border = a.DownBorderColor(), text = a.DownTextColor(); break;
    case ccHover: fill = a.HoverColor(), border = a.HoverBorderColor(), text = a.HoverTextColor(); break;
    case ccNormal: fill = a.Color(), border = a.BorderColor(), text = a.TextColor(); break;
  }
}

void TVadCustomMetroTile::Paint() {
  TRect r = ClientRect();
  UpdatePaintState();
  // The zoom works the other way round: the tile rests smaller and fills its client area on hover.
  // With ZoomOnHover 4, a 128 by 90 tile is drawn as 120 by 82 until the cursor enters.
  if (!MouseInControl()) r = Shrunk(r, FZoomOnHover, FZoomOnHover);
  TColor fill, border, text;
  StateColours(fill, border, text);
  TCanvas& canvas = *Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(fill);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetWidth(1);
  // Rectangle always draws an outline, so a tile without a border draws it in the fill colour,
  // where it cannot be seen.
  canvas.Pen()->SetColor(FBorderStyle == bsSingle ? border : fill);
  canvas.Rectangle(r);
  DrawContent(&canvas, r);
}

void TVadCustomMetroTile::DrawContent(TCanvas* canvas, const TRect& r) {
  TColor fill, border, text;
  StateColours(fill, border, text);
  // The border takes one pixel on each side, and the content must not cover it.
  const TRect inner = FBorderStyle == bsSingle ? Shrunk(r, 1, 1) : r;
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
    // The block ends the GDI+ object before the text is drawn with GDI on the same device context;
    // mixing the two while it lives could upset the drawing order.
    TGPGraphics graphics(canvas->Handle());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    DrawPicture(&graphics, geometry.Picture, text);
    if (Focused() && ShowFocusRect())
      DrawFocusRoundRect(&graphics, Rect(r.Left + 2, r.Top + 2, r.Right - 5, r.Bottom - 5), 0, clGray);
  }
  if (!Caption().empty()) {
    canvas->SetFont(Font());
    // The state's colour has to come after SetFont, which would replace it with the colour of the
    // tile's own font.
    canvas->Font()->SetColor(text);
    // A clear brush leaves the fill, or a background picture, visible between the letters.
    canvas->Brush()->SetStyle(bsClear);
    TRect t = geometry.Text;
    t = Rect(t.Left + FTextMarginHorz, t.Top + FTextMarginVert, t.Right - FTextMarginHorz, t.Bottom - FTextMarginVert);
    // A closing tag decides: "Save <b>now</b>" is drawn as HTML, while "a < b" and a caption whose
    // only tag is <br> are drawn as plain text. The HTML path does not use the text flags of the
    // layout.
    if (Caption().find(u"</") != String::npos) {
      String anchor, plain, focusTitle;
      int width = 0, height = 0, links = 0, hitIndex = 0;
      TRect hitRect;
      DrawHTMLText(canvas, Caption(), t, FImageList, -1, -1, -1, -1, 2, false, false, false, false, true, false, true,
                   1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusTitle, width, height, links, hitIndex,
                   hitRect, nullptr, FPictureContainer, 2, BiDiMode());
    } else {
      RECT area = t;
      DrawText(canvas->Handle(), Caption().c_str(), int(Caption().size()), &area, geometry.TextFlags);
    }
  }
  // A tile without a picture gets a dotted frame in the designer. It comes last, so it covers the
  // normal border.
  if (ComponentState().Contains(csDesigning) && Picture()->Empty()) {
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetColor(FAppearance->HoverBorderColor());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(r);
  }
}

void TVadCustomMetroTile::DrawPicture(TGPGraphics* graphics, const TRect& p, TColor color) {
  ColorMatrix matrix{};
  const ColorMatrix* through = nullptr;
  // Brightening wins over the single colour, so a picture with both options shows its own colours
  // while hovered.
  if (FPictureAutoBrighten && MouseInControl()) {
    // Brighter on hover, darker while pressed.
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    const float step = MouseDownInControl() ? -kBrightenStep : kBrightenStep;
    // The last row is added to red, green and blue; alpha is left alone. A channel of 100 becomes
    // about 119 on hover and 81 while pressed.
    for (int i = 0; i < 3; ++i) matrix.m[4][i] = step;
    through = &matrix;
  } else if (FPictureAutoColor || !Enabled()) {
    // The picture serves as a mask: its alpha gives the shape and the state's text colour fills
    // it, so picture and caption match.
    matrix = FlatColourMatrix(color);
    through = &matrix;
  }
  const TGPRectF target{float(p.Left), float(p.Top), float(p.Right - p.Left), float(p.Bottom - p.Top)};
  DrawPictureThrough(graphics, *Picture(), target, through);
}

void RegisterMetroTileClasses() { RegisterClasses<TVadMetroTile>(); }

// A default must equal the value a new appearance starts with. Values equal to their default are
// left out when properties are written, so a mismatch would change the colour on the next load.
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

// This level publishes nothing of its own; a derived class chooses what to show, as TVadMetroTile
// does below.
KES_PUBLISHED_CPP(TVadCustomMetroTile) {}

KES_PUBLISHED_CPP(TVadMetroTile) {
  using T = TVadMetroTile;
  b.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
  b.Property(u"Appearance", &T::Appearance, &T::SetAppearance);
  b.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
  b.Property(u"Cancel", &T::Cancel, &T::SetCancel).Default(false);
  b.Property(u"Default", &T::Default, &T::SetDefault).Default(false);
  // Down stands before GroupIndex, so it may be read while the group is still 0; Loaded in the
  // base class applies it again.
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
  // A version found in a text is accepted and dropped by SetVersion; reading always gives the
  // number from GetVersionNr.
  b.Property(u"Version", &T::Version, &T::SetVersion);
  b.Property(u"ZoomOnHover", &T::ZoomOnHover, &T::SetZoomOnHover).Default(0);
  b.Property(u"OnEndDock", &T::OnEndDock, &T::OnEndDock);
  b.Property(u"OnStartDock", &T::OnStartDock, &T::OnStartDock);
}
