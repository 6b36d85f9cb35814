#pragma once
// Printing a report: the text laid out in 8-point Courier on A4 pages as a
// PDF document, handed to the system's printer when one is set up and kept
// as a file on the desktop otherwise.
#include "crashreport/kovSettings.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

// The program that prints a PDF file; tests point it elsewhere.
extern AnsiString PrintCommand;

// True when the report went to the printer or into the PDF file.
bool PrintReportText(const String& report, HWND parent, const IKESettings& settings);

// The document: one text line per report line, long lines wrapped at blanks.
AnsiString ReportPdf(const String& report, const String& title);
// The report's lines as they fit the page width, long lines wrapped.
std::vector<String> PrintedLines(const String& report, size_t columns);
