// Texts of exception objects and the placeholders of settings texts.
#include <cxxabi.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <sys/time.h>
#include <typeinfo>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The dynamic type of the object an exception pointer holds.
const std::type_info* ThrownType(const std::exception_ptr& object) {
  // Rethrowing an empty pointer is undefined, so it has to be caught here.
  if (!object) return nullptr;
  try {
    // The pointer does not reveal its type by itself; throwing the object again makes it the
    // current exception, whose type the runtime can tell.
    std::rethrow_exception(object);
  } catch (...) {
    // The pointer outlives the handler because type records are static data, not part of the
    // exception.
    return abi::__cxa_current_exception_type();
  }
}

String TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. When it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return Utf8ToWideStr(status == 0 && name ? name.get() : type.name());
}

// The class and its ancestors, through the language's own type records.
bool TypeInheritsFrom(const std::type_info& type, const String& className) {
  // The whole name must match, with its namespace and in the same case.
  if (TypeName(type) == className) return true;
  // A class with one public, non-virtual base has this kind of record.
  if (auto single = dynamic_cast<const abi::__si_class_type_info*>(&type))
    return TypeInheritsFrom(*single->__base_type, className);
  // Several bases, or a virtual or non-public one, give this kind. Access is not looked at, so a
  // private base counts as an ancestor too.
  if (auto multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
    for (unsigned i = 0; i < multiple->__base_count; ++i)
      if (TypeInheritsFrom(*multiple->__base_info[i].__base_type, className)) return true;
  }
  return false;
}

// The first matching handler wins, so the library's own classes are tried before std::exception.
// An object of another kind has no message and gives its type name: a thrown 5 gives "int".
String RawMessage(const std::exception_ptr& object) {
  try {
    std::rethrow_exception(object);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const KovException& e) {
    return e.Message;
  } catch (const std::exception& e) {
    return Utf8ToWideStr(e.what());
  } catch (...) {
    return ExceptClassText(object);
  }
}

String PaddedNumber(int32_t value, int32_t digits) { return FmtDecIntW(value, digits); }

std::tm LocalNow(int32_t& ms) {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // Taken from the same reading as the seconds, so the two belong together: 123456 microseconds
  // give 123.
  ms = int32_t(now.tv_usec / 1000);
  return local;
}

// A version set by the caller goes before the one read from the module's file; "?" shows that
// neither was found.
String VersionText(const String& versionVar, HMODULE module) {
  if (!versionVar.empty()) return versionVar;
  const String version = ReadFileVersionText(ModuleFileName(module));
  return version.empty() ? String(u"?") : version;
}

void ReplaceFolder(String& text, const char16_t* placeholder, int32_t folder) {
  // The folder is worked out only when the placeholder occurs. It comes without a closing slash,
  // so the settings text supplies its own, as in "%desktop%/report.txt".
  if (SearchTextW(placeholder, text) > 0) ReplaceEveryNoCaseW(text, placeholder, SpecialFolderPath(folder, false));
}

}  // namespace

String ExceptClassText(const std::exception_ptr& object) {
  const std::type_info* type = ThrownType(object);
  return type ? TypeName(*type) : String(u"Unknown");
}

// The object's own class counts as well as its ancestors; an empty pointer inherits from nothing.
bool InheritsFromName(const std::exception_ptr& object, const String& className) {
  const std::type_info* type = ThrownType(object);
  if (!type) return false;
  // The library's own base class stands for the run-time library's.
  if (className == u"Exception" && TypeInheritsFrom(*type, u"KovException")) return true;
  return TypeInheritsFrom(*type, className);
}

String ExceptMessageText(const std::exception_ptr& object) {
  // No exception gives an empty text, while an exception whose message is blank gives "Unknown"
  // below.
  if (!object) return {};
  String message = RawMessage(object);
  TCharSet controls;
  // Line breaks stay because a message may have several lines; the other control characters, tabs
  // included, are dropped.
  for (int c = 0; c < 32; ++c)
    if (c != '\r' && c != '\n') controls.Include(uint8_t(c));
  RemoveCharSetW(message, controls);
  // Trimming comes after the removal, so that blanks which stood behind a control character at
  // either end go too.
  TrimBlanksW(message);
  return message.empty() ? String(u"Unknown") : message;
}

// Leaves exactly one full stop at the end: "Stopped!!" and "Stopped." both give "Stopped.", and an
// empty text gives ".".
String SentenceMessage(const String& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == u'!' || text[end - 1] == u'.')) --end;
  return text.substr(0, end) + u".";
}

String DateText(int32_t year, int32_t month, int32_t day) {
  return PaddedNumber(year, 4) + u"-" + PaddedNumber(month, 2) + u"-" + PaddedNumber(day, 2);
}

// The milliseconds are not padded: 9, 5, 3 and 7 give "09:05:03, 7ms".
String TimeText(int32_t hour, int32_t minute, int32_t second, int32_t ms) {
  return PaddedNumber(hour, 2) + u":" + PaddedNumber(minute, 2) + u":" + PaddedNumber(second, 2) + u", " +
         FmtDecIntW(ms) + u"ms";
}

// The replacements run one after another over the same text, so an inserted value is searched
// again by the later ones: a "%LF%" within the exception message becomes a line break. Changing
// the order changes what gets expanded.
void ExpandPlaceholders(String& text, HMODULE module, const String& exceptClass, const String& exceptMessage,
                        const String& bugReport, const String& errorDetails, const String& versionText) {
  const String appName = FileNamePartW(ExecutablePath());
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  ReplaceEveryNoCaseW(text, u"%appname%", appName.substr(appName.rfind(u'/') + 1));
  const String modName = ModuleFileName(module);
  ReplaceEveryNoCaseW(text, u"%modname%", modName.substr(modName.rfind(u'/') + 1));
  // Both placeholders get the same version. It is looked up only when one occurs, since that may
  // mean reading the module's file.
  for (const char16_t* version : {u"%appversion%", u"%modversion%"})
    if (SearchTextW(version, text) > 0) ReplaceEveryNoCaseW(text, version, VersionText(versionText, module));
  ReplaceEveryNoCaseW(text, u"%exceptClass%", exceptClass);
  ReplaceEveryNoCaseW(text, u"%exceptMsg%", exceptMessage.empty() ? u"Unknown" : exceptMessage);
  ReplaceEveryNoCaseW(text, u"%bugReport%", bugReport);
  ReplaceEveryNoCaseW(text, u"%LF%", u"\r\n");
  int32_t ms = 0;
  // One reading of the clock serves all three placeholders, so date and time cannot disagree
  // around midnight.
  const std::tm now = LocalNow(ms);
  // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 7 give "2024-03-07".
  const String date = DateText(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
  const String time = TimeText(now.tm_hour, now.tm_min, now.tm_sec, ms);
  ReplaceEveryNoCaseW(text, u"%datetime%", date + u", " + time);
  ReplaceEveryNoCaseW(text, u"%date%", date);
  ReplaceEveryNoCaseW(text, u"%time%", time);
  ReplaceEveryNoCaseW(text, u"%computerName%", ComputerNameText());
  // Tested first because the description reads a system file.
  if (SearchTextW(u"%os%", text) > 0) ReplaceEveryNoCaseW(text, u"%os%", OsDescriptionText());
  ReplaceEveryNoCaseW(text, u"%errorDetails%", errorDetails);
  ReplaceFolder(text, u"%desktop%", kFolderDesktop);
  ReplaceFolder(text, u"%userappdata%", kFolderAppData);
  ReplaceFolder(text, u"%commonappdata%", kFolderCommonAppData);
  ReplaceFolder(text, u"%localappdata%", kFolderLocalAppData);
}
