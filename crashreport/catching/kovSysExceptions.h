#pragma once
// System exceptions of the running program: the record a fault leaves, the
// platform's exception codes the faults are mapped to, the exception classes
// a fault becomes and the run-time library's texts for them.
#include <cstdint>
#include <exception>

#include "platform/rtl/SysUtils.h"

// A fault as the interception sees it. The 32-bit platform record does not
// exist here; this one keeps what the texts and the report read of it.
struct TExceptionRecord {
  uint32_t code = 0;
  uint32_t flags = 0;
  uint64_t address = 0;  // the faulting instruction
  uint32_t numParams = 0;
  uint32_t reserved = 0;
  uint64_t params[2] = {};  // access violation: 1 for a write, the address accessed
};
static_assert(sizeof(TExceptionRecord) == 40);

constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kFltDenormal = 0xC000008D;
constexpr uint32_t kFltDivideByZero = 0xC000008E;
constexpr uint32_t kFltInexact = 0xC000008F;
constexpr uint32_t kFltInvalid = 0xC0000090;
constexpr uint32_t kFltOverflow = 0xC0000091;
constexpr uint32_t kFltUnderflow = 0xC0000093;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kPrivInstruction = 0xC0000096;
constexpr uint32_t kStackOverflow = 0xC00000FD;
constexpr uint32_t kControlC = 0xC000013A;
// abort(): a failed assertion and heap damage the C library found end this way too.
constexpr uint32_t kAbnormalTermination = 0x40000015;
constexpr uint32_t kLanguageException = 0x0EEDFADE;
constexpr uint32_t kCppException = 0x0EEFFACE;

KES_DECLARE_EXCEPTION(EExternal, Exception)
KES_DECLARE_EXCEPTION(EExternalException, EExternal)
KES_DECLARE_EXCEPTION(EAccessViolation, EExternal)
KES_DECLARE_EXCEPTION(EStackOverflow, EExternal)
KES_DECLARE_EXCEPTION(EPrivilege, EExternal)
KES_DECLARE_EXCEPTION(EControlC, EExternal)
KES_DECLARE_EXCEPTION(EIntOverflow, EIntError)
KES_DECLARE_EXCEPTION(EZeroDivide, EMathError)
KES_DECLARE_EXCEPTION(EOverflow, EMathError)
KES_DECLARE_EXCEPTION(EUnderflow, EMathError)

// "Access violation at address $.. in module '..'. Read of address $.." when
// the faulting instruction lies in a module with a file name, else
// "Access Violation".
String AccessViolationText(const TExceptionRecord& record);
// The run-time library's message for an exception code.
String RunErrorText(const TExceptionRecord& record);
// The exception object a fault becomes: the class the system utilities give
// its code, with the message above.
std::exception_ptr SystemExceptionObject(const TExceptionRecord& record);
