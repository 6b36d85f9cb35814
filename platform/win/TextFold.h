#pragma once
// Private: the case folding used for names the platform compares ignoring
// case (window classes, registered messages, registry keys, named objects).
#include "platform/rtl/RtlTypes.h"

String FoldCase(const String& text);
