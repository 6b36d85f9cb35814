// Type names and icon names of files, from the desktop's MIME database: by the name's
// extension first, looked up once per extension; the content is looked at only for a name
// without an extension.
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>
#include <map>
#include <mutex>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellInternal.h"
#include "platform/shell/ShellTexts.h"

namespace {

String Extension(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // The dot must lie at least two places after the last slash. In "/a/.profile" the slash is at 2
  // and the dot at 3, so there is no extension; "/a.d/file" has none either, as its dot comes
  // before the slash.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash + 2)) return String();
  return Utf8ToString(path.substr(dot + 1));
}

const QMimeDatabase& Database() {
  static const QMimeDatabase database;
  return database;
}

QMimeType TypeOfExtension(const String& extension) {
  static std::mutex lock;
  static std::map<String, QMimeType> known;
  // Lower case lets "TXT" and "txt" share one entry.
  const String key = LowerCase(extension);
  // Held during the lookup too, so two threads cannot both query the database for a new extension.
  std::lock_guard guard(lock);
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const QMimeType type =
      Database().mimeTypeForFile(QString::fromStdU16String(u"name." + key), QMimeDatabase::MatchExtension);
  known.emplace(key, type);
  return type;
}

QMimeType MimeTypeOf(const std::string& path) {
  const String extension = Extension(path);
  if (!extension.empty()) return TypeOfExtension(extension);
  return Database().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchDefault);
}

// Qt answers an unknown type with its default, application/octet-stream, which counts here as
// having no name.
bool Named(const QMimeType& type) { return type.isValid() && !type.isDefault(); }

}  // namespace

String FileTypeName(const std::string& path, bool isFolder) {
  if (isFolder) return ShellWord(TShellWord::FileFolder);
  const QMimeType type = MimeTypeOf(path);
  if (Named(type) && !type.comment().isEmpty()) return Utf8ToString(type.comment().toStdString());
  const String extension = Extension(path);
  if (extension.empty()) return ShellWord(TShellWord::File);
  String named = ShellWord(TShellWord::ExtensionFile);
  // An unknown extension "qqq" is put into the text as "QQQ". The text must contain "%s":
  // otherwise find gives npos and replace throws.
  return named.replace(named.find(u"%s"), 2, UpperCase(extension));
}

std::string FileIconName(const std::string& path, bool isFolder) {
  if (isFolder) return "folder";
  const QMimeType type = MimeTypeOf(path);
  if (!Named(type)) return "text-x-generic";
  return type.iconName().toStdString();
}
