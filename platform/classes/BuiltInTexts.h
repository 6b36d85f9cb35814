#pragma once
// The class library's own texts (dialog captions, button captions) load as resource strings by
// their compiled text, so the loader that translates resource strings reaches them too.
#include "platform/classes/Resources.h"

inline String ResStr(const char16_t* text) {
  const TResStringRec rec{nullptr, 0, text};
  return LoadResString(&rec);
}
