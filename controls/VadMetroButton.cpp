/*
 * Paints a button as a caption and picture in a single colour chosen from its current state. Paint
 * refreshes that state, then DrawContent picks the colour, draws the caption with GDI and hands
 * the space left above it to DrawPicture, which works in GDI+. The appearance object holds the
 * four state colours and reports a changed normal colour through OnChange, which the button
 * answers by invalidating itself. Size and pen rules are free functions that depend only on their
 * arguments.
 */
#include "controls/VadMetroButton.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/rtl/Fire.h"

void TMetroButtonAppearance::SetPictureColor(TColor value) {
  // An equal value returns before the event, so setting the same colour again causes no repaint.
  if (FPictureColor == value) return;
  FPictureColor = value;
  Fire(OnChange, this);
}

void TMetroButtonAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TMetroButtonAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // OnChange is not copied, so the target keeps the handler of its own button.
  FPictureColor = source->FPictureColor;
  FPictureColorHover = source->FPictureColorHover;
  FPictureColorDown = source->FPictureColorDown;
  FPictureColorDisabled = source->FPictureColorDisabled;
}

namespace {

// Integer division puts an odd spare pixel on the right or bottom: a side of 21 in a width of 30
// leaves 4 pixels left and 5 right.
TRect CentredSquare(const TRect& r, int side) {
  const int left = r.Left + (r.Width() - side) / 2;
  const int top = r.Top + (r.Height() - side) / 2;
  return Rect(left, top, left + side, top + side);
}

}  // namespace

// For a 33 by 33 area with a circle, the inset of 3 leaves a 27 pixel square from 3 to 30 for the
// circle, and the picture gets 19 pixels from 7 to 26. Without a circle the inset is 2 and the
// picture fills 2 to 31.
TMetroPictureGeometry ComputeMetroPictureGeometry(const TRect& area, bool showCircle) {
  const int inset = showCircle ? 3 : 2;
  const TRect r = Rect(area.Left + inset, area.Top + inset, area.Right - inset, area.Bottom - inset);
  const int side = std::min(r.Width(), r.Height());
  TMetroPictureGeometry g;
  g.Picture = CentredSquare(r, side);
  if (showCircle) {
    // The circle takes the full square before the picture is shrunk by 8, which leaves 4 pixels
    // between them on each side.
    g.Circle = g.Picture;
    g.Picture = CentredSquare(r, side - 8);
  }
  return g;
}

// Both limits are inclusive: 25 gives 1, 40 gives 2 and 41 gives 3, so the default width of 33
// draws with 2.
float MetroCirclePenWidth(int buttonWidth) {
  if (buttonWidth <= 25) return 1.0f;
  return buttonWidth <= 40 ? 2.0f : 3.0f;
}

TVadCustomMetroButton::TVadCustomMetroButton(TComponent* owner)
    : TVadMetroButtonBase(owner), FAppearance(std::make_unique<TMetroButtonAppearance>()) {
  SetBounds(0, 0, 33, 33);
  // The button owns the appearance, so the captured pointer lasts as long as the handler does.
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

// Descendants of this class count as the same kind; a null control does not.
bool TVadCustomMetroButton::IsSameKind(const TControl* other) const {
  return dynamic_cast<const TVadCustomMetroButton*>(other) != nullptr;
}

// With no face to fill, the brush colours of the hover and selected tones become picture colours.
// The disabled colour keeps its value.
void TVadCustomMetroButton::SetColorTones(const TColorTones& tones) {
  FAppearance->SetPictureColor(tones.Background.TextColor);
  FAppearance->SetPictureColorDown(tones.Selected.BrushColor);
  FAppearance->SetPictureColorHover(tones.Hover.BrushColor);
}

void TVadCustomMetroButton::ActionChange(TBasicAction* sender, bool checkDefaults) {
  TVadMetroButtonBase::ActionChange(sender, checkDefaults);
  // The caption follows the action whatever checkDefaults says; a sender that is not a
  // TCustomAction leaves it alone.
  if (auto* action = dynamic_cast<TCustomAction*>(sender)) SetCaption(action->Caption());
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

void TVadCustomMetroButton::DrawContent(TCanvas* canvas, const TRect& r) {
  const TColor colour = PictureColour();
  TRect area = ClientRect();
  if (!Caption().empty()) {
    canvas->SetFont(Font());
    canvas->Font()->SetColor(colour);
    // A clear brush keeps the text from filling its background, so the parent's background stays
    // visible behind it.
    canvas->Brush()->SetStyle(bsClear);
    RECT text = area;
    // Without a picture the caption is centred in the whole button; with one it moves to the
    // bottom edge.
    const UINT vertical = Picture()->Empty() ? DT_VCENTER : DT_BOTTOM;
    DrawText(canvas->Handle(), Caption().c_str(), int(Caption().size()), &text,
             DT_CENTER | vertical | DT_SINGLELINE | DT_END_ELLIPSIS);
    // Reserves the caption's strip so the picture stays clear of it. With a text height of 13, a
    // 33 pixel high button leaves 18 for the picture.
    area.Bottom -= canvas->TextHeight(u"gh") + 2;
  }
  // At design time a button without a picture gets a dotted outline so it can be seen on the form,
  // and the focus frame is skipped.
  if (ComponentState().Contains(csDesigning) && Picture()->Empty()) {
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetColor(FAppearance->PictureColorHover());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(r);
    return;
  }
  TGPGraphics graphics(canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  DrawPicture(&graphics, area, colour);
  if (Focused() && ShowFocusRect())
    DrawFocusRoundRect(&graphics, Rect(r.Left + 2, r.Top + 2, r.Right - 5, r.Bottom - 5), 0, clGray);
}

void TVadCustomMetroButton::DrawPicture(TGPGraphics* graphics, const TRect& area, TColor color) {
  // An empty picture also suppresses the circle.
  if (Picture()->Empty()) return;
  const TMetroPictureGeometry g = ComputeMetroPictureGeometry(area, FShowCircle);
  const ColorMatrix matrix = FlatColourMatrix(color);
  const TRect& p = g.Picture;
  DrawPictureThrough(graphics, *Picture(), TGPRectF{float(p.Left), float(p.Top), float(p.Width()), float(p.Height())},
                     &matrix);
  if (!FShowCircle) return;
  // The pen follows the width of the whole button, not of the circle, so a caption that shrinks
  // the circle does not thin its line.
  TGPPen pen(ColorToOpaqueARGB(color), MetroCirclePenWidth(Width()));
  const TRect& c = g.Circle;
  graphics->DrawEllipse(&pen, float(c.Left), float(c.Top), float(c.Width()), float(c.Height()));
}

void RegisterMetroButtonClasses() { RegisterClasses<TVadMetroButton>(); }

KES_PUBLISHED_CPP(TMetroButtonAppearance) {
  using A = TMetroButtonAppearance;
  // These defaults repeat the field initialisers in the class; change both together.
  b.Property(u"PictureColor", &A::PictureColor, &A::SetPictureColor).Default(clBlack);
  b.Property(u"PictureColorHover", &A::PictureColorHover, &A::SetPictureColorHover).Default(kMetroHoverColor);
  b.Property(u"PictureColorDown", &A::PictureColorDown, &A::SetPictureColorDown).Default(kMetroDownColor);
  b.Property(u"PictureColorDisabled", &A::PictureColorDisabled, &A::SetPictureColorDisabled).Default(clGray);
}

// Publishes nothing itself; TVadMetroButton chooses which of the inherited properties to publish.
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
