// The engine's job events: progress bars, taskbar progress, time and caption, the log in
// the job window, the end of a job, and the error messages of engine failures.
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "app/EngineTexts.h"
#include "app/JobView.h"
#include "app/ServedLook.h"
#include "app/SizeTexts.h"
#include "app/Unit1.h"
#include "app/UnitWriters.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Taskbar.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"

namespace {

// How long a failed burn's sources are looked at before its error is told without them.
constexpr auto kSourceLooksBound = std::chrono::seconds(3);

std::vector<String> ChangedSources(const std::vector<TAddedSource>& added) {
  std::vector<String> changed;
  for (const TAddedSource& source : added)
    if (!FileExists(source.Path) || GetFileSize64(source.Path) != source.Size) changed.push_back(source.Path);
  return changed;
}

struct TErrorRow {
  int32_t Code;
  const char16_t* Id;
};

constexpr TErrorRow kErrorTable[] = {{1, u"IDS_7"},
                                     {2, u"IDS_13"},
                                     {8, u"IDS_12"},
                                     {15, u"IDS_15"},
                                     {20, u"IDS_16"},
                                     {21, u"IDS_9"},
                                     {23, u"IDS_10"},
                                     {24, u"IDS_11"},
                                     {27, u"IDS_18"},
                                     {42, u"strsUdfFirstSession"},
                                     {43, u"strsDamagedMedium"},
                                     {44, u"strsCannotWriteMedium"},
                                     {145, u"IDS_73"},
                                     {171, u"IDS_8"},
                                     {326, u"IDS_0"}};
// At most this many failed items are named in one message; the rest are counted.
constexpr size_t kNamedFailures = 10;
constexpr const char16_t* kWritingTo = u"Writing to ";
// The engine's text of a source it cannot take, which names the file or folder after it.
constexpr int32_t kInvalidSource = 8;
constexpr const char16_t* kInvalidSourceSaid = u"Invalid source path: ";

// The first items, a line each, and "..." for the rest.
String NamedLines(const std::vector<String>& items) {
  String text;
  for (size_t i = 0; i < items.size() && i < kNamedFailures; ++i) text += u"\r\n" + items[i];
  if (items.size() > kNamedFailures) text += u"\r\n...";
  return text;
}

// In a project of many files the person could not find the file or folder the engine names:
// its path follows the program's words, on a line of its own.
String ItemAtFault(const String& said, const String& label) {
  const String words = kInvalidSourceSaid;
  if (!said.starts_with(words) || said.size() == words.size()) return String();
  return u"\r\n" + label + said.substr(words.size());
}

String CountedLines(const String& heading, const std::vector<String>& items) {
  return heading + IntToStr(static_cast<int64_t>(items.size())) + NamedLines(items);
}

}  // namespace

std::function<String(const String&)> TFrmMain::ProgramText() const {
  return [this](const String& id) { return Text(id); };
}

void TFrmMain::Log(const String& evt, const String& txt, bool debugOnly) {
  // Some log words of the tables end in a blank that must not show inside the brackets.
  const String line = FormatDateTime(u"dd.mm.yyyy hh:nn:ss", Now()) + u" [" + TrimRight(evt) + u"] " + txt;
  if (debugOnly || !FJobView) return;
  FJobView->AddLogLine(line);
}

String TFrmMain::ErrorText(int32_t code) const {
  for (const TErrorRow& row : kErrorTable)
    if (row.Code == code)
      return Text(row.Id) +
             (code == kInvalidSource ? ItemAtFault(Burner->LastErrorText(), Text(u"strsItemAtFault")) : String());
  return ProgramCodeTexts(Burner->LastErrorText(), ProgramText()) + u"\r\n" + Text(u"IDS_14") + IntToStr(code);
}

// Titled in the program's language, as its other boxes are.
bool TFrmMain::ShowErrorText(const String& text) {
  return Serve([&] { lxLang1->MessageDlg(text, mtError, TMsgDlgButtons{mbOK}, 0); }, this);
}

bool TFrmMain::ShowError() { return ShowErrorText(ErrorText(Burner->LastError())); }

// An image job's failure names the image file beside the engine's words for its cause; an image
// of a blank disc fails for want of a source, which is named instead: its file was not touched.
void TFrmMain::ShowJobStartError() {
  const String image = ImageMade();
  const String cause = ErrorText(Burner->LastError());
  if (!image.empty() && ReadMediumIsBlank())
    ShowErrorText(Text(u"strsBlankSource") + Burner->Devices(Burner->ReadDevice()));
  else ShowErrorText(cause + (image.empty() ? String() : u"\r\n" + image));
}

bool TFrmMain::ReadMediumIsBlank() {
  constexpr int32_t kReadDevice = -2;
  const bool blank =
      Burner->GetMediumInformation(kReadDevice) && Burner->MediumInformation().MediumStatus == mtEmptyDisk;
  // The medium information read last is the first writer's again, as the other windows expect.
  Burner->GetMediumInformation(0);
  return blank;
}

String TFrmMain::ImageMade() const { return FOperationWhat == 7 || FOperationWhat == 9 ? JobFile() : String(); }

bool TFrmMain::ShowFailedAdds(const std::vector<String>& failures) {
  return ShowErrorText(CountedLines(Text(u"strsNotAdded"), failures));
}

void TFrmMain::BurnerProcess(TComponent*, float percent, float deviceBuffer, float, double, double) {
  if (!FJobView) return;
  Taskbar->SetProgressState(TTaskBarProgressState::Normal);
  Taskbar->SetProgressValue(static_cast<int>(percent));
  FJobView->ShowProgress(static_cast<int>(percent), static_cast<int>(deviceBuffer),
                         ElapsedText(GetTickCount() - FBurnStart));
  const String drive = WritingDrive();
  const String target = ProgressTarget();
  FJobView->ShowTitle(FormatFloat(u"##0.0", percent) + u"% " + ProgressWord() +
                      (drive.empty() ? String() : u" " + drive) + (target.empty() ? String() : u" [" + target + u"]"));
}

// The job's kind: an image made from a disc is no burn, and a copy reads before it writes.
String TFrmMain::ProgressWord() const {
  if (FOperationWhat == 4) return Text(FOperationWhat4CopyBurn == 1 ? u"strsCopyingFrom" : u"strsCopyingTo");
  if (FOperationWhat == 6) return Text(u"IDS_50");
  if (FOperationWhat == 7 || FOperationWhat == 9) return Text(u"strsImageOf");
  return Text(Verifying ? u"IDS_47" : u"IDS_48");
}

// The drive the job works on now ("E:"): the writer of the running round, or the one the engine
// said it writes to; an image made from a disc, and a copy's first step, name the drive read.
String TFrmMain::WritingDrive() const {
  String name;
  if (FOperationWhat == 7 || FOperationWhat == 9 || (FOperationWhat == 4 && FOperationWhat4CopyBurn == 1)) {
    const std::vector<String> read = DeviceNames(*Burner, {Burner->ReadDevice()});
    name = read.empty() ? String() : read.front();
  } else if (FRounds.Active()) {
    name = FRounds.Current();
  } else if (!FWritingNow.empty()) {
    name = FWritingNow;
  } else if (const std::vector<String> writers = WriterNames(); !writers.empty()) {
    name = writers.front();
  }
  const size_t colon = name.find(u':');
  return colon == String::npos ? String() : name.substr(0, colon + 1);
}

// What the job writes to: the disc's label, or the image file an image job reads or writes;
// a copy and an erase name nothing.
String TFrmMain::ProgressTarget() const {
  switch (FOperationWhat) {
    case 4:
    case 6: return String();
    case 5:
    case 7:
    case 9:
    case 10: return ExtractFileName(JobFile());
    default: return Burner->Options()->VolumeLabel();
  }
}

void TFrmMain::BurnerBurnFile(TComponent*, const String& fileName) {
  SendMessage(Handle(), WM_BURNFILE, reinterpret_cast<WPARAM>(fileName.c_str()), 0);
}

// The name is shown by the timer, at most once in its interval: the engine waits for each
// file's message, and a repaint for every file would hold the burn back.
void TFrmMain::WMBurnFile(TMessage& message) {
  FBurnFileName = reinterpret_cast<const char16_t*>(message.WParam);
  if (!FBurnFileShower->Enabled()) FBurnFileShower->SetEnabled(true);
  Log(Text(u"IDS_3"), FBurnFileName, true);
}

void TFrmMain::BurnFileShowerTimer(TPersistent*) {
  FBurnFileShower->SetEnabled(false);
  if (FJobView) FJobView->ShowBurnFile(FBurnFileName);
}

void TFrmMain::BurnerBurnDone(TComponent*, const String& engineError) {
  const String roundError = ProgramCodeTexts(engineError, ProgramText());
  String word = Text(u"IDS_39");
  const bool copyRead = FOperationWhat == 4 && FOperationWhat4CopyBurn == 1;
  if (copyRead) word = Text(u"IDS_40");
  if (FOperationWhat == 6) word = Text(u"IDS_41");
  const bool treeJob = FOperationWhat == 1 || FOperationWhat == 2 || FOperationWhat == 3 || FOperationWhat == 8;
  const std::vector<String> lacking = treeJob ? LackingEntries() : std::vector<String>();
  const String lackingLine =
      lacking.empty() ? String() : Text(u"strsDiscLacks") + IntToStr(static_cast<int64_t>(lacking.size()));
  // A disc that lacks what its adds left out is not told as complete.
  Log(word, !roundError.empty() ? Text(u"IDS_43") + roundError : lacking.empty() ? Text(u"IDS_42") : lackingLine);
  String error = roundError;
  if (FRounds.Active()) {
    EndOfRound(roundError);
    // The next writer's round starts once the engine has ended this one.
    if (FRounds.HasNext()) return;
    error = EndRounds();
  }
  if (!error.empty() && treeJob) {
    const std::optional<String> changed = ChangedSourcesText();
    if (!changed) return;
    error += *changed;
  }
  if (!error.empty() && !ImageMade().empty()) error += u"\r\n" + ImageMade();
  // A copy is finished only once the copy is written; its reading half says nothing.
  EndJob(error, !copyRead, lacking.empty() ? String() : lackingLine + NamedLines(lacking));
}

// The job stays busy until the engine's job-done, which follows.
bool TFrmMain::EndJob(const String& error, bool boxOnSuccess, const String& lacking) {
  FJobEndTold = true;
  FWritingNow.clear();
  Taskbar->SetProgressState(TTaskBarProgressState::None);
  // A job that stopped short (aborted or failed) leaves no progress in the title.
  if (!error.empty() && FJobView) FJobView->ShowTitle(kProgramTitle);
  // A close answered while a writer's round was starting follows the job-done.
  if (FCloseAfterStart || FAbortingToClose || (error.empty() && !boxOnSuccess)) return true;
  return ShowJobEnd(error, lacking);
}

// A failed burn names the sources that are gone or changed size since they were added. They are
// looked at off the window's thread, for a while at most: a source on a share that stopped
// answering (often why the burn failed) would hold the window for good.
std::optional<String> TFrmMain::ChangedSourcesText() {
  const TGuard<TFrmMain> self(this);
  std::vector<TAddedSource> added;
  GatherAddedSources(u"\\", added);
  Burner->LoadDirectory(CurrentDiscDir);
  const auto lookedUntil = std::chrono::steady_clock::now() + kSourceLooksBound;
  const std::optional<std::vector<String>> changed =
      LookServing<std::vector<String>>([added] { return ChangedSources(added); },
                                       [lookedUntil] { return std::chrono::steady_clock::now() < lookedUntil; });
  if (!self) return std::nullopt;
  if (!changed || changed->empty()) return String();
  return u"\r\n" + Text(u"strsChangedSources") + NamedLines(*changed);
}

void TFrmMain::GatherAddedSources(const String& folder, std::vector<TAddedSource>& added) {
  Burner->LoadDirectory(folder);
  std::vector<String> folders;
  for (int32_t i = 1; i <= Burner->DirectoryCount(); ++i) {
    const TFileEntry entry = Burner->GetDirectoryContents(i);
    if (entry.Attrib.Contains(ftDirectory)) folders.push_back(folder + entry.FileName + u"\\");
    else if (!entry.FileOrigin.empty()) added.push_back({entry.FileOrigin, entry.FileSize});
  }
  for (const String& inner : folders) GatherAddedSources(inner, added);
}

// A job that failed says so with its error, not as a finished operation; a disc that lacks
// entries its adds left out names them.
bool TFrmMain::ShowJobEnd(const String& error, const String& lacking) {
  const String note = lacking.empty() ? String() : u"\r\n" + lacking;
  if (!error.empty()) return ShowBox(Text(u"IDS_43") + error + note, MB_OK | MB_ICONERROR);
  if (!note.empty()) return ShowBox(Text(u"IDS_1") + note, MB_OK | MB_ICONWARNING);
  return ShowBox(Text(u"IDS_1"), MB_OK | MB_ICONINFORMATION);
}

void TFrmMain::BurnerJobDone(TComponent*) { SendMessage(Handle(), WM_JOBDONE, 0, 0); }

void TFrmMain::WMJobDone(TMessage&) {
  Log(Text(u"IDS_4"), String());
  FWritingNow.clear();
  if (FJobView && FRounds.Active()) {
    const TGuard<TFrmMain> self(this);
    if (StartNextRound() || !self) return;
    if (!EndJob(EndRounds(), FOperationWhat != 6)) return;
  }
  FBurning = false;
  FJobEndTold = false;
  if (std::exchange(FCloseAfterStart, false)) {
    PostMessage(Handle(), WM_CLOSE, 0, 0);
    return;
  }
  if (!FJobView || FAbortingToClose || FOperationWhat != 4 || FOperationWhat4CopyBurn != 1) return;
  // The source disc has been imaged: the drive it was read from opens for the blank one.
  FOperationWhat4CopyBurn = 2;
  FJobView->SetStartCaption(Text(u"IDS_5"));
  Log(Text(u"IDS_6"), String());
  Burner->EjectDevice(Burner->ReadDevice());
}

// An erase that failed is told as a failed burn is; one that succeeded ends without a box.
void TFrmMain::BurnerEraseDone(TComponent*, const String& engineError) {
  const String error = ProgramCodeTexts(engineError, ProgramText());
  Log(Text(u"IDS_41"), error.empty() ? String() : Text(u"IDS_43") + error);
  if (!FRounds.Active()) {
    EndJob(error, false);
    return;
  }
  EndOfRound(error);
  if (!FRounds.HasNext()) EndJob(EndRounds(), false);
}

// What the engine says along a job (each writer of several, names it had to change) goes to the
// log; what it says it left out of an add is kept for the person.
void TFrmMain::BurnerInfoText(TComponent*, const String& infoText, TInfoTextLevel) {
  if (Adding()) NoteAddWarning(infoText);
  if (infoText.starts_with(kWritingTo)) FWritingNow = infoText.substr(String(kWritingTo).size());
  Log(u"*", ProgramInfoText(infoText, ProgramText()));
}

// Runs while the add's thread waits in the engine's call for the folder FAddSource.
void TFrmMain::NoteAddWarning(const String& infoText) {
  const std::optional<TAddWarning> warning = AddWarning(infoText, ProgramText());
  if (!warning) return;
  if (!warning->LeftOut) {
    FAddRenamed.push_back(warning->Line);
    return;
  }
  FAddLeftOut.push_back(warning->Line);
  // The entry would be in the added folder's disc folder, as deep as it is below the folder.
  const String below = warning->Path.starts_with(FAddSource + u"/") ? warning->Path.substr(FAddSource.size() + 1)
                                                                    : ExtractFileName(warning->Path);
  const size_t slash = below.rfind(u'/');
  String folder = FAddDiscFolder + ExtractFileName(FAddSource);
  if (slash != String::npos) folder += u"\\" + StringReplace(below.substr(0, slash), u"/", u"\\", {rfReplaceAll});
  FLeftOut.push_back({folder, warning->Line});
}

bool TFrmMain::ShowAddWarnings() {
  if (FAddLeftOut.empty() && FAddRenamed.empty()) return true;
  String text;
  if (!FAddLeftOut.empty()) text = CountedLines(Text(u"strsLeftOutOfProject"), FAddLeftOut);
  if (!FAddRenamed.empty())
    text += (text.empty() ? u"" : u"\r\n\r\n") + CountedLines(Text(u"strsRenamedInProject"), FAddRenamed);
  return Serve([&] { lxLang1->MessageDlg(text, mtWarning, TMsgDlgButtons{mbOK}, 0); }, this);
}

std::vector<String> TFrmMain::LackingEntries() {
  std::vector<String> lacking;
  for (const TLeftOut& entry : FLeftOut)
    if (Burner->DirExists(entry.DiscFolder) && std::find(lacking.begin(), lacking.end(), entry.Line) == lacking.end())
      lacking.push_back(entry.Line);
  return lacking;
}

// A disc folder and the folders below it, compared as the tree's paths are.
static bool IsAtOrBelow(const String& path, const String& folder) {
  return path == folder || path.starts_with(folder + u"\\");
}

// The folder left the project: a folder made later under its path has none of its entries.
void TFrmMain::ForgetLeftOutUnder(const String& folder) {
  std::erase_if(FLeftOut, [&](const TLeftOut& entry) { return IsAtOrBelow(entry.DiscFolder, folder); });
}

void TFrmMain::MoveLeftOut(const String& from, const String& to) {
  for (TLeftOut& entry : FLeftOut)
    if (IsAtOrBelow(entry.DiscFolder, from)) entry.DiscFolder = to + entry.DiscFolder.substr(from.size());
}

void TFrmMain::BurnerFinalize(TComponent*) { Log(Text(u"IDS_45"), String()); }

void TFrmMain::BurnerStartVerify(TComponent*) {
  Log(Text(u"IDS_52"), String());
  Verifying = true;
}

void TFrmMain::BurnerVerifyFile(TComponent*, const String& fileName) { Log(Text(u"IDS_56"), fileName); }

void TFrmMain::BurnerVerifyError(TComponent*, const String& fileName, const String& error) {
  Log(Text(u"IDS_55"), fileName + u": " + ProgramCodeTexts(error, ProgramText()));
}

void TFrmMain::BurnerVerifyDone(TComponent*, int32_t numErrors) {
  Log(Text(u"IDS_53"), IntToStr(numErrors) + Text(u"IDS_54"));
  Verifying = false;
}

// A close request while a job runs asks to abort it; the program ends only once the engine has
// ended the job and left the medium as it was. A job whose end is told (its box open, or answered
// while the question was) is not aborted: the close follows its job-done.
void TFrmMain::FormCloseQuery(TPersistent*, bool& canClose) {
  if (StopAddToClose()) {
    canClose = false;
    return;
  }
  if (!FBurning) return;
  canClose = false;
  if (JobGoesOn() && ServeFor(
                         [this] {
                           return Application->MessageBox(Text(u"strsAbortToClose"), kProgramTitle,
                                                          MB_YESNO | MB_ICONQUESTION);
                         },
                         this) != IDYES)
    return;
  if (!FBurning) {
    canClose = true;
    return;
  }
  if (!JobGoesOn()) {
    FCloseAfterStart = true;
    return;
  }
  Log(u"*", Text(u"strsJobCut"));
  if (CutStartToClose()) return;
  FAbortingToClose = true;
  CutJob();
  while (FBurning) {
    if (!ServeWhileOpen()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  FAbortingToClose = false;
  canClose = true;
}
