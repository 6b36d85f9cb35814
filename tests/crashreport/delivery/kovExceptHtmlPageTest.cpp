/*
 * Compares the HTML page made from a bug report and a module's settings with the text it should
 * be. Page() adds a fixed message and title to the settings a test passes in, so a test states
 * only what it varies. One test pins the whole page, and the other looks for the pieces that a
 * setting adds, removes or changes.
 */
#include <gtest/gtest.h>

#include "crashreport/delivery/kovExceptHtmlPage.h"
#include "crashreport/core/kovReportText.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

// The message holds all the characters that need escaping in HTML, so an escape that is missing or
// applied twice changes the page.
const String kReport =
    RenderBugReport({{u"date/time", u"today"}, {u"exception class", u"EDemo"}, {u"exception message", u"a<b & \"c\""}},
                    {{u"error details", u"bad"}});

String Page(TSettingsStream stream) {
  // The line-break placeholder appears in small and in capital letters, and the brackets around
  // the class are plain text. Both spellings must become real line breaks, while the brackets must
  // be escaped.
  TSettingsModule module(
      stream.WStr("ExceptMsg", u"Failed:%lf%%exceptMsg%%LF%<%exceptClass%>").WStr("TitleBar", u"Demo & <co>"));
  String page;
  ReportPageBuilder(kReport, ModuleSettings(module.Handle()), page);
  return page;
}

}  // namespace

TEST(HtmlPageTest, ThePageIsBuiltFromItsPiecesWithEveryTextEscaped) {
  const String page = Page(TSettingsStream().WStr("ShowBtnTxt", u"Show").WStr("ContinueBtnTxt", u"Back"));
  const String expected =
      u"<html><head><title>Demo &amp; &lt;co&gt;</title></head><body>\r\n"
      u"<table border=\"0\" width=\"100%\" height=\"100%\">\r\n"
      u"<tr><td colspan=4 style=\"height:2pt;\"></td></tr>\r\n"
      u"<tr><td colspan=4 valign=\"top\">"
      u"<p style=\"font-family:Tahoma,'MS Sans Serif';font-size:13pt;margin-left:4px;\">"
      u"Failed:<br>\r\na&lt;b &amp; &quot;c&quot;<br>\r\n&lt;EDemo&gt;"
      u"</p></td></tr>\r\n"
      u"<tr><td colspan=4 style=\"height:8pt;\"></td></tr>\r\n"
      u"<tr><td><button onClick=\"history.back();\" style=\"height:19.5pt;\">&nbsp;Back"
      u"&nbsp;</button></td>\r\n"
      u"<td><p>&nbsp;&nbsp;</p></td>\r\n"
      u"<td><button onClick=\"document.getElementById('bugReport').style.visibility='visible';"
      u"this.style.visibility='hidden';\" style=\"height:19.5pt;\">&nbsp;Show&nbsp;</button></td>\r\n"
      u"<td width=\"100%\"></td></tr>\r\n"
      u"<tr><td colspan=4 style=\"height:8pt;\"></td></tr>\r\n"
      u"<tr><td colspan=4 height=\"100%\">\r\n"
      u"<textarea id=\"bugReport\" readonly cols=\"80\" rows=\"20\" "
      u"style=\"width:100%;height:100%;visibility:hidden;\">\r\n"
      u"date/time        : today\r\nexception class  : EDemo\r\n"
      u"exception message: a&lt;b &amp; &quot;c&quot;\r\n\r\nerror details:\r\nbad"
      u"</textarea></td></tr></table></body></html>";
  EXPECT_EQ(page, expected);
}

TEST(HtmlPageTest, ButtonsAndTheReportAreaFollowTheirSettings) {
  const String shown = Page(TSettingsStream().Bool("AutoShowBugRep", true));
  // A report that is visible from the start needs no button to show it, so a blank cell takes the
  // button's place.
  EXPECT_NE(shown.find(u"<td>&nbsp;</td>\r\n"), String::npos);
  EXPECT_EQ(shown.find(u"visibility:hidden;"), String::npos);
  EXPECT_EQ(shown.find(u"getElementById"), String::npos);

  const String noContinue = Page(TSettingsStream().Bool("ContinueBtnVis", false).WStr("ContinueBtnTxt", u"Go"));
  // Hiding this button does not remove it: it stays, with a built-in text in place of the
  // configured "Go".
  EXPECT_NE(noContinue.find(u"&nbsp;continue application&nbsp;"), String::npos);

  const String noShow = Page(TSettingsStream().Bool("ShowBtnVis", false));
  EXPECT_NE(noShow.find(u"<td>&nbsp;</td>\r\n"), String::npos);
  // Without its button the report remains in the page but hidden.
  EXPECT_NE(noShow.find(u"visibility:hidden;"), String::npos);
}
