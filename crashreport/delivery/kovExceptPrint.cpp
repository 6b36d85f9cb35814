/*
 * Turns a report into a PDF and hands it to the system's print command, or keeps it on the
 * desktop. PrintReportText runs the steps in order: ChoosePrinter asks through the installed hook,
 * ReportPdf wraps the text with PrintedLines and builds the pages in a TPdfBuilder, and
 * SentToPrinter writes a temporary file for PrintCommand. If no printer was picked in the dialog
 * or printing fails, the same PDF bytes go to the desktop folder. The hook in gPrintDialog is the
 * one piece of state the functions here change.
 */
#include "crashreport/delivery/kovExceptPrint.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptMailto.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/ProgramStart.h"
#include "platform/rtl/Unicode.h"

AnsiString PrintCommand = "lp";
AnsiString PrinterListCommand = "lpstat";

namespace {

// A4 in points; margins of 1 cm (2 cm on the left) as the printed page has.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89;
constexpr double kTop = 28.35, kLeft = 56.69, kRight = 28.35;
constexpr double kFontSize = 8, kLeading = 9.5;
constexpr double kCharWidth = kFontSize * 0.6;  // Courier

// Rounds down to whole characters: 510.24 points of width at 4.8 each give 106 columns, and below,
// 785.19 points of height at 9.5 give 82 lines.
size_t Columns() { return size_t((kPageWidth - kLeft - kRight) / kCharWidth); }
size_t LinesPerPage() { return size_t((kPageHeight - 2 * kTop) / kLeading); }

// A PDF string ends at its closing bracket, so brackets and backslashes in the text get a
// backslash: a(b) becomes (a\(b\)). The Windows-1252 bytes match the font's WinAnsiEncoding.
AnsiString PdfString(const String& text) {
  AnsiString escaped = "(";
  for (char c : WideToAnsi1252(text)) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped + ")";
}

AnsiString PageContent(const std::vector<String>& lines, size_t from, size_t count) {
  char start[96];
  snprintf(start, sizeof start, "BT\n/F1 %.0f Tf\n%.2f TL\n%.2f %.2f Td\n", kFontSize, kLeading, kLeft,
           kPageHeight - kTop - kFontSize);
  AnsiString content = start;
  for (size_t i = from; i < from + count && i < lines.size(); ++i) content += PdfString(lines[i]) + " Tj T*\n";
  return content + "ET\n";
}

// Numbers objects from 1 in the order of the Add calls and remembers where each begins, since the
// cross-reference table in Finish needs the byte offsets. Bodies name other objects by number, so
// the caller's order of Add matters.
class TPdfBuilder {
 public:
  size_t Add(const AnsiString& body) {
    FOffsets.push_back(FText.size());
    FText += std::to_string(FOffsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    return FOffsets.size();
  }
  AnsiString Finish(size_t root, size_t info) {
    const size_t xref = FText.size();
    AnsiString out = FText + "xref\n0 " + std::to_string(FOffsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : FOffsets) {
      char entry[24];
      // The format demands entries of exactly 20 bytes, hence the blank before the line feed.
      snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      out += entry;
    }
    return out + "trailer\n<< /Size " + std::to_string(FOffsets.size() + 1) + " /Root " + std::to_string(root) +
           " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  }

 private:
  AnsiString FText = "%PDF-1.4\n";
  std::vector<size_t> FOffsets;
};

// Whole or not at all: a write cut short (a full disc, a file-size limit) leaves no cut file.
bool WriteBytes(const AnsiString& path, const AnsiString& data) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, data.data(), data.size()) == ssize_t(data.size());
  // close can still report a failed write, so its result counts too.
  if (close(fd) == 0 && written) return true;
  unlink(path.c_str());
  return false;
}

// The document queued on the printer (the default one without a name)
// through a temporary file.
bool SentToPrinter(const AnsiString& pdf, const String& title, const String& printer) {
  const String folder = LibraryTempFolder();
  if (folder.empty()) return false;
  const AnsiString path = StringToUtf8(folder) + "print" + std::to_string(getpid()) + ".pdf";
  std::vector<AnsiString> command{PrintCommand, "-t", StringToUtf8(title), path};
  if (!printer.empty()) command.insert(command.begin() + 1, {"-d", StringToUtf8(printer)});
  const bool printed = WriteBytes(path, pdf) && LaunchProgram(command);
  unlink(path.c_str());
  return printed;
}

// The lines read from `descriptor` until its end; it is closed then.
std::vector<String> LinesFrom(int descriptor) {
  std::vector<String> lines;
  FILE* input = fdopen(descriptor, "r");
  if (!input) {
    // fdopen took no ownership, so the descriptor is closed by hand.
    close(descriptor);
    return lines;
  }
  char buffer[512];
  while (fgets(buffer, sizeof buffer, input)) {
    AnsiString line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.push_back(Utf8ToString(line));
  }
  fclose(input);
  return lines;
}

// The lines the printer list prints for one option; what it says on its error stream is dropped.
std::vector<String> ListedLines(const char* option) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t lister = StartProgram(PrinterListCommand, {option}, {.output = ends[1], .error = nothing});
  // While this process holds the write end, LinesFrom would never see the end of the output.
  close(ends[1]);
  if (nothing >= 0) close(nothing);
  const std::vector<String> lines = LinesFrom(ends[0]);
  // Waiting comes after reading, or a lister that fills the pipe would block for good.
  if (lister > 0) WaitForProgram(lister);
  return lines;
}

std::atomic<TPrintDialogHook> gPrintDialog{nullptr};

// The person chooses the printer where the program's windows can ask; elsewhere the system's
// default printer stands, unasked.
TDialogAnswer ChoosePrinter(HWND parent, const String& title, String& printer) {
  const TPrintDialogHook ask = gPrintDialog;
  if (!ask) return daNotShown;
  const std::vector<String> printers = InstalledPrinters();
  if (!printers.empty()) printer = printers.front();
  const TDialogAnswer answer = ask(parent, title, printers, printer);
  // An empty name lets PrintCommand use the default printer; here it does not mean the desktop
  // file.
  if (answer == daNotShown) printer.clear();
  return answer;
}

}  // namespace

void SetPrintDialogHook(TPrintDialogHook hook) { gPrintDialog = hook; }

std::vector<String> InstalledPrinters() {
  std::vector<String> printers = ListedLines("-e");
  // "system default destination: NAME"
  const std::vector<String> defaultLine = ListedLines("-d");
  const size_t colon = defaultLine.empty() ? String::npos : defaultLine.front().find(u": ");
  if (colon == String::npos) return printers;
  const String chosen = defaultLine.front().substr(colon + 2);
  const auto found = std::find(printers.begin(), printers.end(), chosen);
  // Brings the default to the front and keeps the others in order: A, B, C with C chosen becomes
  // C, A, B.
  if (found != printers.end()) std::rotate(printers.begin(), found, found + 1);
  return printers;
}

// columns must be at least 1, or the wrapping loop makes no progress. An empty report still gives
// one line, so ReportPdf has at least one page.
std::vector<String> PrintedLines(const String& report, size_t columns) {
  std::vector<String> lines;
  size_t from = 0;
  for (;;) {
    const size_t end = report.find(u"\r\n", from);
    String line = report.substr(from, end == String::npos ? String::npos : end - from);
    while (line.size() > columns) {
      // A blank right at the limit may hang over it: with 5 columns, "hello world" splits into
      // "hello " and "world". Without a usable blank the line is cut at the limit.
      size_t cut = line.rfind(u' ', columns);
      cut = cut == String::npos || cut == 0 ? columns : cut + 1;
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
    lines.push_back(line.empty() ? u" " : line);
    if (end == String::npos) return lines;
    from = end + 2;
  }
}

AnsiString ReportPdf(const String& report, const String& title) {
  const std::vector<String> lines = PrintedLines(report, Columns());
  const size_t perPage = LinesPerPage();
  // Rounds up: 83 lines at 82 per page make (83 + 81) / 82 = 2 pages.
  const size_t pageCount = (lines.size() + perPage - 1) / perPage;
  TPdfBuilder pdf;
  // The numbers written into the bodies rely on this order: catalog 1, pages 2, font 3, info 4,
  // then page n at 5 + 2n and its content at 6 + 2n, counting n from 0.
  const size_t catalog = pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
  AnsiString kids;
  for (size_t page = 0; page < pageCount; ++page) kids += std::to_string(5 + 2 * page) + " 0 R ";
  char mediaBox[64];
  snprintf(mediaBox, sizeof mediaBox, "[0 0 %.2f %.2f]", kPageWidth, kPageHeight);
  pdf.Add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " /MediaBox " + mediaBox +
          " >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
  const size_t info = pdf.Add("<< /Title " + PdfString(title) + " /Producer (kovExcept) >>");
  for (size_t page = 0; page < pageCount; ++page) {
    pdf.Add("<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents " +
            std::to_string(6 + 2 * page) + " 0 R >>");
    const AnsiString content = PageContent(lines, page * perPage, perPage);
    pdf.Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  return pdf.Finish(catalog, info);
}

bool PrintReportText(const String& report, HWND parent, const IKESettings& settings) {
  const IKESettings chosen = settings ? settings : MainSettings();
  if (report.empty() || !chosen) return false;
  const String title = chosen->GetPropStr("PrintBtnTxt");
  String printer;
  const TDialogAnswer answer = ChoosePrinter(parent, title, printer);
  if (answer == daCancelled) return false;
  const AnsiString pdf = ReportPdf(report, title);
  if ((answer == daNotShown || !printer.empty()) && SentToPrinter(pdf, title, printer)) return true;
  const String path = SpecialFolderPath(kFolderDesktop, true) +
                      WithoutExtension(FileNameOfPath(chosen->GetPropStr("BugRepFile"))) + u".pdf";
  CreateFolderChain(path);
  return WriteBytes(StringToUtf8(path), pdf);
}
