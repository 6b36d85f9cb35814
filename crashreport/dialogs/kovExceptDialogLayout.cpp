#include "crashreport/dialogs/kovExceptDialogLayout.h"

#include <algorithm>

namespace {

constexpr int32_t kTextWrapMinimum = 664;
constexpr int32_t kReportHeight = 491;

RECT Place(int32_t x, int32_t y, int32_t width, int32_t height) { return {x, y, x + width, y + height}; }

void MeasureButtons(const TBoxSpec& spec, const TBoxMeasure& measure, TBoxLayout& layout) {
  for (int32_t b = 0; b < kButtonCount; ++b)
    layout.widths[size_t(b)] = spec.visible[size_t(b)] ? 39 + measure.width(spec.captions[size_t(b)]) : 0;
  layout.columnWidth = std::max({layout.widths[bContinueApplication], layout.widths[bRestartApplication],
                                 layout.widths[bCloseApplication]});
  if (spec.SimpleBox())
    for (TKEButton b : {bContinueApplication, bShowBugReport})
      if (spec.Visible(b) && layout.widths[b] < 75) layout.widths[b] = 79;
  if (spec.SimpleBox()) layout.columnWidth = layout.widths[bContinueApplication];
  layout.scratchWidth = std::max({layout.columnWidth, layout.widths[bSendBugReport], layout.widths[bSaveBugReport],
                                  layout.widths[bPrintBugReport], layout.widths[bShowBugReport]}) -
                        4;
}

bool LeftButtonVisible(const TBoxSpec& spec) {
  return spec.Visible(bSendBugReport) || spec.Visible(bSaveBugReport) || spec.Visible(bPrintBugReport) ||
         spec.Visible(bShowBugReport);
}

void ChooseRows(const TBoxSpec& spec, TBoxLayout& layout) {
  const int32_t column = int32_t(spec.Visible(bContinueApplication)) + int32_t(spec.Visible(bRestartApplication)) +
                         int32_t(spec.Visible(bCloseApplication));
  layout.twoRows = column > 1 && LeftButtonVisible(spec);
  // Without continue, restart and close the other buttons still get a row of their own.
  layout.rows = column == 0 ? 1 : column == 1 ? 2 : column;
}

int32_t ContentWidth(const TBoxSpec& spec, TBoxLayout& layout) {
  const auto& w = layout.widths;
  if (spec.SimpleBox()) {
    layout.margin = 20;
    return w[bContinueApplication] + 26 + (spec.Visible(bShowBugReport) ? 2 + w[bShowBugReport] : 0);
  }
  if (layout.twoRows) {
    layout.margin = layout.columnWidth + 34;
    return w[bSendBugReport] + w[bSaveBugReport] + w[bPrintBugReport] + w[bShowBugReport] + layout.columnWidth + 8;
  }
  layout.margin = 20;
  int32_t sum = 8;
  for (int32_t width : w) sum += width;
  return sum;
}

int32_t ButtonTop(const TBoxLayout& layout, int32_t y0, int32_t row) {
  return y0 + row * (layout.buttonHeight + 4);
}

void PlaceButton(const TBoxSpec& spec, TBoxLayout& layout, TKEButton button, int32_t x, int32_t y,
                 int32_t width) {
  layout.buttons[button] = Place(x, y, width - 4, layout.buttonHeight);
  if (layout.defaultButton < 0 && (button == spec.focusedButton || (spec.SimpleBox() && button == bContinueApplication)))
    layout.defaultButton = button;
}

void PlaceFullButtons(const TBoxSpec& spec, TBoxLayout& layout, int32_t y0) {
  const auto& w = layout.widths;
  int32_t x = 6;
  for (TKEButton b : {bSendBugReport, bSaveBugReport, bPrintBugReport, bShowBugReport})
    if (spec.Visible(b)) {
      PlaceButton(spec, layout, b, x, ButtonTop(layout, y0, layout.rows - 1), w[b]);
      x += w[b];
    }
  const int32_t cw = layout.clientWidth;
  x = layout.twoRows ? cw - layout.columnWidth - 2
                     : cw - w[bContinueApplication] - w[bRestartApplication] - w[bCloseApplication] - 2;
  const int32_t rows[] = {0, spec.continueSetting ? 1 : 0, layout.rows - 1};
  const TKEButton column[] = {bContinueApplication, bRestartApplication, bCloseApplication};
  for (int32_t i = 0; i < 3; ++i) {
    const TKEButton b = column[i];
    if (!spec.Visible(b)) continue;
    if (layout.twoRows) {
      PlaceButton(spec, layout, b, x, ButtonTop(layout, y0, rows[i]), layout.columnWidth);
    } else {
      PlaceButton(spec, layout, b, x, ButtonTop(layout, y0, 1), w[b]);
      x += w[b];
    }
  }
  layout.clientHeight = y0 + (layout.buttonHeight + 4) * layout.rows + 2;
}

void PlaceSimpleButtons(const TBoxSpec& spec, TBoxLayout& layout, int32_t y0) {
  const auto& w = layout.widths;
  const bool details = spec.Visible(bShowBugReport);
  const int32_t cw = layout.clientWidth;
  int32_t x = details ? (cw - w[bContinueApplication] - w[bShowBugReport] + 2) / 2 : (cw - w[bContinueApplication] + 4) / 2;
  PlaceButton(spec, layout, bContinueApplication, x, ButtonTop(layout, y0, 1), w[bContinueApplication]);
  x += w[bContinueApplication] + 2;
  if (details) PlaceButton(spec, layout, bShowBugReport, x, ButtonTop(layout, y0, 1), w[bShowBugReport]);
  layout.clientHeight = y0 + 2 * (layout.buttonHeight + 4) + 7;
}

int32_t RowOrigin(TBoxLayout& layout) {
  int32_t y0 = layout.icon && layout.text.cy < 26 ? 31 : layout.text.cy + 5;
  if (layout.rows == 3) {
    if (layout.twoRows) y0 = std::max(7, y0 - (layout.buttonHeight + 4));
    else layout.rows = 2;
  }
  return y0;
}

void PlaceText(TBoxLayout& layout) {
  const int32_t left = layout.icon ? 51 : 11;
  const int32_t top = layout.icon && layout.text.cy < 26 ? 12 + (26 - layout.text.cy) / 2 : 12;
  layout.textRect = Place(left, top, layout.text.cx, layout.text.cy);
}

void PlaceReport(const TBoxSpec& spec, const TBoxMeasure& measure, TBoxLayout& layout) {
  const bool report = !spec.SimpleBox() && spec.autoShowBugReport;
  if (report) {
    layout.reportTop = layout.clientHeight;
    layout.clientHeight += spec.heightHint > kTextWrapMinimum ? spec.heightHint * 100 / 135 : kReportHeight;
  }
  layout.clientHeight = std::min(layout.clientHeight, measure.screenHeight - 5 * measure.captionHeight);
  if (report)
    layout.tabs = Place(5, layout.reportTop + 2, layout.clientWidth - 9, layout.clientHeight - layout.reportTop - 6);
}

}  // namespace

bool ContinueDisabled(const TBoxSpec& spec) {
  return spec.Visible(bContinueApplication) && !spec.canContinue &&
         (spec.Visible(bRestartApplication) || spec.Visible(bCloseApplication));
}

TBoxLayout LayoutBox(const TBoxSpec& spec, const TBoxMeasure& measure) {
  TBoxLayout layout;
  layout.buttonHeight = spec.SimpleBox() ? 23 : spec.noOwnerDraw ? 26 : 22;
  MeasureButtons(spec, measure, layout);
  if (!spec.SimpleBox()) ChooseRows(spec, layout);
  const int32_t content = ContentWidth(spec, layout);
  layout.icon = PictureFits(spec.pictures[kBigPicture], 32);
  if (layout.icon) {
    layout.margin += 40;
    layout.iconRect = Place(9, 10, 32, 32);
  }
  const int32_t wrapWidth = std::max({content, kTextWrapMinimum, spec.widthHint}) - layout.margin;
  layout.text = measure.wrapped(spec.body, wrapWidth);
  layout.clientWidth = std::max(content, int32_t(layout.text.cx) + layout.margin);
  const int32_t widest = std::min(std::max(kTextWrapMinimum, spec.widthHint),
                                  measure.screenWidth - 5 * measure.captionHeight);
  if (!spec.SimpleBox() && spec.autoShowBugReport) layout.clientWidth = std::max(layout.clientWidth, widest);
  const int32_t y0 = RowOrigin(layout);
  if (spec.SimpleBox()) PlaceSimpleButtons(spec, layout, y0);
  else PlaceFullButtons(spec, layout, y0);
  PlaceText(layout);
  PlaceReport(spec, measure, layout);
  return layout;
}
