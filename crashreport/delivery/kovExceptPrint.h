#pragma once
// Printing a report: the text laid out in 8-point Courier on A4 pages as a
// PDF document, handed to the system's printer when one is set up and kept
// as a file on the desktop otherwise.
#include <vector>

#include "crashreport/core/kovSettings.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

// The programs that print a PDF file and list the printers; tests point
// them elsewhere.
extern AnsiString PrintCommand;
extern AnsiString PrinterListCommand;

// The printers set up on the system, the default one first.
std::vector<String> InstalledPrinters();

// Asks the person where to print: the printers go in, the default first,
// the chosen one comes out (empty: a PDF file on the desktop). The program's
// windows install it.
using TPrintDialogHook = TDialogAnswer (*)(HWND parent, const String& title, const std::vector<String>& printers,
                                           String& printer);
void SetPrintDialogHook(TPrintDialogHook hook);

// True when the report went to the printer or into the PDF file. Without a
// dialog (none installed, or the program's windows cannot show it) the
// system's default printer prints it, else the PDF file keeps it.
bool PrintReportText(const String& report, HWND parent, const IKESettings& settings);

// The document: one text line per report line, long lines wrapped at blanks.
AnsiString ReportPdf(const String& report, const String& title);
// The report's lines as they fit the page width, long lines wrapped.
std::vector<String> PrintedLines(const String& report, size_t columns);
