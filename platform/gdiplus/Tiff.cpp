// Baseline TIFF without compression: 8-bit RGBA in one strip. Reading goes through the
// image-format plugin.
#include "platform/gdiplus/ImageCodecs.h"

namespace {

// Puts out the lowest size bytes of value, least significant first, as the II byte-order mark
// requires: 258 in two bytes becomes 02 01.
void AppendLe(QByteArray& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray EncodeTiff(const QImage& image) {
  const uint32_t width = static_cast<uint32_t>(image.width());
  const uint32_t height = static_cast<uint32_t>(image.height());
  const uint32_t dataSize = width * height * 4;
  const uint16_t entries = 11;
  // The pixels follow the 8-byte header directly, so the directory's place depends on their size.
  // For a 1 by 1 image dataSize is 4, ifdOffset 12 and bitsOffset 12 + 2 + 132 + 4 = 150.
  const uint32_t ifdOffset = 8 + dataSize;
  const uint32_t bitsOffset = ifdOffset + 2 + entries * 12 + 4;
  QByteArray out("II*\0", 4);
  AppendLe(out, ifdOffset, 4);
  for (uint32_t y = 0; y < height; ++y) {
    // Each row is read as 32-bit QRgb and nothing is converted here, so the image must already
    // have such a format, with alpha not premultiplied.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < width; ++x) {
      for (int channel : {qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x])}) {
        out.append(static_cast<char>(channel));
      }
    }
  }
  AppendLe(out, entries, 2);
  // The number of calls must equal entries, and TIFF wants the tags ascending. A 16-bit value sits
  // in the first two of its four bytes, which little-endian order gives by itself.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    AppendLe(out, tag, 2);
    AppendLe(out, type, 2);
    AppendLe(out, count, 4);
    AppendLe(out, value, 4);
  };
  entry(256, 4, 1, width);       // ImageWidth
  entry(257, 4, 1, height);      // ImageLength
  entry(258, 3, 4, bitsOffset);  // BitsPerSample
  entry(259, 3, 1, 1);           // Compression: none
  entry(262, 3, 1, 2);           // Photometric: RGB
  entry(273, 4, 1, 8);           // StripOffsets
  entry(277, 3, 1, 4);           // SamplesPerPixel
  entry(278, 4, 1, height);      // RowsPerStrip
  entry(279, 4, 1, dataSize);    // StripByteCounts
  entry(284, 3, 1, 1);           // PlanarConfiguration: chunky
  entry(338, 3, 1, 2);           // ExtraSamples: straight alpha
  AppendLe(out, 0, 4);
  // Four 16-bit depths do not fit an entry's four-byte value field, so they stand here, exactly at
  // bitsOffset.
  for (int i = 0; i < 4; ++i) AppendLe(out, 8, 2);
  return out;
}
