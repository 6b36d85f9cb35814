#include "platform/gdi/ImageDecode.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kBmpFileHeader = 14;

uint32_t Le32(const QByteArray& bytes, int offset) { return qFromLittleEndian<uint32_t>(bytes.constData() + offset); }

uint16_t Le16(const QByteArray& bytes, int offset) { return qFromLittleEndian<uint16_t>(bytes.constData() + offset); }

// An uncompressed bitmap file must hold every row it declares; a compressed one (run lengths)
// is bounded as the other formats are.
bool BitmapRowsPresent(const QByteArray& bytes, const QSize& size) {
  if (bytes.size() < kBmpFileHeader + 16 || !bytes.startsWith("BM")) return true;
  const uint32_t infoSize = Le32(bytes, kBmpFileHeader);
  const bool core = infoSize == 12;
  const int bits = Le16(bytes, core ? 24 : 28);
  const uint32_t compression = core || bytes.size() < 34 ? 0 : Le32(bytes, 30);
  if (compression != 0 && compression != 3 && compression != 6)
    return CompressedBytesCanFill(bytes.size(), static_cast<int64_t>(size.width()) * size.height());
  const int64_t stride = (static_cast<int64_t>(size.width()) * bits + 31) / 32 * 4;
  const int64_t pixelsAt = std::max<int64_t>(Le32(bytes, 10), kBmpFileHeader + int64_t{infoSize});
  return stride * size.height() <= bytes.size() - pixelsAt;
}

// Whether bytes this many can describe an image of that size: a declared size they cannot
// fill is refused before anything of that size is made.
bool BytesCanFill(const QByteArray& bytes, const char* format, const QSize& size) {
  if (qstricmp(format, "bmp") == 0) return BitmapRowsPresent(bytes, size);
  return CompressedBytesCanFill(bytes.size(), static_cast<int64_t>(size.width()) * size.height());
}

}  // namespace

bool CompressedBytesCanFill(int64_t bytes, int64_t pixels) {
  // The densest stream of the compressed formats: deflate's 1032 to 1 over one-bit pixels.
  constexpr int64_t kMostPixelsPerByte = 8 * 1032;
  return pixels <= bytes * kMostPixelsPerByte;
}

QImage DecodeImageAs(const QByteArray& bytes, const char* format, int64_t maxPixels) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  // A top-down bitmap (rows stored first to last) declares a negative height.
  const QSize declared = reader.size();
  const QSize size(declared.width(), declared.height() == INT_MIN ? -1 : std::abs(declared.height()));
  if (!size.isValid() || static_cast<int64_t>(size.width()) * size.height() > maxPixels ||
      !BytesCanFill(bytes, format, size))
    return {};
  QImage image;
  return reader.read(&image) ? image : QImage();
}
