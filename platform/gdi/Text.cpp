// Text output: TextOut, ExtTextOut, DrawText and DrawTextEx.
#include <cmath>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/TextInternal.h"

namespace {

QString ToQString(const char16_t* text, int length) {
  if (text == nullptr) return QString();
  // A negative length means the text ends at its terminating zero.
  if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
  return QString::fromUtf16(text, length);
}

// Where the text's left edge and baseline go for an anchor point and the text alignment.
QPoint TextOrigin(UINT align, QPoint anchor, int width, const QFontMetrics& metrics) {
  int x = anchor.x();
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is compared as a whole and tested first.
  // With width 40 and anchor 100, centred text starts at 80 and right-aligned text at 60.
  if ((align & TA_CENTER) == TA_CENTER) x -= width / 2;
  else if (align & TA_RIGHT) x -= width;
  int baseline = anchor.y() + metrics.ascent();
  // TA_BASELINE likewise contains the TA_BOTTOM bit, hence the same order of tests.
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = anchor.y();
  else if (align & TA_BOTTOM) baseline = anchor.y() - metrics.descent();
  return QPoint(x, baseline);
}

void PrepareText(QPainter& painter, const DeviceContext& dc, const QFont& font) {
  painter.setFont(font);
  painter.setPen(ToQColor(dc.state.textColor));
  painter.setBrush(Qt::NoBrush);
}

// Draws one run at a baseline origin, rotated by the font's escapement about the anchor.
void DrawRun(DeviceContext& dc, QPoint anchor, const QString& text, const int* dx, const RECT* clip, bool opaqueRect,
             UINT options) {
  const FontObject& font = SelectedFont(dc);
  const FontMeasure measure(font);
  const QFontMetrics& metrics = measure.Metrics();
  int width = measure.Advance(text);
  // The caller's steps replace the measured width for alignment and background. dx must hold one
  // entry for each UTF-16 unit of the text.
  if (dx != nullptr) {
    width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) width += dx[i];
  }
  PaintCall call(dc);
  QPainter& painter = call.Painter();
  // The RECT's right and bottom are exclusive while QRect's corner points are inclusive, hence the
  // - 1. Both this fill and the clip below come before the rotation, so they stay upright when the
  // text is turned.
  if (opaqueRect && clip != nullptr)
    painter.fillRect(QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)),
                     ToQColor(dc.state.bkColor));
  if ((options & ETO_CLIPPED) && clip != nullptr)
    painter.setClipRect(QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)),
                        Qt::IntersectClip);
  painter.translate(anchor);
  // lfEscapement counts tenths of a degree counterclockwise and Qt turns clockwise: 900 becomes
  // -90. The translation before it makes the anchor the centre of the turn, so TextOrigin below
  // works from (0, 0).
  painter.rotate(-font.log.lfEscapement / 10.0);
  const QPoint origin = TextOrigin(dc.state.textAlign, QPoint(0, 0), width, metrics);
  // The text's own background is skipped when ETO_OPAQUE was asked for.
  if (dc.state.bkMode == OPAQUE && !opaqueRect)
    painter.fillRect(QRect(origin.x(), origin.y() - metrics.ascent(), width, metrics.height()),
                     ToQColor(dc.state.bkColor));
  PrepareText(painter, dc, font.font);
  if (dx == nullptr) {
    painter.drawText(origin, text);
    return;
  }
  // With dx each unit is drawn by itself and the next position comes from the caller's step, not
  // from the font.
  int x = origin.x();
  for (qsizetype i = 0; i < text.size(); ++i) {
    painter.drawText(QPoint(x, origin.y()), QString(text[i]));
    x += dx[i];
  }
}

int RunWidth(const DeviceContext& dc, const QString& text) { return FontMeasure(SelectedFont(dc)).Advance(text); }

// Worked out once by Geometry, then used by LineLeft and PaintLines for each line. firstTop is the
// top of the first line, not its baseline.
struct DrawTextGeometry {
  QRect box;  // logical, between the margins
  int lineHeight = 0;
  int firstTop = 0;
};

DrawTextGeometry Geometry(const RECT& rect, UINT format, const QFontMetrics& metrics, int left, int right) {
  DrawTextGeometry geometry;
  geometry.box = QRect(QPoint(rect.left + left, rect.top), QPoint(rect.right - right - 1, rect.bottom - 1));
  geometry.lineHeight = metrics.height() + ((format & DT_EXTERNALLEADING) ? std::max(0, metrics.leading()) : 0);
  geometry.firstTop = rect.top;
  // Vertical alignment counts for single-line text only; other text starts at the top. A line of
  // 16 centred in a height of 30 starts 7 below the top, and a line taller than the rectangle
  // starts above it.
  if (format & DT_SINGLELINE) {
    if (format & DT_BOTTOM) geometry.firstTop = rect.bottom - geometry.lineHeight;
    else if (format & DT_VCENTER) geometry.firstTop = rect.top + (rect.bottom - rect.top - geometry.lineHeight) / 2;
  }
  return geometry;
}

int LineLeft(const DrawTextGeometry& geometry, UINT format, int width) {
  if (format & DT_CENTER) return geometry.box.left() + (geometry.box.width() - width) / 2;
  if (format & DT_RIGHT) return geometry.box.left() + geometry.box.width() - width;
  return geometry.box.left();
}

void PaintLines(DeviceContext& dc, const std::vector<TextLine>& lines, const DrawTextGeometry& geometry, UINT format,
                const RECT& rect) {
  const FontObject& font = SelectedFont(dc);
  const FontMeasure measure(font);
  const QFontMetrics& metrics = measure.Metrics();
  PaintCall call(dc);
  QPainter& painter = call.Painter();
  if (!(format & DT_NOCLIP))
    painter.setClipRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)), Qt::IntersectClip);
  if (format & DT_RTLREADING) painter.setLayoutDirection(Qt::RightToLeft);
  PrepareText(painter, dc, font.font);
  const QColor textColor = ToQColor(dc.state.textColor);
  int top = geometry.firstTop;
  for (const TextLine& line : lines) {
    const int left = LineLeft(geometry, format, line.width);
    if (dc.state.bkMode == OPAQUE)
      painter.fillRect(QRect(left, top, line.width, geometry.lineHeight), ToQColor(dc.state.bkColor));
    painter.drawText(QPoint(left, top + metrics.ascent()), line.text);
    // The underline starts after the advance of the text before the marked character and is as
    // wide as that character. It is a filled bar at least one unit thick and at least one below
    // the baseline.
    if (line.prefix >= 0) {
      const int x = left + measure.Advance(line.text.left(line.prefix));
      const int width = measure.Advance(line.text.mid(line.prefix, 1));
      const int y = top + metrics.ascent() + std::max(1, metrics.underlinePos());
      painter.fillRect(QRect(x, y, width, std::max(1, metrics.lineWidth())), textColor);
    }
    top += geometry.lineHeight;
  }
}

}  // namespace

BOOL TextOut(HDC handle, int x, int y, const char16_t* text, int length) {
  // A negative length draws an empty run here; it does not mean zero-terminated, as it does for
  // DrawText.
  return ExtTextOut(handle, x, y, 0, nullptr, text, length < 0 ? 0 : static_cast<UINT>(length), nullptr);
}

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                const int* dx) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || (text == nullptr && length > 0)) return FALSE;
  const QString run = ToQString(text, static_cast<int>(length));
  QPoint anchor(x, y);
  const bool updateCp = dc->state.textAlign & TA_UPDATECP;
  // With TA_UPDATECP the current position replaces x and y.
  if (updateCp) anchor = dc->state.position;
  DrawRun(*dc, anchor, run, dx, rect, (options & ETO_OPAQUE) != 0, options);
  // Left-aligned text moves the current position to the right and right-aligned text to the left;
  // centred text leaves it where it was.
  if (updateCp && (dc->state.textAlign & TA_CENTER) != TA_CENTER) {
    const int width = RunWidth(*dc, run);
    dc->state.position.rx() += (dc->state.textAlign & TA_RIGHT) ? -width : width;
  }
  return TRUE;
}

int DrawText(HDC dc, const char16_t* text, int length, RECT* rect, UINT format) {
  return DrawTextEx(dc, text, length, rect, format, nullptr);
}

namespace {

// With DT_TABSTOP the high byte of the low word counts the characters per tab and is no flags.
int TabCharacters(UINT& format, const DRAWTEXTPARAMS* params) {
  // A tab length in params wins over the one packed into format.
  if (params != nullptr && params->iTabLength > 0) return params->iTabLength;
  if (!(format & DT_TABSTOP)) return 8;
  const int count = static_cast<int>((format >> 8) & 0xFF);
  // The count shares its bits with flags, so it is cleared once read. A count of 4 is 0x400, the
  // value of DT_CALCRECT, and left in place it would turn drawing into measuring.
  format &= ~0xFF00u;
  return count > 0 ? count : 8;
}

}  // namespace

int DrawTextEx(HDC handle, const char16_t* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  // This has to come before any test of format, since it may clear the tab count from it.
  const int tabChars = TabCharacters(format, params);
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr || text == nullptr) return 0;
  const QString whole = ToQString(text, length);
  if (params != nullptr) params->uiLengthDrawn = static_cast<UINT>(whole.size());
  const int leftMargin = params != nullptr ? params->iLeftMargin : 0;
  const int rightMargin = params != nullptr ? params->iRightMargin : 0;
  if (whole.isEmpty()) {
    // Empty text measures as an empty rectangle at the top left corner.
    if (format & DT_CALCRECT) rect->right = rect->left, rect->bottom = rect->top;
    return 0;
  }
  const FontMeasure measure(SelectedFont(*dc));
  const QFontMetrics& metrics = measure.Metrics();
  // Lines are broken and shortened to the room that is left between the margins.
  TextLayoutRequest request{whole, format, rect->right - rect->left - leftMargin - rightMargin, tabChars};
  const std::vector<TextLine> lines = LayoutText(request, measure);
  const DrawTextGeometry geometry = Geometry(*rect, format, metrics, leftMargin, rightMargin);
  const int height = geometry.lineHeight * static_cast<int>(lines.size());
  // Measuring moves only right and bottom and paints nothing. With left 10, margins of 5 and a
  // widest line of 80, right becomes 100.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + leftMargin + widest + rightMargin;
    rect->bottom = rect->top + height;
    return height;
  }
  PaintLines(*dc, lines, geometry, format, *rect);
  // For a line centred or set at the bottom the result runs from the rectangle's top to the line's
  // lower edge: 7 + 16 = 23 for a line of 16 in a height of 30.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return geometry.firstTop - rect->top + height;
  return height;
}
