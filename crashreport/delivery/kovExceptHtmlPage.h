#pragma once
// The web page a web-server program answers with instead of the crash
// dialog: the message, a back button, a button that reveals the report and
// the report in a text area.
#include "crashreport/core/kovSettings.h"
#include "platform/rtl/RtlTypes.h"

using TReportPageBuilder = void (*)(const String& bugReport, const IKESettings& settings, String& page);

// Every text taken from the report or the settings is HTML-escaped.
void BuildDefaultReportPage(const String& bugReport, const IKESettings& settings, String& page);
// The builder in use; starts as BuildDefaultReportPage.
extern TReportPageBuilder ReportPageBuilder;

// "&", "<", ">" and both quotes as entities.
String HtmlEscaped(const String& text);
