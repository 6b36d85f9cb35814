/*
 * Keeps a bitmap in memory, turns it into BMP or PNG bytes, saves these and makes scaled copies.
 * Create checks the size before it calls the private constructor, so a TINVBitmap always has
 * positive sides and a limited number of pixels. The Save methods write what the As methods
 * return, with AsPngStr choosing between the colour and the gray encoder by size. Zoom fits the
 * sides to a box and lets ResampleMitchell fill the new bitmap, using one list of weighted source
 * pixels per destination column and row.
 */
#include "crashreport/delivery/kovNVBitmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "platform/rtl/Unicode.h"

namespace {

// At four bytes a pixel this is 1 GiB, so the pixel bytes and the 54 header bytes fit the 32-bit
// size fields of a BMP.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

void PutLe32(AnsiString& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}
void PutLe16(AnsiString& out, uint16_t value) {
  out += char(value & 0xFF);
  out += char(value >> 8);
}

// The whole string into a new file; a failed write deletes it.
bool WriteFileBytes(const String& fileName, const AnsiString& data) {
  const AnsiString path = StringToUtf8(fileName);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = write(fd, data.data() + done, data.size() - done);
    if (put <= 0) break;
    done += size_t(put);
  }
  // close stands first so that the descriptor is released after a short write too; it can also
  // report a write error that comes late.
  const bool ok = close(fd) == 0 && done == data.size();
  if (!ok) unlink(path.c_str());
  return ok;
}

// The cubic filter with B and C of 1/3, symmetric and zero from distance 2 on. It falls from 8/9
// at 0 to 1/18 at 1, where both pieces meet, so a pixel and its two neighbours weigh 8/9 + 2/18 =
// 1.
double Mitchell(double x) {
  x = std::fabs(x);
  if (x < 1) return 7.0 / 6 * x * x * x - 2 * x * x + 8.0 / 9;
  if (x < 2) return -7.0 / 18 * x * x * x + 2 * x * x - 10.0 / 3 * x + 16.0 / 9;
  return 0;
}

// A source index already brought into range, and its weight in units of 1/65536.
struct TContributor {
  int32_t pixel;
  int32_t weight;
};
using TContributors = std::vector<std::vector<TContributor>>;

// Reflects indexes beyond the edges: with size 10, -2 becomes 2 and 11 becomes 8. The last line
// catches sizes too small for one reflection: with size 1, -2 becomes 2, then -1, then 0.
int32_t Mirrored(int32_t j, int32_t size) {
  if (j < 0) j = -j;
  if (j >= size) j = 2 * size - 1 - j;
  return j < 0 ? 0 : (j >= size ? size - 1 : j);
}

void AddContributor(std::vector<TContributor>& list, int32_t j, double weight, int32_t size) {
  list.push_back({Mirrored(j, size), int32_t(std::nearbyint(weight * 65536))});
}

TContributors BuildContributors(int32_t source, int32_t destination) {
  const int64_t s = source, d = destination;
  TContributors result(static_cast<size_t>(destination));
  for (int64_t i = 0; i < d; ++i) {
    auto& list = result[size_t(i)];
    // Shrinking stretches the filter over more source pixels and scales the weights down to match.
    // From 100 to 50, pixel 10 tries 15 to 24 and keeps 17 to 23, those closer than 2 after
    // halving.
    if (d < s) {
      const double scale = double(d) / double(s);
      for (int64_t j = (s * (i - 2) - d + 1) / d; j <= (d + s * (i + 2) - 1) / d; ++j) {
        const double distance = std::fabs(double(i) - double(j) * scale);
        if (distance < 2) AddContributor(list, int32_t(j), scale * Mitchell(distance), source);
      }
    } else {
      // Enlarging keeps the filter two source pixels wide on either side. From 50 to 100, pixel 5
      // has its centre at 2.5, tries 0 to 5 and keeps 1 to 4.
      const double centre = double(s) / double(d) * double(i);
      for (int64_t j = (s * i - 3 * d + 1) / d; j <= (s * i + 3 * d - 1) / d; ++j) {
        const double distance = std::fabs(centre - double(j));
        if (distance < 2) AddContributor(list, int32_t(j), Mitchell(distance), source);
      }
    }
  }
  return result;
}

// The sum still carries the factor 65536, so 0xFF0000 stands for 255. The filter's negative parts
// can push it past either end.
uint8_t Clamped(double sum) {
  if (sum < 0) return 0;
  if (sum > 0xFF0000) return 255;
  return uint8_t(int64_t(sum) >> 16);
}

}  // namespace

uint32_t PngSizeLimit(TPngFormat format) {
  switch (format) {
    case pf50kb: return 51200;
    case pf100kb: return 102400;
    case pf200kb: return 204800;
    case pf300kb: return 307200;
    default: return 0;
  }
}

TINVBitmap::TINVBitmap(int32_t width, int32_t height)
    : FWidth(width), FHeight(height), FBits(size_t(width) * size_t(height) * 4) {}

INVBitmap TINVBitmap::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return nullptr;
  return INVBitmap(new TINVBitmap(width, height));
}

AnsiString TINVBitmap::AsBmpStr() const {
  const uint32_t imageSize = uint32_t(FBits.size());
  AnsiString out = "BM";
  PutLe32(out, imageSize + 54);
  PutLe32(out, 0);
  PutLe32(out, 54);
  PutLe32(out, 40);
  PutLe32(out, uint32_t(FWidth));
  // A positive height declares the rows bottom-up, just as FBits holds them, and four-byte pixels
  // need no row padding, so the pixels are appended in one piece.
  PutLe32(out, uint32_t(FHeight));
  PutLe16(out, 1);
  PutLe16(out, 32);
  PutLe32(out, 0);
  PutLe32(out, imageSize);
  for (int i = 0; i < 4; ++i) PutLe32(out, 0);
  out.append(reinterpret_cast<const char*>(FBits.data()), FBits.size());
  return out;
}

AnsiString TINVBitmap::AsPngStr(TPngFormat format) const {
  if (format == pf16Grays) return GrayPng(*this);
  const AnsiString colour = ColorPng(*this);
  const uint32_t limit = PngSizeLimit(format);
  if (!colour.empty() && (limit == 0 || colour.size() <= limit)) return colour;
  AnsiString gray = GrayPng(*this);
  // The gray version is not held to the goal, it only has to be smaller: with pf50kb, 60000 bytes
  // of colour lose to 55000 of gray, though the goal is 51200.
  if (colour.empty() || (!gray.empty() && gray.size() < colour.size())) return gray;
  return colour;
}

bool TINVBitmap::SaveBmp(const String& fileName) const { return WriteFileBytes(fileName, AsBmpStr()); }

bool TINVBitmap::SavePng(const String& fileName, TPngFormat format) const {
  const AnsiString png = AsPngStr(format);
  return !png.empty() && WriteFileBytes(fileName, png);
}

INVBitmap TINVBitmap::Zoom(int32_t width, int32_t height) const {
  if (width <= 0 || height <= 0) return nullptr;
  // The side that needs the stronger reduction keeps its box size. 1600 x 800 in a box of 200 x
  // 200 has factors 8 and 4, so the width stays 200 and the height becomes 100.
  if (int64_t(FHeight) * 65536 / height < int64_t(FWidth) * 65536 / width)
    height = int32_t(int64_t(width) * FHeight / FWidth);
  else width = int32_t(int64_t(height) * FWidth / FHeight);
  // The computed side can round down to 0, as for 1000 x 1 in 100 x 100; Create then returns
  // nullptr, and so does Zoom.
  INVBitmap zoomed = Create(width, height);
  if (zoomed) ResampleMitchell(*this, *zoomed);
  return zoomed;
}

void ResampleMitchell(const TINVBitmap& source, TINVBitmap& destination) {
  const TContributors columns = BuildContributors(source.GetWidth(), destination.GetWidth());
  const TContributors rows = BuildContributors(source.GetHeight(), destination.GetHeight());
  // One destination column at full source height, blue, green and red per row. Source rows are
  // read again for each column, so source and destination must be different bitmaps.
  std::vector<double> column(size_t(source.GetHeight()) * 3);
  for (int32_t x = 0; x < destination.GetWidth(); ++x) {
    for (int32_t y = 0; y < source.GetHeight(); ++y) {
      const uint8_t* row = source.Row(y);
      for (int channel = 0; channel < 3; ++channel) {
        double sum = 0;
        for (const TContributor& c : columns[size_t(x)]) sum += double(row[c.pixel * 4 + channel]) * c.weight;
        // Takes out the factor of the first weights, leaving only that of the second pass for
        // Clamped. Values stay unrounded and may lie outside 0 to 255 here.
        column[size_t(y) * 3 + size_t(channel)] = sum / 65536;
      }
    }
    for (int32_t y = 0; y < destination.GetHeight(); ++y) {
      uint8_t* pixel = destination.Row(y) + size_t(x) * 4;
      for (int channel = 0; channel < 3; ++channel) {
        double sum = 0;
        for (const TContributor& c : rows[size_t(y)]) sum += column[size_t(c.pixel) * 3 + size_t(channel)] * c.weight;
        pixel[channel] = Clamped(sum);
      }
      pixel[3] = 0;
    }
  }
}
