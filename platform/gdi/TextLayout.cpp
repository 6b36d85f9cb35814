// Line layout for DrawText: paragraphs, tabs, "&" prefixes, word breaks, ellipses.
#include <QStringList>

#include "platform/gdi/GdiConsts.h"
#include "platform/gdi/TextInternal.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

QStringList Paragraphs(const QString& text, UINT format) {
  // Line breaks are taken out with no space in their place: "a\r\nb" becomes "ab".
  if (format & DT_SINGLELINE) {
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return {line};
  }
  QString normalised = text;
  // Pairs go first, or the step after it would turn each "\r\n" into two line breaks.
  normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return normalised.split(QLatin1Char('\n'));
}

// "&&" is one "&"; "&x" underlines x; a trailing "&" is dropped.
TextLine StripPrefix(const QString& text) {
  TextLine line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      line.text += text[i];
      continue;
    }
    if (++i >= text.size()) break;
    // The index counts in the stripped text, so "a&bc" gives "abc" with prefix 1. With several
    // marks the last one wins.
    if (text[i] != QLatin1Char('&')) line.prefix = static_cast<int>(line.text.size());
    line.text += text[i];
  }
  return line;
}

QString ExpandTabs(const QString& text, const FontMeasure& measure, int tabChars) {
  // At least 1, as both values are divided by below.
  const int stop = std::max(1, tabChars * measure.Metrics().averageCharWidth());
  const int space = std::max(1, measure.Advance(QStringLiteral(" ")));
  QString expanded;
  for (QChar c : text) {
    if (c != QLatin1Char('\t')) {
      expanded += c;
      continue;
    }
    const int width = measure.Advance(expanded);
    // The next stop lies strictly beyond the text: with stops every 40, a width of 33 goes to 40
    // and a width of 40 to 80. The gap is rounded up to whole spaces, so a gap of 7 with spaces of
    // 4 takes two.
    const int next = (width / stop + 1) * stop;
    expanded += QString((next - width + space - 1) / space, QLatin1Char(' '));
  }
  return expanded;
}

// Greedy breaking at spaces; a word wider than the room keeps a line of its own.
std::vector<TextLine> BreakWords(const TextLine& paragraph, int width, const FontMeasure& measure) {
  std::vector<TextLine> lines;
  const QString& text = paragraph.text;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    qsizetype lastFit = -1;
    while (end < text.size()) {
      qsizetype wordEnd = end;
      while (wordEnd < text.size() && text[wordEnd] == QLatin1Char(' ')) ++wordEnd;
      while (wordEnd < text.size() && text[wordEnd] != QLatin1Char(' ')) ++wordEnd;
      // The first word of a line is taken without this test. That keeps an overlong word whole and
      // makes sure that every pass moves on. Each later step measures the line with the blanks
      // before the word included.
      if (lastFit >= 0 && measure.Advance(text.mid(start, wordEnd - start)) > width) break;
      lastFit = end = wordEnd;
    }
    TextLine line;
    line.text = text.mid(start, end - start);
    // The paragraph's index is made relative to the line that holds the character; the other lines
    // keep -1.
    if (paragraph.prefix >= start && paragraph.prefix < end) line.prefix = static_cast<int>(paragraph.prefix - start);
    lines.push_back(line);
    // Blanks at the break are dropped, so the next line starts with a word.
    start = end;
    while (start < text.size() && text[start] == QLatin1Char(' ')) ++start;
  }
  // An empty paragraph still yields one line, which keeps blank lines in the height.
  if (lines.empty()) lines.push_back(TextLine{});
  return lines;
}

// Cuts from the end until text and dots fit. If not even the dots fit, they are returned all the
// same.
QString EndEllipsis(QString text, int width, const FontMeasure& measure) {
  while (!text.isEmpty() && measure.Advance(text + kEllipsis) > width) text.chop(1);
  return text + kEllipsis;
}

// Keeps the last path element and as much of the start as fits around "...".
QString PathEllipsis(const QString& text, int width, const FontMeasure& measure) {
  const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
  if (separator < 0) return EndEllipsis(text, width, measure);
  // The tail keeps its separator: "C:\docs\a.txt" may become "C:\do...\a.txt".
  const QString tail = text.mid(separator);
  QString head = text.left(separator);
  while (!head.isEmpty()) {
    // One character goes before the first try, since Shorten calls this only for text that is too
    // wide. The last try has an empty head.
    head.chop(1);
    const QString candidate = head + kEllipsis + tail;
    if (measure.Advance(candidate) <= width) return candidate;
  }
  // The dots and the last element alone are too wide, so the end of the element is cut as well.
  return EndEllipsis(kEllipsis + tail, width, measure);
}

void Shorten(TextLine& line, UINT format, int width, const FontMeasure& measure) {
  if (measure.Advance(line.text) <= width) return;
  const qsizetype before = line.text.size();
  if (format & DT_PATH_ELLIPSIS) line.text = PathEllipsis(line.text, width, measure);
  else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) line.text = EndEllipsis(line.text, width, measure);
  const bool prefixCut = (format & DT_PATH_ELLIPSIS) != 0 || line.prefix >= line.text.size() - kEllipsis.size();
  if (line.text.size() != before && prefixCut) line.prefix = -1;
}

}  // namespace

std::vector<TextLine> LayoutText(const TextLayoutRequest& request, const FontMeasure& measure) {
  const UINT format = request.format;
  std::vector<TextLine> lines;
  for (const QString& raw : Paragraphs(request.text, format)) {
    const QString expanded = (format & DT_EXPANDTABS) ? ExpandTabs(raw, measure, request.tabChars) : raw;
    TextLine paragraph = (format & DT_NOPREFIX) ? TextLine{expanded, -1, 0} : StripPrefix(expanded);
    // DT_SINGLELINE overrides word breaking.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (TextLine& line : BreakWords(paragraph, request.width, measure)) lines.push_back(line);
    } else {
      lines.push_back(paragraph);
    }
  }
  for (TextLine& line : lines) {
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) Shorten(line, format, request.width, measure);
    if (format & DT_HIDEPREFIX) line.prefix = -1;
    // Measured last, on the final text, because alignment, background and DT_CALCRECT rely on this
    // width.
    line.width = measure.Advance(line.text);
  }
  return lines;
}
