#pragma once
// The text form of a component stream ("object Name: TClass ... end") and back.
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

class TStream;

// A fault in a text form; the message ends with " on line N".
KES_DECLARE_EXCEPTION(EParserError, Exception)

// Reads one binary component stream (with its "TPF0" signature) from input and writes its
// text form, ASCII with CR LF line ends, to output. Faults raise EReadError.
void ObjectBinaryToText(TStream& input, TStream& output);
// Reads a text form (UTF-8) from input and writes the binary stream to output.
void ObjectTextToBinary(TStream& input, TStream& output);

String ObjectBinaryToText(const TBytes& binary);
TBytes ObjectTextToBinary(const String& text);
