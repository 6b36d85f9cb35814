#pragma once
// The integer types whose values streams and text forms write by name, as the class
// library does: colours ("clWindow"), cursors ("crHandPoint") and font charsets
// ("EASTEUROPE_CHARSET"). Published properties of these types say AsNamedInteger(...).
#include <cstdint>

#include "platform/classes/TypInfo.h"
#include "platform/vcl/graphics/Cursors.h"
#include "platform/vcl/graphics/GraphicsColors.h"

const TTypeInfo* ColorTypeInfo();
const TTypeInfo* CursorTypeInfo();
const TTypeInfo* FontCharsetTypeInfo();

// Names ignore ASCII case; false for a name or value that has none.
bool IdentToCursor(const String& ident, TCursor& cursor);
bool CursorToIdent(TCursor cursor, String& ident);
bool IdentToCharset(const String& ident, uint8_t& charset);
bool CharsetToIdent(uint8_t charset, String& ident);
