/*
 * Draws a dialog's buttons through one scratch bitmap, so that the target receives only finished
 * images. DrawButton lays face, countdown bar, focus frame, picture and caption over each other
 * there and copies the result; FlashButton calls it for a series of mixed looks. The painter
 * remembers the bar's position between calls, which lets a repaint pass -1. The colour functions
 * treat each channel separately, and on screens with few colours the background stepping and the
 * bar's soft edges are left out.
 */
#include "crashreport/dialogs/kovExceptButtons.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawControls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kStep = 0x101010;
constexpr int32_t kHeaderSize = 40;

uint32_t Channel(uint32_t colour, int32_t i) { return (colour >> (8 * i)) & 0xFF; }

// Calls combine for bits 0-7, 8-15 and 16-23 in turn. Each result is cut to eight bits so that it
// cannot spill into the next channel, and the top byte of the sum stays 0.
template <class Combine>
uint32_t PerChannel(Combine combine) {
  uint32_t result = 0;
  for (int32_t i = 0; i < 3; ++i) result |= (combine(i) & 0xFF) << (8 * i);
  return result;
}

bool ScreenIsRich() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits > 14;
}

}  // namespace

bool StepDirection(uint32_t colour, uint32_t step) {
  int32_t over = 0;
  for (int32_t i = 0; i < 3; ++i) over += Channel(colour, i) + Channel(step, i) > 256 ? 1 : 0;
  return over <= 1;
}

uint32_t StepColor(uint32_t colour, uint32_t step, bool lighten) {
  return PerChannel([&](int32_t i) {
    // Signed values are needed here: c - s may fall below 0 before it is clamped.
    const int32_t c = int32_t(Channel(colour, i)), s = int32_t(Channel(step, i));
    return uint32_t(lighten ? std::min(c + s, 255) : std::max(c - s, 0));
  });
}

uint32_t Stepped(uint32_t colour, uint32_t step) { return StepColor(colour, step, StepDirection(colour, step)); }

uint32_t MixEighths(uint32_t a, uint32_t b, int32_t n) {
  return PerChannel([&](int32_t i) { return (uint32_t(n) * Channel(a, i) + uint32_t(8 - n) * Channel(b, i)) / 8; });
}

uint32_t BarShade(uint32_t bar, uint32_t back, int32_t i) {
  return PerChannel(
      [&](int32_t c) { return (Channel(bar, c) * uint32_t(4 - i) + Channel(back, c) * uint32_t(i)) / 4; });
}

uint32_t AlphaMix(uint32_t background, uint32_t pixel) {
  // The weight runs from 1 to 256, so alpha 255 gives exactly the picture's pixel. With alpha 127
  // the weight is 128, and 200 under 100 becomes (200 * 128 + 100 * 128) / 256 = 150.
  const uint32_t weight = (pixel >> 24) + 1;
  return PerChannel(
      [&](int32_t i) { return (Channel(background, i) * (256 - weight) + Channel(pixel, i) * weight) / 256; });
}

bool DrawGraphic(HDC dc, int32_t offset, const AnsiString& picture, int32_t n,
                 const std::function<uint32_t(int32_t x, int32_t y)>& background) {
  // This check has to come first, because the code below reads the header and n * n pixels at
  // fixed offsets.
  if (!PictureFits(picture, n)) return false;
  int32_t storedHeight = 0;
  std::memcpy(&storedHeight, picture.data() + 8, sizeof storedHeight);
  BITMAPINFO info;
  info.bmiHeader.biWidth = n;
  // A negative height makes the new bitmap top-down, so row y starts at out[y * n] whichever way
  // the picture itself is stored.
  info.bmiHeader.biHeight = -n;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  auto* out = static_cast<uint32_t*>(bits);
  for (int32_t y = 0; y < n; ++y) {
    const int32_t stored = storedHeight < 0 ? y : n - 1 - y;  // a positive height is stored bottom-up
    for (int32_t x = 0; x < n; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, picture.data() + kHeaderSize + (size_t(stored) * size_t(n) + size_t(x)) * 4, 4);
      out[size_t(y) * size_t(n) + size_t(x)] = 0xFF000000 | AlphaMix(background(x, y), pixel);  // opaque
    }
  }
  // The background has been read completely by now, so it may come from the very surface this copy
  // overwrites.
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, AsObject(bitmap));
  BitBlt(dc, offset, offset, n, n, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(AsObject(bitmap));
  return true;
}

TButtonLook PlainLook() { return {0, GetSysColor(COLOR_BTNFACE), kStep}; }
TButtonLook FocusedLook() { return {kWhite, GetSysColor(COLOR_3DDKSHADOW), 0}; }

// Keeps a reference to record, which must outlive the painter. The font stays the caller's: the
// destructor only deselects it, so it must not be deleted earlier. Sizes below 1 are raised to 1,
// as a bitmap needs some area.
TButtonPainter::TButtonPainter(const TBoxRecord& record, HFONT font, int32_t width, int32_t height)
    : FRecord(record), FTmpWidth(std::max(width, 1)), FTmpHeight(std::max(height, 1)), FRich(ScreenIsRich()) {
  FTmpDC = CreateCompatibleDC(nullptr);
  BITMAPINFO info;
  info.bmiHeader.biWidth = FTmpWidth;
  info.bmiHeader.biHeight = FTmpHeight;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  FTmpBmp = CreateDIBSection(FTmpDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  FTmpBits = static_cast<uint32_t*>(bits);
  FOldBmp = SelectObject(FTmpDC, AsObject(FTmpBmp));
  FOldFont = SelectObject(FTmpDC, AsObject(font));
  SetBkMode(FTmpDC, TRANSPARENT);
}

TButtonPainter::~TButtonPainter() {
  // The old objects go back first, since GDI does not delete a bitmap that is still selected into
  // a device context.
  SelectObject(FTmpDC, FOldFont);
  SelectObject(FTmpDC, FOldBmp);
  DeleteDC(FTmpDC);
  DeleteObject(AsObject(FTmpBmp));
}

// The scratch bitmap has a positive height and is stored bottom-up: with a height of 24, y = 0 is
// read from row 23. Points outside it give 0.
uint32_t TButtonPainter::ScratchPixel(int32_t x, int32_t y) const {
  if (!FTmpBits || x < 0 || y < 0 || x >= FTmpWidth || y >= FTmpHeight) return 0;
  return FTmpBits[size_t(FTmpHeight - 1 - y) * size_t(FTmpWidth) + size_t(x)] & 0xFFFFFF;
}

void TButtonPainter::DrawBar(COLORREF bar, COLORREF back, int32_t inset, const RECT& rect) {
  const int32_t reach = FRich ? 3 : 0;
  // Drawn from the outside inwards, ending with the middle line in the full colour. With FOldX at
  // 50, the lines at 47 and 53 are one quarter bar and three quarters background.
  for (int32_t i = reach; i >= 0; --i)
    for (int32_t side : {-1, 1}) {
      HPEN pen = CreatePen(PS_SOLID, 1, i == 0 ? bar : BarShade(bar, back, i));
      HGDIOBJ old = SelectObject(FTmpDC, AsObject(pen));
      MoveToEx(FTmpDC, FOldX + side * i, int(rect.top) + 2 * inset, nullptr);
      LineTo(FTmpDC, FOldX + side * i, int(rect.bottom) - 2 * inset);
      SelectObject(FTmpDC, old);
      DeleteObject(AsObject(pen));
    }
}

// An "&" marks the access key: left out of the width and drawn as an underline.
void TButtonPainter::DrawCaption(HWND button, COLORREF text, int32_t inset, const RECT& rect) {
  char16_t caption[101] = {};
  const int length = GetWindowText(button, caption, 101);
  RECT measured{};
  DrawText(FTmpDC, caption, length, &measured, DT_SINGLELINE | DT_CALCRECT);
  // Centres the text between 27 pixels from the left edge and 8 from the right: a width of 140 and
  // a text of 65 give (140 - 65 - 35) / 2 + 27 = 47.
  const int x = (int(rect.right - rect.left) - int(measured.right - measured.left) - 35) / 2 + 27;
  const int y = inset + 4;
  const auto drawAt = [&](int left, int top) {
    RECT place{left, top, left + int(measured.right - measured.left), top + int(measured.bottom - measured.top)};
    DrawText(FTmpDC, caption, length, &place, DT_SINGLELINE | DT_NOCLIP);
  };
  // A disabled caption looks engraved: a white copy one pixel down and right, then the dark text
  // over it.
  if (!IsWindowEnabled(button)) {
    SetTextColor(FTmpDC, kWhite);
    drawAt(x + 1, y + 1);
    text = GetSysColor(COLOR_3DDKSHADOW);
  }
  SetTextColor(FTmpDC, text);
  drawAt(x, y);
}

// A disabled button's background is stepped half as far.
COLORREF TButtonPainter::Background(TButtonLook look, HWND button) const {
  if (!look.step || !FRich) return look.back;
  const bool enabled = IsWindowEnabled(button);
  return Stepped(look.back, enabled ? look.step : PerChannel([&](int32_t i) { return Channel(look.step, i) / 2; }));
}

// The face: a classic push-button frame, or the background filled; the bar's colour and the inset.
COLORREF TButtonPainter::DrawFace(COLORREF back, const RECT& area, bool pushed, int32_t& inset) {
  if (FRecord.noOwnerDraw) {
    RECT frame = area;
    DrawFrameControl(FTmpDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    inset = 2;
    return GetSysColor(COLOR_3DDKSHADOW);
  }
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(FTmpDC, &area, brush);
  DeleteObject(AsObject(brush));
  inset = 0;
  return GetSysColor(COLOR_BTNFACE);
}

// The order of the steps is the stacking order: the bar runs behind picture and caption, and the
// picture is blended with whatever has been drawn below it.
void TButtonPainter::DrawButton(TButtonLook look, HWND button, HDC target, int32_t bar, const RECT* rect, bool pushed,
                                bool focused, bool countdown) {
  const COLORREF back = Background(look, button);
  RECT area{};
  if (rect) area = *rect;
  else GetClientRect(button, &area);
  int32_t inset = 0;
  const COLORREF barColour = DrawFace(back, area, pushed, inset);
  if (countdown) {
    if (bar != -1) FOldX = bar;
    DrawBar(barColour, back, inset, area);
  }
  if (FRecord.noOwnerDraw && focused) {
    RECT focus = area;
    focus.left += 3, focus.top += 3, focus.right -= 3, focus.bottom -= 3;
    DrawFocusRect(FTmpDC, &focus);
  }
  // GDI may hold drawing calls back in a batch; they must be finished before ScratchPixel reads
  // the bitmap's memory directly.
  GdiFlush();
  // The window's user data selects the picture; a value outside the table means a button without
  // one.
  const int32_t slot = int32_t(GetWindowLongPtr(button, GWLP_USERDATA));
  if (slot >= 0 && slot < kPictureCount)
    DrawGraphic(FTmpDC, inset + 3, FRecord.pictures[size_t(slot)], 16,
                [&](int32_t x, int32_t y) { return ScratchPixel(x + inset + 3, y + inset + 3); });
  DrawCaption(button, look.text, inset, area);
  BitBlt(target, 0, 0, int(area.right - area.left), int(area.bottom - area.top), FTmpDC, int(area.left), int(area.top),
         SRCCOPY);
}

void TButtonPainter::FlashButton(TButtonLook from, TButtonLook to, HWND button, HDC target) {
  if (FRich) {
    // The frames below carry step 0, so DrawButton will not step their background. The stepping is
    // done here instead, to make the fade start or end at the colour a normal repaint shows.
    if (from.step) from.back = Stepped(from.back, from.step);
    else if (to.step) to.back = Stepped(to.back, to.step);
  }
  // Starts at seven eighths of the old look and ends with exactly the new one. The seven pauses
  // block the calling thread for at least about 70 ms.
  for (int32_t n = 7; n >= 0; --n) {
    if (n != 7) Sleep(10);
    const TButtonLook frame{MixEighths(from.text, to.text, n), MixEighths(from.back, to.back, n), 0};
    DrawButton(frame, button, target, -1, nullptr, false, true, false);
  }
  FLastFocusTime = GetTickCount();
}
