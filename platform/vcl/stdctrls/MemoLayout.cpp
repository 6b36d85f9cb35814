#include "platform/vcl/stdctrls/MemoLayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <climits>

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// A line may start at position i: after spaces, or after a hyphen joining two words.
bool MayStartLine(const QString& text, int i) {
  const QChar before = text[i - 1];
  if (IsBlank(before)) return !IsBlank(text[i]);
  return before == u'-' && i >= 2 && text[i - 2].isLetterOrNumber() && text[i].isLetterOrNumber();
}

// The characters of a word too long for any line that fit from start, at least one.
int CharactersThatFit(const QString& text, int start, int overflow) {
  int end = std::max(overflow, start + 1);
  if (end < text.size() && text[end - 1].isHighSurrogate()) end += end - 1 > start ? -1 : 1;
  return end;
}

int LineEnd(const QString& text, const std::vector<qreal>& x, int start, qreal width) {
  const auto at = [&](int i) { return x[static_cast<size_t>(i)]; };
  int lastBreak = -1;
  for (int i = start; i < text.size(); ++i) {
    if (!IsBlank(text[i]) && at(i + 1) - at(start) > width)
      return lastBreak > start ? lastBreak : CharactersThatFit(text, start, i);
    if (i + 1 < text.size() && MayStartLine(text, i + 1)) lastBreak = i + 1;
  }
  return static_cast<int>(text.size());
}

// The offset of every position of text on one line in font.
std::vector<qreal> Offsets(const QString& text, const QFont& font) {
  QTextLayout unwrapped(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  unwrapped.setTextOption(option);
  unwrapped.beginLayout();
  QTextLine line = unwrapped.createLine();
  if (line.isValid()) line.setLineWidth(INT_MAX);
  unwrapped.endLayout();
  std::vector<qreal> x(static_cast<size_t>(text.size()) + 1, 0);
  for (int i = 1; line.isValid() && i <= text.size(); ++i) x[static_cast<size_t>(i)] = line.cursorToX(i);
  return x;
}

// The line holding exactly the characters up to end: a column count would count a ligature as
// one, and a width rounds, so the width grows until they are in.
void FitLine(QTextLine& line, const std::vector<qreal>& x, int end) {
  const int start = line.textStart();
  qreal width = std::max<qreal>(0.5, x[static_cast<size_t>(end)] - x[static_cast<size_t>(start)] + 0.5);
  line.setLineWidth(width);
  for (int grown = 0; line.textStart() + line.textLength() < end && grown < 8; ++grown) line.setLineWidth(++width);
}

}  // namespace

std::vector<int> WrappedLineEnds(const QString& text, const std::vector<qreal>& x, qreal width) {
  std::vector<int> ends;
  for (int start = 0; start < text.size(); start = ends.back()) ends.push_back(LineEnd(text, x, start, width));
  if (ends.empty()) ends.push_back(0);
  return ends;
}

TMemoLayout::TMemoLayout(QTextDocument* document, const QWidget* viewport)
    : QPlainTextDocumentLayout(document), FViewport(viewport) {}

bool TMemoLayout::Wraps() const { return document()->defaultTextOption().wrapMode() != QTextOption::NoWrap; }

// The widget's own layout leaves the document's wrap mode on the block; this one wraps anywhere
// at the ends it chose.
bool TMemoLayout::LaidOut(const QTextBlock& block) const {
  const QTextLayout* layout = block.layout();
  return layout->lineCount() > 0 && layout->textOption().wrapMode() == QTextOption::WrapAnywhere;
}

QRectF TMemoLayout::blockBoundingRect(const QTextBlock& block) const {
  if (block.isValid() && Wraps() && !LaidOut(block)) const_cast<TMemoLayout*>(this)->LayOut(block);
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TMemoLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  if (!Wraps()) return;
  const QTextBlock last = document()->findBlock(from + charsAdded);
  for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
    if (block.layout()->lineCount() > 0 && !LaidOut(block)) LayOut(block);
    if (block == last) break;
  }
}

void TMemoLayout::LayOut(const QTextBlock& block) {
  QTextDocument& document = *this->document();
  const qreal margin = document.documentMargin();
  const qreal width = std::max<qreal>(1, FViewport->width() - 2 * margin);
  const QString text = block.text();
  const QFont font = document.defaultFont();
  QTextLayout& layout = *block.layout();
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  const std::vector<qreal> x = Offsets(text, font);
  for (int end : WrappedLineEnds(text, x, width)) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    FitLine(line, x, end);
    line.setPosition(QPointF(margin, height));
    height += line.height();
  }
  layout.endLayout();
  const int shownBefore = document.lineCount();
  const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout.lineCount() : 0);
  if (document.lineCount() != shownBefore) {
    emit documentSizeChanged(documentSize());
    emit update(QRectF(0., -margin, 1000000000., 1000000000.));
  }
}

void UseMemoLayout(QPlainTextEdit& edit) {
  auto* document = new QTextDocument(&edit);
  document->setDocumentLayout(new TMemoLayout(document, edit.viewport()));
  edit.setDocument(document);
}

std::vector<TShownLine> ShownLines(const QPlainTextEdit& edit) {
  std::vector<TShownLine> shown;
  QTextDocument& document = *edit.document();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    document.documentLayout()->blockBoundingRect(block);
    // Positions count each line break as CR LF, the document's as one character.
    const int blockStart = block.position() + block.blockNumber();
    const QTextLayout& layout = *block.layout();
    for (int i = 0; i < layout.lineCount(); ++i)
      shown.push_back({blockStart + layout.lineAt(i).textStart(), layout.lineAt(i).textLength()});
  }
  return shown;
}
