// Resources of a module image: type, name and first language.
#include <optional>

#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"

namespace {

constexpr uint32_t kSubdirectoryFlag = 0x80000000;
constexpr uint32_t kNameIsStringFlag = 0x80000000;
constexpr uint32_t kDirectoryHeader = 16;
constexpr uint32_t kEntrySize = 8;
// Larger stored sizes are taken as damage rather than allocated.
constexpr uint32_t kMaxResourceSize = 64u << 20;

// The name is a 16-bit length followed by that many 16-bit characters; one unreadable character
// discards it all.
std::optional<String> ReadCountedName(const TAddressSpace& space, uint32_t address) {
  const auto length = space.ReadU16(address);
  if (!length) return std::nullopt;
  String name(*length, u'\0');
  for (uint32_t i = 0; i < *length; ++i) {
    const auto c = space.ReadU16(address + 2 + i * 2);
    if (!c) return std::nullopt;
    name[i] = char16_t(*c);
  }
  return name;
}

// Ids and names never match each other: when the wanted Name is not empty, it alone is compared,
// ignoring case, and Id is not looked at.
bool EntryMatches(const TAddressSpace& space, uint32_t root, uint32_t nameField, const TResName& wanted) {
  if ((nameField & kNameIsStringFlag) == 0) return wanted.Name.empty() && nameField == wanted.Id;
  if (wanted.Name.empty()) return false;
  // Name offsets count from the resource root, not from the directory that holds the entry.
  const auto name = ReadCountedName(space, root + (nameField & ~kNameIsStringFlag));
  return name && EqualsNoCaseW(*name, wanted.Name);
}

// The data field of the matching entry of a directory (any entry when
// wanted is null), or nothing.
std::optional<uint32_t> FindEntry(const TAddressSpace& space, uint32_t root, uint32_t directory,
                                  const TResName* wanted) {
  const auto named = space.ReadU16(directory + 12);
  const auto ids = space.ReadU16(directory + 14);
  if (!named || !ids) return std::nullopt;
  // Named entries and those with ids form one array, so a single loop covers both; an unreadable
  // entry ends the search.
  for (uint32_t i = 0; i < uint32_t(*named) + *ids; ++i) {
    const uint32_t entry = directory + kDirectoryHeader + i * kEntrySize;
    const auto nameField = space.ReadU32(entry);
    const auto data = space.ReadU32(entry + 4);
    if (!nameField || !data) return std::nullopt;
    if (!wanted || EntryMatches(space, root, *nameField, *wanted)) return *data;
  }
  return std::nullopt;
}

// Only data with the top bit set leads to a further directory: with root 0x404000, 0x80000030
// gives 0x404030, while 0x30 gives nothing.
std::optional<uint32_t> Subdirectory(uint32_t root, std::optional<uint32_t> data) {
  if (!data || (*data & kSubdirectoryFlag) == 0) return std::nullopt;
  return root + (*data & ~kSubdirectoryFlag);
}

}  // namespace

// Goes down three levels, type, name and language, and takes the first language entry whatever it
// is. A step that fails gives an empty string, which a resource of size 0 gives as well.
AnsiString ReadResourceBytes(const TTargetProcess& process, uint32_t module, const TResName& type,
                             const TResName& name) {
  // Index 2 is the resource entry among a PE image's data directories.
  const uint32_t root = LocateDataDirectory(process, module, 2);
  if (root == 0) return AnsiString();
  const auto names = Subdirectory(root, FindEntry(process, root, root, &type));
  if (!names) return AnsiString();
  const auto languages = Subdirectory(root, FindEntry(process, root, *names, &name));
  if (!languages) return AnsiString();
  const auto dataEntry = FindEntry(process, root, *languages, nullptr);
  if (!dataEntry || (*dataEntry & kSubdirectoryFlag) != 0) return AnsiString();
  // The leaf's own offset counts from the resource root, but the address stored in it counts from
  // the module base.
  const auto dataRva = process.ReadU32(root + *dataEntry);
  const auto size = process.ReadU32(root + *dataEntry + 4);
  // The stored size is believed only as far as the image can hold it.
  if (!dataRva || !size || *size > kMaxResourceSize || !process.CanRead(module + *dataRva, *size)) return AnsiString();
  AnsiString bytes(*size, '\0');
  process.Read(module + *dataRva, bytes.data(), *size);
  return bytes;
}
