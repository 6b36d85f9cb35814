/*
 * Moves pixels between the report bitmap and GDI device contexts, always by way of a temporary
 * 32-bit section whose memory both sides can reach. Drawing copies the bitmap's bytes into the
 * section and blits it to the target; capturing blits the source into the section and copies the
 * pixels out. Loading a file lets the platform decode it, then captures its canvas.
 */
#include "crashreport/vcl/kovNVBitmapDc.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

// A 32-bit section rows bottom-up, as the report bitmap keeps them, selected
// into a memory context of its own.
class TSection {
 public:
  // The positive height makes the rows bottom-up. A failure at any step leaves FOld null, which
  // Ready reports.
  TSection(int32_t width, int32_t height) : FDc(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (FDc) FBitmap = CreateDIBSection(FDc, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
    if (FBitmap && FBits) FOld = SelectObject(FDc, AsObject(FBitmap));
  }
  ~TSection() {
    // GDI will not delete a bitmap still selected into a context, so the old one goes back first.
    if (FOld) SelectObject(FDc, FOld);
    if (FBitmap) DeleteObject(AsObject(FBitmap));
    if (FDc) DeleteDC(FDc);
  }
  TSection(const TSection&) = delete;
  TSection& operator=(const TSection&) = delete;
  bool Ready() const { return FOld != nullptr; }
  HDC Dc() const { return FDc; }
  uint8_t* Bits() const { return static_cast<uint8_t*>(FBits); }

 private:
  HDC FDc;
  HBITMAP FBitmap = nullptr;
  void* FBits = nullptr;
  HGDIOBJ FOld = nullptr;
};

}  // namespace

bool DrawBitmap(const TINVBitmap& bitmap, HDC dc, int32_t x, int32_t y) {
  TSection section(bitmap.GetWidth(), bitmap.GetHeight());
  if (!dc || !section.Ready()) return false;
  std::memcpy(section.Bits(), bitmap.Bits().data(), bitmap.Bits().size());
  GdiFlush();
  return BitBlt(dc, x, y, bitmap.GetWidth(), bitmap.GetHeight(), section.Dc(), 0, 0, SRCCOPY) != 0;
}

INVBitmap CaptureDcArea(HDC source, int32_t x, int32_t y, int32_t width, int32_t height) {
  INVBitmap bitmap = TINVBitmap::Create(width, height);
  if (!source || !bitmap) return nullptr;
  TSection section(width, height);
  if (!section.Ready() || !BitBlt(section.Dc(), 0, 0, width, height, source, x, y, SRCCOPY)) return nullptr;
  // GDI may batch the blit; without the flush the bits could be read before it lands.
  GdiFlush();
  const size_t pixels = size_t(width) * size_t(height);
  // Only the three colour bytes are copied and the fourth is zeroed; pixel 5 starts at byte 20.
  for (size_t i = 0; i < pixels; ++i) {
    std::memcpy(bitmap->Row(0) + i * 4, section.Bits() + i * 4, 3);
    bitmap->Row(0)[i * 4 + 3] = 0;
  }
  return bitmap;
}

INVBitmap LoadBitmapFile(const String& fileName) {
  try {
    TBitmap picture;
    picture.LoadFromFile(fileName);
    if (picture.Empty()) return nullptr;
    return CaptureDcArea(picture.Canvas()->Handle(), 0, 0, picture.Width(), std::abs(picture.Height()));
  } catch (...) {
    return nullptr;  // an unreadable file gives no picture, as a missing one
  }
}
