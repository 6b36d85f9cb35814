#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Unicode.h"

Exception::Exception(String message) { SetMessage(message); }

void Exception::SetMessage(const String& message) {
  FMessage = message;
  FUtf8 = StringToUtf8(message);
}
