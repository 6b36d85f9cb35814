// The button's paint: state normalised, face by the colour table, then image
// and caption, with the grey shade under a hot image.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

// TColor holds blue in its high byte and red in its low one, so 0x800000 is a navy and 0xFF0000 a
// pure blue.
const TColor kShadeGrey = TColor(0x808080);
const TColor kMagenta = TColor(0xFF00FF);
const TColor kMenuFrameColor = TColor(0x800000);
const TColor kDesignOutline = TColor(0xFF0000);

void TextIn(TCanvas* canvas, const String& text, TRect aR, UINT flags) {
  RECT r{aR.Left, aR.Top, aR.Right, aR.Bottom};
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r, flags);
}

TRect Moved(TRect r, int d) { return TRect(r.Left + d, r.Top + d, r.Right + d, r.Bottom + d); }

}  // namespace

// Settles FState from Enabled, FDown and the style before anything is drawn. A button enabled
// again does not remember its earlier state: it becomes absExclusive when it is down in a group
// (FGroupIndex not 0), otherwise absUp.
void TVadCustomToolBarButton::NormaliseState() {
  if (!Enabled()) {
    FState = absDisabled;
    FDragging = false;
  } else if (FState == absDisabled) {
    FState = (FDown && FGroupIndex != 0) ? absExclusive : absUp;
  }
  // Runs last and overrides the lines above, so a disabled check button that is down carries
  // absDown. The colour tables therefore test Enabled as well as the state.
  if (FStyle == tasCheck && FDown) FState = absDown;
}

void TVadCustomToolBarButton::Paint() {
  // Must come first: the colours, the shade and the caption below all read FState.
  NormaliseState();
  TVadCustomToolBarControl::Paint();
  DrawButton(Canvas());
  if (Designing() && ShowsNothing()) DrawDesignOutline(Canvas());
}

// White is for the idle look only; a hot, pressed, checked or disabled button keeps the colours of
// its table. g.Glass is set only when there is a ToolBarHost(), so testing it first guards the
// call through that pointer.
bool TVadCustomToolBarButton::GlassWhite(const TToolBarButtonGeometry& g) const {
  return g.Glass && !Designing() && Parent() && ToolBarHost()->GlassTextWhite() && Enabled() && FState == absUp &&
         !FPropHot;
}

// A caption counts only while it is shown, and an image index other than -1 counts even if no list
// holds that image.
bool TVadCustomToolBarButton::ShowsNothing() const {
  const bool caption = FShowCaption && !Caption().empty();
  const bool picture = FPicture->Graphic() && !FPicture->Graphic()->Empty();
  return FImageIndex == -1 && !caption && FGlyph->Empty() && !picture;
}

// In the designer an empty button would be invisible: a dotted blue frame shows where it is.
void TVadCustomToolBarButton::DrawDesignOutline(TCanvas* canvas) const {
  canvas->Pen()->SetStyle(psDot);
  canvas->Pen()->SetColor(kDesignOutline);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(0, 0, Width() - 1, Height() - 1);
  // The other painting here sets the pen's colour but not its style, so a dotted pen left behind
  // would carry over into later lines on this canvas.
  canvas->Pen()->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsSolid);
}

TToolBarButtonGeometry TVadCustomToolBarButton::Geometry() const {
  TToolBarButtonGeometry g;
  g.Client = ClientRect();
  g.DropDownButton = FDropDownButton;
  g.DropDownSplit = FDropDownSplit;
  g.Vertical = Vertical();
  g.Position = Position();
  g.DropDownWidth = FDropDownSectWidth;
  g.Glass = ToolBarHost() && ToolBarHost()->Glass();
  return g;
}

// The bitmap stays owned by the button and may be empty; DrawButton then puts FGlyph in its place.
TBitmap* TVadCustomToolBarButton::CaseGlyph(TToolBarButtonGlyph kind) const {
  switch (kind) {
    case tbgNone: return nullptr;
    case tbgNormal: return FGlyph.get();
    case tbgHot: return FGlyphHot.get();
    case tbgDown: return FGlyphDown.get();
    case tbgChecked: return FGlyphChecked.get();
    case tbgDisabled: return FGlyphDisabled.get();
  }
  return nullptr;
}

// Two records go to the table: the button's own, and the one it follows, which is the styler's if
// there is a styler and its own again if not. The table decides case by case which of them
// supplies a colour.
TToolBarButtonColors TVadCustomToolBarButton::CaseColors() const {
  TCustomVadToolBarStyler* styler = FollowedStyler();
  const TButtonAppearance& followed = styler ? *styler->ButtonAppearance() : *FAppearance;
  // The values are matched to the fields by position, and four of them in a row are flags, so a
  // swapped pair would still compile.
  const TToolBarButtonFacts facts{FState, Enabled(), FTransparent, FPropHot, FMouseDownInControl, FStyle};
  return ToolBarButtonColors(facts, *FAppearance, followed);
}

// Paints from back to front: face, menu frame, arrow, then image and caption. Each step draws over
// the one before, so the order matters.
void TVadCustomToolBarButton::DrawButton(TCanvas* canvas) {
  TCustomVadToolBarStyler* styler = FollowedStyler();
  TToolBarButtonColors colors = CaseColors();
  const TToolBarButtonGeometry g = Geometry();
  DrawToolBarButtonFace(canvas, g, colors);
  if (FMenuSel) {
    TCustomVadMenuStyler* menu = styler ? styler->CurrentVadMenuStyler() : nullptr;
    DrawToolBarButtonMenuFrame(canvas, g, menu ? menu->MenuBorderColor() : kMenuFrameColor);
  }
  TColor arrow = clBlack;
  // Replaces the table's text colour after the face is drawn, and keeps arrow and caption in the
  // same white.
  if (GlassWhite(g)) colors.Text = arrow = clWhite;
  if (FDropDownButton) DrawToolBarButtonArrow(canvas, g, arrow);
  TBitmap* glyph = CaseGlyph(colors.Glyph);
  // A case without a bitmap of its own shows the normal glyph. The null pointer of tbgNone is left
  // as it is, so that case gets no glyph.
  if (glyph && glyph->Empty() && !FGlyph->Empty()) glyph = FGlyph.get();
  // Only the main part is passed, so image and caption are centred beside the drop-down section
  // and not across it.
  DrawGlyphAndCaption(canvas, g.MainPart(), glyph, colors.Text);
}

void TVadCustomToolBarButton::DrawGlyphAndCaption(TCanvas* canvas, const TRect& rect, TBitmap* glyph,
                                                  TColor textColor) {
  // The font has to be on the canvas before CaptionSize measures with it, or the layout would be
  // made for another text size.
  if (FShowCaption) ApplyCaptionFont(canvas);
  else canvas->SetFont(Font());
  TGlyphCaptionInput in;
  in.Rect = rect;
  in.ButtonHeight = Height();
  in.Text = CaptionSize(canvas);
  in.Spacing = FSpacing;
  in.GlyphPosition = FGlyphPosition;
  in.Vertical = Vertical();
  in.AutoSize = AutoSize();
  const TToolBarButtonListImage list = ListImage();
  // List image first, then glyph, then picture. DrawImage chooses in the same order, and the two
  // must agree or the space laid out would belong to a different image.
  if (list.Shown()) in.Image = TSize{list.Images->Width(), list.Images->Height()};
  else if (glyph && !glyph->Empty()) in.Image = TSize{glyph->Width(), glyph->Height()};
  else if (ShownPicture()) in.Image = TSize{FPicture->Width(), FPicture->Height()};
  TGlyphCaptionLayout layout = LayoutGlyphAndCaption(in);
  // A fixed position replaces only the image's place here; DrawCaption does the same for the text.
  if (FDrawPosition->Enabled()) layout.Image = TPoint(FDrawPosition->ImageX(), FDrawPosition->ImageY());
  DrawImage(canvas, layout.Image, glyph);
  DrawCaption(canvas, layout, textColor);
}

// The picture when it has a graphic; PictureDisabled in its place on a disabled button.
TGraphic* TVadCustomToolBarButton::ShownPicture() const {
  auto shown = [](const TPicture& p) { return p.Graphic() && !p.Graphic()->Empty() ? p.Graphic() : nullptr; };
  // Without a graphic in FPicture nothing is shown, even if FPictureDisabled has one. A disabled
  // button whose FPictureDisabled is empty keeps the normal picture.
  if (!shown(*FPicture)) return nullptr;
  TGraphic* disabled = Enabled() ? nullptr : shown(*FPictureDisabled);
  return disabled ? disabled : shown(*FPicture);
}

void TVadCustomToolBarButton::DrawImage(TCanvas* canvas, TPoint p, TBitmap* glyph) {
  const TToolBarButtonListImage list = ListImage();
  TGraphic* graphic = nullptr;
  if (!list.Shown()) graphic = glyph && !glyph->Empty() ? glyph : ShownPicture();
  // The shade belongs to a raised hot button: it goes away while the mouse is pressed, in any
  // state but absUp, and when no shade bitmap has been built.
  const bool shadow = FMouseInControl && FPropHot && FShaded && Enabled() && FState == absUp && !FMouseDownInControl &&
                      !FGlyphShade->Empty();
  const bool glass = ToolBarHost() && ToolBarHost()->Glass();
  // Drawn before the image, which then covers all of the shade but the part that sticks out.
  if (shadow && !glass && (list.Shown() || graphic)) DrawShade(canvas, p, graphic != nullptr);
  if (glass && list.Shown()) {
    DrawImageListImage(nullptr, canvas, p, list.Images, list.Index, list.DisabledList || Enabled());
  } else if (glass && graphic) {
    DrawGraphicImage(nullptr, canvas, p, graphic, true);
  } else if (list.Shown()) {
    // An image from the disabled list is drawn as enabled, so it is not dimmed a second time; one
    // from the normal list is dimmed when the button is disabled.
    list.Images->Draw(canvas, p.X, p.Y, list.Index, list.DisabledList || Enabled());
  } else if (graphic) {
    // tmAuto makes the bitmap take its transparent colour from its own bottom-left pixel. This and
    // the next line change the graphic itself, and the settings stay after the paint.
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) bitmap->SetTransparentMode(tmAuto);
    graphic->SetTransparent(true);
    canvas->Draw(p.X, p.Y, graphic);
  }
}

void TVadCustomToolBarButton::DrawShade(TCanvas* canvas, TPoint p, bool fromGlyph) {
  // One shade bitmap serves both sources, so it is rebuilt when it was last made from the other
  // kind.
  if (FShadedForGlyph != fromGlyph) UpdateShade();
  // The transparent colour comes from the bottom-left pixel, which UpdateShade always leaves in
  // the background colour, so only the grey silhouette is drawn, two pixels right and down.
  FGlyphShade->SetTransparentMode(tmAuto);
  FGlyphShade->SetTransparent(true);
  canvas->Draw(p.X + 2, p.Y + 2, FGlyphShade.get());
}

// A grey silhouette on the source's background colour (its bottom-left pixel).
void TVadCustomToolBarButton::UpdateShade() {
  TBitmap source;
  TCustomImageList* images = ToolBarHost() ? ToolBarHost()->Images() : nullptr;
  // The index is checked against the list's count, since it can point past the end. A list image
  // goes before the glyph, and with neither the old shade and its flag stay unchanged.
  if (FImageIndex >= 0 && images && images->Count() > FImageIndex) {
    FShadedForGlyph = false;
    source.SetSize(images->Width(), images->Height());
    // The image's transparent parts let this fill through, which gives the comparison below one
    // even colour to treat as background.
    source.Canvas()->Brush()->SetColor(kMagenta);
    source.Canvas()->FillRect(TRect(0, 0, source.Width(), source.Height()));
    images->Draw(source.Canvas(), 0, 0, FImageIndex, true);
  } else if (!FGlyph->Empty()) {
    FShadedForGlyph = true;
    source.Assign(*FGlyph);
  } else {
    return;
  }
  const int w = source.Width(), h = source.Height();
  const TColor background = TColor(ColorToRGB(source.Canvas()->Pixels(0, h - 1)));
  FGlyphShade->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The comparison is exact, so a soft edge pixel that differs only slightly from the
      // background also turns full grey.
      const bool ink = TColor(ColorToRGB(source.Canvas()->Pixels(x, y))) != background;
      FGlyphShade->Canvas()->SetPixels(x, y, ink ? kShadeGrey : background);
    }
}

void TVadCustomToolBarButton::DrawCaption(TCanvas* canvas, const TGlyphCaptionLayout& l, TColor textColor) {
  const String caption = Caption();
  if (!FShowCaption || caption.empty()) return;
  TRect t = l.Text;
  TPoint p = l.Origin;
  UINT flags = l.Flags;
  const bool vertical = Vertical();
  // Catches a long caption beside a right-hand image, which ClampStart does not move. With width
  // 60, image 16, spacing 4 and text 60 the caption would start at (60 - 80) / 2 = -10; it starts
  // at 1 instead and ends in an ellipsis.
  if (!AutoSize() && !vertical && t.Left < 0) {
    t.Left = 1;
    flags = DT_END_ELLIPSIS | DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  }
  if (!AutoSize() && vertical && p.Y < 0) {
    p.Y = 1;
    flags |= DT_END_ELLIPSIS;
  }
  if (FDrawPosition->Enabled()) {
    // The layout's alignment is dropped, so the text begins exactly at TextX, TextY and may run to
    // the button's edges.
    flags = DT_END_ELLIPSIS | DT_SINGLELINE;
    t = TRect(FDrawPosition->TextX(), FDrawPosition->TextY(), Width(), Height());
  }
  // Text turned to read upwards extends right of its origin; the caption
  // column ends at T.Left, so the origin is one text height left of it.
  if (FRotateDirection == rdReverse) p = TPoint(t.Left - CaptionSize(canvas).cy, t.Bottom - 2);
  // Orientation counts tenths of a degree anticlockwise: -900 reads downwards, 900 upwards.
  if (vertical) canvas->Font()->SetOrientation(FRotateDirection == rdNormal ? -900 : 900);
  canvas->Font()->SetColor(textColor);
  // With a clear brush the text is drawn without a background box, so the face shows between the
  // letters. The solid style is put back at the end.
  canvas->Brush()->SetStyle(bsClear);
  const bool disabled = FState == absDisabled;
  if (vertical) {
    // A disabled caption looks engraved: a highlight copy first, then the shadow copy one pixel up
    // and left over it. The text colour set above is not used for it.
    if (disabled) {
      canvas->Font()->SetColor(clBtnHighlight);
      DrawVerticalHotKeyText(canvas, caption, p);
      canvas->Font()->SetColor(clBtnShadow);
      p = TPoint(p.X - 1, p.Y - 1);
    }
    DrawVerticalHotKeyText(canvas, caption, p);
  } else if (disabled) {
    canvas->Font()->SetColor(clBtnHighlight);
    TextIn(canvas, caption, Moved(t, 1), flags);
    canvas->Font()->SetColor(clBtnShadow);
    TextIn(canvas, caption, t, flags);
  } else {
    TextIn(canvas, caption, t, flags);
  }
  canvas->Brush()->SetStyle(bsSolid);
}

TToolBarButtonColors TVadToolBarMenuButton::CaseColors() const {
  TCustomVadToolBarStyler* styler = FollowedStyler();
  const TButtonAppearance& followed = styler ? *styler->ButtonAppearance() : *Appearance();
  TCustomVadMenuStyler* menu = styler ? styler->CurrentVadMenuStyler() : nullptr;
  // Menu colours apply only when the styler has a menu styler and the toolbar shows a menu.
  // Otherwise root is null and the table falls back to the button appearance.
  const TRootItem* root = menu && ToolBarHost()->HasMenu() ? menu->RootItem() : nullptr;
  const TToolBarButtonFacts facts{State(), Enabled(), Transparent(), Hot(), MouseDownInControl(), Style()};
  return ToolBarMenuButtonColors(facts, *Appearance(), followed, root);
}

// Vertical by Position alone; the arrow always points left.
TToolBarButtonGeometry TVadToolBarMenuButton::Geometry() const {
  TToolBarButtonGeometry g = TVadCustomToolBarButton::Geometry();
  g.Vertical = !IsHorizontal(Position());
  // For a vertical arrow daRight selects the shape with its tip on the left, whatever side the
  // toolbar is docked to.
  g.Position = daRight;
  return g;
}

}  // namespace vad_toolbar
