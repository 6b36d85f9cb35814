// Type names and icon names of files, from the desktop's MIME database.
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellInternal.h"
#include "platform/shell/ShellTexts.h"

namespace {

QMimeType MimeTypeOf(const std::string& path) {
  static const QMimeDatabase database;
  return database.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
}

String Extension(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash + 2)) return String();
  return Utf8ToString(path.substr(dot + 1));
}

}  // namespace

String FileTypeName(const std::string& path, bool isFolder) {
  if (isFolder) return ShellWord(TShellWord::FileFolder);
  const QMimeType type = MimeTypeOf(path);
  if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
    return Utf8ToString(type.comment().toStdString());
  const String extension = Extension(path);
  if (extension.empty()) return ShellWord(TShellWord::File);
  String named = ShellWord(TShellWord::ExtensionFile);
  return named.replace(named.find(u"%s"), 2, UpperCase(extension));
}

std::string FileIconName(const std::string& path, bool isFolder) {
  if (isFolder) return "folder";
  const QMimeType type = MimeTypeOf(path);
  if (!type.isValid() || type.isDefault()) return "text-x-generic";
  return type.iconName().toStdString();
}
