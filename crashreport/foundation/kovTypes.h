#pragma once
// The crash library's base exception class, its array types and the switch
// between the two system families its routines serve.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/RtlTypes.h"

// Mirrors the run-time library's exception layout so either can stand for
// the other; it declares no virtual operations of its own.
struct KovException {
  explicit KovException(String message) : Message(std::move(message)) {}
  ~KovException();
  KovException(const KovException&) = delete;
  KovException& operator=(const KovException&) = delete;

  // The factory: there is no installable exception class in this build, so
  // it always produces a KovException.
  static std::unique_ptr<KovException> Create(const String& message);

  String Message;
  int32_t HelpContext = 0;
  std::unique_ptr<KovException> InnerException;
  void* StackInfo = nullptr;
  bool AcquireInnerException = false;
};

// Called with every KovException being destroyed; nothing installs one by default.
using TKovDestroyHook = void (*)(KovException&);
void SetKovDestroyHook(TKovDestroyHook hook);

// The procedure that turns a system exception (by its code) into an
// exception object. The run-time library of this build has none, so the
// crash library keeps the variable; it stays empty until one is installed.
using TExceptObjProc = std::unique_ptr<KovException> (*)(uint32_t exceptionCode);
TExceptObjProc ExceptObjProc();
void SetExceptObjProc(TExceptObjProc proc);

using TDASmallInt = std::vector<int16_t>;
using TDACardinal = std::vector<uint32_t>;
using TDAInteger = std::vector<int32_t>;
using TDANativeUInt = std::vector<uint32_t>;  // pointer-sized in the analysed 32-bit process
using TDAAnsiString = std::vector<AnsiString>;
using TDAUnicodeString = std::vector<String>;

// The library serves the 9x family (byte-string calls) and the NT family
// (wide calls). The live answer is NT; tests switch it to run both branches.
bool IsWin9xFamily();
void SetWin9xFamily(bool win9x);
