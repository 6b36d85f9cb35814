/*
 * Builds the page as one string from the report and the settings. BuildDefaultReportPage lays out
 * a four-column table and takes the message, the back button's caption and the reveal cell from
 * helpers that return finished markup, so their results must not be escaped again. The text area's
 * id and visibility style are what the script in RevealCell's button works on.
 */
#include "crashreport/delivery/kovExceptHtmlPage.h"

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "crashreport/foundation/kovStrings.h"

TReportPageBuilder ReportPageBuilder = BuildDefaultReportPage;

namespace {

constexpr char16_t kLineMarker[] = u"%LF%";

// The message with its placeholders filled; each line is escaped on its own
// so that only the line breaks are markup.
String PageMessage(const String& bugReport, const IKESettings& settings) {
  const String exceptClass = ReportHeaderValue(bugReport, u"exception class");
  const String exceptMessage = ReportHeaderValue(bugReport, u"exception message");
  const String details = ReportSectionText(bugReport, u"error details");
  String source = settings->GetPropStr("ExceptMsg");
  // The settings store may have turned the marker into a line break already.
  ReplaceEveryNoCaseW(source, kLineMarker, String(1, u'\n'));
  // Leaves one kind of line break for the split below.
  ReplaceEveryW(source, u"\r\n", String(1, u'\n'));
  String message;
  size_t from = 0;
  for (;;) {
    const size_t end = source.find(u'\n', from);
    String line = source.substr(from, end == String::npos ? String::npos : end - from);
    // Placeholders are filled before escaping, so report text they bring in is escaped too. A
    // break inside such text does not become markup, as the split came first.
    ExpandPlaceholders(line, settings->Module(), exceptClass, exceptMessage, bugReport, details);
    message += HtmlEscaped(line);
    if (end == String::npos) return message;
    message += u"<br>\r\n";
    from = end + 1;
  }
}

// The page has its back button even when the settings hide the continue button; a fixed caption
// stands in then.
String ContinueCaption(const IKESettings& settings) {
  if (!settings->GetPropBool("ContinueBtnVis")) return u"continue application";
  return HtmlEscaped(settings->GetPropStr("ContinueBtnTxt"));
}

// A blank cell when the report shows from the start or the settings hide the button. The script
// works once: it shows the text area and hides its own button.
String RevealCell(const IKESettings& settings) {
  if (settings->GetPropBool("AutoShowBugRep") || !settings->GetPropBool("ShowBtnVis")) return u"&nbsp;";
  return u"<button onClick=\"document.getElementById('bugReport').style.visibility='visible';"
         u"this.style.visibility='hidden';\" style=\"height:19.5pt;\">&nbsp;" +
         HtmlEscaped(settings->GetPropStr("ShowBtnTxt")) + u"&nbsp;</button>";
}

}  // namespace

// One pass over the input, so the ampersand of a new entity is not escaped again. The apostrophe
// is numeric because HTML 4 has no name for it.
String HtmlEscaped(const String& text) {
  String escaped;
  escaped.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      case u'"': escaped += u"&quot;"; break;
      case u'\'': escaped += u"&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void BuildDefaultReportPage(const String& bugReport, const IKESettings& settings, String& page) {
  const String crlf = u"\r\n";
  page = u"<html><head><title>" + HtmlEscaped(settings->GetPropStr("TitleBar")) + u"</title></head><body>" + crlf;
  page += u"<table border=\"0\" width=\"100%\" height=\"100%\">" + crlf;
  page += u"<tr><td colspan=4 style=\"height:2pt;\"></td></tr>" + crlf;
  page += u"<tr><td colspan=4 valign=\"top\">";
  page += u"<p style=\"font-family:Tahoma,'MS Sans Serif';font-size:13pt;margin-left:4px;\">";
  page += PageMessage(bugReport, settings);
  page += u"</p></td></tr>" + crlf;
  page += u"<tr><td colspan=4 style=\"height:8pt;\"></td></tr>" + crlf;
  page += u"<tr><td><button onClick=\"history.back();\" style=\"height:19.5pt;\">&nbsp;";
  page += ContinueCaption(settings);
  page += u"&nbsp;</button></td>" + crlf;
  page += u"<td><p>&nbsp;&nbsp;</p></td>" + crlf;
  page += u"<td>" + RevealCell(settings) + u"</td>" + crlf;
  page += u"<td width=\"100%\"></td></tr>" + crlf;
  page += u"<tr><td colspan=4 style=\"height:8pt;\"></td></tr>" + crlf;
  page += u"<tr><td colspan=4 height=\"100%\">" + crlf;
  page += u"<textarea id=\"bugReport\" readonly cols=\"80\" rows=\"20\" style=\"width:100%;height:100%;";
  if (!settings->GetPropBool("AutoShowBugRep")) page += u"visibility:hidden;";
  // HTML parsers drop a line break right after this opening tag, so the report still starts on the
  // first line.
  page += u"\">" + crlf;
  // Escaping keeps a closing tag inside the report from ending the text area early.
  page += HtmlEscaped(bugReport);
  page += u"</textarea></td></tr></table></body></html>";
}
