// Bitmaps: compatible bitmaps, monochrome bitmaps, 32-bit sections, pixel transfer.
#include <cstring>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"

namespace {

// At four bytes a pixel this is 1 GiB, so byte counts such as width * height * 4 still fit in an
// int.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// The product is taken in 64 bits: 65536 by 65536 is refused instead of wrapping to 0.
bool SizeAllowed(int width, int height) { return width > 0 && height > 0 && int64_t{width} * height <= kMaxPixels; }

// The QImage borrows the memory of pixels and does not own it, so pixels must not be resized or
// reallocated afterwards.
BitmapObject& Wrap(BitmapObject& bitmap, int width, int height, QImage::Format format) {
  bitmap.image = QImage(reinterpret_cast<uchar*>(bitmap.pixels.data()), width, height, width * 4, format);
  return bitmap;
}

// The caller must have checked the size. Sections carry premultiplied alpha; other bitmaps are
// RGB32, whose top byte is kept at 0xFF. The pixels are allocated before Wrap, which takes their
// address.
std::unique_ptr<BitmapObject> NewBitmap(int width, int height, bool section, uint32_t fill) {
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  bitmap->section = section;
  Wrap(*bitmap, width, height, section ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return bitmap;
}

HBITMAP Add(std::unique_ptr<BitmapObject> bitmap) { return AsHandle<HBITMAP>(AddObject(std::move(bitmap))); }

// Row `row` of a bitmap as the caller's layout counts it, as a top-down row.
int StorageRow(const BitmapObject& bitmap, int row) { return bitmap.bottomUp ? bitmap.image.height() - 1 - row : row; }

}  // namespace

// One black 1 by 1 monochrome bitmap, made on the first call and shared from then on. Its stock
// mark exempts it from the one-context rule in SelectBitmap.
HBITMAP DefaultBitmap() {
  static HBITMAP bitmap = [] {
    auto object = NewBitmap(1, 1, false, 0xFF000000);
    object->bitsPerPixel = 1;
    object->stock = true;
    return Add(std::move(object));
  }();
  return bitmap;
}

// Plain assignment of a QImage would go on sharing the borrowed pixels; copy() makes a deep copy.
QImage TopDown(const BitmapObject& bitmap) { return bitmap.bottomUp ? bitmap.image.mirrored() : bitmap.image.copy(); }

// Returns the bitmap selected before, or null with the context unchanged when the new one is
// refused.
HGDIOBJ SelectBitmap(HDC handle, DeviceContext& dc, HBITMAP bitmapHandle) {
  auto* bitmap = FindAs<BitmapObject>(bitmapHandle);
  if (bitmap == nullptr) return nullptr;
  // A bitmap that is not stock can be in one context at a time; selecting it again into the same
  // context is allowed.
  if (!bitmap->stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != handle) return nullptr;
  const HBITMAP previous = dc.state.bitmap;
  // The old bitmap is released before the new one is claimed. When both are the same bitmap, the
  // reverse order would erase the claim just made.
  if (auto* old = FindAs<BitmapObject>(previous); old != nullptr && !old->stock) old->selectedInto = nullptr;
  if (!bitmap->stock) bitmap->selectedInto = handle;
  dc.state.bitmap = bitmapHandle;
  Retarget(dc, &bitmap->image, bitmap->bottomUp);
  return AsObject(previous);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc != nullptr && FindDc(dc) == nullptr) return nullptr;
  // A zero in either direction gives a 1 by 1 bitmap, so 0 by 50 succeeds; otherwise a negative
  // size is refused below.
  if (width == 0 || height == 0) width = height = 1;
  if (!SizeAllowed(width, height)) return nullptr;
  return Add(NewBitmap(width, height, false, 0xFF000000));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Here a zero size fails, unlike in CreateCompatibleBitmap.
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) || !SizeAllowed(width, height)) return nullptr;
  auto bitmap = NewBitmap(width, height, false, 0xFF000000);
  bitmap->bitsPerPixel = static_cast<int>(bitsPerPixel);
  if (bits != nullptr && bitsPerPixel == 32) {
    std::memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * 4);
    // The caller's top byte is overwritten, because an RGB32 image expects 0xFF there.
    for (uint32_t& pixel : bitmap->pixels) pixel |= 0xFF000000;
  } else if (bits != nullptr) {
    // Monochrome rows are padded to 16 bits; a set bit is white.
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // A width of 17 needs two 16-bit words, so the stride is 4 bytes.
    const int stride = (width + 15) / 16 * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
        const bool white = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
        bitmap->pixels[static_cast<size_t>(y * width + x)] = white ? 0xFFFFFFFF : 0xFF000000;
      }
  }
  return Add(std::move(bitmap));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so that the caller finds null after any of the refusals below.
  if (bits != nullptr) *bits = nullptr;
  if (dc != nullptr && FindDc(dc) == nullptr) return nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // The sign of biHeight gives only the row order; the size is its magnitude.
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (header.biBitCount != 32 || header.biCompression != BI_RGB || !SizeAllowed(header.biWidth, height)) return nullptr;
  auto bitmap = NewBitmap(header.biWidth, height, true, 0);
  // A positive height means that the first row in memory is the bottom one. The image wraps memory
  // as it lies, so readers must go through TopDown and writers through StorageRow.
  bitmap->bottomUp = header.biHeight > 0;
  // The caller gets the bitmap's own pixels, not a copy: what it writes there changes the bitmap
  // directly, and the pointer is good only while the bitmap exists.
  if (bits != nullptr) *bits = bitmap->pixels.data();
  return Add(std::move(bitmap));
}

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  auto* bitmap = FindAs<BitmapObject>(handle);
  if (FindDc(dc) == nullptr || bitmap == nullptr || info == nullptr) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  const int width = bitmap->image.width();
  const int height = bitmap->image.height();
  // Without a buffer the call only describes the bitmap in the header and returns its height. The
  // positive biHeight announces bottom-up rows.
  if (bits == nullptr) {
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(width * height * 4);
    return height;
  }
  if (header.biBitCount != 32 || header.biWidth != width) return 0;
  const bool callerBottomUp = header.biHeight > 0;
  // Once the rows are top-down, only the caller's row order is left to handle.
  const QImage rows = TopDown(*bitmap);
  auto* out = static_cast<uint32_t*>(bits);
  int copied = 0;
  // Lines past the last row are dropped, so the result can be smaller than lines, and is 0 when
  // start equals the height.
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(height); ++i, ++copied) {
    const int row = static_cast<int>(start + i);
    // With a height of 10, the caller's row 0 is y = 9 if its layout is bottom-up.
    const int y = callerBottomUp ? height - 1 - row : row;
    std::memcpy(out + static_cast<size_t>(i) * width, rows.constScanLine(y), static_cast<size_t>(width) * 4);
  }
  return copied;
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  auto* bitmap = FindAs<BitmapObject>(handle);
  if (bitmap == nullptr || info == nullptr || bits == nullptr) return 0;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int width = bitmap->image.width();
  const int height = bitmap->image.height();
  if (header.biBitCount != 32 || header.biWidth != width) return 0;
  const bool callerBottomUp = header.biHeight > 0;
  const auto* in = static_cast<const uint32_t*>(bits);
  // A section takes the caller's alpha as it is; other bitmaps are forced opaque.
  const uint32_t opaque = bitmap->section ? 0 : 0xFF000000;
  int copied = 0;
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(height); ++i, ++copied) {
    const int row = static_cast<int>(start + i);
    // The row is turned first from the caller's order to top-down, then to the order in memory.
    // With both bottom-up and a height of 10, row 0 becomes 9 and then 0 again.
    const int y = StorageRow(*bitmap, callerBottomUp ? height - 1 - row : row);
    uint32_t* target = bitmap->pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) target[x] = in[static_cast<size_t>(i) * width + x] | opaque;
  }
  return copied;
}

BOOL GdiFlush() { return TRUE; }

QImage BitmapToImage(HBITMAP handle) {
  auto* bitmap = FindAs<BitmapObject>(handle);
  return bitmap == nullptr ? QImage() : TopDown(*bitmap);
}

HBITMAP BitmapFromImage(const QImage& image) {
  if (image.isNull() || !SizeAllowed(image.width(), image.height())) return nullptr;
  // Converted first to the format that a section's pixels have, so the rows can be copied byte for
  // byte.
  const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  auto bitmap = NewBitmap(image.width(), image.height(), true, 0);
  // Copying row by row keeps the result independent of the source's own line stride.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(bitmap->pixels.data() + static_cast<size_t>(y) * image.width(), source.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  return Add(std::move(bitmap));
}
