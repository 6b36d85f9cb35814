// Images and bitmaps: loading, properties, pixels, thumbnails, rotation,
// the encoder list and saving.
#include <QPainter>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/gdi/DcInternal.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

// Takes the image by value: loaders move theirs in, while GdipCloneImage passes an existing one
// and so gets a copy. The caller owns the result and frees it with GdipDisposeImage.
Status NewImage(GpImage image, GpImage** out) {
  *out = new GpImage(std::move(image));
  return Ok;
}

// The image is allocated only after decoding succeeds, so on failure the caller's pointer is left
// untouched.
Status LoadBytes(const QByteArray& bytes, GpImage** image) {
  if (!GdipStarted()) return GdiplusNotInitialized;
  GpImage decoded;
  const Status status = DecodeImage(bytes, decoded);
  if (status != Ok) return status;
  return NewImage(std::move(decoded), image);
}

// Read as its last save left it: a picture saved over its own bytes by a save cut off part way is
// the picture before that save or after it.
Status LoadFile(const WCHAR* filename, GpImage** image) {
  if (filename == nullptr || image == nullptr) return InvalidParameter;
  std::string content;
  // A missing file or folder is told apart from every other read error, which all become
  // AccessDenied. The file is read before LoadBytes checks for startup, so a missing file is
  // reported even when GDI+ has not been started.
  if (const int error = ReadFileContent(StringToFileName(filename), content))
    return error == ENOENT || error == ENOTDIR ? FileNotFound : AccessDenied;
  return LoadBytes(QByteArray(content.data(), static_cast<qsizetype>(content.size())), image);
}

// The stream is read from its current position to its end.
Status LoadStream(IStream* stream, GpImage** image) {
  if (stream == nullptr || image == nullptr) return InvalidParameter;
  const int64_t available = stream->Size() - stream->Position();
  // The limit of 1 GiB also keeps the length within the int32_t that Read takes. A stream already
  // at its end is refused as a bad parameter.
  if (available <= 0 || available > (int64_t(1) << 30)) return InvalidParameter;
  QByteArray bytes(static_cast<qsizetype>(available), Qt::Uninitialized);
  const int32_t read = stream->Read(bytes.data(), static_cast<int32_t>(available));
  // Read may deliver fewer bytes than asked for, and the uninitialized tail must not reach the
  // decoder. The stream position is not put back, even when decoding fails.
  bytes.truncate(read);
  return LoadBytes(bytes, image);
}

// Bytes lie in memory as blue, green, red, then alpha. For 32bppRGB the fourth byte is ignored and
// the pixel becomes opaque. Premultiplied colours are divided back: a stored 10 with alpha 51
// becomes 10 * 255 / 51 = 50.
QRgb FromFormat(const BYTE* p, PixelFormat format) {
  switch (format) {
    case PixelFormat24bppRGB: return qRgb(p[2], p[1], p[0]);
    case PixelFormat32bppRGB: return qRgb(p[2], p[1], p[0]);
    case PixelFormat32bppPARGB: return qUnpremultiply(qRgba(p[2], p[1], p[0], p[3]));
    default: return qRgba(p[2], p[1], p[0], p[3]);
  }
}

// Bits 8 to 15 of a pixel format hold its bits per pixel, so 24bppRGB gives 24 / 8 = 3. Formats
// below 8 bits would give 0, so call this only for formats CopiesFrom accepts.
int BytesPerPixel(PixelFormat format) { return ((format >> 8) & 0xFF) / 8; }

// Formats a bitmap may be created with. CopiesFrom is the shorter list of those whose pixels can
// also be read from the caller's memory.
bool KnownFormat(PixelFormat format) {
  for (PixelFormat known : {PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed,
                            PixelFormat16bppGrayScale, PixelFormat16bppRGB555, PixelFormat16bppRGB565,
                            PixelFormat16bppARGB1555, PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppARGB,
                            PixelFormat32bppPARGB, PixelFormat48bppRGB, PixelFormat64bppARGB, PixelFormat64bppPARGB}) {
    if (format == known) return true;
  }
  return false;
}

bool CopiesFrom(PixelFormat format) {
  return format == PixelFormat24bppRGB || format == PixelFormat32bppRGB || format == PixelFormat32bppARGB ||
         format == PixelFormat32bppPARGB;
}

// Both pixel calls test this first, since QImage's pixel access has no status to return for a
// point outside.
bool Inside(const GpImage& image, INT x, INT y) {
  return x >= 0 && y >= 0 && x < image.image.width() && y < image.image.height();
}

// The first usable quality entry wins and is held to 0..100, so 150 becomes 100. Without
// parameters, or without such an entry, the quality is 75.
int QualityOf(const EncoderParameters* params) {
  if (params == nullptr) return 75;
  for (uint32_t i = 0; i < params->Count; ++i) {
    const EncoderParameter& p = params->Parameter[i];
    if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value != nullptr) {
      return std::clamp(static_cast<int>(*static_cast<const uint32_t*>(p.Value)), 0, 100);
    }
  }
  return 75;
}

Status Encode(GpImage* image, const CLSID* clsidEncoder, const EncoderParameters* params, QByteArray& bytes) {
  if (image == nullptr || clsidEncoder == nullptr) return InvalidParameter;
  return EncodeImage(*image, *clsidEncoder, QualityOf(params), bytes);
}

// Counts the terminator as well: a text of 9 characters takes (9 + 1) * 2 = 20 bytes.
size_t TextBytes(const char16_t* text) { return (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t); }

// Must add up exactly the texts GdipGetImageEncoders places for each record, the format
// description included. That function writes without checking bounds, so a text added there has to
// be counted here as well.
size_t EncoderBytes(const GpEncoderInfo& info) {
  return sizeof(ImageCodecInfo) + TextBytes(info.name) + TextBytes(info.extension) + TextBytes(info.mimeType) +
         TextBytes(u"");
}

}  // namespace

Status GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) { return LoadFile(filename, image); }

// The ICM variants take the same path as the plain ones, so both give the same pixels.
Status GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image) { return LoadFile(filename, image); }

Status GdipLoadImageFromStream(IStream* stream, GpImage** image) { return LoadStream(stream, image); }

Status GdipLoadImageFromStreamICM(IStream* stream, GpImage** image) { return LoadStream(stream, image); }

Status GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap) { return LoadFile(filename, bitmap); }

Status GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) { return LoadStream(stream, bitmap); }

Status GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) { return LoadStream(stream, bitmap); }

// The pixels are copied: later changes to scan0 do not reach the bitmap.
Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                 GpBitmap** bitmap) {
  if (bitmap == nullptr || width <= 0 || height <= 0 || !KnownFormat(format)) return InvalidParameter;
  // Stride and the shorter format list matter only when pixels are supplied. With a null scan0 any
  // known format gives a blank bitmap.
  if (scan0 != nullptr && (stride == 0 || !CopiesFrom(format))) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  GpImage created;
  created.pixelFormat = format;
  // Pixels are kept as 32-bit ARGB whatever format was asked for; pixelFormat only records the
  // request, and the pixel calls consult it.
  created.image = QImage(width, height, QImage::Format_ARGB32);
  if (created.image.isNull()) return OutOfMemory;
  const bool opaque = (format & PixelFormatAlpha) == 0;
  // Formats without alpha start as opaque black, the others as fully transparent.
  created.image.fill(opaque ? 0xFF000000u : 0u);
  for (INT y = 0; scan0 != nullptr && y < height; ++y) {
    // A negative stride walks upwards in memory: with -400, row 2 starts 800 bytes before scan0.
    // The cast widens the product, since 40000 rows of 60000 bytes would overflow a 32-bit int.
    const BYTE* row = scan0 + static_cast<ptrdiff_t>(y) * stride;
    auto* line = reinterpret_cast<QRgb*>(created.image.scanLine(y));
    for (INT x = 0; x < width; ++x) line[x] = FromFormat(row + x * BytesPerPixel(format), format);
  }
  return NewImage(std::move(created), bitmap);
}

// The bitmap's pixels are copied; the bitmap comes out opaque, as 32bppRGB.
Status GdipCreateBitmapFromHBITMAP(HBITMAP hbm, void*, GpBitmap** bitmap) {
  if (hbm == nullptr || bitmap == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  GpImage created;
  // Going through RGB32 first throws away any alpha the bitmap carries, and the second step then
  // makes every pixel opaque. A direct conversion to ARGB32 could keep that alpha.
  created.image = BitmapToImage(hbm).convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
  if (created.image.isNull()) return InvalidParameter;
  created.pixelFormat = PixelFormat32bppRGB;
  return NewImage(std::move(created), bitmap);
}

// Translucent pixels are blended over the background colour.
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbmReturn, ARGB background) {
  if (bitmap == nullptr || hbmReturn == nullptr) return InvalidParameter;
  QImage flat(bitmap->image.size(), QImage::Format_ARGB32);
  // The background is the bottom layer, so it shows through in proportion: a half-transparent
  // pixel comes out as about half of each colour. A translucent background leaves the result
  // translucent too.
  flat.fill(QColor::fromRgba(background));
  QPainter painter(&flat);
  painter.drawImage(0, 0, bitmap->image);
  // Painting has to be finished before the image is read to make the bitmap.
  painter.end();
  HBITMAP created = BitmapFromImage(flat);
  if (created == nullptr) return OutOfMemory;
  *hbmReturn = created;
  return Ok;
}

Status GdipCloneImage(GpImage* image, GpImage** clone) {
  if (image == nullptr || clone == nullptr) return InvalidParameter;
  // Copies the whole record, resolution and formats included. QImage shares pixel data between
  // copies until one of them is written to, so cloning is cheap and later edits stay separate.
  return NewImage(*image, clone);
}

Status GdipDisposeImage(GpImage* image) {
  if (image == nullptr) return InvalidParameter;
  // A graphics made by GdipGetImageGraphicsContext points into this image, so it must be deleted
  // first.
  delete image;
  return Ok;
}

Status GdipGetImageWidth(GpImage* image, UINT* width) {
  if (image == nullptr || width == nullptr) return InvalidParameter;
  *width = static_cast<UINT>(image->image.width());
  return Ok;
}

Status GdipGetImageHeight(GpImage* image, UINT* height) {
  if (image == nullptr || height == nullptr) return InvalidParameter;
  *height = static_cast<UINT>(image->image.height());
  return Ok;
}

Status GdipGetImageType(GpImage* image, ImageType* type) {
  if (image == nullptr || type == nullptr) return InvalidParameter;
  *type = ImageTypeBitmap;
  return Ok;
}

Status GdipGetImageRawFormat(GpImage* image, GUID* format) {
  if (image == nullptr || format == nullptr) return InvalidParameter;
  *format = image->rawFormat;
  return Ok;
}

Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  if (image == nullptr || format == nullptr) return InvalidParameter;
  *format = image->pixelFormat;
  return Ok;
}

Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
  if (image == nullptr || resolution == nullptr) return InvalidParameter;
  *resolution = image->dpiX;
  return Ok;
}

Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
  if (image == nullptr || resolution == nullptr) return InvalidParameter;
  *resolution = image->dpiY;
  return Ok;
}

// A size of 0 on both sides asks for the default thumbnail size.
Status GdipGetImageThumbnail(GpImage* image, UINT thumbWidth, UINT thumbHeight, GpImage** thumbImage,
                             GetThumbnailImageAbort, void*) {
  if (image == nullptr || thumbImage == nullptr) return InvalidParameter;
  // Only two zeros select 120 by 120; a single zero is refused on the next line, as is a side
  // above 32768.
  if (thumbWidth == 0 && thumbHeight == 0) thumbWidth = thumbHeight = 120;
  if (thumbWidth == 0 || thumbHeight == 0 || thumbWidth > 32768 || thumbHeight > 32768) return OutOfMemory;
  GpImage thumb;
  thumb.pixelFormat = PixelFormat32bppPARGB;
  // The requested size is filled exactly without keeping proportions, so a 400 by 200 image is
  // squeezed into a 120 by 120 thumbnail.
  thumb.image = image->image.scaled(static_cast<int>(thumbWidth), static_cast<int>(thumbHeight), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
  return NewImage(std::move(thumb), thumbImage);
}

Status GdipImageRotateFlip(GpImage* image, RotateFlipType type) {
  if (image == nullptr || type < RotateNoneFlipNone || type > Rotate270FlipX) return InvalidParameter;
  // Types 0 to 3 are quarter turns alone; 4 to 7 repeat them with a horizontal flip. Type 5 gives
  // 5 % 4 = 1, a turn of 90 degrees, and then the flip.
  const int quarterTurns = type % 4;
  QImage turned = image->image.transformed(QTransform().rotate(90.0 * quarterTurns));
  // The flip must follow the turn: with a quarter turn of 90 or 270 degrees, flipping first would
  // come out as a vertical flip.
  if (type >= RotateNoneFlipX) turned = turned.mirrored(true, false);
  // Turning can change the pixel format, so the result is brought back to the ARGB layout the
  // image had on creation from memory.
  image->image = turned.convertToFormat(QImage::Format_ARGB32);
  // A quarter turn exchanges the axes, and the resolutions go with them: 300 by 150 dpi becomes
  // 150 by 300.
  if (quarterTurns % 2 == 1) std::swap(image->dpiX, image->dpiY);
  return Ok;
}

Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  if (bitmap == nullptr || color == nullptr || !Inside(*bitmap, x, y)) return InvalidParameter;
  // GdipBitmapSetPixel stores a colour as given, so a format without alpha may hold any alpha
  // value. Writing 0x00112233 to a 24bppRGB bitmap therefore reads back as 0xFF112233.
  const QRgb pixel = bitmap->image.pixel(x, y);
  *color = (bitmap->pixelFormat & PixelFormatAlpha) != 0 ? pixel : (pixel | 0xFF000000u);
  return Ok;
}

Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
  if (bitmap == nullptr || !Inside(*bitmap, x, y)) return InvalidParameter;
  if ((bitmap->pixelFormat & PixelFormatIndexed) != 0) return InvalidParameter;
  bitmap->image.setPixel(x, y, color);
  return Ok;
}

Status GdipGetImageEncodersSize(UINT* numEncoders, UINT* size) {
  if (numEncoders == nullptr || size == nullptr) return InvalidParameter;
  size_t total = 0;
  // The total covers records and texts together, because GdipGetImageEncoders fills a single
  // buffer of this size.
  for (const GpEncoderInfo& info : Encoders()) total += EncoderBytes(info);
  *numEncoders = static_cast<UINT>(Encoders().size());
  *size = static_cast<UINT>(total);
  return Ok;
}

// The records come first, then the texts they point at, in one buffer.
Status GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
  if (encoders == nullptr) return InvalidParameter;
  UINT wantedCount = 0;
  UINT wantedSize = 0;
  GdipGetImageEncodersSize(&wantedCount, &wantedSize);
  // Both numbers must match exactly, so even a larger buffer is refused. place() below relies on
  // this, as it copies without a bounds check.
  if (numEncoders != wantedCount || size != wantedSize) return GenericError;
  // Texts begin right after the last record. The records point into the caller's own buffer, so
  // those pointers hold only while it stays where it is.
  auto* text = reinterpret_cast<char16_t*>(encoders + wantedCount);
  auto place = [&](const char16_t* source) {
    const size_t units = std::char_traits<char16_t>::length(source) + 1;
    std::memcpy(text, source, units * sizeof(char16_t));
    const char16_t* placed = text;
    text += units;
    return placed;
  };
  for (UINT i = 0; i < wantedCount; ++i) {
    const GpEncoderInfo& info = Encoders()[i];
    ImageCodecInfo& out = encoders[i];
    // Clears the fields that are not assigned below, since the caller's buffer may hold anything.
    out = ImageCodecInfo{};
    out.Clsid = info.clsid;
    out.FormatID = info.format;
    out.CodecName = place(info.name);
    out.DllName = nullptr;
    out.FormatDescription = place(u"");
    out.FilenameExtension = place(info.extension);
    out.MimeType = place(info.mimeType);
    out.Flags = 0x10007;  // encoder, decoder, supports bitmaps, built in
    out.Version = 1;
  }
  return Ok;
}

Status GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                           const EncoderParameters* encoderParams) {
  if (filename == nullptr) return InvalidParameter;
  QByteArray bytes;
  // The picture is encoded in memory first, so a failed encode never touches the file. Encode also
  // does the null checks for image and encoder.
  const Status status = Encode(image, clsidEncoder, encoderParams, bytes);
  if (status != Ok) return status;
  // The file keeps its older picture until the new one is whole.
  try {
    SaveFileContent(reinterpret_cast<const char16_t*>(filename), bytes.constData(), static_cast<size_t>(bytes.size()));
  } catch (const EFCreateError&) {
    return Win32Error;
  }
  return Ok;
}

Status GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                             const EncoderParameters* encoderParams) {
  if (stream == nullptr) return InvalidParameter;
  QByteArray bytes;
  const Status status = Encode(image, clsidEncoder, encoderParams, bytes);
  if (status != Ok) return status;
  // A short write counts as a failure, though the bytes already written stay in the stream. An
  // encoding error returns earlier and writes nothing.
  return stream->Write(bytes.constData(), static_cast<int32_t>(bytes.size())) == bytes.size() ? Ok : Win32Error;
}

Status GdipSaveAdd(GpImage* image, const EncoderParameters*) {
  return image == nullptr ? InvalidParameter : NotImplemented;
}

Status GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters*) {
  return image == nullptr || newImage == nullptr ? InvalidParameter : NotImplemented;
}
