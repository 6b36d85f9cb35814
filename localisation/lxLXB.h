#pragma once
// The binary translation file: the translation components of several windows, each kept as
// a component stream and found through a directory of owner class names.
#include <memory>
#include <vector>

#include "localisation/lxComp.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Streams.h"

// The 41 header characters and their terminating zero byte.
inline constexpr char kLXBHeader[] = "LXB file: TlxLang binary translation data";
inline constexpr int kLXBHeaderSize = 42;

class TLXBFileManager : public TPersistent {
  KES_CLASS(TLXBFileManager, TPersistent)

 public:
  TLXBFileManager();
  // Reads the file when it exists.
  explicit TLXBFileManager(const String& fileName);
  ~TLXBFileManager() override;
  TLXBFileManager(const TLXBFileManager&) = delete;
  TLXBFileManager& operator=(const TLXBFileManager&) = delete;

  AnsiString LXBHeader() const { return AnsiString(kLXBHeader, kLXBHeaderSize); }
  TStringList* FixedLanguages() const { return FFixedLanguages.get(); }
  void SetFixedLanguages(TStringList* names) { FFixedLanguages->Assign(*names); }
  TStringList* Owners() const { return FOwners.get(); }
  const String& CommentsFileName() const { return FCommentsFileName; }
  void SetCommentsFileName(const String& name) { FCommentsFileName = name; }

  // A window's component replaces the one kept for the same window class.
  int Add(TlxCustomLang* comp);
  void Remove(int index);
  void Move(int fromIndex, int toIndex);
  void Clear();
  int CompCount() const { return static_cast<int>(FList.size()); }
  String GetOwnerNames(int index) const { return FOwners->Strings(index); }
  void SetOwnerNames(int index, const String& name) { FOwners->SetStrings(index, name); }
  TlxCustomLang* GetlxComponents(int index) const { return FList.at(index); }
  void SetlxComponents(int index, TlxCustomLang* comp) { FList.at(index) = comp; }

  void SaveToStream(TStream& stream);
  void SaveToFile(const String& fileName);
  void ReadFile(const String& fileName);
  void ReadAll(TStream& stream);
  void LoadAllFromFile(const String& fileName);
  // Loads the data kept for the window class ownerClassName into comp; nothing without it.
  void LoadFromStream(TlxCustomLang* comp, const String& ownerClassName, TStream& stream);
  void LoadFromFile(TlxCustomLang* comp, const String& ownerClassName, const String& fileName);
  void LoadPropFromFile(TStringsType kind, const String& fileName, const String& ownerClassName, TlxCustomLang* comp);

 protected:
  void AssignTo(TPersistent& dest) const override;

 private:
  void ReadHeader(TStream& stream);
  void FreeIfRead(TlxCustomLang* comp);
  TlxCustomLang* Adopt(std::unique_ptr<TlxCustomLang> comp);

  std::unique_ptr<TStringList> FFixedLanguages;
  std::unique_ptr<TStringList> FOwners;
  std::vector<TlxCustomLang*> FList;
  std::vector<std::unique_ptr<TlxCustomLang>> FRead;  // the components the manager made
  String FCommentsFileName;
};

// A component of comp's class without owner, to read a file into; the class is registered first.
std::unique_ptr<TlxCustomLang> CreateScratchLang(const TlxCustomLang& comp);
// The class name of comp's window; empty without one.
String OwnerClassName(const TlxCustomLang* comp);
