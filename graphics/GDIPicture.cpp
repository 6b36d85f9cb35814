// TGDIPPicture: loading and drawing the kept image bytes.
#include "graphics/GDIPicture.h"

#include <memory>

#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"

// Draws an image from its stored file bytes, which are decoded again for every drawing call.
// Loading fills the byte stream, records the file name, measures the image and then announces the
// change. Canvas drawing sends bitmaps marked transparent through a TBitmap and everything else
// through GDI+, where the angle applies. The two methods that take a GDI+ graphics object draw
// directly on it and use neither the angle nor the transparency flag.
TGDIPPicture::TGDIPPicture() = default;

TGDIPPicture::~TGDIPPicture() = default;

void TGDIPPicture::LoadFromFile(const String& fileName) {
  if (!ReadFile(fileName)) return;
  // Reached only after a successful read, so a failed load keeps the earlier file name.
  FFileName = fileName;
  Cleared();
  GetImageSizes();
  Changed();
}

void TGDIPPicture::Draw(TCanvas* canvas, const TRect& rect) {
  if (FIsEmpty || canvas == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  if (opened.Image->GetFormat() == ifBMP && FTransparentBitmap) {
    std::unique_ptr<TBitmap> bitmap = TransparentBitmapOf(FDatastream);
    if (bitmap != nullptr) canvas->StretchDraw(rect, bitmap.get());
    // Returns even when no bitmap could be made, so a transparent BMP never falls through to the
    // GDI+ path and is not rotated.
    return;
  }
  DrawThroughGDIP(canvas, rect, opened.Image.get());
}

void TGDIPPicture::DrawThroughGDIP(TCanvas* canvas, const TRect& rect, TGPImage* image) {
  TGPGraphics graphics(canvas->Handle());
  // The size must be stored before the rotation below, which takes its pivot from FWidth and
  // FHeight.
  FWidth = static_cast<int32_t>(image->GetWidth());
  FHeight = static_cast<int32_t>(image->GetHeight());
  std::unique_ptr<TGPMatrix> rotation;
  if (FAngle != 0) {
    // About the centre of the image's own size placed at the rectangle's corner.
    rotation = std::make_unique<TGPMatrix>();
    // With rect.Left 10 and an image 100 wide the pivot's x is 60, however wide the rectangle is.
    // Dividing by 2.0f keeps the half pixel of odd sizes.
    rotation->RotateAt(static_cast<float>(FAngle), BuildPointF(rect.Left + FWidth / 2.0f, rect.Top + FHeight / 2.0f),
                       MatrixOrderPrepend);
    graphics.SetTransform(rotation.get());
  }
  // The last two arguments are a width and a height, not a corner: Left 10 and Right 110 give 100.
  graphics.DrawImageRect(image, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  if (rotation != nullptr) graphics.ResetTransform();
}

void TGDIPPicture::DrawImage(TGPGraphics* graphics, int x, int y) {
  if (FIsEmpty || graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image != nullptr) graphics->DrawImage(opened.Image.get(), x, y);
}

void TGDIPPicture::DrawImageRect(TGPGraphics* graphics, int x, int y, int w, int h) {
  if (FIsEmpty || graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image != nullptr) graphics->DrawImageRect(opened.Image.get(), x, y, w, h);
}

KES_PUBLISHED_CPP(TGDIPPicture) {
  b.Property(u"DoubleBuffered", &TGDIPPicture::DoubleBuffered, &TGDIPPicture::SetDoubleBuffered).Default(0);
  b.Property(u"BackgroundColor", &TGDIPPicture::BackgroundColor, &TGDIPPicture::SetBackgroundColor).NoDefault();
  b.Property(u"TransparentBitmap", &TGDIPPicture::TransparentBitmap, &TGDIPPicture::SetTransparentBitmap).Default(1);
  b.Property(u"OnClear", &TGDIPPicture::OnClear, &TGDIPPicture::OnClear);
  b.Property(u"Angle", &TGDIPPicture::Angle, &TGDIPPicture::SetAngle).Default(0);
}
