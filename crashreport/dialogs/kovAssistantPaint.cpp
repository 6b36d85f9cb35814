/*
 * Draws the parts of a form that the system does not: main buttons, check boxes and the rims
 * around edits, along with the fill, text and colour helpers they use. The owner-draw methods look
 * at the control's real enabled state and at the focus flag, paint the background first and put
 * the caption on top. Colours are derived from the system colours or stepped line by line to give
 * gradients. Each brush and font is created for one use and deleted after it.
 */
#include "crashreport/dialogs/kovAssistantPaint.h"

#include <algorithm>

#include "crashreport/dialogs/kovAssistantForm.h"
#include "platform/rawctl/RawControls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/FontTypes.h"
#include "platform/win/MessageLoop.h"

namespace {

int Channel(COLORREF color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// Expects channels from 0 to 255, as nothing is masked: a larger one would spill into the next
// byte.
COLORREF MakeColor(int r, int g, int b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// Counts the channels that would leave 0 to 255, for StepShade to decide on the direction.
int ClampingChannels(COLORREF color, COLORREF shade, bool add) {
  int clamping = 0;
  for (int shift : {0, 8, 16}) {
    const int value = Channel(color, shift) + (add ? 1 : -1) * Channel(shade, shift);
    if (value < 0 || value > 255) ++clamping;
  }
  return clamping;
}

// Continue, skip and cancel: tint step and frame colour.
struct TMainButtonLook {
  COLORREF tint, frame;
};
// In the order of the main buttons' indexes, 0 to 2.
constexpr TMainButtonLook kMainLooks[] = {{0x020102, 0x80A080}, {0x010202, 0xA08080}, {0x020201, 0x8080A0}};

// Each channel moves by times steps and is clamped on its own, so a long gradient stops at black
// or white instead of wrapping round.
COLORREF Shifted(COLORREF color, COLORREF step, int times, bool add) {
  const int sign = add ? 1 : -1;
  return MakeColor(std::clamp(Channel(color, 0) + sign * times * Channel(step, 0), 0, 255),
                   std::clamp(Channel(color, 8) + sign * times * Channel(step, 8), 0, 255),
                   std::clamp(Channel(color, 16) + sign * times * Channel(step, 16), 0, 255));
}

void Line(HDC dc, int left, int right, int y, COLORREF color) { FillSolid(dc, {left, y, right, y + 1}, color); }

void DottedFrame(HDC dc, const RECT& rect, COLORREF color) {
  // Steps of two paint every other pixel and leave the background between them.
  for (int x = rect.left; x < rect.right; x += 2) {
    FillSolid(dc, {x, rect.top, x + 1, rect.top + 1}, color);
    FillSolid(dc, {x, rect.bottom - 1, x + 1, rect.bottom}, color);
  }
  for (int y = rect.top; y < rect.bottom; y += 2) {
    FillSolid(dc, {rect.left, y, rect.left + 1, y + 1}, color);
    FillSolid(dc, {rect.right - 1, y, rect.right, y + 1}, color);
  }
}

void CentredCaption(HDC dc, const String& caption, const RECT& rect, COLORREF color, bool halo) {
  HFONT font = MakeFormFont(u"Arial", 15, false);
  HGDIOBJ before = SelectObject(dc, AsObject(font));
  SetBkMode(dc, TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (halo) {
    HaloText(dc, caption, rect, format, color);
  } else {
    RECT place = rect;
    SetTextColor(dc, color);
    DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &place, format);
  }
  // The font must be out of the device context before it can be deleted.
  SelectObject(dc, before);
  DeleteObject(AsObject(font));
}

}  // namespace

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(AsObject(brush));
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(AsObject(brush));
}

COLORREF LightOf(COLORREF color) {
  // Goes halfway to white: 0 becomes 128, 240 becomes 248, and 255 stays 255, so no channel can
  // overflow.
  return MakeColor(128 + Channel(color, 0) / 2, 128 + Channel(color, 8) / 2, 128 + Channel(color, 16) / 2);
}

COLORREF StepShade(COLORREF color, COLORREF shade, bool lighten) {
  // The direction turns round when two or more channels would clamp, as the shade would hardly
  // show otherwise: 0xF0F0F0 lightened by 0x101010 would reach 256 in all three and so becomes
  // 0xE0E0E0.
  const bool add = ClampingChannels(color, shade, lighten) >= 2 ? !lighten : lighten;
  return Shifted(color, shade, 1, add);
}

// Draws the text in white at the eight neighbouring offsets and then once in its colour, which
// must come last. The background mode has to be transparent, or each pass would paint over the one
// before.
void HaloText(HDC dc, const String& text, RECT rect, UINT format, COLORREF color) {
  SetTextColor(dc, 0xFFFFFF);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      RECT place{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
    }
  }
  SetTextColor(dc, color);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// The negative size asks for character height rather than cell height. The caller owns the font
// and must delete it.
HFONT MakeFormFont(const char16_t* face, int size, bool bold) {
  HFONT font = CreateFont(-size, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
  return font ? font : CreateFont(-size, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Sans Serif");
}

void TNVButton::DrawOwnerItem(HDC dc, UINT state, const RECT& rect) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The clamp keeps the table access in range whatever the index is.
  const TMainButtonLook& look = kMainLooks[std::clamp(FIndex, 0, 2)];
  const RECT inner{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
  // Tested before the focus, so a disabled button looks the same with or without it.
  if (!IsWindowEnabled(FHandle)) {
    FillSolid(dc, rect, face);
    FillSolid(dc, inner, StepShade(face, 0x101010, true));
    CentredCaption(dc, Caption(), rect, 0xFFFFFF, false);
  } else if (state & ODS_FOCUS) {
    FillSolid(dc, rect, GetSysColor(COLOR_WINDOWTEXT));
    int times = 0;
    for (int y = rect.bottom - 3; y >= rect.top + 2; --y, ++times) {
      // Taking three tints from 0x060606 leaves one channel: 0x020102 gives 0x000300, so green
      // grows by 3 per line from black at the bottom. On a 32-pixel button the top line is the
      // 28th, with green at 81. The other two buttons get blue and red.
      Line(dc, rect.left + 2, rect.right - 2, y, Shifted(0, 0x060606 - 3 * look.tint, times, true));
    }
    DottedFrame(dc, {rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3}, look.frame);
    CentredCaption(dc, Caption(), rect, GetSysColor(COLOR_WINDOW), false);
  } else {
    FillSolid(dc, rect, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(dc, inner, face);
    for (int y = rect.top + 3, row = 0; y <= rect.bottom - 4; ++y, ++row) {
      // Halving the row darkens the colour on every second line. With 32 pixels there are 26 rows,
      // so the last one is 12 steps below white: 231 in a channel with tint 2 and 243 in one with
      // tint 1.
      Line(dc, rect.left + 3, rect.right - 3, y, Shifted(0xFFFFFF, look.tint, row / 2, false));
    }
    CentredCaption(dc, Caption(), rect, GetSysColor(COLOR_WINDOWTEXT), true);
  }
}

void TNVCheckBox::DrawOwnerItem(HDC dc, UINT state, const RECT& rect) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const bool enabled = IsWindowEnabled(FHandle);
  FillSolid(dc, rect, face);
  // The box is as wide as the item is high, and the caption starts 4 pixels to its right.
  const int box = rect.bottom - rect.top;
  const RECT square{rect.left, rect.top, rect.left + box, rect.bottom};
  FillSolid(dc, square, LightOf(face));
  // The control is asked for its pushed state, so that the box turns to the face colour while it
  // is held down.
  const bool pushed = (SendMessage(FHandle, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  FillSolid(dc, {square.left + 2, square.top + 2, square.right - 2, square.bottom - 2},
            pushed || !enabled ? face : GetSysColor(COLOR_WINDOW));
  const COLORREF check = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_BTNSHADOW);
  SetBkMode(dc, TRANSPARENT);
  if (FChecked) {
    HFONT marks = MakeFormFont(u"Marlett", 13, false);
    HGDIOBJ before = SelectObject(dc, AsObject(marks));
    RECT place{square.left, square.top - 1, square.right, square.bottom - 1};
    SetTextColor(dc, check);
    // In the Marlett symbol font the letter "a" is a check mark.
    DrawText(dc, u"a", 1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, before);
    DeleteObject(AsObject(marks));
  }
  HFONT font = MakeFormFont(u"Tahoma", 11, false);
  HGDIOBJ before = SelectObject(dc, AsObject(font));
  const String caption = Caption();
  RECT text{square.right + 4, rect.top, rect.right, rect.bottom};
  if (!enabled) {
    // A disabled caption gets a copy in the window colour one pixel down and right, drawn first so
    // that the grey text lies over it.
    RECT shadow{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_WINDOW));
    DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &shadow, DT_VCENTER | DT_SINGLELINE);
  }
  SetTextColor(dc, check);
  DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_VCENTER | DT_SINGLELINE);
  if (state & ODS_FOCUS) {
    RECT focus = text;
    // DT_CALCRECT draws nothing and shrinks the rectangle to the text, so the focus frame is as
    // wide as the caption; its height is then taken from the whole row.
    DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &focus, DT_SINGLELINE | DT_CALCRECT);
    focus = {focus.left - 1, text.top, focus.right + 1, text.bottom};
    DrawFocusRect(dc, &focus);
  }
  SelectObject(dc, before);
  DeleteObject(AsObject(font));
}

// Paints the rim around the edit, whose control covers the middle. With the focus it looks sunken:
// shadow at the top and left, window colour at the bottom and right, then a face-coloured line.
// That outer line lies one pixel outside FRect, so a repaint after a focus change has to reach
// that far.
void TNVEdit::PaintOnForm(HDC dc) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (FHandle && GetFocus() == FHandle) {
    const RECT outer{FRect.left - 1, FRect.top - 1, FRect.right + 1, FRect.bottom + 1};
    FillSolid(dc, outer, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(dc, {outer.left, outer.bottom - 1, outer.right, outer.bottom}, GetSysColor(COLOR_WINDOW));
    FillSolid(dc, {outer.right - 1, outer.top, outer.right, outer.bottom}, GetSysColor(COLOR_WINDOW));
    FillSolid(dc, FRect, face);
    FillSolid(dc, {FRect.left + 1, FRect.top + 1, FRect.right - 1, FRect.bottom - 1}, GetSysColor(COLOR_WINDOW));
  } else {
    FillSolid(dc, FRect, LightOf(face));
  }
}
