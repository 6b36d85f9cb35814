#pragma once
// The engine's fixed texts along a job (its steps, each writer of several, the names it had to
// change) said in the program's language; a text it does not know passes unchanged.
#include <functional>

#include "platform/rtl/RtlTypes.h"

// text gives the program's text of an identifier of the main window's table.
String ProgramInfoText(const String& infoText, const std::function<String(const String&)>& text);
