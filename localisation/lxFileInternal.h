#pragma once
// Private: what the readers and writers of translation text files share.
#include <memory>

#include "localisation/MemIni.h"
#include "localisation/lxComp.h"
#include "platform/rtl/Streams.h"

namespace lx_file {

inline const char16_t* const kOptions = u"OPTIONS";
inline const char16_t* const kDefaultDelimiter = u"~!@#";
inline const char16_t* const kLanguageNames = u"Language names - for internal use only!";
inline const char16_t* const kExtended = u"Extended";
inline const char16_t* const kTypeKindSuffix = u"_TypeKind";
// A key holding only this value has no translation.
inline const String kMissing = u"\u02D9";

bool HasBracketKeys(TStringsType kind);
String ReplaceAll(String text, const String& from, const String& to);
String KeyToBrackets(String path);
// The bytes from position to the end of the stream.
TBytes ReadFrom(TStream& stream, int64_t position);
// The file's text: a byte-order mark names the encoding, else the system ANSI code page; an
// 8-bit file that says it is UTF-8 is read again as such.
std::unique_ptr<TlxMemIniFile> ParseBytes(const TBytes& bytes);
// Value n (from 1) of a file value whose languages are joined by delimiter.
String FileColumn(const String& value, int n, const String& delimiter);

}  // namespace lx_file
