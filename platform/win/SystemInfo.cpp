/*
 * Reports the version and locale facts of the environment profile and Qt's locale data in the form
 * of the system calls. A locale query first turns the name into a QLocale, then picks the text for
 * the type, and last applies the buffer rules, so a bad locale is reported before a bad type, and
 * that before a short buffer.
 */
#include "platform/win/SystemInfo.h"

#include <QtCore/QLocale>

#include <algorithm>

NTSTATUS RtlGetVersion(OSVERSIONINFOEX* info) {
  if (!info) return static_cast<NTSTATUS>(0xC000000D);  // STATUS_INVALID_PARAMETER
  const EnvironmentProfile profile = Environment();
  *info = OSVERSIONINFOEX();
  // The structure was reset just above, so whatever the caller had put in it is gone.
  info->dwMajorVersion = profile.MajorVersion;
  info->dwMinorVersion = profile.MinorVersion;
  info->dwBuildNumber = profile.BuildNumber;
  info->dwPlatformId = profile.PlatformId;
  info->wProductType = profile.ProductType;
  return STATUS_SUCCESS;
}

namespace {

// The locale a name stands for ("cs-CZ", "en-US"); false for one the system does not know.
bool LocaleOf(const char16_t* name, QLocale& locale) {
  if (!name) {
    locale = QLocale::system();
    return true;
  }
  // QLocale writes names with an underscore, so cs-CZ is looked up as cs_CZ.
  const QString text = QString::fromStdU16String(name).replace(u'-', u'_');
  locale = QLocale(text);
  // QLocale falls back to the C locale for a name it does not know, so C counts as found only when
  // it was asked for.
  return locale.language() != QLocale::C || text == QStringLiteral("C");
}

QString Value(const QLocale& locale, UINT type, bool& known) {
  known = true;
  switch (type) {
    case LOCALE_SNAME: return QString(locale.name()).replace(u'_', u'-');
    // From cs_CZ, section 0 is cs and section 1, used for the country, is CZ.
    case LOCALE_SISO639LANGNAME: return locale.name().section(u'_', 0, 0);
    case LOCALE_SISO3166CTRYNAME: return locale.name().section(u'_', 1, 1);
    case LOCALE_SENGLISHLANGUAGENAME: return QLocale::languageToString(locale.language());
    case LOCALE_SENGLISHCOUNTRYNAME: return QLocale::territoryToString(locale.territory());
    case LOCALE_SNATIVELANGUAGENAME: return locale.nativeLanguageName();
    case LOCALE_SDECIMAL: return locale.decimalPoint();
    case LOCALE_STHOUSAND: return locale.groupSeparator();
    default: known = false; return QString();
  }
}

}  // namespace

int GetLocaleInfoEx(const char16_t* localeName, UINT type, char16_t* buffer, int size) {
  QLocale locale;
  if (!Environment().HasGetLocaleInfoEx || !LocaleOf(localeName, locale) || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool known = false;
  const std::u16string value = Value(locale, type, known).toStdU16String();
  if (!known) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // Counts the terminator: a decimal point of one character needs 2.
  const int needed = static_cast<int>(value.size()) + 1;
  // Answered before the buffer is looked at, so a size query may pass nullptr.
  if (size == 0) return needed;
  if (!buffer || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(value.begin(), value.end(), buffer);
  buffer[value.size()] = 0;
  return needed;
}
