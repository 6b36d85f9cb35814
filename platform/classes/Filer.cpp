/*
 * Turns single values into bytes and back. Most values are a one-byte tag followed by a payload
 * with its low byte first, while names are a bare length byte and UTF-8 text, so a caller must
 * know from the position which of the two comes next. The reader looks ahead by reading a byte and
 * seeking back, which needs a seekable stream. DefineProperty and DefineBinaryProperty exist on
 * both sides, so one DefineProperties method of an object serves loading and saving: the reader
 * runs the callback that matches the pending name, the writer each one that has data.
 */
#include "platform/classes/Filer.h"

#include <cmath>
#include <cstring>

#include "platform/classes/FloatBytes.h"
#include "platform/classes/NestingGuard.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

bool IsAscii(const String& text) {
  for (char16_t c : text)
    if (c > 0x7F) return false;
  return true;
}

// Narrows each UTF-16 unit to one byte, which keeps the text intact only if IsAscii has passed it.
std::string AsciiBytes(const String& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// ---- TReader ----

TReader::TReader(TStream& stream) : FStream(stream) {}

// A count of zero is normal here, as for an empty string, and reads nothing. A short read raises,
// so callers never go on with half a value.
void TReader::ReadBytes(void* buffer, int32_t count) {
  if (count <= 0) return;
  if (FStream.Read(buffer, count) != count) throw EReadError(u"Stream read error");
}

uint8_t TReader::ReadByte() {
  uint8_t value = 0;
  ReadBytes(&value, 1);
  return value;
}

// Bytes 2C 01 00 00 give 300. The top byte is made unsigned before its shift so that it does not
// run into the sign bit of an int; a result with that bit set turns negative and is refused.
int32_t TReader::ReadLength() {
  uint8_t bytes[4];
  ReadBytes(bytes, 4);
  int32_t length =
      static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  // A length beyond the stream is a corrupt stream, not a reason to allocate gigabytes.
  if (length < 0 || length > FStream.Size() - FStream.Position())
    throw EReadError(u"Invalid stream format: length exceeds the stream");
  return length;
}

// Peeks at the tag, but through ReadValue, so an unknown tag raises here already.
TValueType TReader::NextValue() {
  TValueType value = ReadValue();
  FStream.Seek(-1, soCurrent);
  return value;
}

TValueType TReader::ReadValue() {
  uint8_t tag = ReadByte();
  if (tag > kLastValueType)
    throw EReadError(u"Invalid stream format: unknown value tag " + Utf8ToString(std::to_string(tag)));
  return static_cast<TValueType>(tag);
}

// The next byte may be a name's length rather than a value tag, so it is
// compared raw: a length from 22 up is no tag but still not the end.
bool TReader::EndOfList() {
  // The end byte is only peeked at, so the caller still has to take it with ReadListEnd. At the
  // end of the stream ReadByte raises, which stops a list that was never closed.
  const bool atEnd = ReadByte() == vaNull;
  FStream.Seek(-1, soCurrent);
  return atEnd;
}

void TReader::ReadListBegin() {
  if (ReadValue() != vaList) throw EReadError(u"Invalid property value: list expected");
}

void TReader::ReadListEnd() {
  if (ReadValue() != vaNull) throw EReadError(u"Invalid property value: end of list expected");
}

String TReader::ReadStringBody(TValueType tag) {
  switch (tag) {
    case vaString: {
      std::string bytes(ReadByte(), '\0');
      ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
      return AnsiToString(bytes);  // byte strings are in the system code page
    }
    case vaLString: {
      std::string bytes(ReadLength(), '\0');
      ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
      return AnsiToString(bytes);  // byte strings are in the system code page
    }
    case vaUTF8String: {
      std::string bytes(ReadLength(), '\0');
      ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
      return Utf8ToString(bytes);
    }
    case vaWString: {
      int32_t count = ReadLength();
      // The length counts UTF-16 units of two bytes, which ReadLength checked as if they were
      // single bytes. With 10 bytes left, 6 passes there but fails here, as 6 > 5.
      if (count > (FStream.Size() - FStream.Position()) / 2)
        throw EReadError(u"Invalid stream format: length exceeds the stream");
      String text(count, u'\0');
      for (char16_t& c : text) {
        uint8_t pair[2];
        ReadBytes(pair, 2);
        c = static_cast<char16_t>(pair[0] | pair[1] << 8);
      }
      return text;
    }
    default: throw EReadError(u"Invalid property value: string expected");
  }
}

String TReader::ReadString() { return ReadStringBody(ReadValue()); }

// Some words have a tag of their own and no text. They come back as fixed spellings, so callers
// can compare or look them up like other identifiers.
String TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return u"False";
    case vaTrue: return u"True";
    case vaNil: return u"nil";
    case vaNull: return u"Null";
    default: throw EReadError(u"Invalid property value: identifier expected");
  }
}

int64_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8: {
      int8_t v;
      ReadBytes(&v, 1);
      return v;
    }
    case vaInt16: {
      uint8_t b[2];
      ReadBytes(b, 2);
      // The cast restores the sign: bytes FE FF make 65534, which becomes -2.
      return static_cast<int16_t>(b[0] | b[1] << 8);
    }
    case vaInt32: {
      uint8_t b[4];
      ReadBytes(b, 4);
      return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    case vaInt64: {
      uint8_t b[8];
      ReadBytes(b, 8);
      return static_cast<int64_t>(LoadLE64(b));
    }
    default: throw EReadError(u"Invalid property value: integer expected");
  }
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: throw EReadError(u"Invalid property value: boolean expected");
  }
}

double TReader::ReadFloat() {
  uint8_t b[10];
  switch (ReadValue()) {
    case vaExtended: ReadBytes(b, 10); return ExtendedToDouble(b);
    case vaSingle: {
      ReadBytes(b, 4);
      uint32_t bits = static_cast<uint32_t>(LoadLE64(b) & 0xFFFFFFFFu);
      float value;
      std::memcpy(&value, &bits, 4);
      return value;
    }
    case vaDouble:
    case vaDate: {
      ReadBytes(b, 8);
      uint64_t bits = LoadLE64(b);
      double value;
      std::memcpy(&value, &bits, 8);
      return value;
    }
    case vaCurrency: ReadBytes(b, 8); return static_cast<double>(static_cast<int64_t>(LoadLE64(b))) / 10000;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    // Whole numbers are accepted as floats. The tag is put back because ReadInteger reads it
    // itself.
    case vaInt64: FStream.Seek(-1, soCurrent); return static_cast<double>(ReadInteger());
    default: throw EReadError(u"Invalid property value: number expected");
  }
}

// Returns the amount times 10000. A currency value is taken as its stored integer, with no
// rounding; other numbers are scaled and rounded, so 2.5 gives 25000.
int64_t TReader::ReadCurrency() {
  if (NextValue() != vaCurrency) return static_cast<int64_t>(std::llround(ReadFloat() * 10000));
  ReadValue();
  uint8_t b[8];
  ReadBytes(b, 8);
  return static_cast<int64_t>(LoadLE64(b));
}

// Has no tag, so NextValue must not be used in front of it. An empty result is what ends the names
// of a set.
String TReader::ReadStr() {
  std::string bytes(ReadByte(), '\0');
  ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  return Utf8ToString(bytes);
}

TBytes TReader::ReadBinary() {
  if (ReadValue() != vaBinary) throw EReadError(u"Invalid property value: binary data expected");
  TBytes bytes(ReadLength());
  ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Has to consume exactly the bytes that reading the value would, or whatever follows is misread.
// Lists call it again for their elements, and FDepth limits how deep that goes.
void TReader::SkipValue() {
  uint8_t scratch[10];
  TNestingGuard<EReadError> nesting(FDepth, u"Invalid stream format: nesting too deep");
  switch (TValueType tag = ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: return;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadValue();
      return;
    case vaInt8: ReadBytes(scratch, 1); return;
    case vaInt16: ReadBytes(scratch, 2); return;
    case vaInt32:
    case vaSingle: ReadBytes(scratch, 4); return;
    case vaInt64:
    case vaDouble:
    case vaDate:
    case vaCurrency: ReadBytes(scratch, 8); return;
    case vaExtended: ReadBytes(scratch, 10); return;
    case vaIdent: ReadStr(); return;
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString: ReadStringBody(tag); return;
    // The argument is evaluated first, so the seek starts behind the length bytes, and ReadLength
    // has made sure it stays within the stream.
    case vaBinary: FStream.Seek(ReadLength(), soCurrent); return;
    case vaSet:
      while (!ReadStr().empty()) {
      }
      return;
    case vaCollection:
      while (!EndOfList()) {
        TValueType next = NextValue();
        // An item may have a number before its list; anything else that is not an integer raises.
        if (next != vaList) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      return;
  }
}

// Called back from DefineProperties for a name that ReadProperty could not find among the
// published ones. Only the first match runs, and readData must consume the whole value, because
// the next property name is read right behind it.
void TReader::DefineProperty(const String& name, TReaderProc readData, TWriterProc, bool) {
  if (FPendingHandled || !readData || !SameText(name, FPendingName)) return;
  FPendingHandled = true;
  readData(*this);
}

void TReader::DefineBinaryProperty(const String& name, TStreamProc readData, TStreamProc, bool) {
  if (FPendingHandled || !readData || !SameText(name, FPendingName)) return;
  FPendingHandled = true;
  // The callback gets a copy of the data in a stream of its own, so reading less than all of it
  // does not shift this reader.
  TMemoryStream data(ReadBinary());
  readData(data);
}

// ---- TWriter ----

TWriter::TWriter(TStream& stream) : FStream(stream) {}

void TWriter::WriteBytes(const void* buffer, int32_t count) { FStream.WriteBuffer(buffer, count); }

void TWriter::WriteByte(uint8_t value) { WriteBytes(&value, 1); }

void TWriter::WriteLength(int32_t value) {
  uint8_t b[4];
  StoreLE64(b, static_cast<uint32_t>(value), 4);
  WriteBytes(b, 4);
}

void TWriter::WriteValue(TValueType value) { WriteByte(value); }
void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

// Byte strings are read back through the system code page, so only ASCII text is written as one;
// other text goes out as UTF-8. Up to 255 characters take the form with a one-byte length, 256 the
// long one.
void TWriter::WriteString(const String& value) {
  if (!IsAscii(value)) return WriteUTF8String(value);
  std::string bytes = AsciiBytes(value);
  if (bytes.size() <= 255) {
    WriteValue(vaString);
    WriteByte(static_cast<uint8_t>(bytes.size()));
  } else {
    WriteValue(vaLString);
    WriteLength(static_cast<int32_t>(bytes.size()));
  }
  WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TWriter::WriteWideString(const String& value) {
  WriteValue(vaWString);
  // Counts UTF-16 units, not bytes, as ReadStringBody expects; a surrogate pair counts as two.
  WriteLength(static_cast<int32_t>(value.size()));
  for (char16_t c : value) {
    uint8_t pair[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
    WriteBytes(pair, 2);
  }
}

void TWriter::WriteUTF8String(const String& value) {
  std::string bytes = StringToUtf8(value);
  WriteValue(vaUTF8String);
  // The length is taken after the conversion: one "é" is two bytes and gives 2.
  WriteLength(static_cast<int32_t>(bytes.size()));
  WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Mirrors ReadIdent: these words must go out as tags, since ReadObjectValue, for one, recognizes
// nil by its tag and would take an identifier for a reference.
void TWriter::WriteIdent(const String& ident) {
  if (SameText(ident, u"False")) return WriteValue(vaFalse);
  if (SameText(ident, u"True")) return WriteValue(vaTrue);
  if (SameText(ident, u"nil")) return WriteValue(vaNil);
  if (SameText(ident, u"Null")) return WriteValue(vaNull);
  WriteValue(vaIdent);
  WriteStr(ident);
}

// Picks the smallest signed form that holds the value. 200 does not fit vaInt8, where it would
// read back as -56, so it goes out as vaInt16 with bytes C8 00.
void TWriter::WriteInteger(int64_t value) {
  uint8_t b[8];
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(vaInt8);
    WriteByte(static_cast<uint8_t>(value));
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(vaInt16);
    StoreLE64(b, static_cast<uint64_t>(value), 2);
    WriteBytes(b, 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(vaInt32);
    StoreLE64(b, static_cast<uint64_t>(value), 4);
    WriteBytes(b, 4);
  } else {
    WriteValue(vaInt64);
    StoreLE64(b, static_cast<uint64_t>(value), 8);
    WriteBytes(b, 8);
  }
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }

void TWriter::WriteFloat(double value) {
  uint8_t b[10];
  DoubleToExtended(value, b);
  WriteValue(vaExtended);
  WriteBytes(b, 10);
}

void TWriter::WriteSingle(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  uint8_t b[4];
  StoreLE64(b, bits, 4);
  WriteValue(vaSingle);
  WriteBytes(b, 4);
}

void TWriter::WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint8_t b[8];
  StoreLE64(b, bits, 8);
  WriteValue(vaDouble);
  WriteBytes(b, 8);
}

// Expects the amount already multiplied by 10000, so 1.5 is passed as 15000.
void TWriter::WriteCurrency(int64_t scaled) {
  uint8_t b[8];
  StoreLE64(b, static_cast<uint64_t>(scaled), 8);
  WriteValue(vaCurrency);
  WriteBytes(b, 8);
}

// The payload is that of WriteDouble; only the tag differs, and ReadFloat takes both.
void TWriter::WriteDate(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint8_t b[8];
  StoreLE64(b, bits, 8);
  WriteValue(vaDate);
  WriteBytes(b, 8);
}

void TWriter::WriteBinary(const TBytes& bytes) {
  WriteValue(vaBinary);
  WriteLength(static_cast<int32_t>(bytes.size()));
  WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The limit counts UTF-8 bytes because the length is one byte: 128 characters of two bytes each
// make 256 and are refused before anything is written.
void TWriter::WriteStr(const String& value) {
  std::string bytes = StringToUtf8(value);
  if (bytes.size() > 255) throw EWriteError(u"Name too long for the stream: " + value);
  WriteByte(static_cast<uint8_t>(bytes.size()));
  WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Writes nothing, not even the name, when there is no data. Otherwise writeData must write one
// complete value, since the reader expects one after the name.
void TWriter::DefineProperty(const String& name, TReaderProc, TWriterProc writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WriteStr(FPropPath + name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const String& name, TStreamProc, TStreamProc writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WriteStr(FPropPath + name);
  // Collected in memory first because the length has to be written before the data.
  TMemoryStream data;
  writeData(data);
  WriteBinary(data.Bytes());
}
