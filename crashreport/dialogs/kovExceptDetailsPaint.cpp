/*
 * Paints one row of the details list into the DC of a draw request. PaintDetailsRow fills the cell
 * backgrounds first and then writes the text over them without a background of its own. Colours
 * come from DetailsCellColor, which stripes the columns unless the item forces a colour. A cell
 * holding ">>" switches from cell-by-cell text to one line over the whole row.
 */
#include "crashreport/dialogs/kovExceptDetailsPaint.h"

#include "crashreport/dialogs/kovExceptDetailsViews.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/win/FontTypes.h"

namespace {

constexpr COLORREF kSelectedShade = 0x101010;

struct TLowColor {
  COLORREF color, selected, normal;
};
// Looked up by exact colour, so a colour without an entry is used unchanged and looks the same
// when selected. COLORREF keeps red in the lowest byte: 0xFF is full red, 0x80 a dark one.
constexpr TLowColor kLowColors[] = {{kCurrentLineColor, 0x80, 0xFF},
                                    {kRedStripe, 0x808000, 0xFFFF80},
                                    {kBlueStripe, 0x8080, 0xC0FFFF},
                                    {kWhite, 0xC0C0C0, kWhite}};

// FillRect leaves out the right and bottom edges, so neighbouring cells can share a coordinate
// without overlapping.
void Fill(HDC dc, RECT rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(AsObject(brush));
}

void Frame(HDC dc, RECT rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(AsObject(brush));
}

bool LowColor(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) < 15; }

void PaintBackground(HDC dc, const RECT& rect, const TDetailsRow& row) {
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  int left = rect.left;
  for (size_t column = 0; column < row.widths.size(); ++column) {
    const RECT cell{left, rect.top, left + row.widths[column], rect.bottom};
    Fill(dc, cell, DetailsCellColor(row.item->forceColor, column, row.widths.size(), row.selected, bits));
    left = cell.right;
  }
  const bool low = LowColor(dc);
  // A selected row gets a frame; otherwise the separator takes the bottom pixel line, and is left
  // out above a title row.
  if (row.selected) {
    Frame(dc, rect, low ? 0x808080 : 0xB0B0B0);
  } else if (row.lastOrBeforeData) {
    Fill(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, low ? kWhite : 0xE0E0E0);
  }
}

// A title or ">>" row: the whole line without its ">> ", over the full width.
void PaintTitleText(HDC dc, const RECT& rect, const TDetailsRow& row) {
  HFONT bold = nullptr;
  HGDIOBJ before = nullptr;
  if (row.item->title) {
    Fill(dc, {rect.left, rect.bottom - 2, rect.right, rect.bottom}, row.selected ? 0xA0A0A0 : 0xC0C0C0);
    // The bold font is the DC's current font with weight 700. It is owned here and must be
    // selected out before it is deleted.
    LOGFONT font;
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
    font.lfWeight = 700;
    bold = CreateFontIndirect(&font);
    before = SelectObject(dc, AsObject(bold));
  } else {
    SetTextColor(dc, 0x606060);
  }
  const String& captions = row.item->captions;
  // ">> main thread" is drawn as "main thread"; a line of three characters or fewer leaves nothing
  // to draw.
  const String text = captions.size() > 3 ? captions.substr(3) : String();
  RECT place{rect.left + 6, rect.top + 2, rect.right - 4, rect.bottom};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  SetTextColor(dc, 0);
  if (bold) {
    SelectObject(dc, before);
    DeleteObject(AsObject(bold));
  }
}

void PaintCells(HDC dc, const RECT& rect, const TDetailsRow& row) {
  int left = rect.left;
  for (size_t column = 0; column < row.widths.size() && column < row.cells->size(); ++column) {
    const String& text = (*row.cells)[column];
    const int right = left + row.widths[column];
    if (text == u">>") {
      PaintTitleText(dc, rect, row);
      return;
    }
    // A first column 100 pixels wide, starting at 0, has its text between 6 and 96; the column
    // after it starts its text at 104.
    RECT cell{left + 4 + (column == 0 ? 2 : 0), rect.top + 2, right - 4, rect.bottom};
    // A path is shortened in the middle so that its file name stays readable, other text at its
    // end.
    UINT format = DT_SINGLELINE | (LooksLikePath(text) ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
    // Format 1 is LVCFMT_RIGHT.
    if ((*row.columns)[column].format == 1) format |= DT_RIGHT;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &cell, format);
    left = right;
  }
}

}  // namespace

// A forceColor of 0 means none, so black cannot be forced. Columns 0 to 4 then come out blue,
// white, red, white, blue, while a single column is white.
COLORREF DetailsCellColor(uint32_t forceColor, size_t column, size_t columnCount, bool selected, int bitsPerPixel) {
  COLORREF color = forceColor;
  if (color == 0) {
    if (column % 2 == 1 || columnCount == 1) color = kWhite;
    else color = column % 4 == 0 ? kBlueStripe : kRedStripe;
  }
  if (bitsPerPixel < 15) {
    for (const TLowColor& low : kLowColors) {
      if (low.color == color) return selected ? low.selected : low.normal;
    }
    return color;
  }
  // Takes 0x10 off each channel, 0xFFFFFF becoming 0xEFEFEF. A channel below 0x10 would borrow
  // from the next one.
  return selected ? color - kSelectedShade : color;
}

bool LooksLikePath(const String& text) {
  if (text.size() <= 2) return false;
  const char16_t c = text[0];
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return letter && text[1] == u':' && text[2] == u'\\';
}

void PaintDetailsRow(const DRAWITEMSTRUCT& draw, const TDetailsRow& row) {
  HDC dc = draw.hDC;
  const RECT& rect = draw.rcItem;
  PaintBackground(dc, rect, row);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0);
  PaintCells(dc, rect, row);
}
