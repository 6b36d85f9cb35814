#pragma once
// The component stream: value tags, and the reader and writer that objects talk to
// from DefineProperties.
#include <cstdint>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlTypes.h"

class TStream;
class TComponent;
class TCollection;

// The prefix flags before a component's class name.
enum TFilerFlag : uint8_t { ffInherited, ffChildPos, ffInline };
using TFilerFlags = Set<TFilerFlag, uint8_t>;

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
  bool EndOfList();  // the next byte is vaNull
  void ReadListBegin();
  void ReadListEnd();
  String ReadString();    // any string tag
  String ReadIdent();     // vaIdent, and False/True/nil/Null as their own tags
  int64_t ReadInteger();  // any integer tag
  bool ReadBoolean();
  double ReadFloat();      // any number tag
  int64_t ReadCurrency();  // scaled by 10000
  String ReadStr();        // an untagged short string (names)
  TBytes ReadBinary();     // vaBinary
  void SkipValue();

  void ReadSignature();  // "TPF0"
  void ReadPrefix(TFilerFlags& flags, int64_t& childPos);
  // Reads a whole window: into root, or into a new component of the stream's class when
  // root is nullptr (the caller owns it). References are fixed up once everything is read,
  // then every component read gets Loaded, in reading order. Any fault raises EReadError.
  TComponent* ReadRootComponent(TComponent* root);
  void ReadProperty(TPersistent& instance);      // one "Name[.Name...] value" pair
  void ReadCollection(TCollection& collection);  // after the vaCollection tag
  TComponent* Root() const { return FRoot; }
  // The component whose children are being read (nullptr for the root), and the one whose
  // owned components references and inherited entries name (the root, or an inline frame).
  TComponent* Parent() const { return FParent; }
  TComponent* LookupRoot() const { return FLookupRoot; }
  // A component's properties, then its children; what TComponent::ReadState does.
  void ReadData(TComponent& component);

  void DefineProperty(const String& name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
  void DefineBinaryProperty(const String& name, TStreamProc readData, TStreamProc writeData, bool hasData) override;

  TStream& Stream() { return FStream; }

  // A reference waiting for the component it names.
  struct TFixup {
    TComponent* Owner;  // the component read when the reference was met
    TPersistent* Instance;
    const TPropInfo* Prop;
    String Name;
    TComponent* Root;
  };

 private:
  void ReadBytes(void* buffer, int32_t count);
  uint8_t ReadByte();
  int32_t ReadLength();
  String ReadStringBody(TValueType tag);

  TComponent* ReadComponent(TComponent* parent);
  TComponent* CreateComponent(const String& className, TComponent* owner);
  void ReadInlineDescription(TComponent& frame);
  void DiscardReadSince(size_t first);
  void ReadPropValue(TPersistent& instance, const TPropInfo& prop);
  void ReadObjectValue(TPersistent& instance, const TPropInfo& prop);
  void ReadMethodValue(TPersistent& instance, const TPropInfo& prop);
  int64_t ReadIntegerOf(const TTypeInfo& type);  // a number, or a name the type knows
  int64_t ReadSetValue(const TTypeInfo& setType);
  void FixupReferences();
  void FinishLoading(bool callLoaded);

  TStream& FStream;
  String FPendingName;
  bool FPendingHandled = false;
  TComponent* FRoot = nullptr;
  TComponent* FCurrent = nullptr;  // the component whose properties are being read
  TComponent* FParent = nullptr;
  TComponent* FLookupRoot = nullptr;
  int FDepth = 0;                     // lists, collections and components being read inside each other
  std::vector<TComponent*> FLoaded;   // in reading order
  std::vector<TComponent*> FCreated;  // made by this reader, not found as inherited
  std::vector<TFixup> FFixups;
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

  void WriteSignature();
  void WritePrefix(TFilerFlags flags, int64_t childPos);
  // The whole window: root, its properties, then the children it names through GetChildren.
  void WriteRootComponent(TComponent& root);
  void WriteComponent(TComponent& component);
  // Published properties in declaration order, then the defined ones.
  void WriteProperties(TPersistent& instance);
  void WriteCollection(TCollection& collection);
  TComponent* Root() const { return FRoot; }

  void DefineProperty(const String& name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
  void DefineBinaryProperty(const String& name, TStreamProc readData, TStreamProc writeData, bool hasData) override;

  TStream& Stream() { return FStream; }
  // Defined properties are written under this prefix ("Lines." for a nested object).
  void SetPropPath(const String& path) { FPropPath = path; }

 private:
  void WriteBytes(const void* buffer, int32_t count);
  void WriteByte(uint8_t value);
  void WriteLength(int32_t value);

  void WriteProperty(TPersistent& instance, const TPropInfo& prop);
  void WriteOrdinal(const TPropInfo& prop, int64_t value);
  void WriteIntegerOf(const TTypeInfo& type, int64_t value);
  void WriteFloatValue(const TPropInfo& prop, double value);
  void WriteObject(TPersistent& instance, const TPropInfo& prop);
  String ReferenceName(const TComponent& component) const;

  TStream& FStream;
  String FPropPath;
  TComponent* FRoot = nullptr;
};

// Unresolved references across windows wait for the window they name; forgotten when the
// component holding them goes away.
void RemoveGlobalFixups(TComponent* component);
