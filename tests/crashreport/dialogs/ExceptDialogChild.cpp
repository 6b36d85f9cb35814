// A program with windows that switches the crash library on through its compiled-in settings
// and is linked with the dialogs, and then reads a null pointer. Its first argument is the
// dialog helper to use, its second what the test does with the dialog; the actions the dialog
// asks of it are written to $KOV_DIALOG_ACTIONS. With "freeze" its main thread stops answering
// for a while instead.
#include "crashreport/catching/kovExceptUnit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovWatchdog.h"
#include "crashreport/dialogs/helper/kovExceptDialogShow.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

namespace {

// With the field an assistant put into the report, when there is one.
void RecordAction(TExceptAction action, const IKEException& exception, bool&) {
  if (FILE* file = std::fopen(std::getenv("KOV_DIALOG_ACTIONS"), "a")) {
    std::fprintf(file, "%d\n", int(action));
    const String said = exception->GetBugReportHeader()->GetContent(u"What happened");
    if (!said.empty()) std::fprintf(file, "said=%s\n", StringToUtf8(said).c_str());
    std::fclose(file);
  }
}

// The assistant "notes" of one form, compiled in as the program's resource.
void AddNotesAssistant(const IKEModuleSettings& settings) {
  static const TBytes notes = ObjectTextToBinary(
      uR"(object Notes: TForm
  Message = 'What happened?'
  object Short: TNVEdit
    OutputName = 'What happened'
  end
end
)");
  static const TResourceEntry entries[] = {{RT_RCDATA, u"TKENOTES", -1, notes.data(), uint32_t(notes.size())}};
  RegisterResources(entries, 1);
  settings->SetPropStr("Assistant1", u"notes|Tell us|notes");
  settings->SetPropStr("GnAssis", u"notes");
  settings->SetPropInt("GnShowCfg", ssAssistant);
}

bool HelperSays(const char* word) {
  std::ifstream shown(std::getenv("KOV_DIALOG_RESULT"));
  const std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  return text.find(word) != std::string::npos;
}

// Waits until the helper has written the word (at most a minute); the main thread meanwhile
// serves its messages, or stays frozen.
void AwaitTheHelper(const char* word, bool serving) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!HelperSays(word) && std::chrono::steady_clock::now() < end) {
    if (serving) Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The main thread stops answering: the watchdog reports a freeze, whose box the helper shows;
// once it is shown the main thread serves its messages again until the box has closed.
int FreezeThenWake() {
  StartWatchdog(1000);
  AwaitTheHelper("created box", false);
  AwaitTheHelper("closed", true);
  StopWatchdog();
  if (HelperSays("closed")) return 0;
  if (FILE* file = std::fopen(std::getenv("KOV_DIALOG_ACTIONS"), "a")) {
    std::fprintf(file, "the box stayed open\n");
    std::fclose(file);
  }
  return 0;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadNullPointer(int* pointer) {
  return *static_cast<volatile int*>(pointer);
}

// A worker thread reads a null pointer while the main thread runs its loop with a lime window
// shown; the settings name an assistant of the screenshot form, which the helper shows.
int WorkerFailsWithAScreenshot(const IKEModuleSettings& settings) {
  static const TBytes shotForm = ObjectTextToBinary(
      uR"(object ScrShotForm: TForm
  OnAction = 'kovExcept.HandleScreenshotForm'
  object ScrShotImg: TNVImage
  end
end
)");
  static const TResourceEntry entries[] = {
      {RT_RCDATA, u"TKESCRSHOTFORM", -1, shotForm.data(), uint32_t(shotForm.size())}};
  RegisterResources(entries, 1);
  settings->SetPropStr("Assistant1", u"shot|Tell us|ScrShotForm");
  settings->SetPropStr("GnAssis", u"shot");
  settings->SetPropInt("GnShowCfg", ssAssistant);
  settings->SetScreenShotDepth(24);
  TForm form(nullptr);
  form.SetBounds(20, 20, 240, 160);
  form.SetColor(clLime);
  form.Show();
  Application->ProcessMessages();
  std::thread([] { ReadNullPointer(nullptr); }).detach();
  AwaitTheHelper("shot=", true);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  TApplication application(nullptr);
  SetDialogHostPath(Utf8ToString(argv[1]));
  RegisterActionHandler(RecordAction, stDontSync);
  const std::string script = argv[2];
  const IKEModuleSettings settings = MainSettings();
  if (script == "countdown") {
    settings->SetAutoClose(1);
    settings->SetAutoDelay(1);
  }
  if (script == "copy" || script == "report") settings->SetAutoShowBugReport(true);
  if (script == "assistant") AddNotesAssistant(settings);
  if (script == "freeze") return FreezeThenWake();
  if (script == "shot") return WorkerFailsWithAScreenshot(settings);
  return ReadNullPointer(nullptr);
}
