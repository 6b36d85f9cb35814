// Translation files opened by name and handed to the stream readers and writers; saves put the
// whole file in place at once.
#include "localisation/lxComp.h"
#include "localisation/lxLXB.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

bool IsLxbFileName(const String& fileName) {
  return fileName.size() >= 4 && SameIdent(fileName.substr(fileName.size() - 4), u".LXB");
}

namespace {

// A save changes the file's bytes in memory and puts them in its place whole, so a save that
// cannot be finished leaves the older file as it was. A file not there yet starts empty.
void ReadInto(TMemoryStream& content, const String& fileName) {
  if (!FileExists(fileName)) return;
  TBytesStream file(LoadFileBytes(fileName));
  content.CopyFrom(file, 0);
  content.SetPosition(0);
}

void SaveWhole(const String& fileName, const TMemoryStream& content) {
  SaveFileContent(fileName, content.Memory(), content.Bytes().size());
}

}  // namespace

int32_t TlxCustomLang::LoadFromFile(TStringsType kind, const String& fileName, bool canRewrite) {
  if (!FileExists(fileName)) return -1;
  TBytesStream stream(LoadFileBytes(fileName));
  return LoadFromStream(kind, &stream, canRewrite);
}

int32_t TlxCustomLang::SaveToFile(TStringsType kind, const String& fileName, const String& delimiter) {
  TMemoryStream content;
  ReadInto(content, fileName);
  const int32_t saved = SaveToStream(kind, content, delimiter);
  if (saved >= 0) SaveWhole(fileName, content);
  return saved;
}

int32_t TlxCustomLang::LoadStringsFromFile(const String& fileName, bool canRewrite) {
  return LoadFromFile(stStrings, fileName, canRewrite);
}

int32_t TlxCustomLang::SaveStringsToFile(const String& fileName, const String& delimiter) {
  return SaveToFile(stStrings, fileName, delimiter);
}

void TlxCustomLang::LoadAllFromFile(const String& fileName, bool canRewrite) {
  if (!FileExists(fileName)) return;
  TBytesStream stream(LoadFileBytes(fileName));
  LoadAllFromStream(&stream, canRewrite, false);
}

void TlxCustomLang::SaveAllToFile(const String& fileName, const String& delimiter) {
  TMemoryStream content;
  ReadInto(content, fileName);
  for (int k = 0; k < kStringsTypeCount; ++k) {
    content.SetPosition(0);
    SaveToStream(static_cast<TStringsType>(k), content, delimiter);
  }
  SaveExtendedToStream(content, delimiter);
  SaveWhole(fileName, content);
}

void TlxCustomLang::SaveExtendedToFile(const String& fileName, const String& delimiter) {
  TMemoryStream content;
  ReadInto(content, fileName);
  SaveExtendedToStream(content, delimiter);
  SaveWhole(fileName, content);
}

void TlxCustomLang::LoadAllFromBinaryFile(const String& fileName) {
  if (!Owner()) return;
  TLXBFileManager* shared = FLangDispatcher && AnsiSameText(FLangDispatcher->FileName(), fileName)
                                ? FLangDispatcher->FLXBManager.get()
                                : nullptr;
  if (shared) shared->LoadFromFile(this, Owner()->ClassName(), fileName);
  else TLXBFileManager().LoadFromFile(this, Owner()->ClassName(), fileName);
  UpdateStrCollections();
  ChangeLanguage();
}
