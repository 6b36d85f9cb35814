#pragma once
// The rows of the details list, drawn by the page itself: striped or forced
// backgrounds, title rows and path-aware ellipses.
#include <vector>

#include "crashreport/dialogs/kovExceptDetailsLines.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/menus/Menus.h"

// The background of one cell; fewer than 15 bits per pixel use a coarser palette.
COLORREF DetailsCellColor(uint32_t forceColor, size_t column, size_t columnCount, bool selected, int bitsPerPixel);
// A letter, ":" and "\" at the start.
bool LooksLikePath(const String& text);

struct TDetailsRow {
  const TItem* item;
  const std::vector<String>* cells;  // as the list holds them
  const TColumns* columns;
  std::vector<int> widths;
  bool selected;
  bool lastOrBeforeData;  // the last row, or one not followed by a title row
};

void PaintDetailsRow(const DRAWITEMSTRUCT& draw, const TDetailsRow& row);
