#include "crashreport/vcl/kovVclDelivery.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/delivery/kovExceptPrint.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

// The clipboard is the interface thread's: other threads queue the copy
// there (a frozen interface thread never gets it).
void QueueClipboardCopy(const String& text) {
  TThread::Queue(nullptr, [text] { Clipboard()->SetAsText(text); });
}

// Runs call on the interface thread while the program's windows can still show there: that
// thread answers and the application has not been told to end (a quit posted under a crash box
// ends every dialog at once, and once main has returned nothing serves the call). False when
// call did not run.
bool RunWhileWindowsShow(const std::function<void()>& call) {
  if (!Application || !InterfaceThreadAnswers()) return false;
  bool ran = false;
  TThread::Synchronize(nullptr, [&ran, &call] {
    if (!Application || Application->Terminated()) return;
    ran = true;
    call();
  });
  return ran;
}

// The report's own extension ("kbr" for "bugreport.kbr"), else the text files'.
String ReportExtension(const String& fileName) {
  const size_t dot = fileName.rfind(u'.');
  return dot == String::npos || dot == 0 ? String(u"txt") : fileName.substr(dot + 1);
}

// The save dialog runs on the interface thread; the asking thread waits. Its title is the save
// button's caption without the "&" of its access key.
TDialogAnswer AskForReportFile(HWND, const String& title, const String& initialDir, String& fileName) {
  bool chosen = false;
  const bool shown = RunWhileWindowsShow([&] {
    const String pattern = u"*." + ReportExtension(fileName);
    TSaveDialog dialog(nullptr);
    dialog.SetTitle(StripHotkey(title));
    dialog.SetFilter(pattern + u"|" + pattern);
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt(ReportExtension(fileName));
    dialog.SetInitialDir(initialDir);
    dialog.SetFileName(fileName);
    dialog.SetOptions({ofHideReadOnly, ofNoReadOnlyReturn});
    chosen = dialog.Execute();
    if (chosen) fileName = dialog.FileName();
  });
  return !shown ? daNotShown : chosen ? daChosen : daCancelled;
}

template <class TChild>
TChild* AddTo(TForm& form, const String& name, int left, int top, int width, int height) {
  auto* child = new TChild(&form);
  child->SetName(name);
  child->SetParent(&form);
  child->SetBounds(left, top, width, height);
  return child;
}

TButton* AddButton(TForm& form, const String& name, const String& caption, int left, TModalResult result) {
  TButton* button = AddTo<TButton>(form, name, left, 76, 80, 25);
  button->SetCaption(caption);
  button->SetModalResult(result);
  return button;
}

// The print dialog: the printers, the default one chosen, and a PDF file on
// the desktop, which is all there is without a printer.
TDialogAnswer AskForPrinter(HWND, const String&, const std::vector<String>& printers, String& printer) {
  bool confirmed = false;
  const bool shown = RunWhileWindowsShow([&] {
    TForm form(nullptr);
    form.SetCaption(u"Print");
    form.SetBorderStyle(bsDialog);
    form.SetPosition(poScreenCenter);
    form.SetClientWidth(344);
    form.SetClientHeight(112);
    AddTo<TLabel>(form, u"PrinterLabel", 12, 12, 320, 16)->SetCaption(u"&Printer:");
    auto* choice = AddTo<TComboBox>(form, u"Printers", 12, 32, 320, 24);
    choice->SetStyle(csDropDownList);
    for (const String& name : printers) choice->Items()->Add(name);
    choice->Items()->Add(u"PDF file on the desktop");
    const auto chosen = std::find(printers.begin(), printers.end(), printer);
    choice->SetItemIndex(int(chosen - printers.begin()));
    AddButton(form, u"OK", u"OK", 164, mrOk)->SetDefault(true);
    AddButton(form, u"Cancel", u"Cancel", 252, mrCancel)->SetCancel(true);
    // The choice is read only while the box still holds it.
    confirmed = ServeFor([&form] { return form.ShowModal() == mrOk; }, choice).value_or(false);
    if (!confirmed) return;
    const size_t index = size_t(std::max(choice->ItemIndex(), 0));
    printer = index < printers.size() ? printers[index] : String();
  });
  return !shown ? daNotShown : confirmed ? daChosen : daCancelled;
}

std::atomic<TStuckMessageHook> gStuckMessage{nullptr};

// On the interface thread once a quit was posted (under the crash box shown there, which holds it
// until the person has answered) every modal loop ends at once: this message box waits for its OK.
bool QuitPostedHere() {
  return GetCurrentThreadId() == InterfaceThreadId() && Application && Application->Terminated();
}

void ShowMessageUnderQuit(const String& text, const String& caption) {
  const std::unique_ptr<TForm> box(CreateMessageDialog(text, mtError, {mbOK}));
  box->SetCaption(caption);
  box->Show();
  TForm* const shown = box.get();
  Serve([shown] { RunNestedLoop([shown] { return shown->ModalResult() != mrNone || !shown->Visible(); }); });
}

// The library's messages (a send that failed, a report that could not be saved, where one was
// saved unasked) in the program's message box on the interface thread; where the program's
// windows cannot show them, where the hook shows them, else on the error stream.
void ShowKovMessageBox(const String& text, const String& caption) {
  if (RunWhileWindowsShow([&text, &caption] { Application->MessageBox(text, caption, MB_OK | MB_ICONERROR); })) return;
  if (QuitPostedHere()) return ShowMessageUnderQuit(text, caption);
  const TStuckMessageHook show = gStuckMessage;
  if (!show || !show(text, caption)) WriteKovMessageToStandardError(text, caption);
}

}  // namespace

void SetStuckMessageHook(TStuckMessageHook hook) { gStuckMessage = hook; }

void InstallDeliveryServices() {
  SetKovMessageProc(ShowKovMessageBox);
  SetClipboardWriter(QueueClipboardCopy);
  SetSaveDialogHook(AskForReportFile);
  SetPrintDialogHook(AskForPrinter);
}
