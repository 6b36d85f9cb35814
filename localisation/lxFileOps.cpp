// Translation files opened by name and handed to the stream readers and writers.
#include "localisation/lxComp.h"
#include "localisation/lxLXB.h"
#include "platform/rtl/FileStreams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

bool IsLxbFileName(const String& fileName) {
  return fileName.size() >= 4 && SameIdent(fileName.substr(fileName.size() - 4), u".LXB");
}

namespace {

// An existing file opened for reading and writing, or a new one.
std::unique_ptr<TFileStream> OpenForUpdate(const String& fileName) {
  return std::make_unique<TFileStream>(fileName, FileExists(fileName) ? fmOpenReadWrite : fmCreate);
}

}  // namespace

int32_t TlxCustomLang::LoadFromFile(TStringsType kind, const String& fileName, bool canRewrite) {
  if (!FileExists(fileName)) return -1;
  TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
  return LoadFromStream(kind, &stream, canRewrite);
}

int32_t TlxCustomLang::SaveToFile(TStringsType kind, const String& fileName, const String& delimiter) {
  return SaveToStream(kind, *OpenForUpdate(fileName), delimiter);
}

int32_t TlxCustomLang::LoadStringsFromFile(const String& fileName, bool canRewrite) {
  return LoadFromFile(stStrings, fileName, canRewrite);
}

int32_t TlxCustomLang::SaveStringsToFile(const String& fileName, const String& delimiter) {
  return SaveToFile(stStrings, fileName, delimiter);
}

void TlxCustomLang::LoadAllFromFile(const String& fileName, bool canRewrite) {
  if (!FileExists(fileName)) return;
  TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
  LoadAllFromStream(&stream, canRewrite, false);
}

void TlxCustomLang::SaveAllToFile(const String& fileName, const String& delimiter) {
  for (int k = 0; k < kStringsTypeCount; ++k) SaveToFile(static_cast<TStringsType>(k), fileName, delimiter);
  SaveExtendedToStream(*OpenForUpdate(fileName), delimiter);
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
