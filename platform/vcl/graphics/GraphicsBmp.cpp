// The bitmap file form: uncompressed 24- and 32-bit files read byte for byte
// (32-bit files keep their alpha bytes), other depths through Qt's reader.
#include "platform/gdi/ImageDecode.h"
#include "platform/vcl/graphics/GraphicsInternal.h"

namespace {

constexpr int kFileHeader = 14;
// Both sizes are in bytes; together they put the first byte behind the headers at 54.
constexpr int kInfoHeader = 40;

// Assembles a little-endian number from its highest byte down, so 36 00 00 00 (hex) gives 0x36, or
// 54. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended. The caller ensures
// that offset + 3 lies within the array.
uint32_t Read32(const QByteArray& bytes, int offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

uint16_t Read16(const QByteArray& bytes, int offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

void Put32(QByteArray& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Put16(QByteArray& bytes, uint16_t value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>(value >> 8));
}

// Bytes in one row, rounded up to a multiple of four as the format requires. Three pixels at 24
// bits are 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes hold 9 bytes of pixels.
int64_t Stride(int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// Expects 24 or 32 bits and rows that lie within the file; DecodeBmp compares the sizes before it
// calls.
QImage DirectPixels(const QByteArray& file, int width, int height, int bits, bool bottomUp, int offset) {
  QImage image(width, height, QImage::Format_ARGB32);
  const int64_t stride = Stride(width, bits);
  for (int y = 0; y < height; ++y) {
    // The image counts rows from the top. In a bottom-up file of 10 rows, image row 0 is therefore
    // file row 9.
    const char* row = file.constData() + offset + static_cast<qsizetype>(bottomUp ? height - 1 - y : y) * stride;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(row + x * (bits / 8));
      // Pixels are stored blue, green, red. A 24-bit pixel has no fourth byte, so it is made
      // opaque.
      const uint32_t alpha = bits == 32 ? p[3] : 0xFF;
      out[x] = (alpha << 24) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
  return image;
}

}  // namespace

// Reads from the stream's current position and returns an empty result when the signature is wrong
// or the data is too short.
DecodedBmp DecodeBmp(TStream& stream) {
  const int64_t start = stream.Position();
  QByteArray header(kFileHeader, '\0');
  if (stream.Read(header.data(), kFileHeader) != kFileHeader || header[0] != 'B' || header[1] != 'M') return {};
  const uint32_t fileSize = Read32(header, 2);
  const int64_t available = stream.Size() - start;
  // The size in the header counts only when it exceeds the file header and fits the stream; a size
  // of 0, for example, means the rest of the stream is taken. With a usable size, data behind the
  // bitmap stays unread.
  const int64_t size = fileSize > kFileHeader && fileSize <= available ? fileSize : available;
  QByteArray file = header;
  file.resize(static_cast<qsizetype>(size));
  if (stream.Read(file.data() + kFileHeader, static_cast<int32_t>(size - kFileHeader)) != size - kFileHeader ||
      size < kFileHeader + kInfoHeader)
    return {};
  const auto width = static_cast<int32_t>(Read32(file, 18));
  const auto rawHeight = static_cast<int32_t>(Read32(file, 22));
  const int bits = Read16(file, 28);
  const uint32_t compression = Read32(file, 30);
  const uint32_t offset = Read32(file, 10);
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  DecodedBmp decoded;
  // The file's depth is recorded here because the decoded image is ARGB32 whichever path is taken.
  decoded.bitsPerPixel = bits;
  const bool direct = (bits == 24 || bits == 32) && compression == 0 && width > 0 && height > 0;
  // A 3 by 2 picture at 24 bits with its pixels at 54 needs 54 + 12 * 2 = 78 bytes for the direct
  // path; with fewer it goes to Qt's reader.
  if (direct && offset + Stride(width, bits) * height <= file.size())
    decoded.image = DirectPixels(file, width, height, bits, rawHeight > 0, static_cast<int>(offset));
  else decoded.image = DecodeImageAs(file, "BMP").convertToFormat(QImage::Format_ARGB32);
  return decoded;
}

// bitsPerPixel must be 1, 24 or 32, the depths the pixel loop lays out.
QByteArray EncodeBmp(const QImage& source, int bitsPerPixel) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width();
  const int height = image.height();
  const auto stride = static_cast<int>(Stride(width, bitsPerPixel));
  // Two colours of four bytes each, which move the pixels of a 1-bit file from offset 54 to 62.
  const int palette = bitsPerPixel == 1 ? 8 : 0;
  const uint32_t offset = kFileHeader + kInfoHeader + palette;
  QByteArray bytes;
  bytes.append("BM");
  Put32(bytes, offset + static_cast<uint32_t>(stride * height));
  Put32(bytes, 0);
  Put32(bytes, offset);
  Put32(bytes, kInfoHeader);
  Put32(bytes, static_cast<uint32_t>(width));
  Put32(bytes, static_cast<uint32_t>(height));  // bottom-up
  Put16(bytes, 1);
  Put16(bytes, static_cast<uint16_t>(bitsPerPixel));
  Put32(bytes, 0);
  Put32(bytes, static_cast<uint32_t>(stride * height));
  Put32(bytes, 3780);  // 96 dots per inch
  Put32(bytes, 3780);
  Put32(bytes, bitsPerPixel == 1 ? 2 : 0);
  Put32(bytes, 0);
  // Entry 0 is black and entry 1 white, matching the loop below, which sets a bit for a light
  // pixel.
  if (bitsPerPixel == 1) {
    Put32(bytes, 0x00000000);
    Put32(bytes, 0x00FFFFFF);
  }
  for (int y = height - 1; y >= 0; --y) {
    // The zero fill also supplies the padding at the row's end and the dark pixels of a 1-bit row.
    QByteArray row(stride, '\0');
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bitsPerPixel == 1) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        if (qGray(in[x]) >= 128) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        continue;
      }
      const int at = x * bitsPerPixel / 8;
      row[at] = static_cast<char>(qBlue(in[x]));
      row[at + 1] = static_cast<char>(qGreen(in[x]));
      row[at + 2] = static_cast<char>(qRed(in[x]));
      if (bitsPerPixel == 32) row[at + 3] = static_cast<char>(qAlpha(in[x]));
    }
    bytes.append(row);
  }
  return bytes;
}
