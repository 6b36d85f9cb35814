#pragma once
// Private: the memo's own line wrapping, where the desktop's multi-line edit wraps.
#include <QPlainTextDocumentLayout>
#include <QString>
#include <vector>

class QPlainTextEdit;

// The end of each wrapped line of text: after spaces, after a hyphen between
// words, else (a word longer than the line) after the characters that fit.
// x[i] is the offset of position i on one unwrapped line; spaces ending a line
// hang past width.
std::vector<int> WrappedLineEnds(const QString& text, const std::vector<qreal>& x, qreal width);

// The plain text edit's layout with those lines instead of the widget's own
// breaking (which also breaks after "/", inside "kB/s").
class TMemoLayout : public QPlainTextDocumentLayout {
 public:
  TMemoLayout(QTextDocument* document, const QWidget* viewport);
  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  bool Wraps() const;
  bool LaidOut(const QTextBlock& block) const;
  void LayOut(const QTextBlock& block);

  const QWidget* FViewport;
};

// Puts a memo's document with TMemoLayout into edit.
void UseMemoLayout(QPlainTextEdit& edit);

// A line as edit shows it: where it starts in the memo's text (lines ending in
// CR LF) and its characters, without the line break.
struct TShownLine {
  int Start = 0;
  int Length = 0;
};
std::vector<TShownLine> ShownLines(const QPlainTextEdit& edit);
