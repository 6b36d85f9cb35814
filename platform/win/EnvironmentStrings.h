#pragma once
// ExpandEnvironmentStrings over the process environment.
#include "platform/rtl/RtlTypes.h"

// Replaces every %NAME% by the variable's value; a name that is not set, and
// a lone '%', stay as they are.
String ExpandEnvironmentStrings(const String& source);
