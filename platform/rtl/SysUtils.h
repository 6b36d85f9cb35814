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
KES_DECLARE_EXCEPTION(EOSError, Exception)
