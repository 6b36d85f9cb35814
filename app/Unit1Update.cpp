// The check for a newer build, started once at the main window's first paint.
#include "app/Unit1.h"
#include "app/UpdateCheck.h"
#include "localisation/lxComp.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/Dialogs.h"

namespace {

constexpr const char16_t* kCzechProductPage = u"https://www.tresilo-kestrune.cz/kestrune?zdroj=kestrune";
constexpr const char16_t* kEnglishHomePage = u"https://www.tresilo-kestrune.com/";

}  // namespace

String TFrmMain::gethttpdata(const String& url) { return FetchHttpText(url); }

void TFrmMain::CheckForNewVersion() {
  const String language = lxLangDispatcher1->Language();
  // Only these two languages have a page to offer, so in others no fetch is started.
  if (language != u"Czech" && language != u"English") return;
  // The old fetch is destroyed before the new one is built. Assignment alone would build the new
  // one first, and both would exist for a moment.
  FVersionFetch.reset();
  FVersionFetch = std::make_unique<TVersionFetch>([this](const String& body) { VersionAnswered(body); });
}

bool TFrmMain::VersionCheckRunning() const { return FVersionFetch && FVersionFetch->Running(); }

void TFrmMain::VersionAnswered(const String& body) {
  FVersionText = body;
  // A build number equal to the running one or lower ends the check without a message.
  if (ParseBuildNumber(FVersionText) <= kRunningBuild) return;
  const String language = lxLangDispatcher1->Language();
  if (Application->MessageBox(FCachedDownloadQuestion, FCachedQuestionCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The language is read anew when the answer arrives; anything but Czech gets the English page.
  const String page = language == u"Czech" ? kCzechProductPage : kEnglishHomePage;
  ShellExecute(nullptr, u"open", page, String(), String(), SW_SHOWNORMAL);
}
