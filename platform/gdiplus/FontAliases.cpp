// The alias table: the platform's usual interface and document fonts mapped
// onto the metric-compatible or look-alike families installed here.
#include "platform/gdiplus/FontAliases.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "platform/gdiplus/GdiplusInternal.h"

namespace {

struct Alias {
  const char16_t* name;
  const char16_t* family;
};

// Consulted only when the asked name is not itself installed, so a real Arial wins over its
// substitute.
constexpr Alias kAliases[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Helvetica", u"Liberation Sans"},
    {u"MS Sans Serif", u"Liberation Sans"},
    {u"Microsoft Sans Serif", u"Liberation Sans"},
    {u"MS Shell Dlg", u"Liberation Sans"},
    {u"MS Shell Dlg 2", u"DejaVu Sans"},
    {u"Segoe UI", u"DejaVu Sans"},
    {u"Tahoma", u"DejaVu Sans"},
    {u"Verdana", u"DejaVu Sans"},
    {u"Calibri", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Times", u"Liberation Serif"},
    {u"Georgia", u"DejaVu Serif"},
    {u"Courier New", u"Liberation Mono"},
    {u"Courier", u"Liberation Mono"},
    {u"Consolas", u"DejaVu Sans Mono"},
    {u"Lucida Console", u"DejaVu Sans Mono"},
    {u"Symbol", u"DejaVu Sans"},
};

// Returns the family in the database's own spelling, or an empty string when there is none.
QString Installed(const QString& name) {
  // The font database can be read only once the GUI application exists.
  EnsureGuiApplication();
  for (const QString& family : QFontDatabase::families()) {
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  }
  return QString();
}

}  // namespace

std::u16string ResolveFontFamily(std::u16string_view name) {
  // Spaces around the name are dropped, and a name that is blank after that resolves to nothing.
  const QString asked = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).trimmed();
  if (asked.isEmpty()) return {};
  QString found = Installed(asked);
  for (const Alias& alias : kAliases) {
    // Ends the search as soon as a family is found, which is before the first alias when the name
    // itself is installed.
    if (!found.isEmpty()) break;
    if (asked.compare(QString::fromUtf16(alias.name), Qt::CaseInsensitive) == 0) {
      // The substitute must be installed as well; if it is not, the result stays empty.
      found = Installed(QString::fromUtf16(alias.family));
    }
  }
  return found.toStdU16String();
}
