/*
 * Cuts the call-stack text into pieces that share one column layout and works out what each column
 * holds. SplitStackPieces separates the thread sections and lets SplitThreadPieces cut them again
 * at their ">> created" lines; AnalyzeStackPiece then handles one piece at a time. It guesses from
 * the contents: a relative address first, then a line number column, then name columns, and last
 * the mere number of positions. Positions in cols count from 1, and field f belongs to cols[f -
 * 1], with the address as field 0.
 */
#include "crashreport/dialogs/kovExceptDetailsStack.h"

#include <algorithm>

#include "crashreport/foundation/kovStrings.h"

namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The field's text in a line: offsets cols[f-1] up to cols[f] - 2 (field 0 from the start).
String FieldOf(const String& line, const TDAInteger& cols, int32_t f) {
  // With cols {10, 20}, field 1 is offsets 10 to 18: the character at position 10 itself, offset
  // 9, is left out.
  const size_t first = f == 0 ? 0 : static_cast<size_t>(cols[static_cast<size_t>(f - 1)]);
  const size_t end =
      static_cast<size_t>(f) < cols.size() ? static_cast<size_t>(cols[static_cast<size_t>(f)] - 1) : line.size();
  if (first >= line.size()) return {};
  return line.substr(first, std::min(end, line.size()) - first);
}

// f must be at least 1. Lines that end before the field are skipped by the column tests, so they
// cannot rule a column out.
bool Reaches(const String& line, const TDAInteger& cols, int32_t f) {
  return static_cast<size_t>(cols[static_cast<size_t>(f - 1)]) < line.size();
}

std::vector<String> DataLines(const String& text) {
  std::vector<String> lines;
  for (const TLine& line : SplitReportLines(text)) {
    // Title lines have no positive len, a fact SplitThreadPieces relies on too, so they take no
    // part in the column tests.
    if (line.len > 0) lines.push_back(LineText(text, line));
  }
  return lines;
}

// Two positions are needed so that field 1 has an end. "+1a4" passes; one line with anything else
// in the field, even a trailing blank, rules the column out.
bool HasRelativeAddress(const std::vector<String>& lines, const TDAInteger& cols) {
  if (cols.size() < 2) return false;
  for (const String& line : lines) {
    if (line.size() < static_cast<size_t>(cols[1] - 1)) continue;
    const String field = FieldOf(line, cols, 1);
    if (field.empty() || field[0] != u'+') return false;
    if (!std::all_of(field.begin() + 1, field.end(), IsHexDigit)) return false;
  }
  return true;
}

// Leading blanks are allowed: "  123" passes, "12 " does not. A field of blanks alone passes as
// well, which is why IsLineNumberColumn also asks for a digit somewhere.
bool IsLineNumberField(const String& field) {
  const size_t digits = field.find_first_not_of(u' ');
  return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(std::min(digits, field.size())), field.end(), IsDigit);
}

bool IsLineNumberColumn(const std::vector<String>& lines, const TDAInteger& cols, int32_t f) {
  bool anyDigit = false;
  for (const String& line : lines) {
    if (!Reaches(line, cols, f)) continue;
    const String field = FieldOf(line, cols, f);
    if (!IsLineNumberField(field)) return false;
    anyDigit = anyDigit || field.find_first_not_of(u' ') != String::npos;
  }
  return anyDigit;
}

// Capitals are not accepted, so the text must be in lower case, as NameFieldText returns it.
bool IsIdentifier(const String& text) {
  if (text.empty() || IsDigit(text[0])) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'z') || c == u'_'; });
}

// Reduces a name to what IsIdentifier can judge: " Unit1.obj" becomes "unit1" and "TForm1.Click"
// becomes "tform1click". The ".obj" has to go before the dots, or its letters would stay behind.
String NameFieldText(String text) {
  const size_t first = text.find_first_not_of(u' ');
  text = first == String::npos ? String() : text.substr(first, text.find_last_not_of(u' ') + 1 - first);
  text = LowerTextW(text);
  for (size_t at = text.find(u".obj"); at != String::npos; at = text.find(u".obj")) text.erase(at, 4);
  std::erase_if(text, [](char16_t c) { return c == u'.' || c == u':'; });
  return text;
}

bool IsNameColumn(const std::vector<String>& lines, const TDAInteger& cols, int32_t f) {
  for (const String& line : lines) {
    if (!Reaches(line, cols, f)) continue;
    const String text = NameFieldText(FieldOf(line, cols, f));
    const bool ok = text.empty() || IsIdentifier(text) || text.starts_with(u"public%") || text.starts_with(u"segment%");
    if (!ok) return false;
  }
  return true;
}

bool FindLineColumn(TPiece& piece, const std::vector<String>& lines) {
  const int32_t last = static_cast<int32_t>(piece.cols.size()) - 1;
  for (int32_t i = piece.relAddrCol > 0 ? 3 : 2; i <= last; ++i) {
    const int32_t f = i + 1;
    if (!IsLineNumberColumn(lines, piece.cols, f)) continue;
    piece.lineCol = f;
    piece.unitCol = f - 1;
    const int32_t after = static_cast<int32_t>(piece.cols.size()) - f;
    if (after >= 2) {
      piece.relLineCol = f + 1;
      piece.funcCol = f + 2;
    } else if (after == 1) {
      piece.funcCol = f + 1;
    }
    return true;
  }
  return false;
}

// Takes the first field after the module that looks like names. If exactly one field follows, the
// two are unit and function: three positions without a relative address give 2 and 3. Otherwise
// the field found is the function.
void FindNameColumns(TPiece& piece, const std::vector<String>& lines) {
  const int32_t count = static_cast<int32_t>(piece.cols.size());
  for (int32_t j = piece.relAddrCol > 0 ? 2 : 1; j < count; ++j) {
    const int32_t f = j + 1;
    if (!IsNameColumn(lines, piece.cols, f)) continue;
    if (count - j == 2) {
      piece.unitCol = f;
      piece.funcCol = f + 1;
    } else {
      piece.funcCol = f;
    }
    return;
  }
}

// A position that only one of several lines reaches is no column: the blanks of
// one long name (a running program's function with its parameters) make it.
void DropLoneLinePositions(TPiece& piece, const std::vector<String>& lines) {
  // In a piece of one line no position could be reached twice, so all would be lost.
  if (lines.size() < 2) return;
  std::erase_if(piece.cols, [&](int32_t position) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const String& line) { return line.size() > static_cast<size_t>(position); }) < 2;
  });
}

TPiece PieceOf(const String& text) {
  TPiece piece;
  piece.str = text;
  return piece;
}

}  // namespace

// Works from the last line back, so cutting the tail off rest leaves the earlier offsets valid.
// The pieces collect in reverse and are turned round at the end; a text without such a title comes
// back as one piece.
TDAPiece SplitThreadPieces(const String& text) {
  TDAPiece pieces;
  String rest = text;
  const TDALine lines = SplitReportLines(text);
  for (size_t n = lines.size() >= 2 ? lines.size() - 1 : 0; n-- > 0;) {
    const TLine& next = lines[n + 1];
    const size_t start = static_cast<size_t>(next.start - 1);
    if (lines[n].len > 0 && next.len <= 0 && StartsWithNoCase(text, start, u">> created")) {
      pieces.push_back(PieceOf(rest.substr(start)));
      // The line break before the title goes too: a title at offset 40 leaves offsets 0 to 37.
      rest.erase(start - 2);
    }
  }
  pieces.push_back(PieceOf(rest));
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

TDAPiece SplitStackPieces(const String& text) {
  TDAPiece pieces;
  size_t from = 0;
  // A section keeps its closing empty line; the next starts at its title.
  for (size_t at = text.find(u"\r\n\r\n>>"); at != String::npos; at = text.find(u"\r\n\r\n>>", from)) {
    // For "a\r\n\r\n>> b" the pieces are "a\r\n" and ">> b".
    for (TPiece& piece : SplitThreadPieces(text.substr(from, at + 2 - from))) pieces.push_back(std::move(piece));
    from = at + 4;
  }
  for (TPiece& piece : SplitThreadPieces(text.substr(from))) pieces.push_back(std::move(piece));
  return pieces;
}

void AnalyzeStackPiece(TPiece& piece) {
  // The order counts: stray positions must be gone before fields are numbered, and a relative
  // address moves the module from field 1 to 2 before its number is checked against the positions
  // left.
  piece.cols = DetectTextColumns(piece.str, SplitReportLines(piece.str), false);
  const std::vector<String> lines = DataLines(piece.str);
  DropLoneLinePositions(piece, lines);
  if (HasRelativeAddress(lines, piece.cols)) {
    piece.relAddrCol = 1;
    piece.moduleCol = 2;
  }
  if (static_cast<int32_t>(piece.cols.size()) < piece.moduleCol) piece.moduleCol = -1;
  if (!FindLineColumn(piece, lines)) FindNameColumns(piece, lines);
  if (piece.unitCol >= 0 || piece.funcCol >= 0) return;
  if (piece.relAddrCol > 0) {
    // The module is field 2 and the function, the last field, runs to the line's end
    // (a name with blanks, as the running program's are, makes more positions).
    if (piece.cols.size() >= 3) piece.funcCol = 3;
  } else if (piece.cols.size() == 3) {
    // Without other clues, three positions are read as module, unit and function, and two as
    // module and function.
    piece.unitCol = 2;
    piece.funcCol = 3;
  } else if (piece.cols.size() == 2) {
    piece.funcCol = 2;
  }
}
