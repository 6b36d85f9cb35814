// TGDIPPicture: loading and drawing the kept image bytes.
#include "graphics/GDIPicture.h"

#include <memory>

#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"

TGDIPPicture::TGDIPPicture() = default;

TGDIPPicture::~TGDIPPicture() = default;

void TGDIPPicture::LoadFromFile(const String& FileName) {
  if (!ReadFile(FileName)) return;
  FFileName = FileName;
  Cleared();
  GetImageSizes();
  Changed();
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty || ACanvas == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  if (opened.Image->GetFormat() == ifBMP && FTransparentBitmap) {
    std::unique_ptr<TBitmap> bitmap = TransparentBitmapOf(FDatastream);
    if (bitmap != nullptr) ACanvas->StretchDraw(Rect, bitmap.get());
    return;
  }
  DrawThroughGDIP(ACanvas, Rect, opened.Image.get());
}

void TGDIPPicture::DrawThroughGDIP(TCanvas* ACanvas, const TRect& Rect, TGPImage* image) {
  TGPGraphics graphics(ACanvas->Handle());
  FWidth = static_cast<int32_t>(image->GetWidth());
  FHeight = static_cast<int32_t>(image->GetHeight());
  std::unique_ptr<TGPMatrix> rotation;
  if (FAngle != 0) {
    // About the centre of the image's own size placed at the rectangle's corner.
    rotation = std::make_unique<TGPMatrix>();
    rotation->RotateAt(static_cast<float>(FAngle),
                       BuildPointF(Rect.Left + FWidth / 2.0f, Rect.Top + FHeight / 2.0f), MatrixOrderPrepend);
    graphics.SetTransform(rotation.get());
  }
  graphics.DrawImageRect(image, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  if (rotation != nullptr) graphics.ResetTransform();
}

void TGDIPPicture::DrawImage(TGPGraphics* Graphics, int X, int Y) {
  if (FIsEmpty || Graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image != nullptr) Graphics->DrawImage(opened.Image.get(), X, Y);
}

void TGDIPPicture::DrawImageRect(TGPGraphics* Graphics, int X, int Y, int W, int H) {
  if (FIsEmpty || Graphics == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image != nullptr) Graphics->DrawImageRect(opened.Image.get(), X, Y, W, H);
}

KES_PUBLISHED_CPP(TGDIPPicture) {
  b.Property(u"DoubleBuffered", &TGDIPPicture::DoubleBuffered, &TGDIPPicture::SetDoubleBuffered).Default(0);
  b.Property(u"BackgroundColor", &TGDIPPicture::BackgroundColor, &TGDIPPicture::SetBackgroundColor).NoDefault();
  b.Property(u"TransparentBitmap", &TGDIPPicture::TransparentBitmap, &TGDIPPicture::SetTransparentBitmap)
      .Default(1);
  b.Property(u"OnClear", &TGDIPPicture::OnClear, &TGDIPPicture::OnClear);
  b.Property(u"Angle", &TGDIPPicture::Angle, &TGDIPPicture::SetAngle).Default(0);
}
