/*
 * Turns an exception and its settings into the plain record from which the dialog is laid out,
 * painted and operated. BoxRecordOf runs the helpers in a fixed order: the focus is chosen first,
 * then texts and buttons are read, and the countdown button is picked last because it depends on
 * the visible buttons. Reading is not free of effects, since the show button and the focused
 * button are written back to the exception. DetailsRecordOf changes further settings for the
 * reshow, and PreviewDetailsRecord puts them back.
 */
#include "crashreport/dialogs/kovExceptDialogRecord.h"

#include "crashreport/core/kovExceptCore.h"
#include "platform/classes/ResourceTypes.h"
#include "platform/classes/Resources.h"

TExceptBoxCreatedHook ExceptBoxCreatedHook = nullptr;
TExceptBoxClosedHook ExceptBoxClosedHook = nullptr;
int32_t ExceptBoxWidthHint = 0;
int32_t ExceptBoxHeightHint = 0;
int32_t DetailsHotKey = 0;
// While false, a simple box shows the bare message under the program's name; a frozen program's
// text comes from the settings either way.
bool SimpleBoxUsesSettings = false;
bool ConsoleOutput = true;
// Empty exempts each exception object that has a class text, so by default only messages without
// such an object are wrapped.
String WrapExemptClass;

namespace {

// The order is that of the slots: the buttons by TKEButton, then kCantContinuePicture and
// kBigPicture. ReadPictures puts "kei" in front, so slot 0 is looked up as "keisend".
constexpr const char16_t* kPictureNames[kPictureCount] = {u"send",    u"save",  u"print",        u"show", u"continue",
                                                          u"restart", u"close", u"cantContinue", u"big"};

// A valid object of the exempt class keeps its message unbroken.
bool WrapExempt(const IKEException& exception) {
  const std::exception_ptr& object = exception->GetExceptObject();
  if (!object || ExceptClassText(object).empty()) return false;
  return WrapExemptClass.empty() || InheritsFromName(object, WrapExemptClass);
}

// The setting's text before its placeholders are filled: the exception's own value, else the
// module's (whose placeholders for the exception stay), else the default.
String UnfilledText(const IKEException& exception, std::string_view name) {
  if (auto own = exception->TableProp(name)) return own->vStr;
  if (const IKEModuleSettings& module = exception->ModuleSettingsOf())
    if (auto found = module->TableProp(name)) return found->vStr;
  const TKEProperty* fallback = FindDefaultProperty(name);
  return fallback ? fallback->vStr : String();
}

// The message passed in is the one already wrapped by ReadTexts, so a placeholder for it brings
// the line breaks along.
String Filled(const IKEException& exception, std::string_view name, const String& message) {
  String text = UnfilledText(exception, name);
  const String details = exception->GetBugReportSections()->GetContent(u"Error Details");
  ExpandPlaceholders(text, exception->Module(), exception->GetExceptClass(), message, u"%bugReport%", details,
                     exception->VersionVar());
  return text;
}

String ProgramName() {
  String name = ExecutablePath();
  const size_t slash = name.find_last_of(u"/\\");
  if (slash != String::npos) name.erase(0, slash + 1);
  return WithoutExtension(name);
}

void ReadPictures(const IKEException& exception, TBoxRecord& record) {
  const HMODULE module = exception->Module();
  for (int32_t slot = 0; slot < kPictureCount; ++slot) {
    HRSRC found = FindResource(module, String(u"kei") + PictureName(slot), RT_BITMAP);
    // A missing bitmap is no error: its slot stays empty. Found ones are copied as raw bytes, and
    // their size is not checked here.
    if (!found) continue;
    const uint8_t* data = LoadResource(module, found);
    if (data) record.pictures[size_t(slot)].assign(reinterpret_cast<const char*>(data), SizeofResource(module, found));
  }
}

// Close goes before restart and restart before continue, as in TimerButton, so a full box focuses
// the button its countdown will press. Visibility is asked of the exception because the record's
// buttons are not read yet.
void ChooseFocus(const IKEException& exception, TBoxRecord& record) {
  if (CrashRateRule(uint32_t(exception->AutoClose())) && exception->GetCloseBtnVisible())
    exception->SetFocusedButton(bCloseApplication);
  else if (CrashRateRule(uint32_t(exception->AutoRestart())) && exception->GetRestartBtnVisible())
    exception->SetFocusedButton(bRestartApplication);
  else if (exception->AutoContinue() && exception->GetContinueBtnVisible() && exception->GetCanContinue())
    exception->SetFocusedButton(bContinueApplication);
  // Only the low 7 bits are kept: a setting of -1 becomes 127, which matches no button, and
  // CloseRule then goes by the visible buttons.
  record.focusedButton = exception->FocusedButton() & 0x7F;
}

void ReadTexts(const IKEException& exception, TBoxRecord& record) {
  record.message = WrapExempt(exception) ? exception->GetExceptMessage() : WrapMessage(exception->GetExceptMessage());
  const bool useSettings = !record.SimpleBox() || SimpleBoxUsesSettings;
  if (record.frozen) record.body = Filled(exception, "FrozenMsg", record.message);
  else record.body = useSettings ? Filled(exception, "ExceptMsg", record.message) : record.message;
  record.title = useSettings ? exception->TitleBar() : ProgramName();
}

// Both lists are in TKEButton order. A simple box has its OK button whatever the continue setting
// says, and only bkDetail adds the details button.
void ReadButtons(const IKEException& exception, TBoxRecord& record) {
  const bool full = !record.SimpleBox();
  record.visible = {
      full && exception->GetSendBtnVisible(),      full && exception->GetSaveBtnVisible(),
      full && exception->GetPrintBtnVisible(),     (full && exception->GetShowBtnVisible()) || record.kind == bkDetail,
      exception->GetContinueBtnVisible() || !full, full && exception->GetRestartBtnVisible(),
      full && exception->GetCloseBtnVisible()};
  if (full)
    record.captions = {exception->GetSendBtnCaption(),     exception->GetSaveBtnCaption(),
                       exception->GetPrintBtnCaption(),    exception->GetShowBtnCaption(),
                       exception->GetContinueBtnCaption(), exception->GetRestartBtnCaption(),
                       exception->GetCloseBtnCaption()};
  else
    record.captions = {String(), String(), String(), exception->GetDetailsBtnCaption(), exception->GetOkBtnCaption(),
                       String(), String()};
}

// Needs ReadButtons to have filled the visible list and canContinue to be set; a countdown must
// not press a button that is not shown or a continue that is not possible.
int32_t TimerButton(const IKEException& exception, const TBoxRecord& record) {
  if (record.SimpleBox()) return -1;
  if (CrashRateRule(uint32_t(exception->AutoClose())) && record.Visible(bCloseApplication)) return bCloseApplication;
  if (CrashRateRule(uint32_t(exception->AutoRestart())) && record.Visible(bRestartApplication))
    return bRestartApplication;
  if (exception->AutoContinue() && record.Visible(bContinueApplication) && record.canContinue)
    return bContinueApplication;
  return -1;
}

}  // namespace

const char16_t* PictureName(int32_t slot) { return slot >= 0 && slot < kPictureCount ? kPictureNames[slot] : u""; }

// For n = 32 the resource must have exactly 40 + 4 * 32 * 32 = 4136 bytes; the empty string of a
// missing picture does not fit.
bool PictureFits(const AnsiString& picture, int32_t n) { return picture.size() == 40 + 4 * size_t(n) * size_t(n); }

String WrapMessage(const String& message) {
  String wrapped = message;
  const int64_t length = int64_t(message.size());
  // Going backwards keeps the positions still to be visited valid, because each replacement turns
  // one space into two characters. With 40 characters p runs from 30 down to 20; below 30
  // characters the loop does not run. The signed length keeps a short message from wrapping round
  // to a huge start.
  for (int64_t p = length - 10; p >= 20; --p) {
    const size_t at = size_t(p - 1);
    if (message[at] == u'.' && message[at + 1] == u' ') wrapped.replace(at + 1, 1, u"\r\n");
  }
  return wrapped;
}

TBoxRecord BoxRecordOf(const IKEException& exception, TBoxKind kind, bool beep) {
  TBoxRecord record;
  record.kind = kind;
  record.beep = beep;
  record.frozen = exception->GetExceptType() == etFrozen;
  record.canContinue = exception->GetCanContinue();
  // A full box that opens with the report has no use for the show button. This has to come before
  // ReadButtons, which reads the setting.
  if (kind == bkFull && exception->AutoShowBugReport()) exception->SetShowBtnVisible(false);
  ChooseFocus(exception, record);
  ReadTexts(exception, record);
  ReadButtons(exception, record);
  // Kept apart from the visible list, where a simple box always has its continue slot set.
  record.continueSetting = exception->GetContinueBtnVisible();
  record.autoShowBugReport = exception->AutoShowBugReport();
  record.noOwnerDraw = exception->NoOwnerDrawButtons();
  record.autoDelay = exception->AutoDelay();
  record.timerButton = TimerButton(exception, record);
  record.widthHint = ExceptBoxWidthHint;
  record.heightHint = ExceptBoxHeightHint;
  record.detailsHotKey = DetailsHotKey;
  ReadPictures(exception, record);
  return record;
}

// The changes stay on the exception. With the automatic actions switched off first, ChooseFocus
// and TimerButton inside BoxRecordOf work from the new values.
TBoxRecord DetailsRecordOf(const IKEException& exception) {
  exception->SetAutoShowBugReport(true);
  exception->SetAutoContinue(false);
  exception->SetAutoRestart(0);
  exception->SetAutoClose(0);
  return BoxRecordOf(exception, bkFull, false);
}

// Saves and restores what DetailsRecordOf and BoxRecordOf write, including the show button and the
// focus. A setting newly changed in either of them must be added here too.
TBoxRecord PreviewDetailsRecord(const IKEException& exception) {
  const bool show = exception->AutoShowBugReport(), autoContinue = exception->AutoContinue();
  const bool showButton = exception->GetShowBtnVisible();
  const int32_t restart = exception->AutoRestart(), close = exception->AutoClose(),
                focused = exception->FocusedButton();
  TBoxRecord record = DetailsRecordOf(exception);
  exception->SetAutoShowBugReport(show);
  exception->SetAutoContinue(autoContinue);
  exception->SetAutoRestart(restart);
  exception->SetAutoClose(close);
  exception->SetShowBtnVisible(showButton);
  exception->SetFocusedButton(focused);
  return record;
}

bool CanReshow(const TBoxRecord& record) { return record.kind != bkSimple; }
