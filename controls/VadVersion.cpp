/*
 * Turns a packed 32-bit number into dotted decimal text.
 */
#include "controls/VadVersion.h"

#include "platform/rtl/Conversions.h"

String VersionString(uint32_t versionNr) {
  return IntToStr(int((versionNr >> 24) & 0xFF)) + u"." + IntToStr(int((versionNr >> 16) & 0xFF)) + u"." +
         IntToStr(int((versionNr >> 8) & 0xFF)) + u"." + IntToStr(int(versionNr & 0xFF));
}
