/*
 * Renders header and section pairs into one text and serves it as an exception's bug report. The
 * report is built without holding the object's lock; a change number read beforehand decides
 * whether the result may be cached.
 */
#include "crashreport/core/kovReportText.h"

#include <algorithm>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovFieldPairs.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// Line breaks of a header value become one blank; runs of blanks shrink to one.
String OneLine(String value) {
  ReplaceEveryW(value, u"\r\n", u" ");
  ReplaceEveryW(value, u"\r", u" ");
  ReplaceEveryW(value, u"\n", u" ");
  ReplaceEveryW(value, u"  ", u" ", true);
  return value;
}

// Splits at CR LF, CR or LF and trims blanks and control characters from line ends. An empty line
// becomes ".", so "a\r\n\r\nb" gives "a", ".", "b", and empty content gives a single ".".
std::vector<String> ContentLines(const String& content) {
  std::vector<String> lines;
  size_t start = 0;
  // i runs one past the end so that the last line, which has no break after it, is stored too.
  for (size_t i = 0; i <= content.size(); ++i) {
    if (i < content.size() && content[i] != u'\r' && content[i] != u'\n') continue;
    String line = content.substr(start, i - start);
    while (!line.empty() && line.back() <= 32) line.pop_back();
    lines.push_back(line.empty() ? String(u".") : line);
    if (i + 1 < content.size() && content[i] == u'\r' && content[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return lines;
}

String Unit(int64_t count, const char16_t* unit) {
  if (count == 0) return {};
  return FmtDecInt64W(count) + u" " + unit + (count == 1 ? u" " : u"s ");
}

}  // namespace

String RenderBugReport(const TReportPairs& header, const TReportPairs& sections) {
  size_t width = 0;
  for (const auto& [name, value] : header) width = std::max(width, name.size());
  std::vector<String> lines;
  for (const auto& [name, value] : header)
    lines.push_back(name + String(width - name.size(), u' ') + u": " + OneLine(value));
  for (const auto& [name, content] : sections) {
    lines.push_back({});
    // A title that already holds a colon anywhere gets no second one.
    lines.push_back(name.find(u':') != String::npos ? name : name + u":");
    for (const String& line : ContentLines(content)) lines.push_back(line);
  }
  String text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  return text;
}

String DurationText(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  // Only the two largest units are shown: 93784 seconds are 1 day, 2 hours, 3 minutes and 4
  // seconds, and give "1 day 2 hours ".
  const int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
  if (days > 0) return Unit(days, u"day") + Unit(hours, u"hour");
  if (hours > 0) return Unit(hours, u"hour") + Unit(minutes, u"minute");
  return Unit(minutes, u"minute") + Unit(seconds % 60, u"second");
}

String TIKEException::GetBugReport(bool mustBeComplete, int32_t timeoutMs) {
  uint64_t changeNumber = 0;
  String cached;
  {
    std::lock_guard lock(FSection);
    changeNumber = FCorrectBugReportNo;
    cached = FBugReport;
  }
  // With report creation off, the cached text is returned even if empty. Otherwise it serves
  // unless the caller needs a complete report and this one is not complete yet.
  if (!FCreateBugReport || (!cached.empty() && (!mustBeComplete || FComplete))) return cached;
  IKEFields header = GetBugReportHeader();
  IKEFields sections = GetBugReportSections();
  if (!FComplete && mustBeComplete) {
    if (FDontCompleteYet) {
      // Cleared before the work starts, so a nested call does not start the completion a second
      // time.
      FDontCompleteYet = false;
      CompleteBugReport();
    } else if (!MustHandleInPlace(250)) {
      WaitForCompletion(timeoutMs);
    }
  }
  const String text = RenderBugReport(FieldPairs(*header), FieldPairs(*sections));
  std::lock_guard lock(FSection);
  // A different number means the report changed while this text was built. The caller still gets
  // the text, but it is not kept for later calls.
  if (FCorrectBugReportNo == changeNumber) FBugReport = text;
  return text;
}
