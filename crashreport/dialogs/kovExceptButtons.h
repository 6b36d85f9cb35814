#pragma once
// The crash dialog's own button painting: every button is drawn into a scratch
// bitmap one button high, with its 16 x 16 picture blended on, its caption, the
// countdown bar, and an eight-step fade when the focus comes or goes.
#include <cstdint>
#include <functional>

#include "crashreport/dialogs/kovExceptDialogRecord.h"
#include "platform/gdi/Gdi.h"

// Colour arithmetic on 0x00BBGGRR values (the same per byte on 32-bit pixels).
bool StepDirection(uint32_t colour, uint32_t step);  // true: lighten
uint32_t StepColor(uint32_t colour, uint32_t step, bool lighten);
uint32_t Stepped(uint32_t colour, uint32_t step);  // in the direction StepDirection gives
// n eighths of a and 8 - n eighths of b, per channel.
uint32_t MixEighths(uint32_t a, uint32_t b, int32_t n);
// The countdown bar's line i pixels from its middle: (bar x (4 - i) + back x i) / 4.
uint32_t BarShade(uint32_t bar, uint32_t back, int32_t i);
// A picture pixel over a background pixel by its alpha (top byte): (bg x (255 - a) + px x (a + 1)) / 256.
uint32_t AlphaMix(uint32_t background, uint32_t pixel);

// A picture resource (40-byte header, n x n pixels) blended over the background and drawn
// onto dc at (offset, offset); false when it is missing or of another size. background gives
// the pixel under picture point (x, y) as 0x00RRGGBB.
bool DrawGraphic(HDC dc, int32_t offset, const AnsiString& picture, int32_t n,
                 const std::function<uint32_t(int32_t x, int32_t y)>& background);

struct TButtonLook {
  COLORREF text = 0;
  COLORREF back = 0;
  uint32_t step = 0;
};
TButtonLook PlainLook();    // black on the button face, stepped by 0x101010
TButtonLook FocusedLook();  // white on the dark shadow colour

class TButtonPainter {
 public:
  TButtonPainter(const TBoxRecord& record, HFONT font, int32_t width, int32_t height);
  ~TButtonPainter();
  TButtonPainter(const TButtonPainter&) = delete;
  TButtonPainter& operator=(const TButtonPainter&) = delete;

  HDC Dc() const { return FTmpDC; }
  // Paints the button into the scratch bitmap and copies it to target; a bar of -1 keeps the
  // last one; countdown says whether this button shows the countdown bar.
  void DrawButton(TButtonLook look, HWND button, HDC target, int32_t bar, const RECT* rect, bool pushed, bool focused,
                  bool countdown);
  // Eight frames 10 ms apart from one look to the other.
  void FlashButton(TButtonLook from, TButtonLook to, HWND button, HDC target);
  uint32_t LastFocusTime() const { return FLastFocusTime; }
  void ResetBar() { FOldX = -1; }
  int32_t OldX() const { return FOldX; }
  // More than 14 bits per pixel: backgrounds are stepped and the bar's edges blended.
  bool RichColours() const { return FRich; }

 private:
  COLORREF Background(TButtonLook look, HWND button) const;
  COLORREF DrawFace(COLORREF back, const RECT& area, bool pushed, int32_t& inset);
  void DrawBar(COLORREF bar, COLORREF back, int32_t inset, const RECT& rect);
  void DrawCaption(HWND button, COLORREF text, int32_t inset, const RECT& rect);
  uint32_t ScratchPixel(int32_t x, int32_t y) const;

  const TBoxRecord& FRecord;
  HDC FTmpDC = nullptr;
  HBITMAP FTmpBmp = nullptr;
  uint32_t* FTmpBits = nullptr;
  int32_t FTmpWidth = 0, FTmpHeight = 0;
  HGDIOBJ FOldBmp = nullptr, FOldFont = nullptr;
  int32_t FOldX = -1;
  uint32_t FLastFocusTime = 0;
  bool FRich = true;
};
