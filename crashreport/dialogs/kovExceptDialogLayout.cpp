/*
 * Computes the pixel rectangles of the crash dialog's buttons, icon, text and report tabs from a
 * record and a set of measuring functions, without touching a window. LayoutBox drives the steps,
 * which pass their results on in one TBoxLayout: button widths first, then rows and margin, the
 * wrapped text, the buttons, and the report beneath them. Later steps read what earlier ones
 * stored, and some of them change the margin, the row count or the client height again, so their
 * order is fixed.
 */
#include "crashreport/dialogs/kovExceptDialogLayout.h"

#include <algorithm>

namespace {

constexpr int32_t kTextWrapMinimum = 664;
constexpr int32_t kReportHeight = 491;

RECT Place(int32_t x, int32_t y, int32_t width, int32_t height) { return {x, y, x + width, y + height}; }

void MeasureButtons(const TBoxRecord& record, const TBoxMeasure& measure, TBoxLayout& layout) {
  // A hidden button has width 0, so it drops out of the sums and maxima below without further
  // checks. The widths include the 4 pixels of gap that PlaceButton takes off.
  for (int32_t b = 0; b < kButtonCount; ++b)
    layout.widths[size_t(b)] = record.visible[size_t(b)] ? 39 + measure.width(record.captions[size_t(b)]) : 0;
  layout.columnWidth = std::max(
      {layout.widths[bContinueApplication], layout.widths[bRestartApplication], layout.widths[bCloseApplication]});
  if (record.SimpleBox())
    for (TKEButton b : {bContinueApplication, bShowBugReport})
      if (record.Visible(b) && layout.widths[b] < 75) layout.widths[b] = 79;
  if (record.SimpleBox()) layout.columnWidth = layout.widths[bContinueApplication];
  layout.scratchWidth = std::max({layout.columnWidth, layout.widths[bSendBugReport], layout.widths[bSaveBugReport],
                                  layout.widths[bPrintBugReport], layout.widths[bShowBugReport]}) -
                        4;
}

bool LeftButtonVisible(const TBoxRecord& record) {
  return record.Visible(bSendBugReport) || record.Visible(bSaveBugReport) || record.Visible(bPrintBugReport) ||
         record.Visible(bShowBugReport);
}

void ChooseRows(const TBoxRecord& record, TBoxLayout& layout) {
  const int32_t column = int32_t(record.Visible(bContinueApplication)) + int32_t(record.Visible(bRestartApplication)) +
                         int32_t(record.Visible(bCloseApplication));
  // With several of continue, restart and close and a button on the left as well, the former are
  // stacked at the right edge; otherwise all buttons stand side by side.
  layout.twoRows = column > 1 && LeftButtonVisible(record);
  // Without continue, restart and close the other buttons still get a row of their own.
  layout.rows = column == 0 ? 1 : column == 1 ? 2 : column;
}

// Also sets the margin, the width that the text must leave free; LayoutBox needs it right
// afterwards.
int32_t ContentWidth(const TBoxRecord& record, TBoxLayout& layout) {
  const auto& w = layout.widths;
  if (record.SimpleBox()) {
    layout.margin = 20;
    return w[bContinueApplication] + 26 + (record.Visible(bShowBugReport) ? 2 + w[bShowBugReport] : 0);
  }
  if (layout.twoRows) {
    // Stacked buttons may reach up beside the text, so the margin keeps the text clear of their
    // column.
    layout.margin = layout.columnWidth + 34;
    // The 8 is the 6 pixels left of the first button and the 2 right of the column, as
    // PlaceFullButtons uses them.
    return w[bSendBugReport] + w[bSaveBugReport] + w[bPrintBugReport] + w[bShowBugReport] + layout.columnWidth + 8;
  }
  layout.margin = 20;
  int32_t sum = 8;
  for (int32_t width : w) sum += width;
  return sum;
}

int32_t ButtonTop(const TBoxLayout& layout, int32_t y0, int32_t row) { return y0 + row * (layout.buttonHeight + 4); }

void PlaceButton(const TBoxRecord& record, TBoxLayout& layout, TKEButton button, int32_t x, int32_t y, int32_t width) {
  layout.buttons[button] = Place(x, y, width - 4, layout.buttonHeight);
  // The first button placed that qualifies becomes the default and later ones do not replace it.
  // In the simple box that is continue, which is placed first.
  if (layout.defaultButton < 0 &&
      (button == record.focusedButton || (record.SimpleBox() && button == bContinueApplication)))
    layout.defaultButton = button;
}

void PlaceFullButtons(const TBoxRecord& record, TBoxLayout& layout, int32_t y0) {
  const auto& w = layout.widths;
  int32_t x = 6;
  for (TKEButton b : {bSendBugReport, bSaveBugReport, bPrintBugReport, bShowBugReport})
    if (record.Visible(b)) {
      // The left buttons stand on the last row, level with the lowest button of the column.
      PlaceButton(record, layout, b, x, ButtonTop(layout, y0, layout.rows - 1), w[b]);
      x += w[b];
    }
  const int32_t cw = layout.clientWidth;
  x = layout.twoRows ? cw - layout.columnWidth - 2
                     : cw - w[bContinueApplication] - w[bRestartApplication] - w[bCloseApplication] - 2;
  // Row for each button of the column: with all three shown and continueSetting on, these are 0, 1
  // and 2. Without continueSetting, restart moves up to row 0.
  const int32_t rows[] = {0, record.continueSetting ? 1 : 0, layout.rows - 1};
  const TKEButton column[] = {bContinueApplication, bRestartApplication, bCloseApplication};
  for (int32_t i = 0; i < 3; ++i) {
    const TKEButton b = column[i];
    if (!record.Visible(b)) continue;
    if (layout.twoRows) {
      PlaceButton(record, layout, b, x, ButtonTop(layout, y0, rows[i]), layout.columnWidth);
    } else {
      PlaceButton(record, layout, b, x, ButtonTop(layout, y0, 1), w[b]);
      x += w[b];
    }
  }
  layout.clientHeight = y0 + (layout.buttonHeight + 4) * layout.rows + 2;
}

void PlaceSimpleButtons(const TBoxRecord& record, TBoxLayout& layout, int32_t y0) {
  const auto& w = layout.widths;
  const bool details = record.Visible(bShowBugReport);
  const int32_t cw = layout.clientWidth;
  int32_t x =
      details ? (cw - w[bContinueApplication] - w[bShowBugReport] + 2) / 2 : (cw - w[bContinueApplication] + 4) / 2;
  PlaceButton(record, layout, bContinueApplication, x, ButtonTop(layout, y0, 1), w[bContinueApplication]);
  x += w[bContinueApplication] + 2;
  if (details) PlaceButton(record, layout, bShowBugReport, x, ButtonTop(layout, y0, 1), w[bShowBugReport]);
  layout.clientHeight = y0 + 2 * (layout.buttonHeight + 4) + 7;
}

// Gives the top of row 0 and must run before the buttons are placed, as it may change the row
// count.
int32_t RowOrigin(TBoxLayout& layout) {
  int32_t y0 = layout.icon && layout.text.cy < 26 ? 31 : layout.text.cy + 5;
  if (layout.rows == 3) {
    // Three stacked rows start one row higher, beside the text, so the last one lies where the
    // second would otherwise be. With text 60 high and buttons 22 high, y0 is 65 - 26 = 39 and the
    // rows start at 39, 65 and 91.
    if (layout.twoRows) y0 = std::max(7, y0 - (layout.buttonHeight + 4));
    else layout.rows = 2;
  }
  return y0;
}

void PlaceText(TBoxLayout& layout) {
  const int32_t left = layout.icon ? 51 : 11;
  // Short text beside the icon is centred in 26 pixels: a height of 13 gives 12 + 6 = 18.
  const int32_t top = layout.icon && layout.text.cy < 26 ? 12 + (26 - layout.text.cy) / 2 : 12;
  layout.textRect = Place(left, top, layout.text.cx, layout.text.cy);
}

void PlaceReport(const TBoxRecord& record, const TBoxMeasure& measure, TBoxLayout& layout) {
  const bool report = !record.SimpleBox() && record.autoShowBugReport;
  if (report) {
    layout.reportTop = layout.clientHeight;
    // A height hint of 800 gives 80000 / 135 = 592. At 664 the same formula would give 491, so the
    // fixed height joins on without a jump.
    layout.clientHeight += record.heightHint > kTextWrapMinimum ? record.heightHint * 100 / 135 : kReportHeight;
  }
  // The cut comes before the tabs are placed, so on a low screen it is the report that shrinks,
  // not the button area.
  layout.clientHeight = std::min(layout.clientHeight, measure.screenHeight - 5 * measure.captionHeight);
  if (report)
    layout.tabs = Place(5, layout.reportTop + 2, layout.clientWidth - 9, layout.clientHeight - layout.reportTop - 6);
}

}  // namespace

// Continue is greyed out only when restart or close is there, so the user is not left without a
// way out.
bool ContinueDisabled(const TBoxRecord& record) {
  return record.Visible(bContinueApplication) && !record.canContinue &&
         (record.Visible(bRestartApplication) || record.Visible(bCloseApplication));
}

TBoxLayout LayoutBox(const TBoxRecord& record, const TBoxMeasure& measure) {
  TBoxLayout layout;
  layout.buttonHeight = record.SimpleBox() ? 23 : record.noOwnerDraw ? 26 : 22;
  MeasureButtons(record, measure, layout);
  if (!record.SimpleBox()) ChooseRows(record, layout);
  const int32_t content = ContentWidth(record, layout);
  layout.icon = PictureFits(record.pictures[kBigPicture], 32);
  if (layout.icon) {
    layout.margin += 40;
    layout.iconRect = Place(9, 10, 32, 32);
  }
  // The text may use the width that the buttons need anyway, and at least 664, less the margin.
  // The icon's 40 pixels must be in the margin by now.
  const int32_t wrapWidth = std::max({content, kTextWrapMinimum, record.widthHint}) - layout.margin;
  layout.text = measure.wrapped(record.body, wrapWidth);
  // The measured text can be wider than the buttons: 500 plus a margin of 60 beats a content width
  // of 400 and gives 560.
  layout.clientWidth = std::max(content, int32_t(layout.text.cx) + layout.margin);
  const int32_t widest =
      std::min(std::max(kTextWrapMinimum, record.widthHint), measure.screenWidth - 5 * measure.captionHeight);
  // The screen limit applies to this widening for the report; buttons or text that need more still
  // get it.
  if (!record.SimpleBox() && record.autoShowBugReport) layout.clientWidth = std::max(layout.clientWidth, widest);
  const int32_t y0 = RowOrigin(layout);
  if (record.SimpleBox()) PlaceSimpleButtons(record, layout, y0);
  else PlaceFullButtons(record, layout, y0);
  PlaceText(layout);
  PlaceReport(record, measure, layout);
  return layout;
}
