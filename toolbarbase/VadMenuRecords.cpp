/*
 * Implements copying, indexed colour access, picture handling and property publishing for the menu
 * appearance records. A setter that calls Changed reaches the owner-drawn menu through
 * RefreshStyledMenu, passing true when the menu has to be measured again and false when painting
 * is enough; other setters just store their value. Assign leaves the menu pointer alone, so a
 * record keeps serving its own menu after a copy. The publishing half at the end lists each
 * record's properties with defaults that repeat the values its constructor sets.
 */
#include "toolbarbase/VadMenuRecords.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/IntegerIdents.h"

namespace vad_toolbar::menus {

EInvalidPropertyIndex::EInvalidPropertyIndex(int index)
    : Exception(u"Invalid property index " + IntToStr(index) + u".") {}

namespace {

// Returns a reference so that one index check serves both reading and writing: 0 gives `first`, 1
// gives `second`, and 2 or -1 raises before a caller's assignment can store anything.
TColor& Pick(int index, TColor& first, TColor& second) {
  if (index == 0) return first;
  if (index == 1) return second;
  throw EInvalidPropertyIndex(index);
}

}  // namespace

void RefreshStyledMenu(TComponent* aMenu, bool rebuild) {
  // This is a cross-cast: IMenuRefresh doesn't derive from TComponent, so a menu class has to
  // inherit from both to be found here.
  if (auto* menu = dynamic_cast<IMenuRefresh*>(aMenu)) menu->RefreshMenu(rebuild);
}

void TGradientBar::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGradientBar*>(&aSource);
  // Descendants pass sources they don't recognise to this method, so a plain gradient bar can
  // still give its colours and direction to an icon bar. A source that isn't a gradient bar goes
  // on to TPersistent.
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FGradientDirection = source->FGradientDirection;
}

TColor TGradientBar::GetColor(int index) const {
  // Pick takes non-const references, which can't bind to the fields of a const object, so it
  // chooses between local copies. The result leaves by value, so no reference to a local escapes.
  TColor first = FColor, second = FColorTo;
  return Pick(index, first, second);
}

void TGradientBar::SetColor(int index, TColor value) { Pick(index, FColor, FColorTo) = value; }

TColor TMarkedBar::CheckColor(int index) const {
  TColor first = FMarks.CheckColor, second = FMarks.CheckColorTo;
  return Pick(index, first, second);
}

void TMarkedBar::SetCheckColor(int index, TColor value) {
  Pick(index, FMarks.CheckColor, FMarks.CheckColorTo) = value;
  Changed(false);
}

TColor TMarkedBar::RadioColor(int index) const {
  TColor first = FMarks.RadioColor, second = FMarks.RadioColorTo;
  return Pick(index, first, second);
}

void TMarkedBar::SetRadioColor(int index, TColor value) {
  Pick(index, FMarks.RadioColor, FMarks.RadioColorTo) = value;
  Changed(false);
}

void TIconBar::SetSize(int value) {
  // The limit is applied before storing, so 10 or -3 is kept as 16 while 24 stays 24. The menu is
  // then measured with the stored width.
  FSize = value < 16 ? 16 : value;
  Changed(true);
}

void TIconBar::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TIconBar*>(&aSource);
  if (!source) {
    TGradientBar::Assign(aSource);
    return;
  }
  // SetMarks replaces the check and radio settings as one struct without a refresh; SetSize then
  // applies the lower limit and has this bar's own menu measured again.
  SetMarks(source->Marks());
  SetSize(source->FSize);
  FSeparatorColor = source->FSeparatorColor;
}

// The screen's menu font in the window text colour; the notes font 2 points smaller.
TSelectedItem::TSelectedItem()
    : TMarkedBar(TColor(0xC2EEFF), clNone, gdVertical, TColor(0x3E80FE)),
      FFont(std::make_unique<TFont>()),
      FNotesFont(std::make_unique<TFont>()) {
  // Without a Screen the fonts keep what TFont starts with. Colour and size are set after this
  // copy because the copy would overwrite them; a 9 point menu font gives 7 point notes.
  if (Screen) {
    FFont->Assign(*Screen->MenuFont());
    FNotesFont->Assign(*Screen->MenuFont());
  }
  FFont->SetColor(clWindowText);
  FNotesFont->SetSize(FNotesFont->Size() - 2);
  FNotesFont->SetColor(clWindowText);
}

void TSelectedItem::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TSelectedItem*>(&aSource);
  if (!source) {
    TGradientBar::Assign(aSource);
    return;
  }
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
  FBorderColor = source->FBorderColor;
  FFont->Assign(*source->FFont);
  FUseSystemFont = source->FUseSystemFont;
  SetMarks(source->Marks());
}

void TSeparator::Assign(const TPersistent& aSource) {
  // Both paths end in TGradientBar::Assign: another separator gives its own fields as well as the
  // colours and direction, a plain gradient bar only the latter.
  if (const auto* source = dynamic_cast<const TSeparator*>(&aSource)) {
    FWidth = source->FWidth;
    FGradientType = source->FGradientType;
    FGradientWidth = source->FGradientWidth;
    FMargin = source->FMargin;
  }
  TGradientBar::Assign(aSource);
}

TBackground::~TBackground() = default;

TPicture* TBackground::Image() const {
  if (!FImage) {
    FImage = std::make_unique<TPicture>();
    // The handler captures this record, which also owns the picture, so a picture changed in place
    // through the returned pointer still moves the stamp. Both FImage and FStamp are mutable
    // because this happens behind a const getter.
    FImage->OnChange = [this](TPersistent*) { ++FStamp; };
  }
  // Repeated on each read, since the graphic may have been replaced since the last one. The
  // returned picture stays owned by the record, and SetImage(nullptr) makes the pointer invalid.
  if (auto* bitmap = dynamic_cast<TBitmap*>(FImage->Graphic())) {
    bitmap->SetTransparent(true);
    bitmap->SetTransparentMode(tmAuto);
  }
  return FImage.get();
}

void TBackground::SetImage(TPicture* value) {
  if (value) Image()->Assign(*value);
  else FImage.reset();
  // Counted here as well, so that freeing the picture is seen as a change. One call can raise the
  // stamp more than once, so compare stamps for inequality and not for a step of one.
  ++FStamp;
  Changed(false);
}

TBitmap* TBackground::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

void TBackground::Assign(const TPersistent& aSource) {
  if (const auto* source = dynamic_cast<const TBackground*>(&aSource)) {
    // Reads the field and not Image(), which would create a picture in the source. A source
    // without a picture therefore passes nullptr and frees this record's picture too.
    SetImage(source->FImage.get());
    FOffsetX = source->FOffsetX;
    FOffsetY = source->FOffsetY;
    FPosition = source->FPosition;
  }
  TGradientBar::Assign(aSource);
}

void TBackground::CalcPicturePosition(const TRect& r, TSize pictureSize, int& x, int& y) const {
  x = r.Left;
  y = r.Top;
  // An empty picture gets the plain corner, without the offsets.
  if (pictureSize.cx <= 0 || pictureSize.cy <= 0) return;
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  switch (FPosition) {
    case bpTopLeft:
    case bpBottomLeft: x += FOffsetX; break;
    case bpTopRight:
    // Offsets are added on this side too, so a positive one moves right, past the edge. With r
    // from 0 to 200, a picture 50 wide and offset 5, x is 0 + 200 + 5 - 50 = 155.
    case bpBottomRight: x += w + FOffsetX - pictureSize.cx; break;
    case bpTopCenter:
    case bpBottomCenter:
    // A width of 200 and a picture of 50 give x = 75. A picture wider than the area starts left of
    // it: 300 wide gives -50.
    case bpCenter: x += (w - pictureSize.cx) / 2 + FOffsetX; break;
    default: break;
  }
  // A second switch is needed because the positions group by row here and by column above. Tiled,
  // stretched and bpXY match neither and keep the corner of `r`.
  switch (FPosition) {
    case bpTopLeft:
    case bpTopRight:
    case bpTopCenter: y += FOffsetY; break;
    case bpBottomLeft:
    case bpBottomRight:
    case bpBottomCenter: y += h + FOffsetY - pictureSize.cy; break;
    case bpCenter: y += (h - pictureSize.cy) / 2 + FOffsetY; break;
    default: break;
  }
}

}  // namespace vad_toolbar::menus

using namespace vad_toolbar::menus;

// The two base records publish no properties themselves; each concrete record lists its own,
// because the defaults differ between them.
KES_PUBLISHED_CPP(TGradientBar) {}
KES_PUBLISHED_CPP(TMarkedBar) {}

namespace {

// Color and ColorTo of a bar and the mark colours share indexed accessors; these pick the published pair.
template <class C>
using TColorGetter = TColor (C::*)() const;
template <class C>
using TColorSetter = void (C::*)(TColor);

template <class C>
void PublishBarColours(TClassBuilder<C>& b, TColor color, TColor colorTo) {
  // SetColor is overloaded on (index, value) and (value), so its address is ambiguous until the
  // cast selects the one-argument form. The ColorTo accessors have one form each and need no cast.
  b.Property(u"Color", TColorGetter<C>(&C::Color), TColorSetter<C>(&C::SetColor))
      .AsNamedInteger(ColorTypeInfo())
      .Default(color);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(ColorTypeInfo()).Default(colorTo);
}

template <class C>
void PublishGradientDirection(TClassBuilder<C>& b, TGradientDirection direction) {
  b.Property(u"GradientDirection", &C::GradientDirection, &C::SetGradientDirection).Default(direction);
}

// CheckColor ... RadioGradientDirection, in their published order.
template <class C>
void PublishMarks(TClassBuilder<C>& b, TColor markColor) {
  // Check and radio marks start from the same `markColor`, as in the TMarkedBar constructor, which
  // also sets the border and direction defaults repeated below.
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"CheckColor", TColorGetter<C>(&C::CheckColor), TColorSetter<C>(&C::SetCheckColor))
      .AsNamedInteger(color)
      .Default(markColor);
  b.Property(u"CheckColorTo", &C::CheckColorTo, &C::SetCheckColorTo).AsNamedInteger(color).Default(clNone);
  b.Property(u"CheckBorder", &C::CheckBorder, &C::SetCheckBorder).AsNamedInteger(color).Default(0x6F4B4B);
  b.Property(u"CheckGradientDirection", &C::CheckGradientDirection, &C::SetCheckGradientDirection).Default(gdVertical);
  b.Property(u"RadioColor", TColorGetter<C>(&C::RadioColor), TColorSetter<C>(&C::SetRadioColor))
      .AsNamedInteger(color)
      .Default(markColor);
  b.Property(u"RadioColorTo", &C::RadioColorTo, &C::SetRadioColorTo).AsNamedInteger(color).Default(clNone);
  b.Property(u"RadioBorder", &C::RadioBorder, &C::SetRadioBorder).AsNamedInteger(color).Default(0x6F4B4B);
  b.Property(u"RadioGradientDirection", &C::RadioGradientDirection, &C::SetRadioGradientDirection).Default(gdVertical);
}

}  // namespace

KES_PUBLISHED_CPP(TIconBar) {
  using C = TIconBar;
  // These values repeat the ones in the TIconBar constructor and its field initialisers; change
  // both places together.
  PublishBarColours(b, TColor(0xFFF9F9), TColor(0xBBA0A1));
  PublishGradientDirection(b, gdHorizontal);
  PublishMarks(b, TColor(0x6FC0FF));
  b.Property(u"SeparatorColor", &C::SeparatorColor, &C::SetSeparatorColor)
      .AsNamedInteger(ColorTypeInfo())
      .Default(clNone);
  b.Property(u"Size", &C::Size, &C::SetSize).Default(24);
}

KES_PUBLISHED_CPP(TSelectedItem) {
  using C = TSelectedItem;
  const TTypeInfo* color = ColorTypeInfo();
  PublishBarColours(b, TColor(0xC2EEFF), clNone);
  b.Property(u"ColorMirror", &C::ColorMirror, &C::SetColorMirror).AsNamedInteger(color).Default(clNone);
  b.Property(u"ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo).AsNamedInteger(color).Default(clNone);
  PublishGradientDirection(b, gdVertical);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color).Default(0x6F4B4B);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"NotesFont", &C::NotesFont, &C::SetNotesFont);
  b.Property(u"UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont).Default(true);
  PublishMarks(b, TColor(0x3E80FE));
}

KES_PUBLISHED_CPP(TSeparator) {
  using C = TSeparator;
  PublishBarColours(b, TColor(0x8F6D6E), clNone);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(1);
  b.Property(u"GradientType", &C::GradientType, &C::SetGradientType).Default(gtBoth);
  b.Property(u"GradientWidth", &C::GradientWidth, &C::SetGradientWidth).Default(0);
  b.Property(u"Margin", &C::Margin, &C::SetMargin).Default(2);
  PublishGradientDirection(b, gdHorizontal);
}

KES_PUBLISHED_CPP(TBackground) {
  using C = TBackground;
  // The getter is Image(), so merely reading this property creates the picture object, though
  // HasPicture stays false until it holds a graphic that isn't empty.
  b.Property(u"Image", &C::Image, &C::SetImage);
  b.Property(u"Position", &C::Position, &C::SetPosition).Default(bpCenter);
  b.Property(u"OffsetX", &C::OffsetX, &C::SetOffsetX).Default(0);
  b.Property(u"OffsetY", &C::OffsetY, &C::SetOffsetY).Default(0);
  b.Property(u"MarginX", &C::MarginX, &C::SetMarginX).Default(0);
  b.Property(u"MarginY", &C::MarginY, &C::SetMarginY).Default(0);
  PublishBarColours(b, TColor(0xFFFAFD), clNone);
  PublishGradientDirection(b, gdVertical);
}
