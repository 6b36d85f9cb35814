// Type names and icon names of files, from the desktop's MIME database.
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellInternal.h"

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
  if (isFolder) return u"File folder";
  const QMimeType type = MimeTypeOf(path);
  if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
    return Utf8ToString(type.comment().toStdString());
  const String extension = Extension(path);
  return extension.empty() ? String(u"File") : UpperCase(extension) + u" File";
}

std::string FileIconName(const std::string& path, bool isFolder) {
  if (isFolder) return "folder";
  const QMimeType type = MimeTypeOf(path);
  if (!type.isValid() || type.isDefault()) return "text-x-generic";
  return type.iconName().toStdString();
}
