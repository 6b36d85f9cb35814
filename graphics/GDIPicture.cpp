// TGDIPPicture and the signature test of picture bytes.
#include "graphics/GDIPicture.h"

#include <cstring>
#include <memory>

#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"

namespace {

uint16_t Word16At(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t Long32At(const uint8_t* bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

TPictureFormat DetectPictureFormat(const void* data, int64_t size) {
  if (data == nullptr || size < 44) return pfNone;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint16_t first = Word16At(bytes, 0);
  const uint16_t second = Word16At(bytes, 2);
  if (first == 0x4949) return second == 0x002A ? pfTiff : pfNone;
  if (first == 0x4D42) return pfBMP;
  if (first == 0x4D4D) return second == 0x2A00 ? pfTiff : pfNone;
  if (first == 0xD8FF) return pfJPG;
  if (std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) return pfPNG;
  if (Long32At(bytes, 0) == 0x9AC6CDD7) return pfMetaFile;
  if (Long32At(bytes, 0) == 1 && Long32At(bytes, 40) == 0x464D4520) return pfMetaFile;
  if (std::memcmp(bytes, "GIF", 3) == 0) return pfGIF;
  if (second == 1) return pfICO;
  return pfNone;
}

TGDIPPicture::TGDIPPicture() = default;

TGDIPPicture::~TGDIPPicture() = default;

void TGDIPPicture::Assign(const TPersistent& Source) { Assign(&Source); }

void TGDIPPicture::Assign(const TPersistent* Source) {
  FIsEmpty = true;
  if (Source == nullptr) {
    FDatastream.Clear();
    Changed();
    Cleared();
    return;
  }
  if (const auto* picture = dynamic_cast<const TGDIPPicture*>(Source)) {
    const TBytes copy = picture->Bytes();
    FDatastream.Clear();
    FDatastream.Write(copy.data(), static_cast<int32_t>(copy.size()));
    FIsEmpty = copy.empty();
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
    TMemoryStream saved;
    bitmap->SaveToStream(saved);
    CopyWholeStream(saved, FDatastream);
    FIsEmpty = FDatastream.Size() == 0;
  } else if (const auto* container = dynamic_cast<const TPicture*>(Source); container != nullptr &&
                                                                            container->Graphic() != nullptr) {
    TMemoryStream saved;
    container->Graphic()->SaveToStream(saved);
    CopyWholeStream(saved, FDatastream);
    FIsEmpty = false;
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
    TMemoryStream saved;
    graphic->SaveToStream(saved);
    CopyWholeStream(saved, FDatastream);
    FIsEmpty = false;
  } else {
    GetImageSizes();
    return;
  }
  Changed();
  GetImageSizes();
}

void TGDIPPicture::LoadFromFile(const String& FileName) {
  if (!ReadFileBytes(FileName, FDatastream)) {
    FDatastream.Clear();
    FIsEmpty = true;
    return;
  }
  FIsEmpty = false;
  FFileName = FileName;
  Cleared();
  GetImageSizes();
  Changed();
}

void TGDIPPicture::LoadFromStream(TStream& Stream) {
  CopyWholeStream(Stream, FDatastream);
  FIsEmpty = false;
  GetImageSizes();
  Changed();
}

void TGDIPPicture::ReadData(TStream& stream) {
  CopyWholeStream(stream, FDatastream);
  FIsEmpty = false;
}

bool TGDIPPicture::GetImageSizes() { return !FIsEmpty && ReadImageSize(FDatastream, FWidth, FHeight); }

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

TPictureFormat TGDIPPicture::PictureFormat() const {
  const TBytes& bytes = FDatastream.Bytes();
  return DetectPictureFormat(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TGDIPPicture::Cleared() {
  if (OnClear) OnClear(this);
}

KES_PUBLISHED_CPP(TGDIPPicture) {
  b.Property(u"DoubleBuffered", &TGDIPPicture::DoubleBuffered, &TGDIPPicture::SetDoubleBuffered).Default(0);
  b.Property(u"BackgroundColor", &TGDIPPicture::BackgroundColor, &TGDIPPicture::SetBackgroundColor).NoDefault();
  b.Property(u"TransparentBitmap", &TGDIPPicture::TransparentBitmap, &TGDIPPicture::SetTransparentBitmap)
      .Default(1);
  b.Property(u"OnClear", &TGDIPPicture::OnClear, &TGDIPPicture::OnClear);
  b.Property(u"Angle", &TGDIPPicture::Angle, &TGDIPPicture::SetAngle).Default(0);
}
