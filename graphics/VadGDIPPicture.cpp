// TVadGDIPPicture: loading, streaming and drawing the kept image bytes.
#include "graphics/VadGDIPPicture.h"

#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

using THeaderReader = void (*)(const String&, uint16_t&, uint16_t&);

THeaderReader HeaderReaderFor(const String& FileName) {
  const String ext = UpperCase(ExtractFileExt(FileName));
  if (ext == u".JPG" || ext == u".JPEG") return GetJPEGSizeFromFile;
  if (ext == u".PNG") return GetPNGSizeFromFile;
  if (ext == u".BMP") return GetBMPSizeFromFile;
  if (ext == u".TIFF" || ext == u".TIF") return GetTIFFSizeFromFile;
  if (ext == u".GIF") return GetGIFSizeFromFile;
  return nullptr;
}

TGPRectF RectFOf(const TRect& Rect) {
  return BuildRectF(static_cast<float>(Rect.Left), static_cast<float>(Rect.Top),
                    static_cast<float>(Rect.Right - Rect.Left), static_cast<float>(Rect.Bottom - Rect.Top));
}

}  // namespace

TVadGDIPPicture::TVadGDIPPicture() { SetTransparent(false); }

TVadGDIPPicture::~TVadGDIPPicture() = default;

void TVadGDIPPicture::LoadFromFile(const String& FileName) {
  if (!ReadFile(FileName)) return;
  Cleared();
  GetImageSizesFromFileName(FileName);
  Changed();
}

void TVadGDIPPicture::LoadFromStream(TStream& Stream) {
  if (Stream.Size() != 0) TRawBytesPicture::LoadFromStream(Stream);
}

void TVadGDIPPicture::ReadData(TStream& stream) {
  if (stream.Size() == 0) return;
  TakeBytes(stream);
  GetImageSizes();
}

bool TVadGDIPPicture::GetImageSizesFromFileName(const String& FileName) {
  if (FIsEmpty || FDatastream.Size() == 0) return false;
  uint16_t width = 0;
  uint16_t height = 0;
  if (THeaderReader reader = HeaderReaderFor(FileName)) reader(FileName, width, height);
  FWidth = width;
  FHeight = height;
  return false;
}

void TVadGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty || ACanvas == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  if (opened.Image->GetFormat() == ifBMP) {
    std::unique_ptr<TBitmap> bitmap = TransparentBitmapOf(FDatastream);
    if (bitmap != nullptr) ACanvas->Draw(Rect.Left, Rect.Top, bitmap.get());  // at its own size
    return;
  }
  TGPGraphics graphics(ACanvas->Handle());
  FWidth = static_cast<int32_t>(opened.Image->GetWidth());
  FHeight = static_cast<int32_t>(opened.Image->GetHeight());
  graphics.DrawImageRect(opened.Image.get(), Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

void TVadGDIPPicture::GDIPDraw(TGPGraphics* Graphics, const TRect& Rect) { GDIPDraw(Graphics, RectFOf(Rect)); }

void TVadGDIPPicture::GDIPDraw(TGPGraphics* Graphics, const TGPRectF& Rect) {
  if (FIsEmpty || Graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  TGPImage* image = opened.Image.get();
  FPixelFormat = image->GetPixelFormat();
  FHasAlpha = (FPixelFormat & PixelFormatAlpha) != 0;
  FHasPalette = (FPixelFormat & PixelFormatIndexed) != 0;
  FPixelDepth = (FPixelFormat >> 8) & 0xFF;
  FWidth = static_cast<int32_t>(image->GetWidth());
  FHeight = static_cast<int32_t>(image->GetHeight());
  if (image->GetFormat() == ifBMP && Transparent()) {
    DrawKeyed(Graphics, Rect, *opened.Stream, image);
  } else {
    Graphics->DrawImageRect(image, Rect);  // rounds the rectangle's members
  }
}

ARGB TVadGDIPPicture::KeyColour(TStream& stream) {
  if (FBitmapTransparentMode == tmFixed) return ColorToARGB(255, FBitmapTransparentColor);
  stream.SetPosition(0);
  TGPBitmap bitmap(&stream, 0);
  ARGB corner = 0;
  bitmap.GetPixel(0, FHeight - 1, corner);
  return corner;
}

void TVadGDIPPicture::DrawKeyed(TGPGraphics* Graphics, const TGPRectF& dest, TStream& stream, TGPImage* image) {
  const ARGB key = KeyColour(stream);
  TGPImageAttributes attributes;
  attributes.SetColorKey(key, key, ColorAdjustTypeDefault);
  Graphics->DrawImage(image, dest, 0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight), UnitPixel,
                      &attributes);
}

void TVadGDIPPicture::FillRect(TGPGraphics* graphics, const TGPRectF& R) { FillWith(graphics, &R, nullptr); }

void TVadGDIPPicture::FillPath(TGPGraphics* graphics, TGPGraphicsPath* Path) { FillWith(graphics, nullptr, Path); }

void TVadGDIPPicture::FillWith(TGPGraphics* graphics, const TGPRectF* R, TGPGraphicsPath* Path) {
  if (FIsEmpty || graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  TGPTextureBrush brush(opened.Image.get(), WrapModeTile);
  if (R != nullptr) {
    graphics->FillRectangle(&brush, *R);
  } else {
    graphics->FillPath(&brush, Path);
  }
}

KES_PUBLISHED_CPP(TVadGDIPPicture) {
  b.Property(u"DoubleBuffered", &TVadGDIPPicture::DoubleBuffered, &TVadGDIPPicture::SetDoubleBuffered).Default(0);
  b.Property(u"OnClear", &TVadGDIPPicture::OnClear, &TVadGDIPPicture::OnClear);
  b.Property(u"TransparentMode", &TVadGDIPPicture::TransparentMode, &TVadGDIPPicture::SetTransparentMode)
      .Default(tmAuto);
  b.Property(u"TransparentColor", &TVadGDIPPicture::TransparentColor, &TVadGDIPPicture::SetTransparentColor)
      .Default(0xFFFFFF);
  b.Property(u"ID", &TVadGDIPPicture::ID, &TVadGDIPPicture::SetID);
  b.Property(u"PixelDepth", &TVadGDIPPicture::PixelDepth, nullptr);
  b.Property(u"HasAlpha", &TVadGDIPPicture::HasAlpha, nullptr);
  b.Property(u"HasPalette", &TVadGDIPPicture::HasPalette, nullptr);
  b.Property(u"PixelFormat", &TVadGDIPPicture::PixelFormat, nullptr);
}
