#include "crashreport/delivery/kovExceptReportFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovExceptTypes.h"
#include "crashreport/core/kovFileLimit.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr char kReportStart[] = "\r\ndate/time";
constexpr size_t kCrcLength = 31;

// The line of text that follows position from, without its line break.
String LineFrom(const String& text, size_t from) {
  const size_t end = text.find(u"\r\n", from);
  return text.substr(from, end == String::npos ? String::npos : end - from);
}

bool SameHeaderValue(const String& a, const String& b, const String& name) {
  return ReportHeaderValue(a, name) == ReportHeaderValue(b, name);
}

// Whether a stored report is the same crash as the new one.
bool IsSameCrash(const String& stored, const String& report) {
  for (const char16_t* name : {u"executable", u"current module", u"exception class", u"version"})
    if (!SameHeaderValue(stored, report, name)) return false;
  if (!ReportHeaderValue(report, u"version").empty()) return true;
  return SameHeaderValue(stored, report, u"exec. date/time") && SameHeaderValue(stored, report, u"module date/time");
}

int32_t CountValue(const String& text) {
  int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9' || value > 100000000) return 1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Finds the newest stored copy of the crash, cuts it out of content and
// gives the new report with the occurrence count carried on.
String MergeDuplicate(AnsiString& content, const String& report, int32_t keyLength) {
  const String crc = ReportHeaderValue(report, u"callstack crc");
  if (keyLength <= 0 || crc.size() != kCrcLength) return report;
  const AnsiString needle = ": " + WideStrToUtf8(crc.substr(0, size_t(keyLength)));
  size_t hit = content.rfind(needle);
  while (hit != AnsiString::npos) {
    size_t start = content.rfind(kReportStart, hit);
    const bool found = start != AnsiString::npos || content.starts_with("date/time");
    start = start == AnsiString::npos ? 0 : start + 2;
    size_t end = content.find(kReportStart, hit);
    end = end == AnsiString::npos ? content.size() : end + 2;
    if (found) {
      const String stored = Utf8ToWideStr(content.substr(start, end - start));
      if (IsSameCrash(stored, report)) {
        const String count = ReportHeaderValue(stored, u"count");
        const int32_t seen = count.empty() ? 1 : CountValue(count);
        content.erase(start, end - start);
        return InsertReportHeaderLine(report, u"count", u"callstack crc", FmtDecIntW(seen + 1));
      }
    }
    hit = hit == 0 ? AnsiString::npos : content.rfind(needle, hit - 1);
  }
  return report;
}

// Drops the oldest reports until less than three quarters of the limit remain.
void CutToLimit(AnsiString& content, int32_t limit) {
  const size_t keep = size_t(limit - limit / 4);
  size_t at = content.find(kReportStart);
  while (at != AnsiString::npos && content.size() - at >= keep) at = content.find(kReportStart, at + 1);
  if (at != AnsiString::npos) content.erase(0, at + 2);
}

int32_t DupKeyLength(const IKESettings& settings, const String& report) {
  const bool isException = !ReportHeaderValue(report, u"exception class").empty();
  if (!settings->GetPropBool(isException ? "NoDupExcepts" : "NoDupFreezes")) return 0;
  switch (settings->GetPropInt(isException ? "DupExceptDef" : "DupFreezeDef")) {
    case ddExceptAddrIdentical: return 9;
    case ddCrashStackIdentical: return 20;
    default: return int32_t(kCrcLength);
  }
}

// An open, exclusively locked report file; a second writer's lock fails. A file it made
// itself is removed again when nothing could be written into it.
class TLockedFile {
 public:
  explicit TLockedFile(const AnsiString& path) : FPath(path), FFd(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (FFd < 0 && errno == ENOENT) {
      FFd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      FCreated = FFd >= 0;
      if (FFd < 0 && errno == EEXIST) FFd = open(path.c_str(), O_RDWR | O_CLOEXEC);  // made meanwhile
    }
    FError = FFd < 0 ? errno : 0;
    if (FFd >= 0 && flock(FFd, LOCK_EX | LOCK_NB) != 0) {
      FError = errno;
      DropIfEmpty();
      close(FFd);
      FFd = -1;
    }
  }
  ~TLockedFile() {
    if (FFd >= 0) close(FFd);
  }
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;
  bool IsOpen() const { return FFd >= 0; }
  int Error() const { return FError; }
  bool ReadAll(AnsiString& content) const {
    struct stat info {};
    if (fstat(FFd, &info) != 0) return false;
    content.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < content.size()) {
      const ssize_t got = pread(FFd, content.data() + done, content.size() - done, off_t(done));
      if (got <= 0) return false;
      done += size_t(got);
    }
    return true;
  }
  // An empty file this object made, unless another name has replaced it meanwhile.
  void DropIfEmpty() const {
    struct stat held {
    }, named{};
    if (FCreated && fstat(FFd, &held) == 0 && held.st_size == 0 && stat(FPath.c_str(), &named) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      unlink(FPath.c_str());
  }

 private:
  AnsiString FPath;
  int FFd;
  bool FCreated = false;
  int FError = 0;
};

// 0 when every byte is on the disc, else the reason.
int WriteAllTo(int fd, const AnsiString& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = write(fd, data.data() + done, data.size() - done);
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += size_t(put);
  }
  return fsync(fd) == 0 ? 0 : errno;
}

// Replaces the file's contents through a temporary file beside it, made
// anew: never one that is there already, nor through a link. 0 when done,
// else the reason.
int ReplaceFileContents(const AnsiString& path, const AnsiString& data) {
  const AnsiString temp = path + ".tmp" + std::to_string(getpid());
  constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(temp.c_str(), kNew, 0600);
  if (fd < 0 && errno == EEXIST && unlink(temp.c_str()) == 0) fd = open(temp.c_str(), kNew, 0600);
  if (fd < 0) return errno;
  int error = WriteAllTo(fd, data);
  if (close(fd) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), path.c_str()) == 0) return 0;
  if (!error) error = errno;
  unlink(temp.c_str());
  return error;
}

// 0 when stored, else the reason.
int StoreInto(const String& path, const String& report, const IKESettings& settings) {
  const TFileLimitSignalHeld limitSignalHeld;
  CreateFolderChain(path);
  const AnsiString nativePath = StringToUtf8(path);
  TLockedFile file(nativePath);
  if (!file.IsOpen()) return file.Error();
  AnsiString content;
  int32_t keyLength = 0, limit = 0;
  if (settings->GetPropBool("AppendBugReps")) {
    if (!file.ReadAll(content)) return errno ? errno : EIO;
    if (!content.empty()) keyLength = DupKeyLength(settings, report);
    limit = settings->GetPropInt("BugRepFileSize");
    if (limit <= 0 || size_t(limit) >= content.size()) limit = 0;
  }
  const int error = ReplaceFileContents(nativePath, MergeReportIntoFile(content, report, keyLength, limit));
  if (error) file.DropIfEmpty();
  return error;
}

String ReasonText(int error) { return Utf8ToString(std::strerror(error)); }

}  // namespace

String ReportHeaderValue(const String& report, const String& name) {
  const size_t at = report.find(u"\r\n" + name);
  if (at == String::npos) return {};
  String value = LineFrom(report, at + name.size() + 2);
  const size_t colon = value.find(u':');
  value.erase(0, colon == String::npos ? value.size() : colon + 1);
  return BlanksTrimmedW(value);
}

String ReportSectionText(const String& report, const String& title) {
  const size_t at = report.find(u"\r\n\r\n" + title + u":");
  if (at == String::npos) return {};
  const size_t from = at + title.size() + 5;
  const size_t end = report.find(u"\r\n\r\n", from);
  return report.substr(from, end == String::npos ? String::npos : end - from);
}

String InsertReportHeaderLine(const String& report, const String& name, const String& afterField, const String& value) {
  const size_t lineStart = report.find(u"\r\n" + afterField);
  if (lineStart == String::npos) return report;
  size_t lineEnd = report.find(u"\r\n", lineStart + 2);
  if (lineEnd == String::npos) lineEnd = report.size();
  const size_t colon = report.find(u':', lineStart);
  if (colon == String::npos || colon > lineEnd) return report;
  const size_t column = colon - lineStart - 2;
  String padded = name;
  if (padded.size() < column) padded.append(column - padded.size(), u' ');
  String result = report;
  result.insert(lineEnd, u"\r\n" + padded + u": " + value);
  return result;
}

bool CreateFolderChain(const String& path) {
  String folder = path.substr(0, path.rfind(u'/') == String::npos ? 0 : path.rfind(u'/'));
  if (folder.empty()) return true;
  struct stat info {};
  const AnsiString native = StringToUtf8(folder);
  if (stat(native.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  CreateFolderChain(folder);
  return mkdir(native.c_str(), 0755) == 0 || (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

AnsiString MergeReportIntoFile(const AnsiString& existing, const String& report, int32_t dupKeyLength,
                               int32_t sizeLimit) {
  AnsiString content = existing;
  const String merged = MergeDuplicate(content, report, dupKeyLength);
  if (sizeLimit > 0) CutToLimit(content, sizeLimit);
  return content + WideStrToUtf8(merged + u"\r\n\r\n");
}

String FileNameOfPath(const String& path) {
  const size_t slash = path.rfind(u'/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

String FallbackReportPath(const IKESettings& settings) {
  const String program = WithoutExtension(FileNameOfPath(ExecutablePath()));
  return SpecialFolderPath(kFolderAppData, true) + program + u"/" + FileNameOfPath(settings->GetPropStr("BugRepFile"));
}

namespace {

std::atomic<TSaveDialogHook> gSaveDialog{nullptr};

// The dialog begins on the desktop for a bare name, else in its folder. A program without
// windows has no dialog: the configured path stands, as the program's own call asked.
TDialogAnswer AskForPath(HWND parent, const IKESettings& settings, String& path) {
  const TSaveDialogHook ask = gSaveDialog;
  if (!ask) return daChosen;
  const String configured = settings->GetPropStr("BugRepFile");
  const String initialDir = configured.find(u'/') == String::npos ? SpecialFolderPath(kFolderDesktop, false)
                                                                  : path.substr(0, path.rfind(u'/'));
  String chosen = FileNameOfPath(configured);
  const TDialogAnswer answer = ask(parent, settings->GetPropStr("SaveBtnTxt"), initialDir, chosen);
  if (answer == daChosen) path = chosen;
  return answer;
}

// What the person hears of a save: that the report could not go where it was to go, and where
// it went instead (an installed program's folder that takes nothing is expected: no word of it);
// and where it went when no dialog could ask them.
void TellWhereTheReportWent(const String& path, int error, const String& storedAs, bool expected, bool unasked) {
  if (error && !expected) {
    String text = u"The bug report could not be saved as \"" + path + u"\": " + ReasonText(error) + u".";
    text += storedAs.empty() ? String(u" It was not saved.") : u" It was saved as \"" + storedAs + u"\".";
    KovMessage(text);
  } else if (unasked && !storedAs.empty()) {
    KovMessage(u"The bug report was saved as \"" + storedAs + u"\".");
  }
}

}  // namespace

void SetSaveDialogHook(TSaveDialogHook hook) { gSaveDialog = hook; }

bool StoreReportInFile(const String& fileName, const String& report, HWND parent, const IKESettings& settings,
                       bool noDialog) {
  if (report.empty() || !settings) return false;
  const String configured = settings->GetPropStr("BugRepFile");
  String path = fileName.empty() ? ExpandRelativePath(configured) : fileName;
  TDialogAnswer answer = daChosen;  // the given name, or the configured one when told not to ask
  if (fileName.empty() && !noDialog) answer = AskForPath(parent, settings, path);
  if (answer == daCancelled) return false;
  const int error = StoreInto(path, report, settings);
  if (!fileName.empty()) return error == 0;
  // The report file proper: a folder that takes nothing sends it to the user's data folder,
  // and the person hears where it went, or that it went nowhere.
  String storedAs = error ? String() : path;
  const String fallback = FallbackReportPath(settings);
  if (error && fallback != path && StoreInto(fallback, report, settings) == 0) storedAs = fallback;
  // The program's own folder that the user may not write into (an installed program's) is
  // expected: the report simply goes to the user's data folder, with no question asked.
  const bool expected =
      configured.find(u'/') == String::npos && (error == EACCES || error == EROFS) && storedAs == fallback;
  // A person who asked to save and could be shown no dialog learns where the report went.
  TellWhereTheReportWent(path, error, storedAs, expected, answer == daNotShown);
  if (!storedAs.empty() && noDialog)
    if (auto* exception = dynamic_cast<TIKEException*>(settings.get())) exception->SetMailWasSaved(true);
  return !storedAs.empty();
}
