// Baseline TIFF without compression: 8-bit grey, RGB or RGBA in strips. The
// writer produces that form; the reader takes it from either byte order.
#include <QtEndian>
#include <vector>

#include "platform/gdiplus/ImageCodecs.h"

namespace {

constexpr uint32_t kMaxSide = 32768;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

class TiffReader {
 public:
  explicit TiffReader(const QByteArray& bytes) : bytes_(bytes), little_(bytes.startsWith("II")) {}

  bool U16(uint64_t offset, uint32_t& value) const {
    if (offset + 2 > static_cast<uint64_t>(bytes_.size())) return false;
    const char* p = bytes_.constData() + offset;
    value = little_ ? qFromLittleEndian<uint16_t>(p) : qFromBigEndian<uint16_t>(p);
    return true;
  }
  bool U32(uint64_t offset, uint32_t& value) const {
    if (offset + 4 > static_cast<uint64_t>(bytes_.size())) return false;
    const char* p = bytes_.constData() + offset;
    value = little_ ? qFromLittleEndian<uint32_t>(p) : qFromBigEndian<uint32_t>(p);
    return true;
  }
  // The values of one directory entry (SHORT or LONG), inline or at an offset.
  bool Values(uint64_t entry, std::vector<uint32_t>& out) const {
    uint32_t type = 0;
    uint32_t count = 0;
    if (!U16(entry + 2, type) || !U32(entry + 4, count) || count == 0 || count > kMaxSide * 4) return false;
    const uint32_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
    if (size == 0) return false;
    uint32_t at = static_cast<uint32_t>(entry + 8);
    if (uint64_t(size) * count > 4 && !U32(entry + 8, at)) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      const bool ok = size == 2 ? U16(uint64_t(at) + i * 2ull, out[i]) : U32(uint64_t(at) + i * 4ull, out[i]);
      if (!ok) return false;
    }
    return true;
  }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  const QByteArray& bytes_;
  bool little_;
};

struct TiffFields {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t samples = 1;
  uint32_t compression = 1;
  uint32_t photometric = 2;
  uint32_t planar = 1;
  std::vector<uint32_t> bits{8};
  std::vector<uint32_t> stripOffsets;
  std::vector<uint32_t> stripCounts;
};

bool ReadFields(const TiffReader& reader, TiffFields& f) {
  uint32_t directory = 0;
  uint32_t entries = 0;
  if (!reader.U32(4, directory) || !reader.U16(directory, entries)) return false;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint64_t entry = uint64_t(directory) + 2 + 12ull * i;
    uint32_t tag = 0;
    std::vector<uint32_t> values;
    if (!reader.U16(entry, tag)) return false;
    if (!reader.Values(entry, values)) continue;
    switch (tag) {
      case 256: f.width = values[0]; break;
      case 257: f.height = values[0]; break;
      case 258: f.bits = values; break;
      case 259: f.compression = values[0]; break;
      case 262: f.photometric = values[0]; break;
      case 273: f.stripOffsets = values; break;
      case 277: f.samples = values[0]; break;
      case 279: f.stripCounts = values; break;
      case 284: f.planar = values[0]; break;
      default: break;
    }
  }
  return true;
}

bool Supported(const TiffFields& f) {
  if (f.width == 0 || f.height == 0 || f.width > kMaxSide || f.height > kMaxSide) return false;
  if (uint64_t(f.width) * f.height > kMaxPixels || f.compression != 1 || f.planar != 1) return false;
  if (f.samples != 1 && f.samples != 3 && f.samples != 4) return false;
  for (uint32_t bits : f.bits) {
    if (bits != 8) return false;
  }
  return f.stripOffsets.size() == f.stripCounts.size() && !f.stripOffsets.empty();
}

bool GatherPixels(const TiffReader& reader, const TiffFields& f, QByteArray& pixels) {
  const uint64_t needed = uint64_t(f.width) * f.height * f.samples;
  for (size_t i = 0; i < f.stripOffsets.size() && static_cast<uint64_t>(pixels.size()) < needed; ++i) {
    const uint64_t end = uint64_t(f.stripOffsets[i]) + f.stripCounts[i];
    if (end > static_cast<uint64_t>(reader.Bytes().size())) return false;
    pixels.append(reader.Bytes().constData() + f.stripOffsets[i], f.stripCounts[i]);
  }
  return static_cast<uint64_t>(pixels.size()) >= needed;
}

QRgb PixelAt(const TiffFields& f, const uint8_t* p) {
  if (f.samples == 1) {
    const int grey = f.photometric == 0 ? 255 - p[0] : p[0];
    return qRgb(grey, grey, grey);
  }
  return qRgba(p[0], p[1], p[2], f.samples == 4 ? p[3] : 255);
}

void AppendLe(QByteArray& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool DecodeTiff(const QByteArray& bytes, QImage& image, bool& hasAlpha) {
  const TiffReader reader(bytes);
  TiffFields fields;
  QByteArray pixels;
  if (!ReadFields(reader, fields) || !Supported(fields) || !GatherPixels(reader, fields, pixels)) return false;
  image = QImage(static_cast<int>(fields.width), static_cast<int>(fields.height), QImage::Format_ARGB32);
  if (image.isNull()) return false;
  const auto* source = reinterpret_cast<const uint8_t*>(pixels.constData());
  for (uint32_t y = 0; y < fields.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < fields.width; ++x) {
      line[x] = PixelAt(fields, source + (uint64_t(y) * fields.width + x) * fields.samples);
    }
  }
  hasAlpha = fields.samples == 4;
  return true;
}

QByteArray EncodeTiff(const QImage& image) {
  const uint32_t width = static_cast<uint32_t>(image.width());
  const uint32_t height = static_cast<uint32_t>(image.height());
  const uint32_t dataSize = width * height * 4;
  const uint16_t entries = 11;
  const uint32_t ifdOffset = 8 + dataSize;
  const uint32_t bitsOffset = ifdOffset + 2 + entries * 12 + 4;
  QByteArray out("II*\0", 4);
  AppendLe(out, ifdOffset, 4);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < width; ++x) {
      for (int channel : {qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x])}) {
        out.append(static_cast<char>(channel));
      }
    }
  }
  AppendLe(out, entries, 2);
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
  for (int i = 0; i < 4; ++i) AppendLe(out, 8, 2);
  return out;
}
