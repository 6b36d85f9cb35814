// TCustomImageList and change links.
#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/gdi/DcInternal.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsInternal.h"

namespace {

// Copies the part that piece and target share, from the top left corner, without scaling. A piece
// 10 wide put into 16 leaves columns 10 to 15 transparent. Images pass through here before they
// are stored, which is what gives them the list's size and the ARGB32 format.
QImage Fitted(const QImage& piece, int width, int height) {
  QImage fitted(width, height, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so what the copy does not reach has to be cleared first.
  fitted.fill(0);
  for (int y = 0; y < std::min(height, piece.height()); ++y)
    for (int x = 0; x < std::min(width, piece.width()); ++x) fitted.setPixel(x, y, piece.pixel(x, y));
  return fitted;
}

// Stops at the first pixel that is not fully opaque. A 32-bit picture whose alpha is 255
// throughout counts as having none, so Add still applies a mask to it.
bool HasAlpha(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 255) return true;
  return false;
}

// The image comes by value and detaches on the first write, so the caller's pixels stay as they
// were. A mask grey of 128 or more clears colour and alpha together; pixels beyond the edge of a
// smaller mask are kept.
QImage WithMask(QImage image, const QImage& mask) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (x < mask.width() && y < mask.height() && qGray(mask.pixel(x, y)) >= 128) image.setPixel(x, y, 0);
  return image;
}

// Only the 24 colour bits are compared, so a key built by qRgb, with alpha 255, also matches
// pixels of another opacity.
QImage KeyedOut(QImage image, QRgb key) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF)) image.setPixel(x, y, 0);
  return image;
}

}  // namespace

// A link and its list may die in either order: the link takes itself out here, and the list's
// destructor clears the sender of the links that remain.
TChangeLink::~TChangeLink() {
  if (FSender != nullptr) FSender->UnRegisterChanges(this);
}

bool TChangeLink::Change() { return Fire(OnChange, FSender); }

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner), FData(std::make_unique<TImageListData>()) {
  // The list's handle is its own address, and the flat ImageList_ functions accept it only while
  // it is registered.
  RegisterImageListHandle(this, true);
}

TCustomImageList::~TCustomImageList() {
  RegisterImageListHandle(this, false);
  for (TChangeLink* link : FLinks) link->SetSender(nullptr);
}

int TCustomImageList::Count() const { return static_cast<int>(FData->images.size()); }

// A size below 1 or equal to the present one is ignored and keeps the images. Otherwise they are
// dropped rather than rescaled, since stored images must match FWidth and FHeight.
void TCustomImageList::SetSize(int width, int height) {
  if (width < 1 || height < 1 || (width == FWidth && height == FHeight)) return;
  FWidth = width;
  FHeight = height;
  FData->images.clear();
  Change();
}

void TCustomImageList::SetBkColor(TColor value) {
  if (value == FBkColor) return;
  FBkColor = value;
  Change();
}

// With a width of 16, a bitmap 40 wide adds two images and its last 8 columns are dropped, while
// one 10 wide still adds one, padded on the right. Rows below FHeight are cut off.
int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  if (image == nullptr || image->Empty()) return -1;
  QImage pixels = BitmapPixels(*image);
  // Alpha in the bitmap wins over the mask, which is used only when the picture is fully opaque.
  if (mask != nullptr && !mask->Empty() && !HasAlpha(pixels)) pixels = WithMask(pixels, BitmapPixels(*mask));
  const int first = Count();
  const int pieces = std::max(1, pixels.width() / FWidth);
  for (int i = 0; i < pieces; ++i)
    FData->images.push_back(Fitted(pixels.copy(i * FWidth, 0, FWidth, FHeight), FWidth, FHeight));
  Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (image == nullptr || image->Empty()) return -1;
  const QImage pixels = BitmapPixels(*image);
  const COLORREF colour = ColorToRGB(maskColor);
  // The test is on maskColor itself, because clDefault has already become plain white in colour.
  // Row height - 1 is the bottom one, as QImage counts rows from the top.
  const QRgb key = maskColor == clDefault ? pixels.pixel(0, pixels.height() - 1)
                                          : qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
  // The cut pixels reach Add in a 32-bit bitmap whose alpha carries the transparency, so no mask
  // goes with them.
  TBitmap keyed;
  keyed.SetPixelFormat(pf32bit);
  keyed.SetAlphaFormat(afDefined);
  keyed.SetSize(pixels.width(), pixels.height());
  const QImage cut = KeyedOut(pixels, key);
  // Rows are copied one at a time through ScanLine, so the two pictures need not lay out their
  // rows alike in memory.
  for (int y = 0; y < cut.height(); ++y)
    std::copy_n(reinterpret_cast<const QRgb*>(cut.constScanLine(y)), cut.width(),
                static_cast<QRgb*>(keyed.ScanLine(y)));
  return Add(&keyed, nullptr);
}

// Unlike Add, this stretches the picture to the list's size, ignoring its proportions, and adds
// exactly one image.
int TCustomImageList::AddIcon(TIcon* image) {
  if (image == nullptr || image->Empty()) return -1;
  const QImage pixels = IconToImage(image->Handle()).convertToFormat(QImage::Format_ARGB32);
  FData->images.push_back(
      Fitted(pixels.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), FWidth, FHeight));
  Change();
  return Count() - 1;
}

// The new picture is appended, copied over the old one and cut off again. In a list of three,
// Replace(1) adds at 3, copies 3 to 1 and shrinks back to three; further pieces of a wide bitmap
// go with the cut. The update bracket keeps listeners from seeing the longer list. An empty bitmap
// leaves the images unchanged.
void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  if (!Valid(index)) throw EInvalidOperation(u"Invalid image list index");
  BeginUpdate();
  const int added = Add(image, mask);
  if (added >= 0) {
    FData->images[static_cast<size_t>(index)] = FData->images[static_cast<size_t>(added)];
    FData->images.resize(static_cast<size_t>(added));
  }
  EndUpdate();
}

void TCustomImageList::Delete(int index) {
  if (index == -1) {
    FData->images.clear();
  } else {
    if (!Valid(index)) throw EInvalidOperation(u"Invalid image list index");
    FData->images.erase(FData->images.begin() + index);
  }
  Change();
}

// newIndex is the place in the finished list. Moving 0 to 2 in A B C D first leaves B C D, then
// gives B C A D; the last index works because it is the end once the image is out.
void TCustomImageList::Move(int currentIndex, int newIndex) {
  if (!Valid(currentIndex) || !Valid(newIndex)) throw EInvalidOperation(u"Invalid image list index");
  QImage moving = FData->images[static_cast<size_t>(currentIndex)];
  FData->images.erase(FData->images.begin() + currentIndex);
  FData->images.insert(FData->images.begin() + newIndex, moving);
  Change();
}

// The picture is made by Draw with the list's current style and type, so a list set to itMask
// yields the mask here.
bool TCustomImageList::GetBitmap(int index, TBitmap* image) {
  if (image == nullptr || !Valid(index)) return false;
  image->SetSize(FWidth, FHeight);
  if (FBkColor != clNone) {
    image->Canvas()->Brush()->SetColor(FBkColor);
    image->Canvas()->FillRect(Rect(0, 0, FWidth, FHeight));
  }
  Draw(image->Canvas(), 0, 0, index);
  return true;
}

bool TCustomImageList::GetIcon(int index, TIcon* image) {
  if (image == nullptr || !Valid(index)) return false;
  // Made from the stored pixels, so drawing style, image type and BkColor play no part. The icon
  // object takes over the new handle.
  image->SetHandle(IconFromImage(FData->images[static_cast<size_t>(index)]));
  return true;
}

// A link registered twice is kept once and so told once per change. The list does not own its
// links.
void TCustomImageList::RegisterChanges(TChangeLink* link) {
  if (link == nullptr || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) return;
  link->SetSender(this);
  FLinks.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  auto found = std::find(FLinks.begin(), FLinks.end(), link);
  if (found == FLinks.end()) return;
  (*found)->SetSender(nullptr);
  FLinks.erase(found);
}

// Only the outermost EndUpdate reports, once, and only if something changed in between. A surplus
// call does nothing, so the count never drops below zero.
void TCustomImageList::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) Change();
}

// Inside an update the change is merely noted in FChanged for EndUpdate. Outside one the note is
// cleared and the list's own OnChange runs before the links.
void TCustomImageList::Change() {
  FChanged = FUpdateCount > 0;
  if (FChanged) return;
  // False means the handler freed this list, so no member may be touched after it.
  if (!Fire(OnChange, this)) return;
  // A link may unregister itself while it is told; a handler may free the list.
  const std::vector<TChangeLink*> links = FLinks;
  for (TChangeLink* link : links)
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end() && !link->Change()) return;
}

KES_PUBLISHED_CPP(TCustomImageList) {}

// The defaults repeat the field initialisers of TCustomImageList, and the two must be changed
// together. Setting Width, Height or ColorDepth to a new value empties the list, so they have to
// be set before images are added.
KES_PUBLISHED_CPP(TImageList) {
  b.Property(u"BkColor", &TImageList::BkColor, &TImageList::SetBkColor).AsNamedInteger(ColorTypeInfo()).Default(clNone);
  b.Property(u"BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor)
      .AsNamedInteger(ColorTypeInfo())
      .Default(clNone);
  b.Property(u"ColorDepth", &TImageList::ColorDepth, &TImageList::SetColorDepth).Default(cd32Bit);
  b.Property(u"DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal);
  b.Property(u"ImageType", &TImageList::ImageType, &TImageList::SetImageType).Default(img_list::itImage);
  b.Property(u"Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
  b.Property(u"Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true);
  b.Property(u"Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
  b.Property(u"OnChange", &TImageList::OnChange, &TImageList::OnChange);
}
