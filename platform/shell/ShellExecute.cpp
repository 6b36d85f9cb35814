/*
 * Turns a target into a URL and hands it to an opener. OpenTarget sorts targets: a leading "/" is
 * a path, a scheme makes it a link, and the rest is a path relative to a directory. Both public
 * entry points go through it once the verb is accepted. The opener is the one piece of shared
 * state; gOpenerLock guards it.
 */
#include "platform/shell/ShellExecute.h"

#include <QUrl>
#include <mutex>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ProgramStart.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellFolders.h"

namespace {

QString ToQt(const String& text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

String FromQt(const QString& text) { return String(reinterpret_cast<const char16_t*>(text.utf16())); }

// The desktop's own opener, started so that it holds none of this program's files.
bool DesktopOpen(const String& url) { return StartDetachedProgram("xdg-open", {StringToUtf8(url)}); }

std::mutex gOpenerLock;
// Callers must hold gOpenerLock while they use the reference.
TUrlOpener& Opener() {
  static TUrlOpener opener = DesktopOpen;
  return opener;
}

bool OpenUrl(const String& url) {
  TUrlOpener opener;
  {
    // The opener is copied under the lock and called after its release, so one that calls
    // SetUrlOpener itself does not deadlock. An empty opener counts as a refusal.
    std::lock_guard lock(gOpenerLock);
    opener = Opener();
  }
  return opener && opener(url);
}

// The scheme of "scheme:rest" (letters, digits, "+", "-", "." after a letter); "" when none.
String SchemeOf(const String& target) {
  const auto colon = target.find(u':');
  if (colon == String::npos || colon == 0) return String();
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = target[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    if (!letter && (i == 0 || !other)) return String();
  }
  return LowerCase(target.substr(0, colon));
}

intptr_t OpenLink(const String& link, const String& scheme) {
  if (scheme != u"http" && scheme != u"https" && scheme != u"mailto") return SE_ERR_NOASSOC;
  const QUrl url(ToQt(link), QUrl::StrictMode);
  // The parsed scheme must agree with the one SchemeOf read from the text, and what is opened is
  // the re-encoded URL, not the caller's text.
  if (!url.isValid() || url.scheme().toLower() != ToQt(scheme)) return SE_ERR_NOASSOC;
  if (scheme != u"mailto" && url.host().isEmpty()) return SE_ERR_NOASSOC;
  return OpenUrl(FromQt(url.toString(QUrl::FullyEncoded))) ? SE_SUCCESS : SE_ERR_NOASSOC;
}

intptr_t OpenPath(const String& path) {
  if (!FileExists(path) && !DirectoryExists(path)) return SE_ERR_FNF;
  // From the name's bytes, so a name that is not UTF-8 opens that file and no other.
  const QByteArray bytes = QByteArray::fromStdString(StringToFileName(path)).toPercentEncoding("/!$&'()*+,;=:@");
  const QUrl url = QUrl::fromEncoded("file://" + bytes);
  return OpenUrl(FromQt(url.toString(QUrl::FullyEncoded))) ? SE_SUCCESS : SE_ERR_ACCESSDENIED;
}

intptr_t OpenTarget(const String& target, const String& directory) {
  if (target.empty()) return SE_ERR_FNF;
  if (target[0] == u'/') return OpenPath(target);
  // A relative name with a colon can look like a link: "notes:1.txt" has the scheme "notes" and is
  // refused by OpenLink. Given as an absolute path it opens.
  const String scheme = SchemeOf(target);
  if (!scheme.empty()) return OpenLink(target, scheme);
  const String base = directory.empty() ? ExpandFileName(u".") : directory;
  return OpenPath(IncludeTrailingPathDelimiter(base) + target);
}

bool IsOpenVerb(const String& verb) { return verb.empty() || SameText(verb, u"open"); }

}  // namespace

intptr_t ShellExecute(HWND, const String& verb, const String& file, const String&, const String& directory, int) {
  if (!IsOpenVerb(verb)) return SE_ERR_NOASSOC;
  return OpenTarget(file, directory);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (!info) return FALSE;
  String target = info->lpFile;
  // The item list takes precedence over lpFile. When it has no path the target is cleared, so the
  // answer is SE_ERR_FNF rather than opening lpFile. SEE_MASK_INVOKEIDLIST contains this bit and
  // so counts too.
  if ((info->fMask & SEE_MASK_IDLIST) && info->lpIDList && !SHGetPathFromIDList(info->lpIDList, target)) target.clear();
  info->hInstApp = IsOpenVerb(info->lpVerb) ? OpenTarget(target, info->lpDirectory) : SE_ERR_NOASSOC;
  return info->hInstApp > 32 ? TRUE : FALSE;
}

TUrlOpener SetUrlOpener(TUrlOpener opener) {
  std::lock_guard lock(gOpenerLock);
  return std::exchange(Opener(), std::move(opener));
}
