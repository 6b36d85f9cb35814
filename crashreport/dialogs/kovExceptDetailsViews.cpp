/*
 * Turns one section of a bug report into the columns and rows of a TDetailsView that the caller
 * passes in. The formatters for known sections bring their own captions and cut the lines at fixed
 * or detected character positions, or put tabs between the cells. PrepareAutoView instead judges
 * from the text itself whether a table suits it. A formatter that returns early leaves the columns
 * empty, which is how it asks for plain text. Some of them append to the rows already in the view,
 * so it should come in empty; nothing is kept between calls.
 */
#include "crashreport/dialogs/kovExceptDetailsViews.h"

#include <algorithm>

namespace {

// Columns from captions, rows cut at the positions of a column detection.
void DetectedTable(TDetailsView& view, const String& captions, const String& content) {
  String text = content;
  // Detection and cutting work on the same local copy, so the positions belong to the text that
  // SetListItems cuts.
  const TDAInteger positions = DetectTextColumns(text, SplitReportLines(text), true);
  SetColumnHeaders(view.columns, captions);
  SetListItems(view.items, text, positions, view.columns.size());
}

// The number of cut positions tells which optional columns the report has; a line cut at n places
// has n + 1 cells, so 3 positions go with four captions. Other counts give nullptr and the caller
// makes no table.
const char16_t* ProcessCaptions(size_t positions) {
  switch (positions) {
    case 3: return u"^id|file name|priority|path";
    case 4: return u"^id|file name|session|priority|path";
    case 5: return u"^id|file name|gdi objects|user objects|priority|path";
    case 6: return u"^id|file name|session|gdi objects|user objects|priority|path";
    default: return nullptr;
  }
}

// The search goes on behind the inserted text, so a replacement may contain the searched text: ";"
// becomes "\t;" once and is not found again. The searched text must not be empty.
void ReplaceAll(String& text, const String& what, const String& with) {
  for (size_t at = text.find(what); at != String::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

bool StartsWith(const String& text, const String& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// 1-based position of the current-instruction marker, 0 without one.
int32_t DisassemblyMarker(const String& content) {
  // The first line with a '>' among its first 26 characters decides for the whole listing; a '>'
  // further right, as in a comment, does not count.
  for (const String& line : ReportLines(content)) {
    if (line.empty()) continue;
    const size_t marker = line.substr(0, 26).find(u'>');
    if (marker != String::npos) return static_cast<int32_t>(marker + 1);
  }
  return 0;
}

TItem DisassemblyRow(String line, const TDAInteger& cells, int32_t marker) {
  TItem item;
  // Cell positions are 1-based, and the character there is overwritten by the tab, not moved.
  // Position 9 is index 8, the place right after an eight-digit address. Lines too short for a
  // position stay as they are.
  for (const int32_t p : cells) {
    if (p >= 1 && static_cast<size_t>(p) <= line.size()) line[static_cast<size_t>(p - 1)] = u'\t';
  }
  const size_t at = static_cast<size_t>(marker);
  // Both the marker and the blank in the same place on other lines become a no-break space, so the
  // code stays aligned. The colour must be chosen before the '>' is overwritten.
  if (marker > 0 && at < line.size() && (line[at - 1] == u' ' || line[at - 1] == u'>')) {
    if (line[at - 1] == u'>') item.forceColor = kCurrentLineColor;
    line[at - 1] = kNoBreakSpace;
  }
  const size_t separator = line.find(u"; --");
  // Shortens a dashed separator by up to 28 characters and keeps its "; "; erase stops at the end
  // of a shorter line.
  if (separator != String::npos) line.erase(separator + 2, 28);
  item.captions = line;
  return item;
}

// Blank lines pass, as do lines whose first non-blank is '+' or '-'. A '!' counts just in the
// first column of the first line.
bool IsMonoLine(const String& line, bool first) {
  const size_t at = line.find_first_not_of(u' ');
  if (at == String::npos) return true;
  const char16_t c = line[at];
  return c == u'+' || c == u'-' || (first && at == 0 && c == u'!');
}

// Title lines take no part.
bool IsMonoText(const String& content) {
  const TDALine lines = SplitReportLines(content);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].len > 0 && !IsMonoLine(LineText(content, lines[i]), i == 0)) return false;
  }
  return true;
}

// A table needs at least two lines and more than five short lines for each one over 80 characters:
// 2 long lines need 11 short ones, as 10 < 11. A leading "^" forces the table whatever the
// lengths.
bool FitsTable(const String& content) {
  int32_t longLines = 0;
  int32_t shortLines = 0;
  for (const TLine& line : SplitReportLines(content)) (line.len > 80 ? longLines : shortLines)++;
  return (longLines + shortLines > 1 && 5 * longLines < shortLines) || StartsWith(content, u"^");
}

size_t MostTabs(const String& content) {
  size_t most = 0;
  for (const String& line : ReportLines(content)) {
    most = std::max<size_t>(most, static_cast<size_t>(std::count(line.begin(), line.end(), u'\t')));
  }
  return most;
}

// The first row's tab-separated captions name the columns, then the row goes.
void TakeHeaderRow(TDetailsView& view) {
  if (view.items.empty()) return;
  String header = view.items.front().captions;
  if (StartsWith(header, u"^")) header.erase(0, 1);
  std::replace(header.begin(), header.end(), u'\t', u'|');
  TColumns captions;
  SetColumnHeaders(captions, header);
  for (size_t i = 0; i < view.columns.size() && i < captions.size(); ++i) view.columns[i] = captions[i];
  view.items.erase(view.items.begin());
}

void ColourMonoRows(TDetailsView& view) {
  for (TItem& item : view.items) {
    if (StartsWith(item.captions, u"+")) item.forceColor = kBlueStripe;
    if (StartsWith(item.captions, u"!")) item.forceColor = kRedStripe;
  }
  // The '!' of the first row goes after the colouring, which still needs it.
  if (!view.items.empty() && StartsWith(view.items.front().captions, u"!")) {
    view.items.front().captions.erase(0, 1);
  }
}

// Swapping the first blank for a no-break space makes an indented line no longer start with a
// space, while its length stays the same. It also keeps an indented '+' out of the colouring.
String KeepIndentation(const String& content) {
  std::vector<String> lines = ReportLines(content);
  String text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == u' ') lines[i][0] = kNoBreakSpace;
    text += (i ? u"\r\n" : u"") + lines[i];
  }
  return text;
}

}  // namespace

void PrepareGeneralView(TDetailsView& view, const String& content) {
  SetColumnHeaders(view.columns, u"description|value");
  for (const String& line : ReportLines(content)) view.items.push_back({line, 0, false});
}

void PrepareRegistersView(TDetailsView& view, const String& content) {
  view.mono = true;
  DetectedTable(view, u"reg.|content", content);
}

void PrepareDumpView(TDetailsView& view, const String& content) {
  view.mono = true;
  SetColumnHeaders(view.columns, u"address|data - hexadecimal|data - chars");
  // Two cut positions make the three columns; unlike the detected tables, this one relies on the
  // dump's fixed line format.
  SetListItems(view.items, content, {10, 61}, view.columns.size());
}

void PrepareModulesView(TDetailsView& view, const String& content) {
  DetectedTable(view, u"^handle|file name| version|path", content);
}

void PrepareProcessesView(TDetailsView& view, const String& content) {
  String text = content;
  const TDAInteger positions = DetectTextColumns(text, SplitReportLines(text), true);
  const char16_t* captions = ProcessCaptions(positions.size());
  if (!captions) return;
  SetColumnHeaders(view.columns, captions);
  SetListItems(view.items, text, positions, view.columns.size());
}

void PrepareDisassemblyView(TDetailsView& view, const String& content) {
  view.mono = true;
  const int32_t marker = DisassemblyMarker(content);
  // A marker at position 11 or later leaves room for a line number after the address, so a second
  // cut goes just before it: marker 16 gives cuts at 9 and 15 and four columns. With a smaller
  // marker, or 0 for none, there are three.
  const TDAInteger cells = marker < 11 ? TDAInteger{9} : TDAInteger{9, marker - 1};
  SetColumnHeaders(view.columns, marker < 11 ? u"address|asm code|comments" : u"address|line|asm code|comments");
  String text = content;
  // Dashed separators are hidden behind '#' while the other semicolons get a tab that starts the
  // comments column, then they are restored. Without this detour the separators would be split
  // into cells too.
  ReplaceAll(text, u"; --", u"# --");
  ReplaceAll(text, u";", u"\t;");
  ReplaceAll(text, u"# --", u"; --");
  for (const String& line : ReportLines(text)) view.items.push_back(DisassemblyRow(TrimBlanks(line), cells, marker));
}

void PrepareAutoView(TDetailsView& view, const String& content) {
  // Set before the table test, so text that is not shown as a table still gets its fixed-pitch
  // font.
  view.mono = IsMonoText(content);
  if (!FitsTable(content)) return;
  view.showHeaders = StartsWith(content, u"^");
  String text = content;
  TDAInteger positions;
  size_t columns = 1;
  // Mono text stays in one column. Other text is cut at its tabs if it has them, with the fullest
  // line setting the column count, and at detected positions if not.
  if (view.mono) {
    text = KeepIndentation(content);
  } else if (text.find(u'\t') == String::npos) {
    positions = DetectTextColumns(text, SplitReportLines(text), true);
    columns += positions.size();
  } else {
    columns += MostTabs(text);
  }
  view.columns.resize(columns);
  SetListItems(view.items, text, positions, columns);
  if (view.showHeaders) TakeHeaderRow(view);
  if (view.mono) ColourMonoRows(view);
}
