// Laying out text the way GDI+ measures it.
#include "platform/gdiplus/TextLayout.h"

#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

// A width in reference pixels that stands for no limit.
constexpr double kUnlimited = 1e9;
// Used in LayOutText both as a factor and as an addend: the factor covers wide layouts, the addend
// those near zero. A width of 1000 reference pixels gains about 0.01.
constexpr double kFloatSlack = 1e-5;

// Searched here rather than by the string's own calls: short strings are most of them, and
// each call brings more code into the processor's caches, out of the way of drawing's own.
bool Contains(const QString& text, char16_t c) {
  return std::find(text.cbegin(), text.cend(), QChar(c)) != text.cend();
}

// The text after hot-key marks are taken out. underline is an index into text, not into the
// caller's string, and -1 when nothing is underlined.
struct Shown {
  QString text;
  std::vector<int> source;  // index in the caller's text of each shown character; empty: the same
  int underline = -1;
  int SourceOf(int index) const { return source.empty() ? index : source[static_cast<size_t>(index)]; }
};

// '&' marks a hot key unless prefixes are off; "&&" shows one '&'.
Shown ApplyHotkeyPrefix(const QString& text, int prefix) {
  // The common case leaves source empty, which SourceOf reads as unchanged indexes, so no index
  // list is built.
  if (prefix == HotkeyPrefixNone || !Contains(text, u'&')) return {text, {}, -1};
  Shown shown;
  for (int i = 0; i < text.size(); ++i) {
    // A lone '&' at the very end has nothing to mark and is shown as it is. For "a&bc" with
    // prefixes shown, text becomes "abc", source {0, 2, 3} and underline 1.
    if (prefix != HotkeyPrefixNone && text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      // Only the first hot key is underlined; when prefixes are hidden the '&' still goes but no
      // underline is set.
      if (text[i] != u'&' && prefix == HotkeyPrefixShow && shown.underline < 0) {
        shown.underline = static_cast<int>(shown.text.size());
      }
    }
    shown.text += text[i];
    shown.source.push_back(i);
  }
  return shown;
}

// A piece of the shown text, without the line break that ends it.
struct LineRange {
  int start;
  int length;
};

// Line ranges of the shown text, wrapped at widthRef reference pixels. One
// line that fits needs no text layout.
// Most strings are one line: its range needs no allocation.
using LineRanges = QVarLengthArray<LineRange, 4>;

LineRanges BreakLines(const QString& text, const QFont& font, const QFontMetricsF& metrics, double widthRef,
                      bool wrap) {
  // A final '\r' also needs the slow path, because only the loop below takes it off the line.
  const bool oneParagraph = !Contains(text, u'\n') && (text.isEmpty() || text.back() != u'\r');
  if (oneParagraph && (!wrap || metrics.horizontalAdvance(text) <= widthRef))
    return {{0, static_cast<int>(text.size())}};
  LineRanges lines;
  int paragraphStart = 0;
  // Runs up to and including the text's size so that a final line break gives an empty last line:
  // "a\n" yields {0, 1} and {2, 0}.
  while (paragraphStart <= text.size()) {
    int end = static_cast<int>(text.indexOf(u'\n', paragraphStart));
    if (end < 0) end = static_cast<int>(text.size());
    int contentEnd = end;
    // Takes "\r\n" as one break: "ab\r\ncd" yields {0, 2} and {4, 2}.
    if (contentEnd > paragraphStart && text[contentEnd - 1] == u'\r') --contentEnd;
    const QString paragraph = text.mid(paragraphStart, contentEnd - paragraphStart);
    if (paragraph.isEmpty()) {
      // An empty paragraph still takes up a line, so it gets a range of length 0 without a text
      // layout.
      lines.push_back({paragraphStart, 0});
    } else {
      QTextLayout layout(paragraph, font);
      QTextOption option;
      option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap ? widthRef : kUnlimited);
        // textStart counts from the paragraph, so the paragraph's own start is added to get an
        // index into the whole text.
        lines.push_back({paragraphStart + line.textStart(), line.textLength()});
      }
      layout.endLayout();
    }
    if (end >= text.size()) break;
    paragraphStart = end + 1;
  }
  return lines;
}

// Takes the string by value so that a moved-in line with nothing to strip passes through without a
// copy of its characters.
QString Stripped(QString line, bool keepTrailingSpaces) {
  if (keepTrailingSpaces) return line;
  qsizetype end = line.size();
  while (end > 0 && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\r' || line.at(end - 1) == u'\n')) --end;
  if (end < line.size()) line.truncate(end);
  return line;
}

// Shortens the text from its end until it fits, measuring again after each step since kerning and
// shaping make widths more than a sum of characters. The result may be empty.
QString CutToWidth(const QString& text, const QFontMetricsF& metrics, double widthRef, bool atWord) {
  QString out = text;
  while (!out.isEmpty() && metrics.horizontalAdvance(out) > widthRef) out.chop(1);
  if (atWord && out.size() < text.size()) {
    const int space = static_cast<int>(out.lastIndexOf(u' '));
    // Without a space after the first position, a single long word keeps its character cut rather
    // than vanishing.
    if (space > 0) out = out.left(space);
  }
  return out;
}

// A path keeps its last segment: the ellipsis replaces as much of what comes
// before it as needed; when even the segment alone is too wide, its end goes.
QString ElidePath(const QString& text, const QFontMetricsF& metrics, double widthRef) {
  const QString ellipsis(QChar(0x2026));
  if (metrics.horizontalAdvance(text) <= widthRef) return text;
  // Either slash counts as a separator, whichever comes last; text with neither gets an ordinary
  // ellipsis at its end.
  const qsizetype separator = std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
  if (separator < 0) return metrics.elidedText(text, Qt::ElideRight, widthRef);
  const QString segment = text.mid(separator);
  // Drops one more character before the separator at each turn: "C:\dir\file.txt" is tried as
  // "C:\dir…\file.txt", then "C:\di…\file.txt", down to "…\file.txt".
  for (qsizetype kept = separator; kept >= 0; --kept) {
    const QString candidate = text.left(kept) + ellipsis + segment;
    if (metrics.horizontalAdvance(candidate) <= widthRef) return candidate;
  }
  return CutToWidth(ellipsis + segment, metrics, widthRef, false);
}

// Expects widthRef in reference pixels, as metrics measures. StringTrimmingNone ends in the
// default case and returns the text whole, even when it is too wide.
QString Trim(const QString& text, const QFontMetricsF& metrics, double widthRef, StringTrimming trimming) {
  const QString ellipsis(QChar(0x2026));
  switch (trimming) {
    case StringTrimmingCharacter: return CutToWidth(text, metrics, widthRef, false);
    case StringTrimmingWord: return CutToWidth(text, metrics, widthRef, true);
    case StringTrimmingEllipsisCharacter: return metrics.elidedText(text, Qt::ElideRight, widthRef);
    case StringTrimmingEllipsisPath: return ElidePath(text, metrics, widthRef);
    case StringTrimmingEllipsisWord: {
      if (metrics.horizontalAdvance(text) <= widthRef) return text;
      // The ellipsis gets its room before the cut, and spaces left at the cut are stripped so that
      // it follows the word directly.
      const double room = widthRef - metrics.horizontalAdvance(ellipsis);
      return Stripped(CutToWidth(text, metrics, std::max(room, 0.0), true), false) + ellipsis;
    }
    default: return text;
  }
}

// Places something of the given size along one axis; used for both left and top. With an extent,
// start is the near edge: start 10, extent 100 and size 40 give 40 for center and 70 for far.
// Without one, start is the anchor itself, giving -10 and -30.
double Align(StringAlignment align, double start, double extent, double size) {
  if (extent > 0) {
    if (align == StringAlignmentCenter) return start + (extent - size) / 2;
    if (align == StringAlignmentFar) return start + extent - size;
    return start;
  }
  if (align == StringAlignmentCenter) return start - size / 2;
  if (align == StringAlignmentFar) return start - size;
  return start;
}

}  // namespace

namespace {

GpReferenceFont MakeReferenceFont(const GpFont& font) {
  // Comes before the first QFont, as Qt needs a QGuiApplication for its font work.
  EnsureGuiApplication();
  QFont reference(font.family.installed);
  reference.setPixelSize(static_cast<int>(kReferencePixels));
  reference.setBold((font.style & FontStyleBold) != 0);
  reference.setItalic((font.style & FontStyleItalic) != 0);
  reference.setUnderline((font.style & FontStyleUnderline) != 0);
  reference.setStrikeOut((font.style & FontStyleStrikeout) != 0);
  reference.setKerning(true);
  const QFontMetricsF metrics(reference);
  // The three figures are stored beside the metrics so that later layouts read plain numbers.
  return {reference, metrics, {metrics.ascent(), metrics.descent(), metrics.lineSpacing()}};
}

}  // namespace

// Fonts and metrics are built once per family and style; building them is most of the cost of
// a short string, and even asking built metrics for a figure looks the font's engine up again.
// Each thread keeps its own; strings mostly come in the font of the last one.
const GpReferenceFont& ReferenceEntry(const GpFont& font) {
  constexpr int kStyleBits = FontStyleBold | FontStyleItalic | FontStyleUnderline | FontStyleStrikeout;
  using Key = std::pair<QString, int>;
  // Entries are never removed and map nodes do not move, so last and the returned references stay
  // valid as later fonts are added, for as long as the thread lives.
  thread_local std::map<Key, GpReferenceFont> entries;
  thread_local const std::pair<const Key, GpReferenceFont>* last = nullptr;
  // Other style bits do not change the font, so they must not make separate entries.
  const int style = font.style & kStyleBits;
  if (last != nullptr && last->first.second == style && SameText(last->first.first, font.family.installed))
    return last->second;
  const Key key{font.family.installed, style};
  auto found = entries.find(key);
  if (found == entries.end()) found = entries.emplace(key, MakeReferenceFont(font)).first;
  last = &*found;
  return found->second;
}

const QFont& ReferenceFont(const GpFont& font) { return ReferenceEntry(font).font; }

double EmInPixels(const GpFont& font, float dpi) {
  return font.unit == UnitWorld ? font.emSize : font.emSize * UnitsToPixels(font.unit, dpi);
}

// Undoes the page's vertical scale, so that the page transform brings the text back to its
// intended size: an em of 16 pixels on a page scaled to 2 pixels per unit is 8 world units.
double EmInWorldUnits(const GpFont& font, const GpGraphics& graphics) {
  if (font.unit == UnitWorld) return font.emSize;
  const double pageY = graphics.pageScale * UnitsToPixels(graphics.pageUnit, graphics.dpiY);  // PageTransform's m22
  return EmInPixels(font, graphics.dpiY) / pageY;
}

GpFontMetrics FontMetricsAt(const GpFont& font, double em) {
  const GpFontMetrics& reference = ReferenceEntry(font).figures;
  // Metrics are taken to grow in proportion to the em, so the reference figures are only scaled,
  // with no font made at the asked size.
  const double scale = em / kReferencePixels;
  return {reference.ascent * scale, reference.descent * scale, reference.lineSpacing * scale};
}

GpTextLayout LayOutText(const QString& text, const GpFont& font, double em, const QRectF& layout,
                        const GpStringFormat& format, GpLayoutUse use) {
  GpTextLayout result;
  // Caller's units per reference pixel. Breaking and trimming work in reference pixels;
  // multiplying by this brings widths and heights back.
  result.scale = em / kReferencePixels;
  const GpReferenceFont& reference = ReferenceEntry(font);
  const QFontMetricsF& metrics = reference.metrics;
  result.ascent = reference.figures.ascent * result.scale;
  result.box = QRectF(layout.topLeft(), QSizeF(0, 0));
  // Empty text keeps the scale, the ascent and a zero-size box at the layout's corner, but has no
  // lines.
  if (text.isEmpty()) return result;

  const Shown shown = ApplyHotkeyPrefix(text, format.hotkeyPrefix);
  // Applied on both sides of a line: an em of 12 gives 2 on each side, so wrapping has 4 less than
  // the layout's width.
  const double padding = format.typographic ? 0.0 : em / 6.0;
  const bool noWrap = (format.flags & StringFormatFlagsNoWrap) != 0;
  const bool widthLimited = layout.width() > 0;
  // A width MeasureString gave back has passed through a float: what measured it must fit it.
  const double widthRef =
      widthLimited ? std::max(layout.width() - 2 * padding, 0.0) / result.scale * (1 + kFloatSlack) + kFloatSlack
                   : kUnlimited;
  // Without a width there is nothing to wrap at, so only the text's own line breaks count.
  const LineRanges lines = BreakLines(shown.text, reference.font, metrics, widthRef, !noWrap && widthLimited);

  const double lineSpacing = reference.figures.lineSpacing * result.scale;
  qsizetype visible = lines.size();
  if (layout.height() > 0) {
    // With the line limit a line must fit whole; otherwise it is enough that it starts above the
    // bottom. At spacing 10 and height 25 that gives two lines or three. The small tolerances keep
    // rounding from dropping a line that fits exactly.
    const bool wholeLinesOnly = (format.flags & StringFormatFlagsLineLimit) != 0;
    visible = 0;
    while (visible < lines.size()) {
      const double top = visible * lineSpacing;
      const double limit = wholeLinesOnly ? top + lineSpacing : top + 1e-9;
      if (limit > layout.height() + 1e-6 && (wholeLinesOnly || top >= layout.height())) break;
      ++visible;
    }
  }
  const bool keepSpaces = (format.flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
  // Drawing left-aligned text without a width limit needs no widths; measuring costs a shaping pass.
  const bool needWidths = use == GpLayoutUse::Measure || widthLimited || format.align != StringAlignmentNear;
  double widest = 0;
  for (qsizetype i = 0; i < visible; ++i) {
    GpTextLine line;
    // The last visible line, with more text following it. It takes all the rest of the text, not
    // just its own range, so that Trim can see something was left out and end it with an ellipsis.
    const bool cutOff = i + 1 == visible && visible < lines.size();
    const bool whole = lines[i].start == 0 && lines[i].length == shown.text.size();
    QString content = whole ? shown.text : shown.text.mid(lines[i].start, cutOff ? -1 : lines[i].length);
    // The rest is set on one line, so its breaks become spaces.
    if (cutOff) content.replace(u'\n', u' ');
    content = Stripped(std::move(content), keepSpaces);
    // Where widths are not needed the line's width stays 0; near alignment never uses it to place
    // the text.
    double widthInRef = needWidths ? metrics.horizontalAdvance(content) : 0.0;
    if ((cutOff || widthInRef > widthRef) && widthLimited) {
      content = Trim(content, metrics, widthRef, format.trimming);
      widthInRef = metrics.horizontalAdvance(content);
    }
    line.text = std::move(content);
    line.width = widthInRef * result.scale;
    // Turns the index in the shown text into one in this line: hot key 7 in a line starting at 5
    // gives 2. An index outside the trimmed line is dropped, as the key belongs to another line or
    // was cut off.
    const int underline = shown.underline - lines[i].start;
    if (shown.underline >= 0 && underline >= 0 && underline < line.text.size()) line.underline = underline;
    widest = std::max(widest, line.width);
    result.lines.push_back(std::move(line));
  }

  const double textHeight = visible * lineSpacing;
  const double boxWidth = widest > 0 ? widest + 2 * padding : 0.0;
  // The block of visible lines is aligned as a whole, so text taller than the layout may start
  // above it when centered or far.
  const double top = Align(format.lineAlign, layout.y(), layout.height(), textHeight);
  for (qsizetype i = 0; i < result.lines.size(); ++i) {
    // The line is aligned together with its padding, then the text starts after the left part: 40
    // wide with padding 2, far in a width of 100 from 0, gives 56 + 2 = 58 and ends at 98.
    const double left = Align(format.align, layout.x(), layout.width(), result.lines[i].width + 2 * padding) + padding;
    result.lines[i].origin = QPointF(left, top + i * lineSpacing);
  }
  // The box is held to the layout's height while the line origins are not. Three lines of 10
  // centered in a height of 25 from 0 start at -2.5, but the box runs from 0 to 25.
  const double shownHeight = layout.height() > 0 ? std::min(textHeight, layout.height()) : textHeight;
  const double boxTop = layout.height() > 0 ? std::max(top, layout.y()) : top;
  result.box = QRectF(Align(format.align, layout.x(), layout.width(), boxWidth), boxTop, boxWidth, shownHeight);
  result.linesFilled = static_cast<int>(visible);
  result.codepointsFitted =
      visible < lines.size() ? shown.SourceOf(lines[visible].start) : static_cast<int>(text.size());
  return result;
}
