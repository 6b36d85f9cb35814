// TFont, TPen and TBrush.
#include <cmath>

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/graphics/Graphics.h"

namespace {

// Indexed by TPenStyle, so the order must follow that enum. psUserStyle, the eighth entry, is
// drawn as a solid line.
constexpr UINT kPenStyles[] = {PS_SOLID, PS_DASH,        PS_DOT,   PS_DASHDOT,  PS_DASHDOTDOT,
                               PS_NULL,  PS_INSIDEFRAME, PS_SOLID, PS_ALTERNATE};
// Indexed by TBrushStyle. The two leading zeros stand for bsSolid and bsClear, which
// TBrush::Handle deals with before it looks here.
constexpr int kHatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
// Indexed by TFontQuality; the plain numbers 1, 2 and 6 are the entries for fqDraft, fqProof and
// fqClearTypeNatural.
constexpr BYTE kQualities[] = {DEFAULT_QUALITY,   1, 2, NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY,
                               CLEARTYPE_QUALITY, 6};

// The product is formed in double, so it cannot overflow int. Halves round away from zero, alike
// for both signs: 16.5 gives 17 and -16.5 gives -17. The denominator must not be 0.
int MulDivRound(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

LOGFONT Describe(const TFont& font) {
  LOGFONT log;
  log.lfHeight = font.Height();
  // Escapement turns the line of text and orientation the single characters; GDI's compatible mode
  // expects the two to be equal.
  log.lfEscapement = log.lfOrientation = font.Orientation();
  log.lfWeight = font.Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  log.lfItalic = font.Style().Contains(fsItalic) ? 1 : 0;
  log.lfUnderline = font.Style().Contains(fsUnderline) ? 1 : 0;
  log.lfStrikeOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
  log.lfCharSet = font.Charset();
  log.lfQuality = kQualities[font.Quality()];
  log.lfPitchAndFamily = font.Pitch() == fpFixed ? FIXED_PITCH : font.Pitch() == fpVariable ? VARIABLE_PITCH : 0;
  const String& name = font.Name();
  // A longer name is cut to LF_FACESIZE - 1 characters, which leaves the last element for the
  // terminator.
  for (size_t i = 0; i < name.size() && i < LF_FACESIZE - 1; ++i) log.lfFaceName[i] = name[i];
  return log;
}

}  // namespace

// Frees the cached object without raising OnChange.
TGraphicsObject::~TGraphicsObject() { DeleteObject(FHandle); }

// Listeners (a canvas) let go of the old object before it is deleted.
void TGraphicsObject::Changed() {
  const HGDIOBJ old = FHandle;
  // Cleared before the event, so a listener that asks for Handle gets a new object built from the
  // new values. Only the old one, kept in the local, is deleted afterwards.
  FHandle = nullptr;
  Fire(OnChange, this);
  DeleteObject(old);
}

// Runs create only when nothing is cached. A failed creation leaves the null handle in place, so
// the next call tries again.
HGDIOBJ TGraphicsObject::ObjectHandle(const std::function<HGDIOBJ()>& create) const {
  if (FHandle == nullptr) FHandle = create();
  return FHandle;
}

// The screen's resolution is the starting scale between Height in pixels and Size in points.
TFont::TFont() : FPixelsPerInch(ScreenPixelsPerInch()) {}

// Storing an equal value stops early, which keeps the platform font alive and raises no event.
template <class T>
void TFont::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TFont::Assign(const TPersistent& source) {
  const auto* font = dynamic_cast<const TFont*>(&source);
  if (font == nullptr) return TGraphicsObject::Assign(source);
  FColor = font->FColor;
  // This font keeps its own resolution and scales the height, so the size in points stays about
  // the same: -11 at 96 per inch becomes -17 at 144.
  FHeight = font->FPixelsPerInch == FPixelsPerInch ? font->FHeight
                                                   : MulDivRound(font->FHeight, FPixelsPerInch, font->FPixelsPerInch);
  FName = font->FName;
  FStyle = font->FStyle;
  FCharset = font->FCharset;
  FPitch = font->FPitch;
  FQuality = font->FQuality;
  FOrientation = font->FOrientation;
  // Raised once after all the fields are set, even when nothing differs.
  Changed();
}

// The font keeps ownership; the handle is good only until the next change that goes through
// Changed.
HFONT TFont::Handle() const {
  return AsHandle<HFONT>(ObjectHandle([this] {
    const LOGFONT log = Describe(*this);
    return AsObject(CreateFontIndirect(&log));
  }));
}

void TFont::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Fire(OnChange, this);  // the colour is not part of the platform font
}

void TFont::SetHeight(int value) { Store(FHeight, value); }
// The sign is turned because a character height is negative: -13 at 96 per inch is 9.75, so 10
// points. A positive cell height therefore reads as a negative size.
int TFont::Size() const { return -MulDivRound(FHeight, 72, FPixelsPerInch); }
// 10 points at 96 per inch is 13.33, stored as a height of -13. Only whole pixels are kept, so
// nearby sizes can share one height.
void TFont::SetSize(int value) { SetHeight(-MulDivRound(value, FPixelsPerInch, 72)); }
void TFont::SetName(const String& value) {
  // An empty name is ignored and the present one stays.
  if (!value.empty()) Store(FName, value);
}
void TFont::SetStyle(TFontStyles value) { Store(FStyle, value); }
void TFont::SetCharset(TFontCharset value) { Store(FCharset, value); }
void TFont::SetPitch(TFontPitch value) { Store(FPitch, value); }
void TFont::SetQuality(TFontQuality value) { Store(FQuality, value); }
void TFont::SetOrientation(int value) { Store(FOrientation, value); }

// Unlike the font's, a pen's colour is part of its platform object, so SetColor goes through here
// too.
template <class T>
void TPen::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TPen::Assign(const TPersistent& source) {
  const auto* pen = dynamic_cast<const TPen*>(&source);
  if (pen == nullptr) return TGraphicsObject::Assign(source);
  FColor = pen->FColor;
  FMode = pen->FMode;
  FStyle = pen->FStyle;
  FWidth = pen->FWidth;
  Changed();
}

HPEN TPen::Handle() const {
  return AsHandle<HPEN>(ObjectHandle(
      [this] { return AsObject(CreatePen(static_cast<int>(kPenStyles[FStyle]), FWidth, ColorToRGB(FColor))); }));
}

void TPen::SetColor(TColor value) { Store(FColor, value); }
// The mode is not passed to CreatePen, but it still goes through Store so that listeners hear of
// it.
void TPen::SetMode(TPenMode value) { Store(FMode, value); }
void TPen::SetStyle(TPenStyle value) { Store(FStyle, value); }
void TPen::SetWidth(int value) {
  // Negative widths are ignored. Zero is allowed, and GDI draws such a pen one pixel wide.
  if (value >= 0) Store(FWidth, value);
}

// Defined here, where TBitmap is a complete type, because destroying the unique_ptr needs its
// destructor.
TBrush::~TBrush() = default;

void TBrush::Assign(const TPersistent& source) {
  const auto* brush = dynamic_cast<const TBrush*>(&source);
  if (brush == nullptr) return TGraphicsObject::Assign(source);
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  if (brush->FBitmap) {
    // The pattern is copied, so the two brushes never share a bitmap.
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(*brush->FBitmap);
  } else {
    FBitmap.reset();
  }
  Changed();
}

HBRUSH TBrush::Handle() const {
  return AsHandle<HBRUSH>(ObjectHandle([this] {
    // A non-empty bitmap comes before style and colour; an empty one is passed over and the style
    // decides.
    if (FBitmap && !FBitmap->Empty()) return AsObject(CreatePatternBrush(FBitmap->Handle()));
    if (FStyle == bsClear) return GetStockObject(NULL_BRUSH);
    if (FStyle == bsSolid) return AsObject(CreateSolidBrush(ColorToRGB(FColor)));
    return AsObject(CreateHatchBrush(kHatches[FStyle], ColorToRGB(FColor)));
  }));
}

void TBrush::SetColor(TColor value) {
  // An equal colour is still a change on a clear brush: setting clWhite on a clear white brush
  // must make it solid.
  if (FColor == value && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

void TBrush::SetBitmap(TBitmap* value) {
  if (value == nullptr) {
    FBitmap.reset();
  } else {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(*value);
  }
  // There is no test for equality, so each call remakes the brush and raises OnChange.
  Changed();
}

KES_PUBLISHED_CPP(TGraphicsObject) {}

KES_PUBLISHED_CPP(TFont) {
  b.Property(u"Charset", &TFont::Charset, &TFont::SetCharset).AsNamedInteger(FontCharsetTypeInfo()).NoDefault();
  b.Property(u"Color", &TFont::Color, &TFont::SetColor).AsNamedInteger(ColorTypeInfo()).NoDefault();
  b.Property(u"Height", &TFont::Height, &TFont::SetHeight).NoDefault();
  b.Property(u"Name", &TFont::Name, &TFont::SetName);
  b.Property(u"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  b.Property(u"Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  // Size is derived from Height, so it can be set by name but is not stored beside it.
  b.Property(u"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  b.Property(u"Style", &TFont::Style, &TFont::SetStyle);
  b.Property(u"Quality", &TFont::Quality, &TFont::SetQuality).Default(fqDefault);
}

// The defaults here repeat the field initialisers in TPen and must change with them, or a value
// omitted as a default would read back differently.
KES_PUBLISHED_CPP(TPen) {
  b.Property(u"Color", &TPen::Color, &TPen::SetColor).AsNamedInteger(ColorTypeInfo()).Default(clBlack);
  b.Property(u"Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  b.Property(u"Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  b.Property(u"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

KES_PUBLISHED_CPP(TBrush) {
  // Color comes before Style because SetColor turns a clear brush solid; applied in the other
  // order, a bsClear would be lost.
  b.Property(u"Color", &TBrush::Color, &TBrush::SetColor).AsNamedInteger(ColorTypeInfo()).Default(clWhite);
  b.Property(u"Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}
