/*
 * Writes and reads a binary file holding several translation components, and copies their data
 * into live components. A file is a header, a component count, the fixed languages, a directory of
 * owner class names with absolute offsets, the component streams, and the name of a comments file.
 * The manager keeps components in FList and their owner class names at the same index in FOwners,
 * while FRead owns just those it created itself. A file is checked before objects are made from
 * it, and loading into an existing component goes through a temporary one of the same class. The
 * component and dispatcher methods at the end wrap these steps.
 */
#include "localisation/lxLXB.h"

#include <algorithm>
#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Streams.h"

namespace {

const char16_t* const kUnrecognized = u"Unrecognized stream format!";

[[noreturn]] void Unrecognized() { throw Exception(kUnrecognized); }

// Reads that stop at the end of the stream instead of running past it.
class TLXBReader {
 public:
  // The size is taken once, so the stream must not grow or shrink while this reader is in use. The
  // position is not kept here but in the stream, so other readers on the same stream move this one
  // too.
  explicit TLXBReader(TStream& stream) : FStream(stream), FSize(stream.Size()) {}
  int64_t Size() const { return FSize; }
  bool AtEnd() { return FStream.Position() >= FSize; }
  uint16_t Word() {
    uint8_t bytes[2];
    Bytes(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  }
  uint32_t DWord() {
    uint8_t bytes[4];
    Bytes(bytes, 4);
    // The top byte is widened to unsigned before its shift: as an int, a byte of 0x80 or more
    // shifted by 24 would not fit.
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3]) << 24;
  }
  AnsiString Ansi(int count) {
    AnsiString text(static_cast<size_t>(count), '\0');
    Bytes(text.data(), count);
    return text;
  }
  // An absolute offset that lies inside the stream.
  int64_t Offset() {
    const int64_t offset = DWord();
    if (offset >= FSize) Unrecognized();
    return offset;
  }
  // Every read of this class ends here. The count is compared with the bytes left before anything
  // is read, so a length field that claims too much gives the format error instead of a short
  // read.
  void Bytes(void* buffer, int count) {
    if (count > FSize - FStream.Position()) Unrecognized();
    FStream.ReadBuffer(buffer, count);
  }

 private:
  TStream& FStream;
  int64_t FSize;
};

// Low byte first: 0x1234 is written as 34 12, matching TLXBReader::Word. A value over 65535
// throws, because cutting it would put every later field out of step.
void WriteWord(TStream& stream, size_t value) {
  if (value > 0xFFFF) throw Exception(u"Translation file field too long");
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  stream.WriteBuffer(bytes, 2);
}

void WriteDWord(TStream& stream, int64_t value) {
  if (value < 0 || value > 0xFFFFFFFFLL) throw Exception(u"Translation file too large");
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  stream.WriteBuffer(bytes, 4);
}

// The length is counted in bytes of the converted text, not in characters of the original string.
void WriteAnsi(TStream& stream, const AnsiString& text) {
  WriteWord(stream, text.size());
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
}

String ReadAnsiName(TLXBReader& reader) { return SystemAnsiToString(reader.Ansi(reader.Word())); }

// The trailing UTF-16 name of the comments file.
String ReadCommentsName(TLXBReader& reader) {
  const AnsiString name = reader.Ansi(reader.Word());
  String result;
  // Two bytes make one character, low byte first. The bound i + 1 drops a single odd byte at the
  // end.
  for (size_t i = 0; i + 1 < name.size(); i += 2)
    result.push_back(static_cast<WideChar>(static_cast<uint8_t>(name[i]) | static_cast<uint8_t>(name[i + 1]) << 8));
  return result;
}

// Walks a component stream without creating anything: only a translation component with no
// child objects may come out of a file, since a child would be made for any registered class.
const TClassInfo& TranslationClassAt(TStream& stream, int64_t offset) {
  // Follows the layout of a component stream: signature, prefix, class name, component name, name
  // and value pairs up to a list end, then the child list, which has to be empty. Values are
  // skipped, not interpreted.
  stream.SetPosition(offset);
  TReader reader(stream);
  String className;
  try {
    reader.ReadSignature();
    TFilerFlags flags;
    int64_t childPos = 0;
    reader.ReadPrefix(flags, childPos);
    className = reader.ReadStr();
    reader.ReadStr();
    while (!reader.EndOfList()) {
      reader.ReadStr();
      reader.SkipValue();
    }
    reader.ReadListEnd();
    if (!reader.EndOfList()) Unrecognized();
  } catch (const EStreamError&) {
    Unrecognized();
  }
  // The check has moved the stream on, so it goes back for the caller, who reads the same
  // component again, this time for real.
  stream.SetPosition(offset);
  const TClassInfo* info = GetClass(className);
  // The class must be registered, must be one that can be created, and must descend from
  // TlxCustomLang; ReadAll's static_cast relies on the last.
  if (!info || !info->Create || !info->InheritsFrom(TlxCustomLang::StaticClassInfo())) Unrecognized();
  return *info;
}

constexpr TStringsType kOwnFirstKinds[] = {stCaptions, stHints, stFonts, stCharSets};

// The entry of the window itself leads its list, as the applying code expects.
void MoveOwnEntryFirst(TStringList* list, const String& ownerClass, WideChar delim) {
  // The delimiter is part of the prefix, so with "TForm1" an entry of "TForm10" does not match.
  // The search starts at 1, since an entry already at 0 needs no move, and it ends at the first
  // match.
  const String prefix = ownerClass + delim;
  for (int i = 1; i < list->Count(); ++i) {
    if (list->Strings(i).starts_with(prefix)) {
      list->Move(i, 0);
      return;
    }
  }
}

}  // namespace

// Sorted with dupIgnore, the list takes a language name added twice just once, without an error.
TLXBFileManager::TLXBFileManager()
    : FFixedLanguages(std::make_unique<TStringList>()), FOwners(std::make_unique<TStringList>()) {
  FFixedLanguages->SetSorted(true);
  FFixedLanguages->SetDuplicates(dupIgnore);
}

// A file that does not exist yields an empty manager, which lets a first save take the same path
// as later ones.
TLXBFileManager::TLXBFileManager(const String& fileName) : TLXBFileManager() {
  if (FileExists(fileName)) ReadFile(fileName);
}

TLXBFileManager::~TLXBFileManager() = default;

// The returned pointer stays valid when FRead grows, since the vector moves the owning pointers
// and not the components.
TlxCustomLang* TLXBFileManager::Adopt(std::unique_ptr<TlxCustomLang> comp) {
  FRead.push_back(std::move(comp));
  return FRead.back().get();
}

// A component handed in through Add is not in FRead, so nothing is erased and it stays with its
// owner.
void TLXBFileManager::FreeIfRead(TlxCustomLang* comp) {
  std::erase_if(FRead, [comp](const auto& owned) { return owned.get() == comp; });
}

int TLXBFileManager::Add(TlxCustomLang* comp) {
  const String ownerClass = OwnerClassName(comp);
  // A component without owner has an empty class name and is not looked up, so several of them can
  // stand side by side.
  const int existing = comp->Owner() ? FOwners->IndexOf(ownerClass) : -1;
  if (existing >= 0) {
    FreeIfRead(FList[existing]);
    FList[existing] = comp;
  } else {
    FOwners->Add(ownerClass);
    FList.push_back(comp);
  }
  return CompCount() - 1;
}

void TLXBFileManager::Remove(int index) {
  // The pointer is fetched first: at() throws on a bad index before either list changes, and
  // FreeIfRead needs it after the entry has gone.
  TlxCustomLang* comp = FList.at(index);
  FOwners->Delete(index);
  FList.erase(FList.begin() + index);
  FreeIfRead(comp);
}

void TLXBFileManager::Move(int fromIndex, int toIndex) {
  FOwners->Move(fromIndex, toIndex);
  TlxCustomLang* comp = FList.at(fromIndex);
  FList.erase(FList.begin() + fromIndex);
  // toIndex counts in the list after the removal: moving 0 to 2 in A, B, C leaves B, C, and
  // inserting at 2 gives B, C, A.
  FList.insert(FList.begin() + toIndex, comp);
}

// The fixed languages and the comments file name are kept; ReadAll replaces them separately.
void TLXBFileManager::Clear() {
  FOwners->Clear();
  FList.clear();
  FRead.clear();
}

void TLXBFileManager::SaveToStream(TStream& stream) {
  stream.WriteBuffer(kLXBHeader, kLXBHeaderSize);
  WriteWord(stream, FList.size());
  WriteAnsi(stream, StringToSystemAnsi(FFixedLanguages->Text()));
  std::vector<int64_t> offsetFields;
  for (int i = 0; i < CompCount(); ++i) {
    WriteAnsi(stream, StringToSystemAnsi(FOwners->Strings(i)));
    offsetFields.push_back(stream.Position());
    // The offset is not known yet, so four zero bytes hold its place. With no fixed languages and
    // one owner "TForm1", the field is at 42 + 2 + 2 + 8 = 54 and the component starts at 58.
    WriteDWord(stream, 0);
  }
  std::vector<int64_t> offsets;
  for (TlxCustomLang* comp : FList) {
    offsets.push_back(stream.Position());
    // The dispatcher belongs to the running program, not to the file.
    TlxLangDispatcher* dispatcher = std::exchange(comp->FLangDispatcher, nullptr);
    // Put back at the end of each round, also when writing throws, so a failed save does not
    // detach the component from its dispatcher.
    TScopeExit restoreDispatcher([comp, dispatcher] { comp->FLangDispatcher = dispatcher; });
    TWriter(stream).WriteRootComponent(*comp);
  }
  const int64_t end = stream.Position();
  for (size_t i = 0; i < offsets.size(); ++i) {
    // Goes back to fill in the offsets now known. The stream must therefore allow seeking, and
    // must start at position 0 for the offsets to be valid when read.
    stream.SetPosition(offsetFields[i]);
    WriteDWord(stream, offsets[i]);
  }
  stream.SetPosition(end);
  // The length is in bytes, two per character, so the longest name has 32767 characters. The field
  // is written even when the name is empty.
  WriteWord(stream, FCommentsFileName.size() * 2);
  for (WideChar c : FCommentsFileName) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)};
    stream.WriteBuffer(bytes, 2);
  }
}

void TLXBFileManager::SaveToFile(const String& fileName) {
  TMemoryStream stream;
  SaveToStream(stream);
  SaveFileContent(fileName, stream.Memory(), stream.Bytes().size());
}

void TLXBFileManager::ReadFile(const String& fileName) {
  TBytesStream stream(LoadFileBytes(fileName));
  ReadAll(stream);
}

void TLXBFileManager::LoadAllFromFile(const String& fileName) {
  Clear();
  ReadFile(fileName);
}

// Checks the header and reads the fixed languages; leaves the stream at the component count.
void TLXBFileManager::ReadHeader(TStream& stream) {
  stream.SetPosition(0);
  const int64_t size = stream.Size();
  AnsiString header;
  char byte = 1;
  // Stops at the zero byte, at the full header length, or two bytes before the end, which leaves
  // room for the count. A file of 43 bytes yields 41 characters and is refused; one of 44 yields
  // all 42.
  while (byte != 0 && header.size() < kLXBHeaderSize && stream.Position() < size - 2) {
    stream.ReadBuffer(&byte, 1);
    header.push_back(byte);
  }
  if (header != LXBHeader()) Unrecognized();
}

// Reads into locals first, so a file that fails to read leaves the manager as it was.
void TLXBFileManager::ReadAll(TStream& stream) {
  ReadHeader(stream);
  TLXBReader reader(stream);
  const int count = reader.Word();
  const AnsiString fixed = reader.Ansi(reader.Word());
  TStringList owners;
  std::vector<int64_t> offsets;
  // The directory is read to its end before any component, because reading a component moves the
  // same stream.
  for (int i = 0; i < count; ++i) {
    owners.Add(ReadAnsiName(reader));
    offsets.push_back(reader.Offset());
  }
  std::vector<std::unique_ptr<TlxCustomLang>> read;
  for (int64_t offset : offsets) {
    // The check comes before Create, so no object is made for an entry that is refused.
    const TClassInfo& info = TranslationClassAt(stream, offset);
    read.emplace_back(static_cast<TlxCustomLang*>(info.Create(nullptr)));
    read.back()->FLXBLoading = true;
    TReader(stream).ReadRootComponent(read.back().get());
    read.back()->FLXBLoading = false;
  }
  // The stream now stands behind the component read last, where the comments name begins. A file
  // that ends here has no such field, and the name held before stays.
  const bool named = !reader.AtEnd();
  const String commentsName = named ? ReadCommentsName(reader) : String();
  // Nothing of the manager changes before this point; a throw above just frees the components in
  // the local vector.
  Clear();
  FFixedLanguages->SetText(SystemAnsiToString(fixed));
  FOwners->Assign(owners);
  for (auto& comp : read) FList.push_back(Adopt(std::move(comp)));
  if (named) FCommentsFileName = commentsName;
}

namespace {

// The copy of a stored window's data that the target takes over.
void TakeOver(TlxCustomLang& target, TlxCustomLang& stored) {
  target.SetStoreAsUTF8(stored.StoreAsUTF8());
  // The lists are copied as they are, so the stored side has to use the target's delimiter before
  // the loop below.
  if (stored.LangDelim() != target.LangDelim()) stored.SetLangDelim(target.LangDelim());
  for (int k = 0; k < kStringsTypeCount; ++k) {
    const auto kind = static_cast<TStringsType>(k);
    TStringList* from = stored.GetPropListByType(kind);
    TStringList* to = target.GetPropListByType(kind);
    if (from && to) to->Assign(*from);
  }
  const String ownerClass = OwnerClassName(&target);
  for (TStringsType kind : kOwnFirstKinds)
    MoveOwnEntryFirst(target.GetPropListByType(kind), ownerClass, target.Delim());
  target.SetLangNames(stored.LangNames());
  TlxExtendedItems* items = target.ExtendedTranslations();
  items->Clear();
  for (int i = 0; i < stored.ExtendedTranslations()->Count(); ++i) {
    const TlxExtendedItem* source = stored.ExtendedTranslations()->GetItems(i);
    TlxExtendedItem* item = items->Add();
    item->SetIdentifier(source->Identifier());
    item->SetValues(source->Values());
    // The type is looked up again on the target, whose window holds the property the path names;
    // the stored component was made without owner.
    item->SetPropertyType(target.GetPropTypeByPath(source->Identifier()));
  }
}

}  // namespace

String OwnerClassName(const TlxCustomLang* comp) { return comp->Owner() ? comp->Owner()->ClassName() : String(); }

std::unique_ptr<TlxCustomLang> CreateScratchLang(const TlxCustomLang& comp) {
  const TClassInfo& info = *comp.ClassInfo();
  RegisterClass(info);
  if (!info.Create) {
    const String where = comp.Owner() ? comp.Owner()->ClassName() + u"." + comp.Name() : comp.Name();
    throw Exception(u"Unable to obtain " + comp.ClassName() + u" class reference for " + where +
                    u"! Please be sure you don't use the VCL and CLX units in the same "
                    u"application.");
  }
  return std::unique_ptr<TlxCustomLang>(static_cast<TlxCustomLang*>(info.Create(nullptr)));
}

// The class name must match exactly, case included, and the first match ends the search. Without a
// match comp is left alone, but the manager's fixed languages have been replaced by those of the
// file.
void TLXBFileManager::LoadFromStream(TlxCustomLang* comp, const String& ownerClassName, TStream& stream) {
  ReadHeader(stream);
  TLXBReader reader(stream);
  const int count = reader.Word();
  FFixedLanguages->SetText(SystemAnsiToString(reader.Ansi(reader.Word())));
  for (int i = 0; i < count; ++i) {
    const String name = ReadAnsiName(reader);
    const int64_t offset = reader.Offset();
    if (name != ownerClassName) continue;
    TranslationClassAt(stream, offset);
    std::unique_ptr<TlxCustomLang> scratch = CreateScratchLang(*comp);
    scratch->FLXBLoading = true;
    comp->FLXBLoading = true;
    TScopeExit endLoading([comp] { comp->FLXBLoading = false; });
    // Reading goes into the scratch component, so a stream that breaks off midway throws before
    // comp's data is touched. The scope exit clears comp's loading flag on either way out.
    TReader(stream).ReadRootComponent(scratch.get());
    TakeOver(*comp, *scratch);
    return;
  }
}

void TLXBFileManager::LoadFromFile(TlxCustomLang* comp, const String& ownerClassName, const String& fileName) {
  TBytesStream stream(LoadFileBytes(fileName));
  LoadFromStream(comp, ownerClassName, stream);
}

void TLXBFileManager::LoadPropFromFile(TStringsType kind, const String& fileName, const String& ownerClassName,
                                       TlxCustomLang* comp) {
  std::unique_ptr<TlxCustomLang> scratch = CreateScratchLang(*comp);
  scratch->FLXBLoading = true;
  // The whole window is loaded into the scratch component, then the one list asked for is taken
  // from it; comp's other lists are not touched.
  LoadFromFile(scratch.get(), ownerClassName, fileName);
  TStringList* from = scratch->GetPropListByType(kind);
  TStringList* to = comp->GetPropListByType(kind);
  if (from && to) to->Assign(*from);
}

void TLXBFileManager::AssignTo(TPersistent& dest) const {
  auto* target = dynamic_cast<TLXBFileManager*>(&dest);
  if (!target) {
    TPersistent::AssignTo(dest);
    return;
  }
  target->FFixedLanguages->Assign(*FFixedLanguages);
  target->FOwners->Assign(*FOwners);
  target->FCommentsFileName = FCommentsFileName;
  target->FList.clear();
  target->FRead.clear();
  // Each component is written to memory and read back into a new one that the target owns, so the
  // two managers share no component. The twins have no owner, which is why the class names are
  // copied from FOwners.
  for (TlxCustomLang* comp : FList) {
    TMemoryStream copy;
    TlxLangDispatcher* dispatcher = std::exchange(comp->FLangDispatcher, nullptr);
    TWriter(copy).WriteRootComponent(*comp);
    comp->FLangDispatcher = dispatcher;
    copy.SetPosition(0);
    std::unique_ptr<TlxCustomLang> twin = CreateScratchLang(*comp);
    twin->FLXBLoading = true;
    TReader(copy).ReadRootComponent(twin.get());
    twin->FLXBLoading = false;
    target->FList.push_back(target->Adopt(std::move(twin)));
  }
}

// ---- the component's and the dispatcher's binary operations ----

void TlxCustomLang::LoadAllFromBinaryStream(TStream& stream) {
  // The owner's class name is the key into the file, so a component without owner has nothing to
  // look for.
  if (!Owner()) return;
  TLXBFileManager().LoadFromStream(this, Owner()->ClassName(), stream);
  UpdateStrCollections();
  ChangeLanguage();
}

void TlxCustomLang::LoadPropFromBinaryFile(TStringsType kind, const String& fileName) {
  TLXBFileManager().LoadPropFromFile(kind, fileName, OwnerClassName(this), this);
  if (kind == stStrings) UpdateStrCollections();
}

void TlxCustomLang::SaveAllToBinaryFile(const String& fileName) {
  // Reads the existing file first, so entries of other windows are kept; Add then replaces just
  // the entry of this window's class or appends one. This component is not in FRead, so the
  // manager does not free it.
  TLXBFileManager manager(fileName);
  manager.Add(this);
  manager.SaveToFile(fileName);
}

void TlxLangDispatcher::LoadAllFromStream(TStream& stream) {
  // All components can read from one stream in turn, because ReadHeader sets it back to the start
  // each time.
  for (TlxCustomLang* lang : FSIComponents) lang->LoadAllFromBinaryStream(stream);
  if (FSIComponents.empty()) return;
  TlxCustomLang* first = FSIComponents.front();
  FNumOfLanguages = first->NumOfLanguages();
  FLangNames->Assign(*first->LangNames());
}

void TlxLangDispatcher::SaveAllToBinaryFile(const String& fileName) {
  // Each call rereads the file and writes it again with one more window replaced or added, so the
  // entries build up over the loop.
  for (TlxCustomLang* lang : FSIComponents) lang->SaveAllToBinaryFile(fileName);
}

KES_PUBLISHED_CPP(TLXBFileManager) {}
