// TIcon, the PNG and JPEG pictures, and drawing decoded pixels on a context.
#include <QBuffer>
#include <QImageWriter>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsInternal.h"

namespace {

// Bytes are written low first whatever the machine's own order, as icon files need: 0x1234 becomes
// 34 12.
void Put16(QByteArray& bytes, uint16_t value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>(value >> 8));
}

void Put32(QByteArray& bytes, uint32_t value) {
  Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
  Put16(bytes, static_cast<uint16_t>(value >> 16));
}

// A quality of -1 leaves the choice to Qt. A format that Qt cannot write raises the exception, so
// no partial result is returned.
QByteArray Encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(image)) throw EInvalidGraphicOperation(u"Cannot save the picture");
  return bytes;
}

// An icon file with one entry holding the picture as PNG.
QByteArray IconFile(const QImage& image) {
  const QByteArray png = Encoded(image.convertToFormat(QImage::Format_ARGB32), "PNG", -1);
  QByteArray bytes;
  // The six-byte header: a reserved zero, type 1 for icons, and the number of entries.
  Put16(bytes, 0);
  Put16(bytes, 1);
  Put16(bytes, 1);
  // The entry has one byte for each side, and 0 stands for 256: a side of 48 is stored as 48, one
  // of 256 as 0.
  bytes.append(static_cast<char>(image.width() >= 256 ? 0 : image.width()));
  bytes.append(static_cast<char>(image.height() >= 256 ? 0 : image.height()));
  bytes.append('\0');
  bytes.append('\0');
  // One plane and 32 bits per pixel, followed by the byte count of the PNG.
  Put16(bytes, 1);
  Put16(bytes, 32);
  Put32(bytes, static_cast<uint32_t>(png.size()));
  // The picture starts right after the 6-byte header and the single 16-byte entry, at offset 22. A
  // second entry would move it.
  Put32(bytes, 22);
  bytes.append(png);
  return bytes;
}

}  // namespace

void DrawImageOn(HDC dc, const TRect& rect, const QImage& image, Blend blend) {
  QPainter* painter = DcPainter(dc);
  if (painter == nullptr || image.isNull()) return;
  QImage source = image;
  // The bytes are already premultiplied, so only their label changes; converting would multiply
  // the colours by alpha a second time. The caller's image is not affected.
  if (blend == Blend::PremultipliedAlpha) source.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  // RGB32 has no alpha, so every pixel covers what lies under it.
  if (blend == Blend::Opaque) source = source.convertToFormat(QImage::Format_RGB32);
  // The painter belongs to the context, and restore keeps the mode and hint set here from reaching
  // later drawing.
  painter->save();
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QRect target(rect.Left, rect.Top, rect.Width(), rect.Height());
  // Smoothing is used only when stretching, so that a picture drawn at its own size keeps its
  // exact pixels.
  painter->setRenderHint(QPainter::SmoothPixmapTransform, target.size() != source.size());
  painter->drawImage(target, source);
  painter->restore();
}

QImage RenderGraphic(const TGraphic& graphic) {
  if (graphic.Empty()) return QImage();
  QImage pixels(graphic.Width(), graphic.Height(), QImage::Format_ARGB32_Premultiplied);
  pixels.fill(0);
  // The context paints straight into pixels. The inner block ends the canvas before its context is
  // deleted, and the context goes before the image is returned.
  HDC dc = CreateDcOnImage(&pixels);
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Draw(0, 0, const_cast<TGraphic*>(&graphic));
  }
  DeleteDC(dc);
  return pixels;
}

QByteArray ReadRest(TStream& stream) {
  const int64_t remaining = stream.Size() - stream.Position();
  // A position past the end would give a negative size, so it is raised to 0 and the result is
  // empty.
  QByteArray bytes(static_cast<qsizetype>(std::max<int64_t>(0, remaining)), '\0');
  if (!bytes.isEmpty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

void WriteBytes(TStream& stream, const QByteArray& bytes) {
  if (!bytes.isEmpty()) stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

TIcon::TIcon() { TGraphic::SetTransparent(true); }

TIcon::~TIcon() { DestroyIcon(FHandle); }

// Another kind of picture is drawn onto transparent pixels of its size.
void TIcon::Assign(const TPersistent& source) {
  const auto* graphic = dynamic_cast<const TGraphic*>(&source);
  if (graphic == nullptr) return TGraphic::Assign(source);
  const auto* icon = dynamic_cast<const TIcon*>(graphic);
  // Another icon is copied pixel by pixel and given a handle of its own, so two icons never share
  // one. Its pixels are read before SetHandle destroys the old handle, which lets an icon be
  // assigned to itself.
  const QImage pixels = icon != nullptr ? IconToImage(icon->FHandle) : RenderGraphic(*graphic);
  SetHandle(pixels.isNull() ? nullptr : IconFromImage(pixels));
}

int TIcon::Width() const { return IconToImage(FHandle).width(); }
int TIcon::Height() const { return IconToImage(FHandle).height(); }

// The icon takes ownership of the handle and destroys the one it held. Passing the present handle
// must do nothing, or the icon would keep a destroyed one.
void TIcon::SetHandle(HICON value) {
  if (value == FHandle) return;
  DestroyIcon(FHandle);
  FHandle = value;
  Changed();
}

void TIcon::LoadFromStream(TStream& stream) {
  const QImage image = DecodeImageAs(ReadRest(stream), "ICO");
  // The check comes before SetHandle, so bad data leaves the present icon in place.
  if (image.isNull()) throw EInvalidGraphic(u"Icon image is not valid");
  SetHandle(IconFromImage(image));
}

// Whatever form was loaded, the file written has one entry with PNG data. An icon without a handle
// writes nothing.
void TIcon::SaveToStream(TStream& stream) const {
  if (FHandle != nullptr) WriteBytes(stream, IconFile(IconToImage(FHandle)));
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect) {
  DrawIconEx(canvas->Handle(), rect.Left, rect.Top, FHandle, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
}

TImageGraphic::~TImageGraphic() { DeleteObject(AsObject(FPixels)); }

// Another kind of picture is drawn onto transparent pixels of its size.
void TImageGraphic::Assign(const TPersistent& source) {
  const auto* graphic = dynamic_cast<const TGraphic*>(&source);
  if (graphic == nullptr) return TGraphic::Assign(source);
  const auto* image = dynamic_cast<const TImageGraphic*>(graphic);
  // The source is read before the old bitmap is deleted, so assigning a picture to itself keeps
  // its pixels.
  const QImage pixels = image != nullptr ? BitmapToImage(image->FPixels) : RenderGraphic(*graphic);
  DeleteObject(AsObject(FPixels));
  FPixels = pixels.isNull() ? nullptr : BitmapFromImage(pixels);
  Changed();
}

int TImageGraphic::Width() const {
  BITMAP info;
  // GetObject gives 0 when there is no bitmap, and an empty picture then has width 0.
  return GetObject(AsObject(FPixels), sizeof(info), &info) > 0 ? info.bmWidth : 0;
}

int TImageGraphic::Height() const {
  BITMAP info;
  return GetObject(AsObject(FPixels), sizeof(info), &info) > 0 ? info.bmHeight : 0;
}

void TImageGraphic::Draw(TCanvas* canvas, const TRect& rect) {
  DrawImageOn(canvas->Handle(), rect, BitmapToImage(FPixels), Blend::PremultipliedAlpha);
}

// Takes the stream to its end, so nothing can follow the picture in it. The old bitmap is deleted
// only once the new data has decoded.
void TImageGraphic::Decode(TStream& stream, const char* format) {
  const QImage image = DecodeImageAs(ReadRest(stream), format);
  if (image.isNull()) throw EInvalidGraphic(u"Picture image is not valid");
  DeleteObject(AsObject(FPixels));
  FPixels = BitmapFromImage(image);
  Changed();
}

// The quality goes on to Qt's writer, where -1 means its default. Without pixels nothing is
// written.
void TImageGraphic::Encode(TStream& stream, const char* format, int quality) const {
  if (FPixels != nullptr) WriteBytes(stream, Encoded(BitmapToImage(FPixels), format, quality));
}
