// TVadGDIPPicture: loading, streaming and drawing the kept image bytes.
#include "graphics/VadGDIPPicture.h"

#include <algorithm>
#include <cstdint>

#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

using THeaderReader = void (*)(const String&, uint32_t&, uint32_t&);

// Matches the extension without regard to case: "photo.jpg" yields ".JPG" and so the JPEG reader.
// Null means no reader, which the caller has to test before calling.
THeaderReader HeaderReaderFor(const String& fileName) {
  const String ext = UpperCase(ExtractFileExt(fileName));
  if (ext == u".JPG" || ext == u".JPEG") return GetJPEGSizeFromFile;
  if (ext == u".PNG") return GetPNGSizeFromFile;
  if (ext == u".BMP") return GetBMPSizeFromFile;
  if (ext == u".TIFF" || ext == u".TIF") return GetTIFFSizeFromFile;
  if (ext == u".GIF") return GetGIFSizeFromFile;
  return nullptr;
}

// TRect holds edges while TGPRectF holds a corner and a size, so left 10 and right 50 become X 10
// and width 40.
TGPRectF RectFOf(const TRect& rect) {
  return BuildRectF(static_cast<float>(rect.Left), static_cast<float>(rect.Top),
                    static_cast<float>(rect.Right - rect.Left), static_cast<float>(rect.Bottom - rect.Top));
}

}  // namespace

// With transparency off, GDIPDraw paints a BMP whole, without a colour key, until a caller
// switches it on.
TVadGDIPPicture::TVadGDIPPicture() { SetTransparent(false); }

TVadGDIPPicture::~TVadGDIPPicture() = default;

// The bytes are read first, because the size lookup returns early while the picture is empty.
// Changed comes last so that whoever it informs already finds the new size.
void TVadGDIPPicture::LoadFromFile(const String& fileName) {
  if (!ReadFile(fileName)) return;
  Cleared();
  GetImageSizesFromFileName(fileName);
  Changed();
}

void TVadGDIPPicture::LoadFromStream(TStream& stream) {
  if (stream.Size() != 0) TRawBytesPicture::LoadFromStream(stream);
}

// No file name is known here, so the size is worked out after the bytes are taken over, not
// through the header readers.
void TVadGDIPPicture::ReadData(TStream& stream) {
  if (stream.Size() == 0) return;
  TakeBytes(stream);
  GetImageSizes();
}

// Opens the named file again instead of using the kept bytes, so the file must still be there.
// Both sizes start at 0, so an extension without a reader also wipes an earlier size.
bool TVadGDIPPicture::GetImageSizesFromFileName(const String& fileName) {
  if (FIsEmpty || FDatastream.Size() == 0) return false;
  uint32_t width = 0;
  uint32_t height = 0;
  if (THeaderReader reader = HeaderReaderFor(fileName)) reader(fileName, width, height);
  // Header sizes are unsigned and the fields signed: 4294967295 is cut to 2147483647 here, where a
  // plain cast would turn it negative.
  FWidth = static_cast<int32_t>(std::min<uint32_t>(width, INT32_MAX));
  FHeight = static_cast<int32_t>(std::min<uint32_t>(height, INT32_MAX));
  return false;
}

// The image is decoded afresh from the kept bytes on each call and released on return. A BMP goes
// through a bitmap and ignores the rectangle's width and height; other formats are stretched to
// fill it.
void TVadGDIPPicture::Draw(TCanvas* canvas, const TRect& rect) {
  if (FIsEmpty || canvas == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  if (opened.Image->GetFormat() == ifBMP) {
    std::unique_ptr<TBitmap> bitmap = TransparentBitmapOf(FDatastream);
    if (bitmap != nullptr) canvas->Draw(rect.Left, rect.Top, bitmap.get());  // at its own size
    return;
  }
  TGPGraphics graphics(canvas->Handle());
  // The decoded size replaces whatever the file header gave.
  FWidth = static_cast<int32_t>(opened.Image->GetWidth());
  FHeight = static_cast<int32_t>(opened.Image->GetHeight());
  graphics.DrawImageRect(opened.Image.get(), rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

void TVadGDIPPicture::GDIPDraw(TGPGraphics* graphics, const TRect& rect) { GDIPDraw(graphics, RectFOf(rect)); }

// Besides drawing, this is where the pixel format fields are filled in, so PixelFormat,
// PixelDepth, HasAlpha and HasPalette keep their initial zero or false until a first successful
// call.
void TVadGDIPPicture::GDIPDraw(TGPGraphics* graphics, const TGPRectF& rect) {
  if (FIsEmpty || graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  TGPImage* image = opened.Image.get();
  FPixelFormat = image->GetPixelFormat();
  FHasAlpha = (FPixelFormat & PixelFormatAlpha) != 0;
  FHasPalette = (FPixelFormat & PixelFormatIndexed) != 0;
  // GDI+ keeps the bits per pixel in bits 8 to 15 of the format: 0x21808, 24-bit RGB, gives 0x18,
  // which is 24.
  FPixelDepth = (FPixelFormat >> 8) & 0xFF;
  // Must be set before DrawKeyed, which takes its source rectangle from these fields and whose
  // KeyColour finds the bottom row through FHeight.
  FWidth = static_cast<int32_t>(image->GetWidth());
  FHeight = static_cast<int32_t>(image->GetHeight());
  if (image->GetFormat() == ifBMP && Transparent()) {
    DrawKeyed(graphics, rect, *opened.Stream, image);
  } else {
    graphics->DrawImageRect(image, rect);  // rounds the rectangle's members
  }
}

// In fixed mode the key is the set colour at full opacity. In automatic mode it is the bottom left
// pixel, so an image 20 high is sampled at (0, 19).
ARGB TVadGDIPPicture::KeyColour(TStream& stream) {
  if (FBitmapTransparentMode == tmFixed) return ColorToARGB(255, FBitmapTransparentColor);
  // The stream has already been read to open the image, so it is rewound before a second bitmap is
  // decoded from it.
  stream.SetPosition(0);
  TGPBitmap bitmap(&stream, 0);
  ARGB corner = 0;
  bitmap.GetPixel(0, FHeight - 1, corner);
  return corner;
}

void TVadGDIPPicture::DrawKeyed(TGPGraphics* graphics, const TGPRectF& dest, TStream& stream, TGPImage* image) {
  const ARGB key = KeyColour(stream);
  TGPImageAttributes attributes;
  // The same colour serves as low and high bound, so just that exact colour drops out; near shades
  // stay visible.
  attributes.SetColorKey(key, key, ColorAdjustTypeDefault);
  graphics->DrawImage(image, dest, 0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight), UnitPixel,
                      &attributes);
}

void TVadGDIPPicture::FillRect(TGPGraphics* graphics, const TGPRectF& r) { FillWith(graphics, &r, nullptr); }

void TVadGDIPPicture::FillPath(TGPGraphics* graphics, TGPGraphicsPath* path) { FillWith(graphics, nullptr, path); }

// Shared by FillRect and FillPath, which each pass null for the shape they do not use; a given
// rectangle takes precedence over the path.
void TVadGDIPPicture::FillWith(TGPGraphics* graphics, const TGPRectF* r, TGPGraphicsPath* path) {
  if (FIsEmpty || graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  // The brush is declared after the opened image and so is destroyed before it, which keeps the
  // image alive for as long as the brush uses it.
  TGPTextureBrush brush(opened.Image.get(), WrapModeTile);
  if (r != nullptr) {
    graphics->FillRectangle(&brush, *r);
  } else {
    graphics->FillPath(&brush, path);
  }
}

// The defaults for TransparentMode and TransparentColor must stay equal to the initial values in
// the class, since a property at its default is left out when streamed.
KES_PUBLISHED_CPP(TVadGDIPPicture) {
  b.Property(u"DoubleBuffered", &TVadGDIPPicture::DoubleBuffered, &TVadGDIPPicture::SetDoubleBuffered).Default(0);
  b.Property(u"OnClear", &TVadGDIPPicture::OnClear, &TVadGDIPPicture::OnClear);
  b.Property(u"TransparentMode", &TVadGDIPPicture::TransparentMode, &TVadGDIPPicture::SetTransparentMode)
      .Default(tmAuto);
  b.Property(u"TransparentColor", &TVadGDIPPicture::TransparentColor, &TVadGDIPPicture::SetTransparentColor)
      .Default(0xFFFFFF);
  b.Property(u"ID", &TVadGDIPPicture::ID, &TVadGDIPPicture::SetID);
  // A null setter makes this and the next three read-only; they report what the last GDIPDraw
  // found.
  b.Property(u"PixelDepth", &TVadGDIPPicture::PixelDepth, nullptr);
  b.Property(u"HasAlpha", &TVadGDIPPicture::HasAlpha, nullptr);
  b.Property(u"HasPalette", &TVadGDIPPicture::HasPalette, nullptr);
  b.Property(u"PixelFormat", &TVadGDIPPicture::PixelFormat, nullptr);
}
