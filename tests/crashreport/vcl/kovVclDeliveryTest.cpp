// The class library's windows serve the crash library: the clipboard gets
// its reports, the save and print dialogs ask where they go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "crashreport/core/kovExcept.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptPrint.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/catching/kovTraceProcess.h"
#include "crashreport/vcl/kovVclHooks.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/crashreport/support/SettingsModule.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

namespace fs = std::filesystem;

// Once the save dialog titled title shows: notes the proposed name (and the file type offered),
// types a name (none to cancel) and presses the button.
void AnswerSaveDialog(String& proposed, const String& typed, const String& title = u"Save bug report",
                      String* fileType = nullptr) {
  // Must be called before the code that opens the dialog, because that call doesn't return until
  // the dialog is answered. The answer runs after this function has returned, so title and typed
  // are captured by value, while proposed and the target of fileType must outlive the dialog.
  WhileModal([title] { return Screen->ActiveForm() && Screen->ActiveForm()->Caption() == title; },
             [&proposed, typed, fileType] {
               TCustomForm& form = *Screen->ActiveForm();
               auto& name = *dynamic_cast<TEdit*>(form.FindComponent(u"FileName"));
               // Read before the typed name replaces it.
               proposed = name.Text();
               if (fileType) *fileType = dynamic_cast<TComboBox*>(form.FindComponent(u"FileType"))->Text();
               name.SetText(typed);
               const String button = typed.empty() ? u"Cancel" : u"OK";
               InputClick(*dynamic_cast<TButton*>(form.FindComponent(button)), Point(5, 5));
             });
}

// Once the print dialog shows: notes the printers offered, picks the entry
// at index (none to cancel) and confirms.
void AnswerPrintDialog(std::vector<String>& offered, int index) {
  WhileModal([] { return Screen->ActiveForm() && Screen->ActiveForm()->Caption() == u"Print"; },
             [&offered, index] {
               TCustomForm& form = *Screen->ActiveForm();
               auto& printers = *dynamic_cast<TComboBox*>(form.FindComponent(u"Printers"));
               // Drops the entries of an earlier dialog, so one vector can serve several calls.
               offered.clear();
               for (int i = 0; i < printers.Items()->Count(); ++i) offered.push_back(printers.Items()->Strings(i));
               // Set even when cancelling; -1 clears the selection.
               printers.SetItemIndex(index);
               const String button = index < 0 ? u"Cancel" : u"OK";
               InputClick(*dynamic_cast<TButton*>(form.FindComponent(button)), Point(5, 5));
             });
}

// A script standing in for a system program: it prints text, or keeps its
// arguments in a file.
void WriteScript(const fs::path& path, const std::string& body) {
  // The temporary stream closes at the end of the statement, so the script is fully written before
  // anything runs it.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  // Without the execute permission the script couldn't be started as a command.
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

// "AutoClip" is on by default; the settings show nothing and let the program
// go on.
TEST(VclDeliveryTest, ReportsAndTheWholeProcessTraceGoToTheClipboard) {
  SetMainThreadTid(CurrentThreadTid());
  UseKovCatchingVcl();
  TSettingsModule module(TSettingsStream().Bool("Enabled", true).Int("GnShowCfg", 4));
  // Set before the library initializes and cleared after it finalizes, while the module still
  // exists; the module unregisters itself at the end of the test.
  SetLibModule(module.Handle());
  KovExceptInitialization();
  // A known text in the clipboard, so a report that was never copied can't be mistaken for one
  // left over from earlier.
  Clipboard()->SetAsText(u"before");
  try {
    throw EConvertError(u"copied for the person");
  } catch (...) {
    THandleArgs args;
    // Has to be taken inside the catch block, where the exception is still current; the pointer
    // then keeps it alive for the handler.
    args.exceptObject = std::current_exception();
    HandleException(std::move(args));
  }
  // Handles messages still queued before the clipboard is read.
  Application->ProcessMessages();
  const String report = Clipboard()->AsText();
  // Overwrites the report, so the trace below must come from a second copy.
  Clipboard()->SetAsText(u"before");
  kovTraceProcess(0);
  const String trace = Clipboard()->AsText();
  KovExceptFinalization();
  SetLibModule(nullptr);
  // The texts were copied out before shutdown, so the checks don't depend on the library still
  // running.
  EXPECT_TRUE(report.starts_with(u"date/time")) << WideStrToUtf8(report);
  EXPECT_NE(report.find(u"copied for the person"), String::npos);
  EXPECT_TRUE(trace.starts_with(u"date/time")) << WideStrToUtf8(trace);
  EXPECT_NE(trace.find(u"The application seems to be frozen"), String::npos);
}

TEST(VclDeliveryTest, SavingWithoutANameAsksWhereAndProposesTheConfiguredName) {
  UseKovCatchingVcl();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kovsavedialog" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TSettingsModule module(TSettingsStream()
                             .WStr("BugRepFile", Utf8ToString((folder / "configured.txt").string()))
                             .WStr("SaveBtnTxt", u"Save bug report"));
  const IKESettings settings = ModuleSettings(module.Handle());
  String proposed;
  // Typed without a folder or an extension; the file is expected beside the configured one and
  // with its ".txt".
  AnswerSaveDialog(proposed, u"chosen");
  EXPECT_TRUE(StoreReportInFile({}, u"date/time: now", nullptr, settings, false));
  EXPECT_EQ(proposed, u"configured.txt");
  EXPECT_TRUE(std::filesystem::exists(folder / "chosen.txt"));
  // An empty name makes the helper press Cancel.
  AnswerSaveDialog(proposed, {});
  // Cancelling counts as not saved, and the report must not fall back to the configured name
  // either.
  EXPECT_FALSE(StoreReportInFile({}, u"date/time: later", nullptr, settings, false));
  EXPECT_FALSE(std::filesystem::exists(folder / "configured.txt"));
  // The last argument true saves without asking: no answer is prepared here, and the configured
  // name is used directly.
  EXPECT_TRUE(StoreReportInFile({}, u"date/time: unasked", nullptr, settings, true));
  EXPECT_TRUE(std::filesystem::exists(folder / "configured.txt"));
  std::filesystem::remove_all(folder);
}

// The dialog is titled with the save button's caption without the "&" of its access key, and
// offers the report's own file type: a name typed without one is saved with the report's.
TEST(VclDeliveryTest, TheSaveDialogIsTitledWithoutTheAccessKeyAndOffersTheReportsFileType) {
  UseKovCatchingVcl();
  const fs::path folder = fs::temp_directory_path() / ("kovsavetitle" + std::to_string(getpid()));
  fs::create_directories(folder);
  TSettingsModule module(TSettingsStream()
                             .WStr("BugRepFile", Utf8ToString((folder / "bugreport.kbr").string()))
                             .WStr("SaveBtnTxt", u"s&ave bug report"));
  const IKESettings settings = ModuleSettings(module.Handle());
  String proposed, fileType;
  AnswerSaveDialog(proposed, u"chosen", u"save bug report", &fileType);
  EXPECT_TRUE(StoreReportInFile({}, u"date/time: now", nullptr, settings, false));
  EXPECT_EQ(proposed, u"bugreport.kbr");
  EXPECT_EQ(fileType, u"*.kbr");
  // The extension comes from the configured "bugreport.kbr", not from a fixed default.
  EXPECT_TRUE(fs::exists(folder / "chosen.kbr"));
  fs::remove_all(folder);
}

TEST(VclDeliveryTest, ThePrintDialogOffersThePrintersWithTheDefaultFirstAndAPdfFile) {
  UseKovCatchingVcl();
  const fs::path folder = fs::temp_directory_path() / ("kovprintdialog" + std::to_string(getpid()));
  fs::create_directories(folder);
  // Stands in for the printer list: -e prints two printers and -d names the default. The final
  // exit 0 is needed because a test that doesn't match would otherwise become the script's exit
  // status.
  WriteScript(folder / "lpstat",
              "[ \"$1\" = -e ] && printf 'office\\nlab\\n'\n"
              "[ \"$1\" = -d ] && echo 'system default destination: lab'\nexit 0\n");
  // Records its arguments joined by spaces, so a title passed as one argument looks like separate
  // words in the file.
  WriteScript(folder / "lp", "echo \"$@\" > '" + (folder / "lp-arguments").string() + "'\n");
  // These commands are global and are put back at the end of the test, before the folder holding
  // the scripts is removed.
  PrinterListCommand = (folder / "lpstat").string();
  PrintCommand = (folder / "lp").string();
  // Makes the test folder the desktop, so the PDF file is written where it can be checked and
  // cleaned up.
  setenv("XDG_DESKTOP_DIR", folder.c_str(), 1);
  TSettingsModule module(TSettingsStream().WStr("PrintBtnTxt", u"Crash report").WStr("BugRepFile", u"crash.kbr"));
  const IKESettings settings = ModuleSettings(module.Handle());
  std::vector<String> offered;
  // Index 1 is "office": the list command names it first, but the default "lab" is moved ahead of
  // it.
  AnswerPrintDialog(offered, 1);
  EXPECT_TRUE(PrintReportText(u"date/time: now", nullptr, settings));
  EXPECT_EQ(offered, (std::vector<String>{u"lab", u"office", u"PDF file on the desktop"}));
  std::string arguments;
  std::getline(std::ifstream(folder / "lp-arguments"), arguments);
  // The printer chosen in the dialog follows -d, and the print button's caption serves as the job
  // title after -t.
  EXPECT_TRUE(arguments.starts_with("-d office -t Crash report ")) << arguments;
  // Index 2 is the entry behind the two printers, the PDF file.
  AnswerPrintDialog(offered, 2);
  EXPECT_TRUE(PrintReportText(u"date/time: now", nullptr, settings));
  // Named after the configured "crash.kbr" with its extension replaced.
  EXPECT_TRUE(fs::exists(folder / "crash.pdf"));
  // A negative index cancels the dialog, and nothing counts as printed.
  AnswerPrintDialog(offered, -1);
  EXPECT_FALSE(PrintReportText(u"date/time: now", nullptr, settings));
  PrinterListCommand = "lpstat";
  PrintCommand = "lp";
  unsetenv("XDG_DESKTOP_DIR");
  fs::remove_all(folder);
}
