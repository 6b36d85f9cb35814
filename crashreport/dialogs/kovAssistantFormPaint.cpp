// The form's background: the panel, the heading and the step indicator.
#include "crashreport/dialogs/kovAssistantForm.h"
#include "crashreport/dialogs/kovAssistantPaint.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// Lays down the back colour, then 2 by 2 dots every 4 pixels along the four edges. The min calls
// cut the last dot at the edge: in a rect from 0 to 9 the dot at 8 is one pixel wide.
void DottedBorder(HDC dc, const RECT& rect, COLORREF color, COLORREF back) {
  FillSolid(dc, rect, back);
  for (int x = rect.left; x < rect.right; x += 4) {
    FillSolid(dc, {x, rect.top, std::min(x + 2, static_cast<int>(rect.right)), rect.top + 2}, color);
    FillSolid(dc, {x, rect.bottom - 2, std::min(x + 2, static_cast<int>(rect.right)), rect.bottom}, color);
  }
  for (int y = rect.top; y < rect.bottom; y += 4) {
    FillSolid(dc, {rect.left, y, rect.left + 2, std::min(y + 2, static_cast<int>(rect.bottom))}, color);
    FillSolid(dc, {rect.right - 2, y, rect.right, std::min(y + 2, static_cast<int>(rect.bottom))}, color);
  }
}

void StepIndicator(HDC dc, int width, int32_t step, int32_t steps) {
  // The tab of the current step moves 19 pixels left for each step still to come. With width 400
  // and step 2 of 3 it starts at 352, and the digit below at 359.
  const int x0 = width - 29 - 19 * (steps - step);
  FillSolid(dc, {x0, 2, x0 + 21, 23}, GetSysColor(COLOR_BTNSHADOW));
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  FillSolid(dc, {x0 + 2, 4, x0 + 19, 7}, window);
  COLORREF shade = window;
  for (int y = 7; y <= 19; ++y) {
    // Painted before the shade is stepped, so the first of these 13 rows still has the window
    // colour.
    FillSolid(dc, {x0 + 2, y, x0 + 19, y + 1}, shade);
    shade = StepShade(shade, 0x020202, false);
  }
  HFONT font = MakeFormFont(u"Arial", 15, true);
  HGDIOBJ before = SelectObject(dc, AsObject(font));
  SetBkMode(dc, TRANSPARENT);
  for (int32_t n = 1; n <= steps; ++n) {
    // A column has room for one digit, so step 10 shows as 0.
    const String number = String(1, static_cast<char16_t>(u'0' + n % 10));
    const int x = width - 3 - 19 * steps + 19 * (n - 1);
    RECT place{x, 4, x + 19, 22};
    if (n == step) {
      HaloText(dc, number, place, DT_SINGLELINE | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
      DrawText(dc, number.c_str(), 1, &place, DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  SelectObject(dc, before);
  DeleteObject(AsObject(font));
}

}  // namespace

void TNVForm::EraseBackground(HDC dc) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  FillSolid(dc, {0, 0, FWidth, FHeight}, StepShade(face, 0x080808, true));
  // The panel ends 10 pixels above the main buttons, so Layout must have placed them before the
  // first erase.
  const int panelBottom = static_cast<int>(ContinueButton().Rect().top) - 10;
  DottedBorder(dc, {8, 25, FWidth - 8, panelBottom + 1}, StepShade(face, 0x101010, false), face);
  HFONT font = MakeFormFont(u"Arial", 15, true);
  HGDIOBJ before = SelectObject(dc, AsObject(font));
  SetBkMode(dc, TRANSPARENT);
  HaloText(dc, FMessage, {11, 6, FWidth - 8, 24}, DT_SINGLELINE | DT_NOPREFIX, GetSysColor(COLOR_3DDKSHADOW));
  SelectObject(dc, before);
  DeleteObject(AsObject(font));
  if (FSteps > 1) StepIndicator(dc, FWidth, FStep, FSteps);
}
