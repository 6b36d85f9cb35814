#pragma once
// The base exception class and the standard exception classes.
#include <exception>
#include <string>

#include "platform/rtl/RtlTypes.h"

class Exception : public std::exception {
 public:
  explicit Exception(String message);
  virtual ~Exception() = default;
  const String& Message() const { return FMessage; }
  void SetMessage(const String& message);
  const char* what() const noexcept override { return FUtf8.c_str(); }

 private:
  String FMessage;
  std::string FUtf8;  // what() needs bytes that live as long as the object
};

#define KES_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {              \
   public:                                \
    using Base::Base;                     \
  };

KES_DECLARE_EXCEPTION(EAbort, Exception)
KES_DECLARE_EXCEPTION(EConvertError, Exception)
KES_DECLARE_EXCEPTION(EOutOfMemory, Exception)
KES_DECLARE_EXCEPTION(EStreamError, Exception)
KES_DECLARE_EXCEPTION(EReadError, EStreamError)
KES_DECLARE_EXCEPTION(EWriteError, EStreamError)
KES_DECLARE_EXCEPTION(EFOpenError, EStreamError)
KES_DECLARE_EXCEPTION(EFCreateError, EStreamError)
KES_DECLARE_EXCEPTION(EListError, Exception)
KES_DECLARE_EXCEPTION(EStringListError, EListError)
KES_DECLARE_EXCEPTION(EInOutError, Exception)
KES_DECLARE_EXCEPTION(EInvalidOperation, Exception)
KES_DECLARE_EXCEPTION(EInvalidCast, Exception)
KES_DECLARE_EXCEPTION(EInvalidPointer, Exception)
KES_DECLARE_EXCEPTION(EIntError, Exception)
KES_DECLARE_EXCEPTION(EDivByZero, EIntError)
KES_DECLARE_EXCEPTION(ERangeError, EIntError)
KES_DECLARE_EXCEPTION(EMathError, Exception)
KES_DECLARE_EXCEPTION(EInvalidOp, EMathError)
KES_DECLARE_EXCEPTION(EArgumentException, Exception)
KES_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
KES_DECLARE_EXCEPTION(ENotSupportedException, Exception)

// A failed system call: the message names the error, ErrorCode keeps its number.
class EOSError : public Exception {
 public:
  using Exception::Exception;
  EOSError(String message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode = 0;
};

// Raises EAbort "Operation aborted": the silent exception the message loop does not show.
[[noreturn]] void Abort();
// The system's text for an errno value.
String SysErrorMessage(int errorCode);
// Raises EOSError "System Error.  Code: %d.\n%s" for errno (or the given code).
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(int errorCode);
