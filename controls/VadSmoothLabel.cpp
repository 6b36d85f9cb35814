/*
 * Measures, lays out and paints a caption and its shadow with GDI+, and saves the result as a
 * picture. An edit to a caption, its font, its picture or the fill runs through Changed, which
 * refits an auto-sized label, repaints it and fires OnChange. DrawLabel does the painting both for
 * the screen and for SaveToImage. Event handlers may free the label in the middle of such a chain,
 * so code that goes on after a change holds a TGuard and tests it before touching a member.
 */
#include "controls/VadSmoothLabel.h"

#include <cmath>

#include "controls/GifWriter.h"
#include "controls/VadVersion.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Guard.h"
#include "graphics/PictureBytes.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Fire.h"

namespace {

// One byte for each part, the major number on top: 1 * 16777216 + 6 * 65536 + 0 * 256 + 2 =
// 17170434.
constexpr uint32_t kSmoothLabelVersion = 17170434;  // 1.6.0.2
// As an end colour this means that there is none: DrawCaption then uses the start colour and its
// opacity for both ends.
constexpr TColor kColorNotSet = 0x1FFFFFFF;

enum TColumn : uint8_t { colLeft, colCenter, colRight };
enum TRow : uint8_t { rowTop, rowCenter, rowBottom };

// The nine fixed places are numbered row by row, three to a row. plCenterRight is 5, so 5 % 3 = 2
// gives colRight and 5 / 3 = 1 gives rowCenter. plCustom is 9 and would yield row 3, which does
// not exist, so callers must rule it out first.
TColumn ColumnOf(TVadSmoothLabelLocation location) { return TColumn(int(location) % 3); }
TRow RowOf(TVadSmoothLabelLocation location) { return TRow(int(location) / 3); }

// Builds the GDI+ counterpart of a VCL font, with the size in points. Measuring and drawing both
// use it, so the two agree on the text's extent.
std::unique_ptr<TGPFont> CaptionFont(const TFont& font) {
  auto family = std::make_unique<TGPFontFamily>(font.Name());
  // GDI+ does not accept every font that Windows has installed, so an unusable family is replaced
  // by Arial rather than leaving the caption without a font.
  if (family->lastResult != Ok) family = std::make_unique<TGPFontFamily>(u"Arial");
  int style = FontStyleRegular;
  if (font.Style().Contains(fsBold)) style |= FontStyleBold;
  if (font.Style().Contains(fsItalic)) style |= FontStyleItalic;
  if (font.Style().Contains(fsUnderline)) style |= FontStyleUnderline;
  return std::make_unique<TGPFont>(family.get(), float(font.Size()), style, UnitPoint);
}

// Alignment is set only for wrapped text, where lines of different length must line up inside the
// measured box; plBottomRight, for example, gives column 2 and so StringAlignmentFar. Unwrapped
// text needs none, because DrawCaption places the whole box itself. A wrapped plCustom caption
// keeps GDI+'s default, near.
std::unique_ptr<TGPStringFormat> CaptionFormat(bool wordWrap, TVadSmoothLabelLocation location) {
  auto format = std::make_unique<TGPStringFormat>(wordWrap ? 0 : StringFormatFlagsNoWrap);
  if (wordWrap && location != plCustom) {
    static const StringAlignment byColumn[] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};
    format->SetAlignment(byColumn[ColumnOf(location)]);
  }
  return format;
}

void SaveGif(const String& fileName, TGPBitmap& bitmap, int width, int height) {
  // The factors are widened before multiplying, so a large picture does not overflow int. Pixels
  // lie row by row from the top: in a picture 10 wide, the pixel at x 3, y 2 has index 2 * 10 + 3
  // = 23.
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      ARGB colour = 0;
      bitmap.GetPixel(x, y, colour);
      pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
    }
  const TBytes bytes = EncodeGif(width, height, pixels);
  SaveFileContent(fileName, bytes.data(), bytes.size());
}

}  // namespace

// ---- caption ----

TVadSmoothLabelCaption::TVadSmoothLabelCaption(TVadSmoothLabel* owner)
    : FOwner(owner), FPicture(std::make_unique<TVadGDIPPicture>()), FFont(std::make_unique<TFont>()) {
  // The size is set before the handlers are attached. The label is still constructing its members
  // at this point, and a change reported now would call into a half-built object.
  FFont->SetSize(20);
  FFont->OnChange = [this](TPersistent*) { Changed(); };
  FPicture->OnChange = [this](TPersistent*) { Changed(); };
}

TVadSmoothLabelCaption::~TVadSmoothLabelCaption() = default;

// The caption's own event comes first, and its handler may free the label, so the label is called
// only if it still exists. A caption without a label just fires its event.
void TVadSmoothLabelCaption::Changed() {
  const TGuard<TVadSmoothLabel> owner(FOwner);  // the caption goes with its label
  Fire(OnChange, this);
  if (owner) owner->Changed();
}

// Stores the text, then passes it to the shadow if the label keeps the two alike, then reports the
// change. The text is stored first because the shadow's change already makes an auto-sized label
// measure this caption. The shadow never copies back, so its text can be set apart from the main
// one.
void TVadSmoothLabelCaption::SetText(const String& value) {
  if (FText == value) return;
  FText = value;
  // Taken into a local while the caption still exists, since FOwner cannot be read after it is
  // freed. It also tells a caption that never had a label from one whose label has just gone.
  const bool owned = FOwner != nullptr;
  const TGuard<TVadSmoothLabel> owner(FOwner);
  if (FOwner && FOwner->AutoShadowCaption() && FOwner->CaptionShadow() != this) FOwner->CaptionShadow()->SetText(value);
  if (owned && !owner) return;  // the shadow's change resized the label, its OnResize freed it and this caption
  Changed();
}

// Writes the fields directly, so they cause one report at the end instead of one each. The text
// bypasses SetText too, which keeps a copied main caption from overwriting the shadow's text.
void TVadSmoothLabelCaption::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVadSmoothLabelCaption*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  FLocation = source->FLocation;
  FLeft = source->FLeft;
  FTop = source->FTop;
  FColorStart = source->FColorStart;
  FColorEnd = source->FColorEnd;
  FGradientType = source->FGradientType;
  FHatchStyle = source->FHatchStyle;
  FOpacityStart = source->FOpacityStart;
  FOpacityEnd = source->FOpacityEnd;
  const bool owned = FOwner != nullptr;
  const TGuard<TVadSmoothLabel> owner(FOwner);
  // The picture has its own change handler, which leads to Changed and on to user code. The label,
  // and this caption with it, may be gone when the call returns.
  FPicture->Assign(*source->FPicture);
  if (owned && !owner) return;
  FText = source->FText;
  Changed();
}

// ---- label ----

TVadSmoothLabel::TVadSmoothLabel(TComponent* owner)
    : TGraphicControl(owner),
      FCaption(std::make_unique<TVadSmoothLabelCaption>(this)),
      FCaptionShadow(std::make_unique<TVadSmoothLabelCaption>(this)),
      FFill(std::make_unique<TGDIPFill>()) {
  FControlStyle.Include(csReplicatable);
  SetBounds(Left(), Top(), 280, 50);
  FFill->OnChange = [this](TPersistent*) { Changed(); };
  // Sample text is meant for a label newly placed in the designer. While the owner is being read
  // from a stream, the stored text is on its way and must not be mixed with the sample.
  const bool ownerReading =
      owner && (owner->ComponentState().Contains(csReading) || owner->ComponentState().Contains(csLoading));
  if (ComponentState().Contains(csDesigning) && !ownerReading) {
    FCaption->SetText(u"VadSmoothLabel");
    // With AutoShadowCaption at its initial true, the line above has already copied this text, and
    // the call returns at once.
    FCaptionShadow->SetText(u"VadSmoothLabel");
  }
}

TVadSmoothLabel::~TVadSmoothLabel() = default;

String TVadSmoothLabel::Version() const { return VersionString(kSmoothLabelVersion); }

void TVadSmoothLabel::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVadSmoothLabel*>(&aSource);
  if (!source) {
    TGraphicControl::Assign(aSource);
    return;
  }
  // The two switches are copied ahead of the parts, so that the changes reported by the parts
  // already follow the new AutoSize.
  FAutoShadowCaption = source->FAutoShadowCaption;
  FAutoSize = source->FAutoSize;
  // Each part's change lays the label out, and its OnResize may free it.
  const TGuard<TVadSmoothLabel> self(this);
  FFill->Assign(*source->FFill);
  if (!self) return;
  FCaption->Assign(*source->FCaption);
  if (!self) return;
  FCaptionShadow->Assign(*source->FCaptionShadow);
  if (!self) return;
  FTransparent = source->FTransparent;
  FWordWrap = source->FWordWrap;
  FTextRendering = source->FTextRendering;
  FCaptionShadowVisible = source->FCaptionShadowVisible;
  FCaptionShadowOffsetLeft = source->FCaptionShadowOffsetLeft;
  FCaptionShadowOffsetTop = source->FCaptionShadowOffsetTop;
  // The settings above were stored without a report. This one call refits the label, which matters
  // because word wrap affects measuring, and then repaints it.
  Changed();
}

void TVadSmoothLabel::Changed() {
  const TGuard<TVadSmoothLabel> self(this);
  if (FAutoSize) UpdateSize();
  if (!self) return;  // its OnResize freed it, its parent or the form
  Invalidate();
  Fire(OnChange, this);
}

// Does not go through Store: switching refits the label, but does not fire the label's OnChange.
void TVadSmoothLabel::SetAutoSize(bool value) {
  if (FAutoSize == value) return;
  FAutoSize = value;
  UpdateSize();
}

// Properties arrive one by one during loading, so the fit is repeated once text, font and wrapping
// are all in place.
void TVadSmoothLabel::Loaded() {
  TGraphicControl::Loaded();
  if (FAutoSize) UpdateSize();
}

// Keeps an auto-sized label at its text's size: a resize from outside is followed by a new fit.
// When the resize comes from UpdateSize itself, FUpdatingSize ends the cycle.
void TVadSmoothLabel::Resize() {
  TGuard<TVadSmoothLabel> self(this);
  TGraphicControl::Resize();
  if (self && FAutoSize) UpdateSize();  // its OnResize may free the label, its parent or the form
}

void TVadSmoothLabel::Dispatch(TMessage& message) {
  // A result of 1 tells the sender that the background has been erased, so nothing is wiped before
  // Paint and the label does not flicker.
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;
    return;
  }
  TGraphicControl::Dispatch(message);
}

void TVadSmoothLabel::Paint() { DrawLabel(Canvas()); }

// Fits the bounds to the main caption; the shadow and its offset are not counted. It does not look
// at FAutoSize, which its callers test where it matters. An owner that is a window but has no
// handle yet makes it return without measuring.
void TVadSmoothLabel::UpdateSize() {
  if (FUpdatingSize) return;
  if (auto* owner = dynamic_cast<TWinControl*>(Owner()); owner && !owner->HandleAllocated()) return;
  HDC dc = GetDC(nullptr);
  TGPGraphics graphics(dc);
  auto font = CaptionFont(*FCaption->Font());
  auto format = CaptionFormat(FWordWrap, FCaption->Location());
  TGPRectF measured{};
  // The layout box is far larger than a usual caption, so in practice lines end only at the breaks
  // in the text, even with word wrap on.
  graphics.MeasureString(FCaption->Text(), -1, font.get(), TGPRectF{0, 0, 10000, 10000}, format.get(), measured);
  ReleaseDC(nullptr, dc);
  const TGuard<TVadSmoothLabel> self(this);
  FUpdatingSize = true;
  // DrawLabel lays out in one pixel less than the bounds, and rounding can take up to half a
  // pixel, so 2 are added. A width of 97.3 gives 99.3, rounded to 99; drawing then has 98, still
  // enough for the text.
  SetBounds(Left(), Top(), int(std::nearbyint(measured.Width + 2)), int(std::nearbyint(measured.Height + 2)));
  // SetBounds can run OnResize, which may free the label; the flag is then no longer there to be
  // cleared.
  if (self) FUpdatingSize = false;
}

// Paints back to front: fill, shadow, caption. The fill returns the rectangle left for the text,
// while a transparent label skips it and uses its full area. Below 2 pixels either way the
// rectangle would have no extent, so nothing is drawn.
void TVadSmoothLabel::DrawLabel(TCanvas* canvas) {
  if (Width() < 2 || Height() < 2) return;
  TGPGraphics graphics(canvas->Handle());
  TGPRectF r{0, 0, float(Width() - 1), float(Height() - 1)};
  if (!FTransparent) r = FFill->Fill(&graphics, r);
  if (!FCaptionShadow->Text().empty() && FCaptionShadowVisible)
    DrawCaption(*FCaptionShadow, graphics, r, FCaptionShadowOffsetLeft, FCaptionShadowOffsetTop);
  if (!FCaption->Text().empty()) DrawCaption(*FCaption, graphics, r, 0, 0);
}

// Measures the text inside r, finds the top left corner of its box, builds the brush across that
// box and draws with the same font and format used for measuring, so the lines break alike.
void TVadSmoothLabel::DrawCaption(const TVadSmoothLabelCaption& c, TGPGraphics& g, const TGPRectF& r, int offsetX,
                                  int offsetY) {
  auto font = CaptionFont(*c.Font());
  auto format = CaptionFormat(FWordWrap, c.Location());
  TGPRectF measured{};
  g.MeasureString(c.Text(), -1, font.get(), r, format.get(), measured);
  const float w = measured.Width, h = measured.Height;
  // Used for plCustom only. The position is the main caption's even when c is the shadow, so a
  // shadow at plCustom starts from there and is moved by its offset.
  float x0 = float(FCaption->Left()), y0 = float(FCaption->Top());
  if (c.Location() != plCustom) {
    // With r 279 wide and text 99 wide, the columns start at 0, (279 - 99) / 2 = 90 and 180. The
    // rows work the same way with heights.
    const float columns[] = {0, (r.Width - w) / 2, r.Width - w};
    const float rows[] = {0, (r.Height - h) / 2, r.Height - h};
    x0 = columns[ColumnOf(c.Location())];
    y0 = rows[RowOf(c.Location())];
  }
  float x = float(offsetX) + x0, y = float(offsetY) + y0;
  if (FFill->ShadowType() == stSurround) {
    x += float(FFill->ShadowOffset());
    y += float(FFill->ShadowOffset());
  }
  const ARGB start = ColorToARGB(c.OpacityStart(), c.ColorStart());
  // Without an end colour the end opacity is ignored too, and a gradient comes out as one even
  // colour.
  const ARGB end = c.ColorEnd() == kColorNotSet ? start : ColorToARGB(c.OpacityEnd(), c.ColorEnd());
  g.SetTextRenderingHint(FTextRendering == tAntiAlias ? TextRenderingHintAntiAliasGridFit
                                                      : TextRenderingHintClearTypeGridFit);
  std::unique_ptr<TGPBrush> brush;
  // Declared outside the switch so that the opened picture lasts until the text has been drawn
  // with its brush.
  TOpenedImage texture;
  switch (c.GradientType()) {
    case gtSolid: brush = std::make_unique<TGPSolidBrush>(start); break;
    case gtVertical:
      brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y}, TGPPointF{x, y + h}, start, end);
      break;
    case gtHorizontal:
      brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y}, TGPPointF{x + w, y}, start, end);
      break;
    case gtForwardDiagonal:
      brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y}, TGPPointF{x + w, y + h}, start, end);
      break;
    case gtBackwardDiagonal:
      // Runs from the bottom left to the top right with the colours swapped, so the start colour
      // still lies at the top, here in the right corner.
      brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y + h}, TGPPointF{x + w, y}, end, start);
      break;
    // The start colour draws the hatch lines and the end colour fills the ground between them.
    case gtHatch: brush = std::make_unique<TGPHatchBrush>(c.HatchStyle(), start, end); break;
    case gtTexture:
      if (!c.Picture()->Empty()) {
        TMemoryStream bytes;
        c.Picture()->SaveToStream(bytes);
        texture = OpenPictureImage(bytes);
        if (texture.Image) brush = std::make_unique<TGPTextureBrush>(texture.Image.get(), WrapModeTile);
      }
      break;
    default: break;  // radial, angle, path and none draw no text
  }
  // Also reached by a texture caption whose picture is empty or cannot be opened.
  if (!brush) return;
  g.DrawString(c.Text(), -1, font.get(), TGPRectF{x, y, w, h}, format.get(), brush.get());
}

// Draws the label at its own size first and scales that picture, so the layout matches the screen:
// a 280 x 50 label saved at 560 x 100 is simply doubled, not laid out anew. GIF has its own writer
// and ignores the quality value.
void TVadSmoothLabel::SaveToImage(const String& filename, int imageWidth, int imageHeight, TImageType imageType,
                                  int imageQualityPercentage) {
  TBitmap drawn;
  drawn.SetSize(Width(), Height());
  DrawLabel(drawn.Canvas());
  // Declared before the image read from it and so destroyed after it; GDI+ needs the stream for as
  // long as the image lives.
  std::unique_ptr<TStream> stream;
  CreateStreamFromBitmap(drawn, stream);
  if (!stream) return;
  TGPImage source(stream.get());
  TGPBitmap target(imageWidth, imageHeight);
  {
    // The inner block ends this drawing surface before the target's pixels are read or encoded.
    TGPGraphics graphics(&target);
    graphics.DrawImage(&source, TGPRectF{0, 0, float(imageWidth), float(imageHeight)}, 0, 0, float(source.GetWidth()),
                       float(source.GetHeight()), UnitPixel);
  }
  if (imageType == itGIF) {
    SaveGif(filename, target, imageWidth, imageHeight);
    return;
  }
  CLSID encoder{};
  FindImageEncoderCLSID(imageType, encoder);
  TQualityEncoderParams params;
  BuildQualityEncoderParams(imageQualityPercentage, params);
  // Encoded in memory first: the older picture is replaced only by a whole one.
  TMemoryStream encoded;
  if (target.Save(&encoded, encoder, &params.Params) == Ok)
    SaveFileContent(filename, encoded.Memory(), encoded.Bytes().size());
}

// Lets the streaming system create the label by its class name when a form is loaded.
void RegisterSmoothLabelClasses() { RegisterClasses<TVadSmoothLabel>(); }

// The defaults repeat the initial values of the fields in the class. VCL streaming leaves out a
// property that equals its default, so changing one without the other would make saved forms load
// with a different value.
KES_PUBLISHED_CPP(TVadSmoothLabelCaption) {
  using C = TVadSmoothLabelCaption;
  b.Property(u"GradientType", &C::GradientType, &C::SetGradientType).Default(gtVertical);
  b.Property(u"Location", &C::Location, &C::SetLocation).Default(plCenterCenter);
  b.Property(u"Picture", &C::Picture, &C::SetPicture);
  b.Property(u"ColorEnd", &C::ColorEnd, &C::SetColorEnd).Default(kSmoothLabelColorEnd);
  b.Property(u"HatchStyle", &C::HatchStyle, &C::SetHatchStyle).Default(HatchStyleHorizontal);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"OpacityStart", &C::OpacityStart, &C::SetOpacityStart).Default(255);
  b.Property(u"Text", &C::Text, &C::SetText);
  b.Property(u"Top", &C::Top, &C::SetTop).Default(0);
  b.Property(u"Left", &C::Left, &C::SetLeft).Default(0);
  b.Property(u"OpacityEnd", &C::OpacityEnd, &C::SetOpacityEnd).Default(255);
  b.Property(u"ColorStart", &C::ColorStart, &C::SetColorStart).Default(kSmoothLabelColorStart);
}

KES_PUBLISHED_CPP(TVadSmoothLabel) {
  using L = TVadSmoothLabel;
  // When Caption is set before CaptionShadow, the text it copies to the shadow is then replaced by
  // the shadow's own. In the opposite order the copy would win.
  b.Property(u"Caption", &L::Caption, &L::SetCaption);
  b.Property(u"CaptionShadow", &L::CaptionShadow, &L::SetCaptionShadow);
  b.Property(u"CaptionShadowVisible", &L::CaptionShadowVisible, &L::SetCaptionShadowVisible).Default(false);
  b.Property(u"CaptionShadowOffsetLeft", &L::CaptionShadowOffsetLeft, &L::SetCaptionShadowOffsetLeft).Default(1);
  b.Property(u"CaptionShadowOffsetTop", &L::CaptionShadowOffsetTop, &L::SetCaptionShadowOffsetTop).Default(1);
  b.Property(u"AutoShadowCaption", &L::AutoShadowCaption, &L::SetAutoShadowCaption).Default(true);
  b.Property(u"AutoSize", &L::AutoSize, &L::SetAutoSize).Default(false);
  b.Property(u"Fill", &L::Fill, &L::SetFill);
  b.Property(u"Transparent", &L::Transparent, &L::SetTransparent).Default(true);
  b.Property(u"WordWrap", &L::WordWrap, &L::SetWordWrap).Default(false);
  b.Property(u"TextRendering", &L::TextRendering, &L::SetTextRendering).Default(tAntiAlias);
  b.Property(u"Version", &L::Version, &L::SetVersion);
  b.Property(u"OnChange", &L::OnChange, &L::OnChange);
}
