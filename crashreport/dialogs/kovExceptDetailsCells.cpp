/*
 * Cuts one tab-separated row into exactly one cell per column, padding with empty cells when the
 * row has too few. With two columns, "a", "b" and "c" between tabs give "a" and "b", tab, "c".
 */
#include "crashreport/dialogs/kovExceptDetailsCells.h"

#include "crashreport/foundation/kovStrings.h"

namespace {

String CellText(String cell, const TColumn& column) {
  cell = TrimBlanks(cell);
  // Moving on by 2 skips both the inserted "&" and the original; a smaller step would find the
  // same one again without end.
  for (size_t at = cell.find(u'&'); at != String::npos; at = cell.find(u'&', at + 2)) cell.insert(at, 1, u'&');
  return column.upperCase ? UpperTextW(cell) : cell;
}

}  // namespace

std::vector<String> DetailsCells(const String& captions, const TColumns& columns) {
  const String text = captions.starts_with(u">>") ? String(u">>") : captions;
  std::vector<String> cells;
  size_t start = 0;
  for (size_t column = 0; column < columns.size(); ++column) {
    const bool last = column + 1 == columns.size();
    const size_t tab = last || start >= text.size() ? String::npos : text.find(u'\t', start);
    const size_t end = tab == String::npos ? text.size() : tab;
    cells.push_back(CellText(start < text.size() ? text.substr(start, end - start) : String(), columns[column]));
    start = tab == String::npos ? text.size() : tab + 1;
  }
  return cells;
}
