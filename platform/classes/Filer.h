#pragma once
// The component stream: value tags, and the reader and writer that objects talk to
// from DefineProperties.
#include <cstdint>

#include "platform/classes/Persistent.h"
#include "platform/rtl/RtlTypes.h"

class TStream;

// The value tags of the binary component format, in the format's own numbering.
enum TValueType : uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble,
};
constexpr TValueType kLastValueType = vaDouble;

// Reads tagged values from a stream; every fault in the bytes raises EReadError.
class TReader : public TFiler {
 public:
  explicit TReader(TStream& stream);

  TValueType NextValue();  // peeks
  TValueType ReadValue();
  bool EndOfList();  // the next tag is vaNull
  void ReadListBegin();
  void ReadListEnd();
  String ReadString();  // any string tag
  String ReadIdent();   // vaIdent, and False/True/nil/Null as their own tags
  int64_t ReadInteger();  // any integer tag
  bool ReadBoolean();
  double ReadFloat();  // any float tag except currency
  int64_t ReadCurrency();  // scaled by 10000
  String ReadStr();  // an untagged short string (names)
  void SkipValue();

  void DefineProperty(const String& name, TReaderProc readData, TWriterProc writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, TStreamProc readData, TStreamProc writeData,
                            bool hasData) override;

  TStream& Stream() { return FStream; }
  // Set while a property's value is read: DefineProperties hands over the matching name.
  void SetPendingProperty(const String& name) { FPendingName = name; FPendingHandled = false; }
  bool PendingHandled() const { return FPendingHandled; }

 private:
  void ReadBytes(void* buffer, int32_t count);
  uint8_t ReadByte();
  int32_t ReadLength();
  String ReadStringBody(TValueType tag);

  TStream& FStream;
  String FPendingName;
  bool FPendingHandled = false;
};

// Writes tagged values; integers take the smallest tag that holds them.
class TWriter : public TFiler {
 public:
  explicit TWriter(TStream& stream);

  void WriteValue(TValueType value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteString(const String& value);
  void WriteWideString(const String& value);  // always vaWString
  void WriteUTF8String(const String& value);  // always vaUTF8String
  void WriteIdent(const String& ident);
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteFloat(double value);  // vaExtended
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteCurrency(int64_t scaled);
  void WriteDate(double value);
  void WriteBinary(const TBytes& bytes);
  void WriteStr(const String& value);  // an untagged short string (names)

  void DefineProperty(const String& name, TReaderProc readData, TWriterProc writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, TStreamProc readData, TStreamProc writeData,
                            bool hasData) override;

  TStream& Stream() { return FStream; }
  // Defined properties are written under this prefix ("Lines." for a nested object).
  void SetPropPath(const String& path) { FPropPath = path; }

 private:
  void WriteBytes(const void* buffer, int32_t count);
  void WriteByte(uint8_t value);
  void WriteLength(int32_t value);

  TStream& FStream;
  String FPropPath;
};
