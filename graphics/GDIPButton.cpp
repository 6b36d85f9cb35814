// The button face and status badge painters and their colour and path routines.
#include "graphics/GDIPButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Published.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/rtl/Fire.h"

namespace {

ARGB Opaque(TColor colour) { return ColorToOpaqueARGB(colour); }

// Builds a GDI+ style mask by OR-ing one bit per style, so bold and italic together give 1 | 2 =
// 3. GdipFont hands the mask on unchanged.
int FontStyleBits(const TFont& font) {
  int bits = 0;
  if (font.Style().Contains(fsBold)) bits |= FontStyleBold;
  if (font.Style().Contains(fsItalic)) bits |= FontStyleItalic;
  if (font.Style().Contains(fsUnderline)) bits |= FontStyleUnderline;
  return bits;
}

// Builds a new GDI+ font from the current TFont on each call, so nothing has to be refreshed when
// the font changes. UnitPoint makes GDI+ read the size as points, which is the unit of
// TFont::Size.
std::unique_ptr<TGPFont> GdipFont(const TFont& font) {
  return std::make_unique<TGPFont>(font.Name(), static_cast<float>(font.Size()), FontStyleBits(font), UnitPoint);
}

// Serves both the horizontal and the vertical alignment of captions; a value that is neither left
// nor right falls through to centred.
StringAlignment AlignmentOf(TAlignment alignment) {
  if (alignment == taLeftJustify) return StringAlignmentNear;
  if (alignment == taRightJustify) return StringAlignmentFar;
  return StringAlignmentCenter;
}

// Maps the layout to the side the picture takes once the text runs vertically. Reading direction
// matters just for left and right: blPictureLeft becomes blPictureTop, or blPictureBottom when
// rightToLeft is set, while bottom and top turn to right and left in both cases.
TGDIPButtonLayout TurnedLayout(TGDIPButtonLayout layout, bool verticalText, bool rightToLeft) {
  if (!verticalText) return layout;
  switch (layout) {
    case blPictureLeft: return rightToLeft ? blPictureBottom : blPictureTop;
    case blPictureRight: return rightToLeft ? blPictureTop : blPictureBottom;
    case blPictureBottom: return blPictureRight;
    case blPictureTop: return blPictureLeft;
    case blNone: return blNone;
  }
  return layout;
}

// The arc of the circle through (l, b - u) and (r, b - u) whose lowest point is (middle, b).
void AddGlossArc(TGPGraphicsPath& path, int l, int r, int b, int u, bool forward) {
  const double w = r - l;
  // Radius from chord and sagitta: with w = 80 and u = 10 it is (1600 + 100) / 20 = 85. The
  // division needs a nonzero u, which both path builders ensure by returning early when u is 0.
  const double rho = ((w / 2) * (w / 2) + double(u) * u) / (2.0 * u);
  // The radius is rounded to a whole pixel, and the circle's square is then placed so that its
  // bottom edge stays exactly at b.
  const int g = static_cast<int>(std::lround(rho));
  const float x = static_cast<float>(l + (r - l) / 2 - g);
  const float y = static_cast<float>(b - 2 * g);
  const float size = static_cast<float>(2 * g);
  // Half the angle the two points span seen from the centre; above 90 when the arc is more than half the circle.
  const double t = std::atan2(w / 2, rho - u) * 180 / std::numbers::pi;
  // GDI+ angles grow clockwise from the positive x axis, so 90 is the lowest point. Forward runs
  // from the right end through the bottom to the left end, and the other direction runs back. For
  // w = 80 and u = 10, t is about 28, giving a start near 62 and a sweep near 56.
  const float start = static_cast<float>(forward ? 90 - t : 90 + t);
  const float sweep = static_cast<float>(forward ? 2 * t : -2 * t);
  path.AddArc(x, y, size, size, start, sweep);
}

// Fills the path with a vertical three-colour gradient measured over area, not over the path's own
// bounds. A linear gradient brush repeats outside its rectangle, so callers pass an area slightly
// larger than the path to keep a wrapped colour line off the edges. The positions must begin at 0
// and end at 1.
void FillGloss(TGPGraphics* g, TGPGraphicsPath* path, const TGPRectF& area, const ARGB (&colors)[3],
               const float (&positions)[3]) {
  TGPLinearGradientBrush brush(area, colors[0], colors[2], LinearGradientModeVertical);
  brush.SetGammaCorrection(1);
  // Replaces the two-colour blend given to the constructor, so the middle stop takes effect.
  brush.SetInterpolationColors(colors, positions, 3);
  g->FillPath(&brush, path);
}

// Converts an image list entry by writing the bitmap to memory and loading it back as a picture.
// Returns null when the list yields no bitmap or an empty one, which lets PictureFor keep the
// picture it already has.
std::unique_ptr<TVadGDIPPicture> BitmapAsPicture(TCustomImageList& list, int index) {
  TBitmap bitmap;
  if (!list.GetBitmap(index, &bitmap) || bitmap.Empty()) return nullptr;
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  // Writing leaves the position at the end of the data, so without this the load would start there
  // and find nothing to read.
  stream.SetPosition(0);
  auto picture = std::make_unique<TVadGDIPPicture>();
  picture->LoadFromStream(stream);
  return picture;
}

}  // namespace

// Adds the same amount to each channel and clamps to 0..255, so a negative amount darkens. A
// channel of 200 raised by 100 stops at 255, and one of 30 lowered by 40 stops at 0. Clamping
// channels separately can shift the hue at large amounts.
TColor LightenColor(TColor color, int amount) {
  const COLORREF rgb = ColorToRGB(color);
  auto channel = [amount](int value) { return std::clamp(value + amount, 0, 255); };
  // A COLORREF keeps red in the low byte, then green, then blue, so the channels go back to the
  // positions they were read from.
  return channel(rgb & 0xFF) | (channel((rgb >> 8) & 0xFF) << 8) | (channel((rgb >> 16) & 0xFF) << 16);
}

void ColorToHSV(TColor color, double& h, double& s, double& v) {
  const COLORREF rgb = ColorToRGB(color);
  RGBToHSV(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, h, s, v);
}

// Rounds and clamps each channel before packing it, so a result slightly out of range cannot spill
// into the neighbouring byte. A conversion failure reaches the caller as EColorError with the
// original message.
TColor HSVToColor(double h, double s, double v) {
  double r = 0, g = 0, b = 0;
  try {
    HSVToRGB(h, s, v, r, g, b);
  } catch (const Exception& e) {
    throw EColorError(e.Message());
  }
  auto channel = [](double value) { return std::clamp(static_cast<int>(std::nearbyint(value)), 0, 255); };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

// Outlines the upper part of the glossy face, clockwise from the top left corner: corners of
// radius a, straight sides down to b - u, and a lower edge that sags to b in the middle. With u =
// 0 the path stays empty, so filling it paints nothing; DrawFace gets there when the height is
// below 6.
std::unique_ptr<TGPGraphicsPath> CreateGlossUpperPath(int l, int t, int r, int b, int a, int u) {
  auto path = std::make_unique<TGPGraphicsPath>();
  if (u == 0) return path;
  const float d = static_cast<float>(2 * a);
  path->AddArc(l, t, d, d, 180, 90);
  path->AddLine(l + a, t, r - a, t);
  path->AddArc(r - d, t, d, d, 270, 90);
  path->AddLine(r, t + a, r, b - u);
  // Must run forward, right to left, because the outline has just come down the right side; the
  // other direction would make the path cross itself.
  AddGlossArc(*path, l, r, b, u, true);
  path->AddLine(l, b - u, l, t + a);
  path->CloseFigure();
  return path;
}

// Outlines the lower part of the face. Its top edge is the same arc that closes the upper path,
// followed left to right, so the two shapes meet without a gap as long as both get the same l, r,
// b and u.
std::unique_ptr<TGPGraphicsPath> CreateGlossLowerPath(int l, int t, int r, int b, int a, int u) {
  auto path = std::make_unique<TGPGraphicsPath>();
  if (u == 0) return path;
  const float d = static_cast<float>(2 * a);
  // The bottom edge is t mirrored about b: with t = 2 and b = 20 it lies at 38.
  const int b2 = 2 * b - t;
  AddGlossArc(*path, l, r, b, u, false);
  path->AddLine(r, b - u, r, b2 - a);
  path->AddArc(r - d, b2 - d, d, d, 0, 90);
  path->AddLine(r - a, b2, l + a, b2);
  path->AddArc(l, b2 - d, d, d, 90, 90);
  path->AddLine(l, b2 - a, l, b - u);
  path->CloseFigure();
  return path;
}

// Builds a frame from two nested round rectangles. The alternate fill mode counts the overlap as
// outside, so filling the path paints the ring and leaves the middle untouched.
std::unique_ptr<TGPGraphicsPath> CreateBevelRingPath(const TGPRectF& rect, int radius, TFillRoundingType roundingType,
                                                     int inset) {
  auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
  const double r = radius;
  AddRoundRectToPath(roundingType, *path, r, 2 * r, rect.Height, rect.Width, rect.Y, rect.X);
  path->CloseFigure();
  // The inner rectangle moves in by inset on every side, so its width and height lose twice that:
  // 100 wide with an inset of 2 becomes 96. The corner radius is the same as outside.
  AddRoundRectToPath(roundingType, *path, r, 2 * r, rect.Height - 2.0 * inset, rect.Width - 2.0 * inset, rect.Y + inset,
                     rect.X + inset);
  path->CloseFigure();
  return path;
}

// TGDIPButton.

TGDIPButton::TGDIPButton() : FFont(std::make_unique<TFont>()) {
  // A font change raises two events: OnChange, which Changed holds back during an update, and
  // OnFontChange, which is fired regardless of the update count.
  FFont->OnChange = [this](TPersistent*) {
    Changed();
    Fire(OnFontChange, this);
  };
}

TGDIPButton::~TGDIPButton() = default;

// Changes made while the update count is above zero are not recorded here, which is why Assign
// calls this itself after EndUpdate.
void TGDIPButton::Changed() {
  if (FUpdateCount == 0) Fire(OnChange, this);
}

// Starts from true and lets an OnIsFontStored handler overrule it through the reference. The cast
// is needed because the handler receives a non-const sender.
bool TGDIPButton::FontStored() const {
  bool stored = true;
  Fire(OnIsFontStored, const_cast<TGDIPButton*>(this), stored);
  return stored;
}

// Copies the appearance settings from another TGDIPButton and ignores any other type. The image
// list, picture container, image indexes, picture names, rounding and event handlers of the target
// stay as they were.
void TGDIPButton::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGDIPButton*>(&aSource);
  if (!source) return;
  // The font assignment below can call Changed through the handler set in the constructor; the
  // update bracket keeps OnChange from firing while the settings are half copied.
  BeginUpdate();
  FPictureStretch = source->FPictureStretch;
  FFont->Assign(*source->FFont);
  FLayout = source->FLayout;
  FSpacing = source->FSpacing;
  FShiftDown = source->FShiftDown;
  FAlignment = source->FAlignment;
  FPictureAlignment = source->FPictureAlignment;
  FFocusColor = source->FFocusColor;
  FSimpleLayout = source->FSimpleLayout;
  FSimpleLayoutBorder = source->FSimpleLayoutBorder;
  FPictureStretchMode = source->FPictureStretchMode;
  FGlowPercentage = source->FGlowPercentage;
  FWordWrapping = source->FWordWrapping;
  EndUpdate();
  Changed();
}

// Drops the references to a picture container or image list that is being removed, so that
// PictureFor finds null instead of a dangling pointer. Nothing is done while the owner itself is
// being destroyed.
void TGDIPButton::DoNotification(TComponent* owner, TComponent* component, TOperation operation) {
  if (!owner || owner->ComponentState().Contains(csDestroying) || operation != opRemove) return;
  if (component == FPictureContainer) FPictureContainer = nullptr;
  if (component == FImageList) FImageList = nullptr;
}

// Picks the picture in rising priority: the one passed in, then a named one from the container,
// then a valid image list entry, each replacing the one before. The result is a private copy and
// not null, but it may be Empty, which Draw tests.
std::unique_ptr<TVadGDIPPicture> TGDIPButton::PictureFor(TVadGDIPPicture* aAPicture, int imageIndex,
                                                         const String& pictureName) const {
  auto picture = std::make_unique<TVadGDIPPicture>();
  picture->Assign(aAPicture);
  if (FPictureContainer && !pictureName.empty()) picture->Assign(FPictureContainer->FindPicture(pictureName));
  // The default index of -1 fails the range test and so selects no list image.
  if (FImageList && imageIndex >= 0 && imageIndex < FImageList->Count()) {
    if (auto fromList = BitmapAsPicture(*FImageList, imageIndex)) picture->Assign(fromList.get());
  }
  // Done here because Draw reads Width and Height right after this returns.
  if (!picture->Empty()) picture->GetImageSizes();
  return picture;
}

// Paints the background alone; Draw adds the picture and caption on top. The simple layout gives a
// flat shape with a one-pixel outline and ignores aBevel. Otherwise the face is built in layers: a
// dark band, the lower gloss, the upper gloss and, if asked for, the bevel ring.
void TGDIPButton::DrawFace(TGPGraphics* g, int x, int y, int width, int height, int vs, int hs, TColor face,
                           TColor bevelColor, bool aBevel, TFillRoundingType roundingType) {
  if (FSimpleLayout) {
    // The extra pixel taken off width and height leaves room for the outline, which GDI+ draws
    // centred on the path.
    auto path = CreateRoundRectPath(BuildRectF(x + hs, y + vs, width - 2 * hs - 1, height - 2 * vs - 1), FRounding,
                                    roundingType);
    TGPSolidBrush brush(Opaque(face));
    g->FillPath(&brush, path.get());
    // Without a border the outline is still drawn, in the face colour, so the shape has the same
    // extent either way.
    TGPPen pen(Opaque(FSimpleLayoutBorder ? bevelColor : face), 1);
    g->DrawPath(&pen, path.get());
    return;
  }
  // This is the sag of the arc between the two gloss parts. A height of 60 gives u = 10 and puts
  // the arc's ends 10 pixels above the middle and its lowest point on the middle.
  const int u = height / 6;
  const int mid = y + height / 2;
  const int l = x + hs, t = y + vs, r = x + width - hs - 1, b = mid;
  const int glow = FGlowPercentage;
  // Painted first, so the seam where the two gloss paths meet has a darkened face colour behind
  // it. For a height of 60 it spans 10 pixels above and below the middle.
  TGPSolidBrush band(Opaque(LightenColor(face, -40)));
  g->FillRectangle(&band, BuildRectF(x + hs, mid - u, width - 2 * hs - 1, 2 * u));
  auto lower = CreateGlossLowerPath(l, t, r, b, FRounding, u);
  // The glow percentage scales the lightening in whole numbers: 100 gives -40, +100 and +220, 50
  // gives -20, +50 and +110, and 0 leaves the plain face colour at each stop. The lower part
  // starts dark at the seam and is brightest at the very bottom.
  FillGloss(g, lower.get(), BuildRectF(x + hs - 1, mid - u - 1, width - 2 * hs + 1, height / 2 + u + 2),
            {Opaque(LightenColor(face, glow * -40 / 100)), Opaque(LightenColor(face, glow * 100 / 100)),
             Opaque(LightenColor(face, glow * 220 / 100))},
            {0.0f, 0.9f, 1.0f});
  auto upper = CreateGlossUpperPath(l, t, r, b, FRounding, u);
  // The upper part runs the other way, brightest at the top edge and fading to the unmodified face
  // colour near the seam.
  FillGloss(g, upper.get(), BuildRectF(x + hs - 1, y + vs - 1, width - 2 * hs + 1, height / 2 + 3),
            {Opaque(LightenColor(face, glow * 220 / 100)), Opaque(LightenColor(face, glow * 100 / 100)), Opaque(face)},
            {0.0f, 0.2f, 1.0f});
  if (!aBevel) return;
  // The ring starts one pixel below the top of the face and is two pixels thick, with a radius one
  // smaller. Alpha 160 lets the gloss show through.
  auto ring = CreateBevelRingPath(BuildRectF(x + hs, y + vs + 1, width - 2 * hs - 1, height - 2 * vs - 2),
                                  FRounding - 1, roundingType, 2);
  TGPSolidBrush bevel(ColorToARGB(160, bevelColor));
  g->FillPath(&bevel, ring.get());
}

// Paints a whole button. The order matters: the shadow shrinks the face, the caption is placed
// before the picture because DrawPicture positions itself by it, and the picture's final left edge
// then fixes the caption's box before the text is drawn last. A null g paints nothing.
void TGDIPButton::Draw(TGPGraphics* g, const String& caption, int x, int y, int width, int height, int verticalSpacing,
                       int horizontalSpacing, TColor color, TColor colorDown, TColor bevelColor, TColor textColor,
                       bool shadow, bool down, bool bevel, bool verticalText, bool rightToLeft,
                       TFillRoundingType roundingType, TVadGDIPPicture* aAPicture, int textW, int textH, bool ww,
                       int imageIndex, const String& pictureName) {
  if (!g) return;
  const int hs = horizontalSpacing, vs = verticalSpacing;
  auto picture = PictureFor(aAPicture, imageIndex, pictureName);
  const bool hasPicture = !picture->Empty();
  double pw = hasPicture ? picture->Width() : 0, ph = hasPicture ? picture->Height() : 0;
  if (FPictureStretch && hasPicture) {
    // The picture is fitted into a square. Its side is the height less the text height when there
    // is a caption or the picture sits above or below, otherwise the height less 7: a height of 40
    // with text 14 high gives 26.
    const bool captionRoom = !caption.empty() || FLayout == blPictureBottom || FLayout == blPictureTop;
    const int b = captionRoom ? height - g->TextHeight(caption, FontSpecOf(*FFont)) : height - 7;
    double fw = 0, fh = 0;
    FitAspectRect(fw, fh, FPictureStretchMode, b, b, ph, pw);
    pw = std::round(fw), ph = std::round(fh);
  }
  const TGDIPButtonLayout layout = TurnedLayout(FLayout, verticalText, rightToLeft);
  TColor face = color;
  // An explicit colorDown wins. With clNone the pressed face is derived from the normal colour by
  // cutting its HSV value to 70 percent, keeping hue and saturation.
  if (down && colorDown != clNone) {
    face = colorDown;
  } else if (down) {
    double h = 0, s = 0, v = 0;
    ColorToHSV(color, h, s, v);
    face = HSVToColor(h, s, v * 0.7);
  }
  if (shadow) {
    DrawShadow(g, x, y, width, height, vs, hs, roundingType);
    // From here on the button is smaller than requested, so the shadow stays visible to the right
    // and below. The face, caption and picture must all use the reduced size, or they would cover
    // it.
    height -= 4;
    width -= 6;
  }
  DrawFace(g, x, y, width, height, vs, hs, face, bevelColor, bevel, roundingType);
  // Used as it stands when there is no caption; DrawPicture then reads none of the zero origin and
  // text sizes.
  TCaptionPlace place{BuildRectF(x + hs, y + vs, width - 2 * hs, height - 2 * vs), 0, 0, 0, 0};
  if (!caption.empty()) {
    place = PlaceCaption(g, caption, x, y, width, height, hs, vs, down, verticalText, textW, textH, layout,
                         hasPicture ? pw : 0, hasPicture ? ph : 0, hasPicture);
  }
  if (hasPicture) {
    const int left = DrawPicture(g, *picture, place, x, y, width, height, hs, down, !caption.empty(), layout,
                                 static_cast<int>(pw), static_cast<int>(ph));
    if (FLayout == blPictureLeft) {
      // The caption starts FSpacing after the picture and ends at x + width - 2 * hs - 8. With x =
      // 0, hs = 0, width 120, a 16-pixel picture at 30 and spacing 3, the box starts at 49 and is
      // 63 wide. FLayout can be tested unturned, since with vertical text the box is not used
      // again.
      place.Box = BuildRectF(left + pw + FSpacing, place.Box.Y, x + width - 2 * hs - pw - left - FSpacing - 8,
                             place.Box.Height);
    } else if (FLayout == blPictureRight) {
      // Mirrors the left case: the box starts 8 pixels in, plus twice hs, and ends FSpacing before
      // the picture.
      place.Box = BuildRectF(x + 2 * hs + 8, place.Box.Y, left - FSpacing - 2 * hs - x - 8, place.Box.Height);
    }
  }
  // Vertical captions are not drawn here, though their size has already influenced where the
  // picture went.
  if (verticalText || caption.empty()) return;
  const TGPRectF& box = place.Box;
  DrawCaption(g, caption,
              ww ? BuildRectF(box.X - 2, box.Y, box.Width + 2, box.Height)
                 : BuildRectF(box.X, box.Y, place.TextWidth, place.TextHeight),
              textColor);
}

void TGDIPButton::DrawShadow(TGPGraphics* g, int x, int y, int width, int height, int vs, int hs,
                             TFillRoundingType roundingType) {
  // Offset two pixels right and down from the face. Draw passes the full size here, before
  // shrinking width and height.
  auto path = CreateRoundRectPath(BuildRectF(x + hs + 2, y + vs + 2, width - 2 * hs - 4, height - 2 * vs - 2),
                                  FRounding, roundingType);
  TGPPathGradientBrush brush(path.get());
  // Clamping keeps the gradient from repeating outside the path.
  brush.SetWrapMode(WrapModeClamp);
  // In a path gradient position 0 is the outline and 1 the centre. The shadow therefore fades in
  // from transparent over the outer tenth and keeps alpha 180 from there inward.
  const ARGB colors[3] = {0x00000000, ColorToARGB(180, clBlack), ColorToARGB(180, clBlack)};
  const float positions[3] = {0.0f, 0.1f, 1.0f};
  brush.SetInterpolationColors(colors, positions, 3);
  g->FillPath(&brush, path.get());
}

// Shared by measuring and drawing, so the text breaks and lines up the same way in both.
// FAlignment sets the vertical placement as well as the horizontal one, and an ampersand
// underlines the character after it.
std::unique_ptr<TGPStringFormat> TGDIPButton::CaptionFormat() const {
  auto format = std::make_unique<TGPStringFormat>(FWordWrapping ? 0 : StringFormatFlagsNoWrap);
  format->SetAlignment(AlignmentOf(FAlignment));
  format->SetLineAlignment(AlignmentOf(FAlignment));
  format->SetHotkeyPrefix(HotkeyPrefixShow);
  return format;
}

// Works out the caption's box, origin and size, and leaves room for the picture. Horizontal text
// is measured here; for vertical text the caller's textW and textH are taken as given. pw and ph
// are the sizes after any stretching, and layout is the turned one.
TGDIPButton::TCaptionPlace TGDIPButton::PlaceCaption(TGPGraphics* g, const String& caption, int x, int y, int width,
                                                     int height, int hs, int vs, bool down, bool verticalText,
                                                     int textW, int textH, TGDIPButtonLayout layout, double pw,
                                                     double ph, bool hasPicture) {
  TGPRectF box = BuildRectF(x + hs, y + vs, width - 2 * hs, height - 2 * vs);
  if (down) box.X += FShiftDown, box.Y += FShiftDown;
  if (hasPicture) box.X += 2;
  box.Width -= 4;
  if (hasPicture && (layout == blPictureLeft || layout == blPictureRight)) {
    // An odd spacing is rounded up to even: a 16-pixel picture with spacing 3 takes 16 + 3 + 1 =
    // 20 off the width.
    box.Width -= static_cast<float>(pw + FSpacing + (FSpacing % 2 != 0 ? 1 : 0));
  } else if (hasPicture && (layout == blPictureBottom || layout == blPictureTop)) {
    box.Height -= static_cast<float>(ph + FSpacing);
  }
  float tw = static_cast<float>(textW), th = static_cast<float>(textH);
  if (!verticalText) {
    auto font = GdipFont(*FFont);
    auto format = CaptionFormat();
    // The hint stays set on g, so DrawCaption later renders with the same hint the text was
    // measured with.
    g->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    TGPRectF bounds{};
    g->MeasureString(caption, -1, font.get(), box, format.get(), bounds);
    tw = bounds.Width, th = bounds.Height;
  }
  // Origin for a caption without a picture, or with layout blNone; the other layouts overwrite it
  // below.
  float ox = static_cast<float>(x), oy = y + (height - th) / 2;
  if (down) ox += FShiftDown, oy += FShiftDown;
  // Centres the text in the box that the picture has already narrowed or shortened.
  const float cx = box.X + (box.Width - tw) / 2, cy = box.Y + (box.Height - th) / 2;
  const float spacing = static_cast<float>(FSpacing);
  if (hasPicture) {
    switch (layout) {
      // The picture and text are centred as a group. With x = 0, hs = 0, width 120, a 16-pixel
      // picture, spacing 3 and text 40 wide, the box starts at 2 and is 96 wide, so cx = 30 and
      // the text starts at 30 + 16 + 3 = 49. The maximum stops overly wide text from pushing the
      // start below FSpacing.
      case blPictureLeft: ox = std::max(cx, spacing) + static_cast<float>(pw) + spacing, oy = cy; break;
      case blPictureRight:
        ox = std::max(cx, spacing), oy = cy;
        tw = static_cast<float>(width - pw - 2 * spacing);
        box.Width = tw;
        break;
      case blPictureBottom: ox = cx, oy = cy; break;
      // The box height was already cut by the picture and spacing, so adding both here moves the
      // text below the picture and keeps the pair centred.
      case blPictureTop: ox = cx, oy = cy + static_cast<float>(ph) + spacing; break;
      case blNone: break;
    }
  }
  if (!verticalText) {
    // Replaces the working box with the one used for drawing: as tall as the measured text and,
    // without a side picture, four pixels in from each side. Vertical text keeps the earlier box.
    box = BuildRectF(x + hs + 4, oy, width - 2 * hs - 8, th);
    if (hasPicture && layout == blPictureLeft) box = BuildRectF(ox, oy, width - hs - 8 - (ox - x), th);
    if (hasPicture && layout == blPictureRight) {
      box = BuildRectF(x + hs + 4, oy, static_cast<float>(width - pw - spacing - 8 - (ox - x) - hs), th);
    }
  }
  return {box, ox, oy, tw, th};
}

// Places and draws the picture, and returns its left edge so that Draw can fit the caption box
// beside it. Without a caption FPictureAlignment positions it within the face; with one, left and
// right layouts take it as the position relative to the text.
int TGDIPButton::DrawPicture(TGPGraphics* g, TVadGDIPPicture& picture, const TCaptionPlace& place, int x, int y,
                             int width, int height, int hs, bool down, bool hasCaption, TGDIPButtonLayout layout,
                             int pw, int ph) {
  int px = FPictureAlignment == taLeftJustify    ? hs + 4
           : FPictureAlignment == taRightJustify ? width - hs - pw - 4
                                                 : (width - pw) / 2;
  int py = (height - ph) / 2;
  if (down) px += FShiftDown, py += FShiftDown;
  int left = x + px, top = y + py;
  const float ox = place.OriginX, oy = place.OriginY, tw = place.TextWidth, th = place.TextHeight;
  auto round = [](double v) { return static_cast<int>(std::lround(v)); };
  if (hasCaption && layout == blPictureLeft) {
    // Right alignment puts the picture directly against the text: a caption origin of 49 with a
    // 16-pixel picture and spacing 3 gives 30. Left alignment keeps the position at the face's
    // edge from above.
    if (FPictureAlignment == taRightJustify) left = round(ox - pw - FSpacing);
    // Puts the picture's centre halfway between x and the caption: with x = 0, ox = 49 and pw = 16
    // the result is 16.5, rounded to 17.
    if (FPictureAlignment == taCenter) left = round(ox - (ox + pw - x) / 2);
  } else if (hasCaption && layout == blPictureRight) {
    if (FPictureAlignment == taLeftJustify) left = round(ox + tw + FSpacing);
    if (FPictureAlignment == taCenter) left = round((width - (ox + tw) - pw) / 2 + ox + tw);
  } else if (hasCaption && layout == blPictureBottom) {
    top = round(oy + th + FSpacing);
  } else if (hasCaption && layout == blPictureTop) {
    // Undoes the shift PlaceCaption added for this layout, so the picture ends FSpacing above the
    // text.
    top = round(oy - ph - FSpacing);
  }
  picture.GDIPDraw(g, TRect(left, top, left + pw, top + ph));
  return left;
}

// Must use the same font and format as PlaceCaption, or the measured box would not fit the text.
void TGDIPButton::DrawCaption(TGPGraphics* g, const String& caption, const TGPRectF& box, TColor textColor) {
  auto font = GdipFont(*FFont);
  auto format = CaptionFormat();
  TGPSolidBrush brush(Opaque(textColor));
  g->DrawString(caption, -1, font.get(), box, format.get(), &brush);
}

// TGDIPStatus.

TGDIPStatus::TGDIPStatus() : FFill(std::make_unique<TGDIPFill>()), FFont(std::make_unique<TFont>()) {
  // Fill and font edits are both passed on as a change of the badge itself; there is no update
  // count here to hold them back.
  FFill->OnChange = [this](TPersistent*) { Changed(); };
  FFont->OnChange = [this](TPersistent*) { Changed(); };
}

TGDIPStatus::~TGDIPStatus() = default;

void TGDIPStatus::Changed() { Fire(OnChange, this); }

void TGDIPStatus::SetSpacing(int v) {
  if (FSpacing == v) return;
  FSpacing = v;
  Changed();
}

void TGDIPStatus::SetGlow(bool v) {
  if (FGlow == v) return;
  FGlow = v;
  Changed();
}

// Copies fill, font, glow and spacing. FWidth and FHeight are left alone, so the target needs its
// own CalculateSize before an auto-sized Draw.
void TGDIPStatus::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGDIPStatus*>(&aSource);
  if (!source) return;
  FFill->Assign(*source->FFill);
  FFont->Assign(*source->FFont);
  FGlow = source->FGlow;
  FSpacing = source->FSpacing;
  Changed();
}

TGPRectF TGDIPStatus::MeasureCaption(TGPGraphics* g, const String& caption) const {
  auto font = GdipFont(*FFont);
  TGPRectF bounds{};
  // The very large layout area keeps ordinary captions from being wrapped or cut, so the result is
  // the text's natural size.
  g->MeasureString(caption, -1, font.get(), BuildRectF(0, 0, 10000, 10000), bounds);
  return bounds;
}

// Stores the badge size that Draw uses when autoSize is set, so it has to run first and again
// after the caption, font or spacing changes. An empty caption or null g keeps the previous size.
void TGDIPStatus::CalculateSize(TGPGraphics* g, const String& caption) {
  if (caption.empty() || !g) return;
  const TGPRectF bounds = MeasureCaption(g, caption);
  FHeight = bounds.Height == 0 ? 4 : static_cast<int>(std::lround(bounds.Height + 4));
  // The width is at least the height, so a short caption gets a round badge. Text measuring 7 by
  // 14 gives a height of 18 and a width of 18; a spacing of 2, added afterwards, makes it 22 wide.
  FWidth =
      bounds.Width == 0 ? std::max(FHeight, 4) : std::max(FHeight, static_cast<int>(std::lround(bounds.Width + 4)));
  FWidth += 2 * FSpacing;
  TVadGDIPPicture* picture = FFill->Picture();
  if (picture->Empty()) return;
  picture->GetImageSizes();
  const bool custom = FFill->PictureSize() == psCustom;
  // A picture can enlarge the badge but not shrink it. A custom picture size takes the place of
  // the natural one.
  FWidth = std::max(FWidth, custom ? FFill->PictureWidth() : picture->Width());
  FHeight = std::max(FHeight, custom ? FFill->PictureHeight() : picture->Height());
}

void TGDIPStatus::Draw(TGPGraphics* g, int x, int y, int width, int height, bool autoSize, const String& caption) {
  if (!g) return;
  if (autoSize) width = FWidth, height = FHeight;
  const TGPRectF text = MeasureCaption(g, caption);
  // Half the border width, or 0 without a border colour; twice this is taken off both dimensions
  // so that the outline fits inside.
  const float hb = FFill->BorderColor() != clNone ? FFill->BorderWidth() / 2.0f : 0.0f;
  FFill->BeginUpdate();
  // A radius of half the remaining height makes the ends semicircular: height 20 with a border of
  // 2 gives (20 - 2) / 2 = 9. This overwrites the rounding held by FFill, inside an update bracket
  // because FFill's change event leads to OnChange and the badge is being painted.
  FFill->SetRounding(static_cast<int>(std::lround((height - 2 * hb) / 2)));
  FFill->Fill(g, BuildRectF(x, y, width - 2 * hb, height - 2 * hb));
  FFill->EndUpdate();
  auto font = GdipFont(*FFont);
  TGPSolidBrush brush(ColorToARGB(255, FFont->Color()));
  g->DrawString(caption, -1, font.get(),
                BuildPointF(x + FSpacing + (width - 2 * FSpacing - text.Width) / 2, y + (height - text.Height) / 2),
                &brush);
  if (!FGlow) return;
  // Lays a white sheen over the upper half, fading from opacity 170 to 30, with the radius just
  // set on FFill so that its corners follow the badge. The fill is a local object with no handler,
  // so setting it up notifies nobody.
  TGDIPFill glow;
  glow.SetColor(clWhite);
  glow.SetColorTo(clWhite);
  glow.SetGradientType(gtVertical);
  glow.SetOpacity(170);
  glow.SetOpacityTo(30);
  glow.SetRoundingType(rtTop);
  glow.SetRounding(FFill->Rounding());
  glow.Fill(g, BuildRectF(x, y, width - 2 * hb, (height - 2 * hb) / 2));
}

// As with VCL published properties, a default describes the value a new object is expected to have
// and does not set it. Change one together with the matching field's initial value, or stored and
// loaded settings can differ.
KES_PUBLISHED_CPP(TGDIPButton) {
  b.Property(u"GlowPercentage", &TGDIPButton::GlowPercentage, &TGDIPButton::SetGlowPercentage).Default(100);
  b.Property(u"Alignment", &TGDIPButton::Alignment, &TGDIPButton::SetAlignment).Default(taCenter);
  b.Property(u"PictureAlignment", &TGDIPButton::PictureAlignment, &TGDIPButton::SetPictureAlignment)
      .Default(taRightJustify);
  b.Property(u"PictureStretch", &TGDIPButton::PictureStretch, &TGDIPButton::SetPictureStretch).Default(0);
  b.Property(u"PictureStretchMode", &TGDIPButton::PictureStretchMode, &TGDIPButton::SetPictureStretchMode)
      .Default(pmNormal);
  // Has no fixed default; FontStored decides, and through it an OnIsFontStored handler.
  b.Property(u"Font", &TGDIPButton::Font, &TGDIPButton::SetFont).Stored(&TGDIPButton::FontStored);
  b.Property(u"Layout", &TGDIPButton::Layout, &TGDIPButton::SetLayout).Default(blPictureLeft);
  b.Property(u"Spacing", &TGDIPButton::Spacing, &TGDIPButton::SetSpacing).Default(3);
  b.Property(u"ShiftDown", &TGDIPButton::ShiftDown, &TGDIPButton::SetShiftDown).Default(1);
  b.Property(u"OnChange", &TGDIPButton::OnChange, &TGDIPButton::OnChange);
  b.Property(u"OnFontChange", &TGDIPButton::OnFontChange, &TGDIPButton::OnFontChange);
  b.Property(u"OnIsFontStored", &TGDIPButton::OnIsFontStored, &TGDIPButton::OnIsFontStored);
  b.Property(u"FocusColor", &TGDIPButton::FocusColor, &TGDIPButton::SetFocusColor).Default(clBlack);
  b.Property(u"SimpleLayout", &TGDIPButton::SimpleLayout, &TGDIPButton::SetSimpleLayout).Default(0);
  b.Property(u"SimpleLayoutBorder", &TGDIPButton::SimpleLayoutBorder, &TGDIPButton::SetSimpleLayoutBorder).Default(0);
  b.Property(u"ImageList", &TGDIPButton::ImageList, &TGDIPButton::SetImageList);
  b.Property(u"PictureContainer", &TGDIPButton::PictureContainer, &TGDIPButton::SetPictureContainer);
  b.Property(u"ImageIndex", &TGDIPButton::ImageIndex, &TGDIPButton::SetImageIndex).Default(-1);
  b.Property(u"DisabledImageIndex", &TGDIPButton::DisabledImageIndex, &TGDIPButton::SetDisabledImageIndex).Default(-1);
  b.Property(u"PictureName", &TGDIPButton::PictureName, &TGDIPButton::SetPictureName);
  b.Property(u"DisabledPictureName", &TGDIPButton::DisabledPictureName, &TGDIPButton::SetDisabledPictureName);
  b.Property(u"Rounding", &TGDIPButton::Rounding, &TGDIPButton::SetRounding).Default(8);
  b.Property(u"WordWrapping", &TGDIPButton::WordWrapping, &TGDIPButton::SetWordWrapping).Default(1);
}

// The calculated width and height are not published, so a loaded badge has to go through
// CalculateSize before it is drawn with autoSize.
KES_PUBLISHED_CPP(TGDIPStatus) {
  b.Property(u"Fill", &TGDIPStatus::Fill, &TGDIPStatus::SetFill);
  b.Property(u"Font", &TGDIPStatus::Font, &TGDIPStatus::SetFont);
  b.Property(u"Spacing", &TGDIPStatus::Spacing, &TGDIPStatus::SetSpacing).Default(0);
  b.Property(u"Glow", &TGDIPStatus::Glow, &TGDIPStatus::SetGlow).Default(1);
  b.Property(u"OnChange", &TGDIPStatus::OnChange, &TGDIPStatus::OnChange);
}
