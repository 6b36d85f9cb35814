#include "platform/rtl/SysUtils.h"

#include <cerrno>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/Unicode.h"

Exception::Exception(String message) { SetMessage(message); }

void Exception::SetMessage(const String& message) {
  FMessage = message;
  FUtf8 = StringToUtf8(message);
}

void Abort() { throw EAbort(SOperationAborted); }

String SysErrorMessage(int errorCode) {
  char buffer[256];
  // The GNU form returns the text, which may or may not live in buffer.
  return Utf8ToString(strerror_r(errorCode, buffer, sizeof buffer));
}

void RaiseLastOSError() { RaiseLastOSError(errno); }

void RaiseLastOSError(int errorCode) {
  throw EOSError(Format(SOSError, {errorCode, SysErrorMessage(errorCode)}), errorCode);
}
