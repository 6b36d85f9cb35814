#pragma once
// The words of the desktop's own windows (message boxes, file dialogs) in the desktop's
// language, whatever language the program speaks.
#include "platform/rtl/RtlTypes.h"

// The text in the desktop's language; english itself where there is no other.
String DesktopText(const char16_t* english);
