// The call-stack page's columns and rows, from the analysed parts of the text.
#include <array>

#include "crashreport/dialogs/kovExceptDetailsStack.h"

namespace {

using TFieldOf = int32_t TPiece::*;

struct TStackColumn {
  const char16_t* caption;
  TFieldOf field;
};

// This order is the order of the list's columns. The header and the rows both follow it, so a new
// entry needs no change elsewhere in the row code.
constexpr std::array<TStackColumn, 6> kStackColumns{{
    {u"|^ rel.", &TPiece::relAddrCol},
    {u"|module", &TPiece::moduleCol},
    {u"|unit", &TPiece::unitCol},
    {u"| line", &TPiece::lineCol},
    {u"| rel.", &TPiece::relLineCol},
    {u"|function", &TPiece::funcCol},
}};

// One piece with the field is enough to show the column; rows of the other pieces get an empty
// cell there.
bool AnyPieceHasColumn(const TDAPiece& pieces, TFieldOf field) {
  for (const TPiece& piece : pieces) {
    if (piece.*field > 0) return true;
  }
  return false;
}

// From position cols[from - 1] up to position cols[until - 1]; to the end without until.
String CellText(const String& line, const TDAInteger& cols, int32_t from, int32_t until) {
  // Unlike FieldOf, this includes the character at the position itself: with cols {10, 20}, from 1
  // until 2 gives offsets 9 to 18.
  const size_t first = static_cast<size_t>(cols[static_cast<size_t>(from - 1)] - 1);
  if (first >= line.size()) return {};
  size_t end = line.size();
  if (until > 0 && static_cast<size_t>(until) <= cols.size()) {
    end = std::min(end, static_cast<size_t>(cols[static_cast<size_t>(until - 1)] - 1));
  }
  return end > first ? line.substr(first, end - first) : String();
}

void AppendColumnText(String& captions, const String& line, const TPiece& piece, int32_t f, int32_t until) {
  // The tab is added even when the piece lacks the field, or later cells would slip under the
  // wrong captions.
  captions += u'\t';
  if (f > 0 && static_cast<size_t>(f) <= piece.cols.size()) captions += CellText(line, piece.cols, f, until);
}

String DataRow(const String& line, const TPiece& piece, const std::vector<TFieldOf>& shown) {
  // With no columns found, the whole line becomes the address cell.
  if (piece.cols.empty()) return line;
  String captions = line.substr(0, std::min(line.size(), static_cast<size_t>(piece.cols[0] - 1)));
  for (const TFieldOf field : shown) {
    const int32_t f = piece.*field;
    // The module cell runs on to the unit, taking in positions between them: with module 1 and
    // unit 3 it covers cols[0] up to cols[2].
    const bool moduleUpToUnit = field == &TPiece::moduleCol && piece.unitCol > 0;
    // The function is the last field and runs to the line's end: a name may hold blanks.
    const int32_t until = field == &TPiece::funcCol ? 0 : moduleUpToUnit ? piece.unitCol : f + 1;
    AppendColumnText(captions, line, piece, f, until);
  }
  return captions;
}

}  // namespace

// All pieces are analysed before the first row is made, since the columns shown depend on all of
// them.
void PrepareCallStackView(TDetailsView& view, const String& content) {
  TDAPiece pieces = SplitStackPieces(content);
  for (TPiece& piece : pieces) AnalyzeStackPiece(piece);
  String captions = u"^address";
  std::vector<TFieldOf> shown;
  for (const TStackColumn& column : kStackColumns) {
    if (!AnyPieceHasColumn(pieces, column.field)) continue;
    captions += column.caption;
    shown.push_back(column.field);
  }
  SetColumnHeaders(view.columns, captions);
  // True while the next ">>" line counts as a title: at the start, unless the text reports an
  // internal error, and after an empty line. A ">> created" line straight after data rows is
  // therefore drawn as a plain grey line.
  bool title = !content.starts_with(u">> internal error");
  for (const TPiece& piece : pieces) {
    for (const String& line : ReportLines(piece.str)) {
      const String text = TrimBlanks(line);
      if (text.empty() || text.starts_with(u">>")) {
        view.items.push_back({text, kWhite, title});
        title = text.empty();
        continue;
      }
      title = false;
      // Cut from the untrimmed line, because the positions count from its start. Colour 0 lets the
      // painter stripe the columns.
      view.items.push_back({DataRow(line, piece, shown), 0, false});
    }
  }
}
