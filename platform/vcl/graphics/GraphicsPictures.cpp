// TGraphic and TBitmap.
#include <cstring>
#include <utility>

#include "platform/classes/Published.h"
#include "platform/gdi/DcInternal.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsInternal.h"

// A canvas on a memory context that holds its bitmap; the context is given up
// whenever the bitmap's pixels are replaced.
class TBitmapCanvas : public TCanvas {
 public:
  // Only the reference is kept, so the bitmap must outlive its canvas; TBitmap ensures this by
  // owning the canvas and destroying it first.
  explicit TBitmapCanvas(TBitmap& bitmap) : FBitmap(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }
  // Does nothing when no context has been made. The canvas lets go of the context before it is
  // deleted, so it is never left holding a dead handle.
  void FreeContext() {
    HDC dc = CurrentHandle();
    if (dc == nullptr) return;
    SetHandle(nullptr);
    DeleteDC(dc);
  }

 protected:
  // Selects whatever bitmap handle is current at this moment, which is why a context made before
  // Replace cannot be used after it. An empty bitmap gives a context with nothing selected.
  void CreateHandle() override {
    HDC dc = CreateCompatibleDC(nullptr);
    if (FBitmap.Handle() != nullptr) SelectObject(dc, AsObject(FBitmap.Handle()));
    SetHandle(dc);
  }

 private:
  TBitmap& FBitmap;
};

namespace {

// A top-down 32-bit section holding the image's bytes as they are (no premultiplying).
HBITMAP RawSection(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = image.width();
  // A negative height makes the section top-down, so row y of the image lands at offset y * width
  // * 4 and row 0 is the top row.
  info.bmiHeader.biHeight = -image.height();
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) throw EOutOfMemory(u"Out of system resources");
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * image.width() * 4, image.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  return bitmap;
}

// Gives a null image when GetObject does not fill a whole DIBSECTION, that is, when the handle is
// not a section. The QImage constructor only wraps the section's memory, so copy() is needed for
// the result to outlive the bitmap.
QImage RawImage(HBITMAP bitmap) {
  DIBSECTION section;
  if (GetObject(AsObject(bitmap), sizeof(section), &section) != static_cast<int>(sizeof(section))) return QImage();
  return QImage(static_cast<const uchar*>(section.dsBm.bmBits), section.dsBm.bmWidth, section.dsBm.bmHeight,
                section.dsBm.bmWidthBytes, QImage::Format_ARGB32)
      .copy();
}

// Works on its own image: scanLine detaches the shared pixel data, so the caller's image keeps its
// alpha.
QImage Opaque(QImage image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000;
  }
  return image;
}

QImage KeyedOut(QImage image, COLORREF key) {
  // COLORREF holds red in the low byte while QRgb holds it in the third, so the key is rebuilt and
  // its alpha dropped. Red, 0x0000FF, becomes 0xFF0000 here.
  const QRgb transparent = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Alpha plays no part in the match: with a red key 0x80FF0000 becomes 0, while 0x0000FF00
    // becomes opaque green, 0xFF00FF00.
    for (int x = 0; x < image.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == transparent ? 0 : row[x] | 0xFF000000;
  }
  return image;
}

}  // namespace

// Returns a copy with straight alpha whatever the bitmap's own format is; alpha counts only for
// pf32bit with an AlphaFormat other than afIgnored.
QImage BitmapPixels(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  QImage pixels = RawImage(bitmap.Handle());
  if (bitmap.PixelFormat() != pf32bit || bitmap.AlphaFormat() == afIgnored) return Opaque(pixels);
  if (bitmap.AlphaFormat() == afPremultiplied) {
    // This changes only the label, not the bytes; the conversion that follows does the division by
    // alpha. Converting without relabelling would leave the colours darkened.
    pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return pixels.convertToFormat(QImage::Format_ARGB32);
  }
  return pixels;
}

void TGraphic::SetSize(int, int) { throw EInvalidGraphicOperation(u"Cannot change the size of this picture"); }

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

void TGraphic::LoadFromFile(const String& fileName) {
  TBytesStream stream(LoadFileBytes(fileName));
  LoadFromStream(stream);
}

// The file keeps its older picture until the new one is whole.
void TGraphic::SaveToFile(const String& fileName) const {
  // The picture is encoded in memory first, so an exception from SaveToStream leaves the file
  // untouched.
  TBytesStream stream;
  SaveToStream(stream);
  SaveFileContent(fileName, stream.Memory(), stream.Bytes().size());
}

// The lambdas call the virtual ReadData and WriteData, so each kind of picture chooses its own
// form under the same name. An empty picture has no data to write.
void TGraphic::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      u"Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); }, !Empty());
}

// Inside ChangeOnce the notification is only remembered, while the modified flag is set at once.
void TGraphic::Changed() {
  FModified = true;
  if (FHoldingChanges) FChangeHeld = true;
  else Fire(OnChange, this);
}

// A nested call just runs its steps, leaving the single notification to the outermost call.
void TGraphic::ChangeOnce(const std::function<void()>& steps) {
  if (FHoldingChanges) return steps();
  FHoldingChanges = true;
  try {
    steps();
  } catch (...) {
    // After a failure the held notification is dropped and the exception goes on; steps already
    // done are not undone.
    FHoldingChanges = FChangeHeld = false;
    throw;
  }
  FHoldingChanges = false;
  // Both flags are cleared before Changed runs, because Changed would otherwise hold the event
  // again and because the handler may free this object.
  if (std::exchange(FChangeHeld, false)) Changed();
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() {
  // The canvas goes first, since its context may still have the bitmap selected and GDI does not
  // delete a selected bitmap.
  FCanvas.reset();
  DeleteObject(AsObject(FHandle));
}

void TBitmap::ReleaseCanvasContext() {
  if (FCanvas) FCanvas->FreeContext();
}

// Takes ownership of handle, which must not be the current one because that is deleted here. Width
// and height are read back from the new bitmap, or are 0 without one. OnChange is left to the
// callers.
void TBitmap::Replace(HBITMAP handle) {
  ReleaseCanvasContext();
  DeleteObject(AsObject(FHandle));
  FHandle = handle;
  BITMAP info;
  const bool known = handle != nullptr && GetObject(AsObject(handle), sizeof(info), &info) > 0;
  FWidth = known ? info.bmWidth : 0;
  FHeight = known ? info.bmHeight : 0;
}

void TBitmap::Assign(const TPersistent& source) {
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    ChangeOnce([&] {
      // The copy is complete before Replace deletes the old handle, so assigning a bitmap to
      // itself works.
      Replace(bitmap->FHandle != nullptr ? RawSection(RawImage(bitmap->FHandle)) : nullptr);
      FPixelFormat = bitmap->FPixelFormat;
      FAlphaFormat = bitmap->FAlphaFormat;
      FTransparentMode = bitmap->FTransparentMode;
      FTransparentColor = bitmap->FTransparentColor;
      TGraphic::SetTransparent(bitmap->Transparent());
      // Replace and the field copies notify no one, and SetTransparent does so only when the flag
      // differs, so this call guarantees the event.
      Changed();
    });
    return;
  }
  if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) {
    // Any other picture is drawn onto a bitmap of its size.
    ChangeOnce([&] {
      // Dropping the old pixels first keeps SetSize from carrying them over. The format is set
      // before the second SetSize so that the new pixels start transparent, not white.
      SetSize(0, 0);
      FPixelFormat = pf32bit;
      FAlphaFormat = afDefined;
      SetSize(graphic->Width(), graphic->Height());
      Canvas()->Draw(0, 0, const_cast<TGraphic*>(graphic));
      Changed();
    });
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // The comparison comes after clamping, so a negative size on an empty bitmap counts as no
  // change.
  if (width == FWidth && height == FHeight) return;
  if (width == 0 || height == 0) {
    Replace(nullptr);
    Changed();
    return;
  }
  QImage pixels(width, height, QImage::Format_ARGB32);
  pixels.fill(FPixelFormat == pf32bit ? 0u : 0xFFFFFFFFu);
  if (FHandle != nullptr) {
    // Only the overlap is copied. Going from 10 x 10 to 20 x 5 copies 5 rows of 40 bytes, and the
    // right 10 pixels of each row keep the fill.
    const QImage old = RawImage(FHandle);
    for (int y = 0; y < std::min(height, old.height()); ++y)
      std::memcpy(pixels.scanLine(y), old.constScanLine(y), static_cast<size_t>(std::min(width, old.width())) * 4);
  }
  Replace(RawSection(pixels));
  Changed();
}

// Made on first use and kept until the bitmap is destroyed. Replacing the pixels drops only the
// context, so the returned pointer stays valid, and changes made through the canvas count as
// changes of the bitmap.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(*this);
    FCanvas->OnChange = [this](TPersistent*) { Changed(); };
  }
  return FCanvas.get();
}

void TBitmap::SetHandle(HBITMAP value) {
  // The bitmap's own handle must stop here, or it would be deleted twice below.
  if (value == FHandle) return;
  // Whatever kind of bitmap comes in, the pixels move into a section of our own.
  const QImage pixels = BitmapToImage(value);
  Replace(pixels.isNull() ? nullptr : RawSection(pixels));
  // The incoming handle is used up, so Handle() returns a different one afterwards and the caller
  // must not use value again.
  DeleteObject(AsObject(value));
  Changed();
}

// Ownership passes to the caller and the bitmap becomes empty without raising OnChange. The
// context is freed first so that the handle is not still selected in it.
HBITMAP TBitmap::ReleaseHandle() {
  ReleaseCanvasContext();
  const HBITMAP handle = FHandle;
  FHandle = nullptr;
  FWidth = FHeight = 0;
  return handle;
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == FPixelFormat) return;
  FPixelFormat = value;
  // Going to pf32bit keeps the bytes as they are. Any other format makes every pixel opaque, so
  // the old alpha does not return on a later switch back to pf32bit.
  if (FHandle != nullptr && value != pf32bit) {
    QImage pixels = Opaque(RawImage(FHandle));
    // Only pf1bit reduces colours, splitting at grey 128. Pure red has a qGray of 255 * 11 / 32 =
    // 87 and turns black; yellow has 215 and turns white.
    if (value == pf1bit)
      for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
          pixels.setPixel(x, y, qGray(pixels.pixel(x, y)) < 128 ? 0xFF000000 : 0xFFFFFFFF);
    Replace(RawSection(pixels));
  }
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat value) {
  if (value == FAlphaFormat) return;
  FAlphaFormat = value;
  Changed();
}

// The pointer leads straight into the section: it is valid until the pixels are replaced, and
// writing through it raises no OnChange.
void* TBitmap::ScanLine(int row) {
  if (FHandle == nullptr || row < 0 || row >= FHeight) throw EInvalidGraphicOperation(u"Scan line index out of range");
  DIBSECTION section;
  GetObject(AsObject(FHandle), sizeof(section), &section);
  return static_cast<uint8_t*>(section.dsBm.bmBits) + static_cast<size_t>(row) * section.dsBm.bmWidthBytes;
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == FTransparentMode) return;
  FTransparentMode = value;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (FHandle == nullptr) return clDefault;
  // The whole bitmap is copied to read one pixel, so callers in a loop should keep the result.
  const QRgb corner = RawImage(FHandle).pixel(0, FHeight - 1);
  return static_cast<TColor>(
      RGB(static_cast<BYTE>(qRed(corner)), static_cast<BYTE>(qGreen(corner)), static_cast<BYTE>(qBlue(corner))));
}

void TBitmap::SetTransparentColor(TColor value) {
  // Choosing a colour ends tmAuto, so the corner pixel no longer decides.
  FTransparentMode = tmFixed;
  if (value == FTransparentColor) return;
  FTransparentColor = value;
  Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  if (FHandle == nullptr) return;
  const QImage pixels = RawImage(FHandle);
  HDC dc = canvas->Handle();
  // The colour key wins over any alpha channel: KeyedOut makes each remaining pixel opaque. Alpha
  // is used only for pf32bit, and afIgnored falls through to opaque drawing.
  if (Transparent()) DrawImageOn(dc, rect, KeyedOut(pixels, ColorToRGB(TransparentColor())), Blend::StraightAlpha);
  else if (FPixelFormat == pf32bit && FAlphaFormat == afDefined) DrawImageOn(dc, rect, pixels, Blend::StraightAlpha);
  else if (FPixelFormat == pf32bit && FAlphaFormat == afPremultiplied)
    DrawImageOn(dc, rect, pixels, Blend::PremultipliedAlpha);
  else DrawImageOn(dc, rect, Opaque(pixels), Blend::Opaque);
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Decoding finishes before anything is replaced, so a stream that is not a bitmap leaves the old
  // picture in place.
  const DecodedBmp decoded = DecodeBmp(stream);
  if (decoded.image.isNull()) throw EInvalidGraphic(u"Bitmap image is not valid");
  Replace(RawSection(decoded.image));
  switch (decoded.bitsPerPixel) {
    case 1: FPixelFormat = pf1bit; break;
    case 4: FPixelFormat = pf4bit; break;
    case 8: FPixelFormat = pf8bit; break;
    case 16: FPixelFormat = pf16bit; break;
    case 24: FPixelFormat = pf24bit; break;
    case 32: FPixelFormat = pf32bit; break;
    default: FPixelFormat = pfDevice;
  }
  Changed();
}

// pf32bit and device bitmaps keep 32 bits, pf1bit one; every other depth is written with 24.
void TBitmap::SaveToStream(TStream& stream) const {
  // An empty bitmap writes no bytes at all, not even a header.
  if (FHandle == nullptr) return;
  const int bits = FPixelFormat == pf1bit ? 1 : (FPixelFormat == pf32bit || FPixelFormat == pfDevice) ? 32 : 24;
  WriteBytes(stream, EncodeBmp(RawImage(FHandle), bits));
}

void TBitmap::ReadData(TStream& stream) {
  int32_t size = 0;
  // Matches the length that WriteData puts in front; it must be consumed so that the decoder
  // starts at the bitmap itself.
  stream.ReadBuffer(&size, sizeof(size));
  LoadFromStream(stream);
}

void TBitmap::WriteData(TStream& stream) const {
  // The length comes before the data, so the bitmap is first written to memory to learn its size.
  TMemoryStream file;
  SaveToStream(file);
  const auto size = static_cast<int32_t>(file.Size());
  stream.WriteBuffer(&size, sizeof(size));
  // Writing left the position at the end; without the rewind there would be nothing to read.
  file.SetPosition(0);
  QByteArray bytes = ReadRest(file);
  WriteBytes(stream, bytes);
}

// The empty body adds no named properties; the content travels as the binary Data property from
// DefineProperties.
KES_PUBLISHED_CPP(TGraphic) {}

KES_PUBLISHED_CPP(TBitmap) {}

KES_PUBLISHED_CPP(TIcon) {}

KES_PUBLISHED_CPP(TImageGraphic) {}

KES_PUBLISHED_CPP(TPngImage) {}

KES_PUBLISHED_CPP(TJPEGImage) {}

KES_PUBLISHED_CPP(TPicture) {}
