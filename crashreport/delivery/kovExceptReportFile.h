#pragma once
// The report file: reports stored one after the other in UTF-8, duplicates
// merged into the newest copy with a "count" line, the oldest reports cut
// when the file grows past its limit; and the routines that read a header
// field or a section back out of a report text.
#include <cstdint>

#include "crashreport/core/kovSettings.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

// The field's value, trimmed; empty when absent. The first line
// ("date/time") is not found this way.
String ReportHeaderValue(const String& report, const String& name);
// The text under "title:" up to the next blank line; empty when absent.
String ReportSectionText(const String& report, const String& title);
// A new header line "name: value" right after afterField's line, its name
// padded to afterField's column; the report unchanged when that line is missing.
String InsertReportHeaderLine(const String& report, const String& name, const String& afterField, const String& value);
// Creates the folder of path and its missing parents.
bool CreateFolderChain(const String& path);

// The last component of a "/"-separated path.
String FileNameOfPath(const String& path);

// The report file's path when the configured name cannot be opened.
String FallbackReportPath(const IKESettings& settings);

// What the person answered the library's save or print dialog; daNotShown
// when the program's windows can no longer show one.
enum TDialogAnswer { daChosen, daCancelled, daNotShown };

// Asks the person where to save the report: the title, the folder to begin
// in and the proposed name go in, the chosen path comes out. The program's
// windows install it.
using TSaveDialogHook = TDialogAnswer (*)(HWND parent, const String& title, const String& initialDir, String& fileName);
void SetSaveDialogHook(TSaveDialogHook hook);

// Stores the report in fileName, or without one in the setting
// "BugRepFile", which the save dialog proposes unless noDialog is set (or
// no dialog is installed). Where the dialog cannot show, the report goes to
// the setting's file unasked and the person is told where. The file is rewritten through a temporary file and a rename,
// so a failed write leaves the earlier file as it was.
bool StoreReportInFile(const String& fileName, const String& report, HWND parent, const IKESettings& settings,
                       bool noDialog);

// The file's new contents: existing with report appended after its
// duplicate is merged and the oldest reports are cut to keep under sizeLimit
// (0: no limit). dupKeyLength 0 turns the duplicate search off.
AnsiString MergeReportIntoFile(const AnsiString& existing, const String& report, int32_t dupKeyLength,
                               int32_t sizeLimit);
