#include "controls/VadVersion.h"

#include "platform/rtl/Conversions.h"

String VersionString(uint32_t VersionNr) {
  return IntToStr(int((VersionNr >> 24) & 0xFF)) + u"." + IntToStr(int((VersionNr >> 16) & 0xFF)) + u"." +
         IntToStr(int((VersionNr >> 8) & 0xFF)) + u"." + IntToStr(int(VersionNr & 0xFF));
}
