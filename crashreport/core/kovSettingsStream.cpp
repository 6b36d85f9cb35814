// Reading a module's settings resource: the component property stream of one
// "TKovExcept" object, read with the component stream's value reader.
#include <cstring>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/Streams.h"

namespace {

// The 10 and the 9 are length bytes: "TKovExcept" has 10 characters and "kovExcept" has 9, so 4 +
// 1 + 10 + 1 + 9 gives the 25 bytes. A change to either name must change its length byte and the
// array size too.
constexpr uint8_t kHeader[25] = {'T', 'P', 'F', '0', 10,  'T', 'K', 'o', 'v', 'E', 'x', 'c', 'e',
                                 'p', 't', 9,   'k', 'o', 'v', 'E', 'x', 'c', 'e', 'p', 't'};

// ReadValue treats any type it does not name as a string, so a type outside this list must be
// turned away before it gets there.
bool IsSettingsValueType(uint8_t type) {
  switch (type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaString:
    case vaIdent:
    case vaFalse:
    case vaTrue:
    case vaLString:
    case vaWString:
    case vaUTF8String: return true;
    default: return false;
  }
}

// The caller has only peeked at the type, so the reader still takes the type byte itself with the
// value. The property starts as ptString, which is why the text cases set nothing but vStr.
TKEProperty ReadValue(TReader& reader, const AnsiString& name, uint8_t type) {
  TKEProperty property{name, ptString, false, 0, {}};
  switch (type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
      property.typ = ptInteger;
      property.vInt = int32_t(reader.ReadInteger());
      break;
    case vaFalse:
    case vaTrue:
      property.typ = ptBoolean;
      property.vBool = reader.ReadBoolean();
      break;
    case vaIdent:  // a short UTF-8 text
      property.vStr = reader.ReadIdent();
      break;
    default: property.vStr = reader.ReadString();
  }
  return property;
}

// Stepping back leaves the stream where it was, so the reader's next call starts at the byte just
// seen.
uint8_t PeekByte(TStream& stream) {
  uint8_t value = 0;
  if (stream.Read(&value, 1) != 1) return 0;  // a stream cut short ends the list
  stream.Seek(-1, soCurrent);
  return value;
}

void ReadProperties(TMemoryStream& stream, TKESettingsModule& table) {
  TReader reader(stream);
  try {
    // A zero byte where the next name's length would stand ends the list.
    while (PeekByte(stream) != 0) {
      const AnsiString name = WideToAnsi1252(reader.ReadStr());
      const uint8_t type = PeekByte(stream);
      // The length of a value of unknown type is unknown, so the next name cannot be found;
      // reading stops and the properties so far stay.
      if (!IsSettingsValueType(type)) {
        KovMessage(u"Internal error: Invalid settings resource (" + FmtHexCardW(type) + u").");
        return;
      }
      AppendProperty(table, ReadValue(reader, name, type));
    }
  } catch (const EReadError&) {
    // A damaged tail: what was read before it stays.
  }
}

const TResourceEntry* SettingsResource(HMODULE module) {
  return FindResource(module ? module : LibraryModule(), u"TKOVEXCEPT", RT_RCDATA);
}

bool HeaderMatches(const uint8_t* data, size_t size) {
  return size >= sizeof(kHeader) && std::memcmp(data, kHeader, sizeof(kHeader)) == 0;
}

}  // namespace

bool ParsePropertyBytes(const uint8_t* data, size_t size, TKESettingsModule& table) {
  // Emptied before the header check, so a false result leaves no properties of an earlier module
  // behind. True means that the header matched, not that the list was read to its end.
  table.props.clear();
  table.propCap = 0;
  if (!HeaderMatches(data, size)) return false;
  table.propCap = kInitialPropCap;
  table.props.reserve(size_t(kInitialPropCap));
  TMemoryStream stream;
  stream.Write(data, int32_t(size));
  stream.Seek(int64_t(sizeof(kHeader)), soBeginning);
  ReadProperties(stream, table);
  return true;
}

bool ParsePropertyStream(HMODULE module, TKESettingsModule& table) {
  const TResourceEntry* resource = SettingsResource(module);
  if (!resource) {
    table.props.clear();
    table.propCap = 0;
    return false;
  }
  return ParsePropertyBytes(resource->Data, resource->Size, table);
}

bool HasSettingsResource(HMODULE module) {
  const TResourceEntry* resource = SettingsResource(module);
  return resource && HeaderMatches(resource->Data, resource->Size);
}

HMODULE LibraryModule() { return HInstance(); }
