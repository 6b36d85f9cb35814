/*
 * Turns the record of a fault into the text and the exception object that stand for it.
 * SystemExceptionObject first asks RunErrorText for the message, then picks the class from the
 * same code, so the two switches have to be kept in step when a code is added. Access violations
 * take a detour through AccessViolationText, which names the module of the faulting instruction. A
 * code that neither switch knows still gives a usable object, with its number in the message.
 */
#include "crashreport/catching/kovSysExceptions.h"

#include <dlfcn.h>

#include "crashreport/foundation/kovStackTrace.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

String HexAddress(uint64_t address) { return Utf8ToWideStr(FmtHexInt64A(address)); }

String ModuleFileOf(uint64_t address) {
  Dl_info info{};
  // dladdr gives 0 when no loaded module holds the address. The empty result, also given for
  // address 0, makes AccessViolationText fall back to its short text.
  if (!address || dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_fname) return {};
  const String path = Utf8ToWideStr(info.dli_fname);
  // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept. For
  // "/usr/lib/a.so" the last slash is at 8 and "a.so" remains.
  return path.substr(path.rfind(u'/') + 1);
}

void ReplaceFirst(String& text, const String& placeholder, const String& value) {
  const size_t at = text.find(placeholder);
  if (at != String::npos) text.replace(at, placeholder.size(), value);
}

template <class E>
std::exception_ptr Make(const String& message) {
  return std::make_exception_ptr(E(message));
}

// Reported as an uncaught exception is; the class cannot be copied, so it is thrown in place.
std::exception_ptr AbnormalTermination(const String& message) {
  try {
    throw BcbTermination(message);
  } catch (...) {
    // The pointer shares ownership of the thrown object, which therefore outlives this catch
    // block.
    return std::current_exception();
  }
}

}  // namespace

String AccessViolationText(const TExceptionRecord& record) {
  const String module = ModuleFileOf(record.address);
  if (module.empty()) return u"Access Violation";
  String text = u"Access violation at address %p in module '%s'. %s of address %p";
  // Each call fills the first placeholder still left, so the order of these four calls must follow
  // the order in the template: instruction, module, kind of access, address accessed.
  ReplaceFirst(text, u"%p", HexAddress(record.address));
  ReplaceFirst(text, u"%s", module);
  ReplaceFirst(text, u"%s", record.params[0] ? u"Write" : u"Read");
  ReplaceFirst(text, u"%p", HexAddress(record.params[1]));
  return text;
}

String RunErrorText(const TExceptionRecord& record) {
  switch (record.code) {
    case kAccessViolation: return AccessViolationText(record);
    case 0xC000008C: return u"Range check error";
    case kFltDenormal:
    case kFltUnderflow: return u"Floating point underflow";
    case kFltDivideByZero: return u"Floating point division by zero";
    case kFltInexact:
    case kFltInvalid:
    case 0xC0000092: return u"Invalid floating point operation";
    case kFltOverflow: return u"Floating point overflow";
    case kIntDivideByZero: return u"Division by zero";
    case kIntOverflow: return u"Integer overflow";
    case kPrivInstruction: return u"Privileged instruction";
    case kStackOverflow: return u"Stack overflow";
    case kControlC: return u"Control-C hit";
    case kAbnormalTermination: return u"Abnormal program termination";
    default: {
      String hex = Utf8ToWideStr(FmtHexCardA(record.code)).substr(1);
      // Only a to f are shifted to capitals: 'c' (99) becomes 'C' (67), while digits pass
      // unchanged.
      for (char16_t& c : hex) c = c >= u'a' && c <= u'f' ? char16_t(c - 32) : c;
      return u"External exception " + hex;
    }
  }
}

std::exception_ptr SystemExceptionObject(const TExceptionRecord& record) {
  const String message = RunErrorText(record);
  switch (record.code) {
    case kAccessViolation: return Make<EAccessViolation>(message);
    case kFltDenormal:
    case kFltUnderflow: return Make<EUnderflow>(message);
    case kFltDivideByZero: return Make<EZeroDivide>(message);
    case kFltInexact:
    case kFltInvalid:
    case 0xC0000092: return Make<EInvalidOp>(message);
    case kFltOverflow: return Make<EOverflow>(message);
    case kIntDivideByZero: return Make<EDivByZero>(message);
    case kIntOverflow: return Make<EIntOverflow>(message);
    case kPrivInstruction: return Make<EPrivilege>(message);
    case kStackOverflow: return Make<EStackOverflow>(message);
    case kControlC: return Make<EControlC>(message);
    case kAbnormalTermination: return AbnormalTermination(message);
    default: return Make<EExternalException>(message);
  }
}
