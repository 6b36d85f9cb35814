// Recognising image files by signature, decoding them with the image
// plugins (JPEG with libjpeg; TIFF with the image-format plugin over libtiff), and the encoders
// for saving.
#include "platform/gdiplus/ImageCodecs.h"

#include <QBuffer>
#include <QtEndian>

#include "platform/gdi/ImageDecode.h"

namespace {

enum class Kind { Unknown, Metafile, Bmp, Png, Jpeg, Gif, Icon, Tiff };

// The length is passed in because some signatures contain zero bytes, where a string function
// would stop. Testing the size first keeps memcmp inside short or empty input.
bool StartsWith(const QByteArray& bytes, const char* signature, int length) {
  return bytes.size() >= length && std::memcmp(bytes.constData(), signature, length) == 0;
}

// Decides by content alone. Input too short for a signature simply fails that test, so empty input
// ends up as Unknown.
Kind Sniff(const QByteArray& bytes) {
  if (StartsWith(bytes, "BM", 2)) return Kind::Bmp;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return Kind::Png;
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return Kind::Jpeg;
  if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return Kind::Gif;
  if (StartsWith(bytes, "\0\0\1\0", 4)) return Kind::Icon;
  if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4)) return Kind::Tiff;
  if (StartsWith(bytes, "\xD7\xCD\xC6\x9A", 4) || StartsWith(bytes, "\1\0\x09\0", 4)) return Kind::Metafile;
  // The first four bytes are too common to identify an enhanced metafile, so the mark at offset 40
  // must match as well; 44 is the end of that mark.
  if (bytes.size() >= 44 && StartsWith(bytes, "\1\0\0\0", 4) && bytes.mid(40, 4) == " EMF") return Kind::Metafile;
  return Kind::Unknown;
}

uint16_t Le16(const QByteArray& bytes, int offset) { return qFromLittleEndian<uint16_t>(bytes.constData() + offset); }

// Reports how the file stores its pixels, not how they are held after decoding. The bit count
// occupies bytes 28 and 29, hence the minimum of 30 bytes.
PixelFormat BmpFormat(const QByteArray& bytes) {
  if (bytes.size() < 30) return PixelFormat32bppRGB;
  switch (Le16(bytes, 28)) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    case 16: return PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    default: return PixelFormat32bppRGB;
  }
}

// Byte 24 is the bit depth and byte 25 the colour type: they follow the 8-byte signature, the
// 8-byte chunk header and two 4-byte dimensions.
PixelFormat PngFormat(const QByteArray& bytes) {
  if (bytes.size() < 26) return PixelFormat32bppARGB;
  const int depth = static_cast<uint8_t>(bytes[24]);
  switch (static_cast<uint8_t>(bytes[25])) {
    // Grayscale is reported as indexed. Depths 2, 4 and 8 all become 8 bits, while a 2-bit palette
    // image below is reported as 4 bits.
    case 0: return depth == 1 ? PixelFormat1bppIndexed : depth == 16 ? PixelFormat48bppRGB : PixelFormat8bppIndexed;
    case 2: return depth == 16 ? PixelFormat48bppRGB : PixelFormat24bppRGB;
    case 3: return depth == 1 ? PixelFormat1bppIndexed : depth <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
    default: return depth == 16 ? PixelFormat64bppARGB : PixelFormat32bppARGB;
  }
}

bool DecodeWithPlugin(const QByteArray& bytes, const char* format, QImage& image) {
  image = DecodeImageAs(bytes, format, int64_t(1) << 28);
  return !image.isNull();
}

void SetResolution(GpImage& image) {
  // Qt keeps resolution in dots per metre, and an inch is 0.0254 m: 3780 gives about 96.01 dpi.
  // Zero or negative values fall back to 96.
  const int dpmX = image.image.dotsPerMeterX();
  const int dpmY = image.image.dotsPerMeterY();
  image.dpiX = dpmX > 0 ? static_cast<float>(dpmX * 0.0254) : 96.0f;
  image.dpiY = dpmY > 0 ? static_cast<float>(dpmY * 0.0254) : 96.0f;
}

}  // namespace

// The format fields are written before the decoding result is checked, so after InvalidParameter
// they may already have changed. Callers can rely on the image only after Ok.
Status DecodeImage(const QByteArray& bytes, GpImage& image) {
  EnsureGuiApplication();
  const Kind kind = Sniff(bytes);
  QImage decoded;
  bool ok = false;
  switch (kind) {
    case Kind::Bmp:
      ok = DecodeWithPlugin(bytes, "bmp", decoded);
      image.rawFormat = ImageFormatBMP;
      image.pixelFormat = BmpFormat(bytes);
      break;
    case Kind::Png:
      ok = DecodeWithPlugin(bytes, "png", decoded);
      image.rawFormat = ImageFormatPNG;
      image.pixelFormat = PngFormat(bytes);
      break;
    case Kind::Jpeg: {
      bool grayscale = false;
      ok = DecodeJpeg(bytes, decoded, grayscale);
      image.rawFormat = ImageFormatJPEG;
      // The JPEG format comes from the decoder's component count, not from header bytes read here.
      image.pixelFormat = grayscale ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
      break;
    }
    case Kind::Gif:
      ok = DecodeWithPlugin(bytes, "gif", decoded);
      image.rawFormat = ImageFormatGIF;
      image.pixelFormat = PixelFormat8bppIndexed;
      break;
    case Kind::Icon:
      ok = DecodeWithPlugin(bytes, "ico", decoded);
      image.rawFormat = ImageFormatIcon;
      image.pixelFormat = PixelFormat32bppARGB;
      break;
    case Kind::Tiff:
      ok = DecodeWithPlugin(bytes, "tiff", decoded);
      image.rawFormat = ImageFormatTIFF;
      // Taken from the decoded image, so this must stay after the decoding call.
      image.pixelFormat = decoded.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat24bppRGB;
      break;
    default: return UnknownImageFormat;
  }
  if (!ok) return InvalidParameter;
  // Later code gets ARGB32 whatever the file held. A null result here means the conversion failed,
  // since decoding has already succeeded.
  image.image = decoded.convertToFormat(QImage::Format_ARGB32);
  if (image.image.isNull()) return OutOfMemory;
  SetResolution(image);
  return Ok;
}

const std::vector<GpEncoderInfo>& Encoders() {
  // Built on the first call and kept until the process ends, so references and pointers into the
  // list stay valid.
  static const std::vector<GpEncoderInfo> encoders = {
      {{0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
       ImageFormatBMP,
       u"BMP encoder",
       u"*.BMP;*.DIB;*.RLE",
       u"image/bmp"},
      {{0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
       ImageFormatJPEG,
       u"JPEG encoder",
       u"*.JPG;*.JPEG;*.JPE;*.JFIF",
       u"image/jpeg"},
      {{0x557cf405, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
       ImageFormatTIFF,
       u"TIFF encoder",
       u"*.TIF;*.TIFF",
       u"image/tiff"},
      {{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
       ImageFormatPNG,
       u"PNG encoder",
       u"*.PNG",
       u"image/png"},
  };
  return encoders;
}

Status EncodeImage(const GpImage& image, const CLSID& encoder, int quality, QByteArray& bytes) {
  EnsureGuiApplication();
  const GpEncoderInfo* found = nullptr;
  for (const GpEncoderInfo& info : Encoders()) {
    // The class ids in the list are distinct, so going on after a match cannot change the result.
    if (info.clsid == encoder) found = &info;
  }
  if (found == nullptr) return FileNotFound;
  if (found->format == ImageFormatJPEG) return EncodeJpeg(image.image, quality, bytes) ? Ok : GenericError;
  if (found->format == ImageFormatTIFF) {
    bytes = EncodeTiff(image.image);
    return Ok;
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Only a bitmap whose pixel format lacks the alpha flag is converted to RGB32, which keeps alpha
  // out of the file. PNG gets the image as it is.
  const bool opaque = (image.pixelFormat & PixelFormatAlpha) == 0 && found->format == ImageFormatBMP;
  const QImage source = opaque ? image.image.convertToFormat(QImage::Format_RGB32) : image.image;
  // JPEG and TIFF have already returned, so whatever is not BMP is written as PNG. A new entry in
  // the encoder list needs its own branch before this point.
  return source.save(&buffer, found->format == ImageFormatBMP ? "BMP" : "PNG") ? Ok : GenericError;
}
