#pragma once
// The controls' Version property: the four bytes of a packed number, highest first.
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

String VersionString(uint32_t versionNr);
