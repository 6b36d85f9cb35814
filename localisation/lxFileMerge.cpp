// Merging translation files into the lists, with the file's language columns fitted to the
// component's languages by name, and reading a file's language names.
#include <map>

#include "localisation/lxComp.h"
#include "localisation/lxLXB.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Paths compare ignoring ASCII case.
String PathKey(const String& path) {
  // Only the letters a to z are raised: "Button1.Caption" gives "BUTTON1.CAPTION", while letters
  // outside ASCII still have to match exactly.
  String key = path;
  for (WideChar& c : key)
    if (c >= u'a' && c <= u'z') c = static_cast<WideChar>(c - u'a' + u'A');
  return key;
}

// Takes the component out of its window again when the scope ends.
class TInsertedScratch {
 public:
  // The window may be null; both insertion and removal are then skipped.
  TInsertedScratch(TComponent* window, TComponent* scratch) : FWindow(window), FScratch(scratch) {
    if (FWindow) FWindow->InsertComponent(FScratch);
  }
  // Must run before the scratch component is destroyed, so the guard is declared after the pointer
  // that owns it.
  ~TInsertedScratch() {
    if (FWindow) FWindow->RemoveComponent(FScratch);
  }
  // A copy would remove the component a second time.
  TInsertedScratch(const TInsertedScratch&) = delete;
  TInsertedScratch& operator=(const TInsertedScratch&) = delete;

 private:
  // Neither pointer is owned.
  TComponent* FWindow;
  TComponent* FScratch;
};

}  // namespace

void TlxCustomLang::LoadExtendedFromFile(const String& fileName, bool canRewrite) {
  // For a missing file the items stay, even with canRewrite.
  if (!FileExists(fileName)) return;
  TBytesStream stream(LoadFileBytes(fileName));
  LoadExtendedFromStream(&stream, canRewrite);
}

// Loads the kinds and the extended items without applying the language, which is left to the
// caller. FDontChange is false afterwards, whatever it was before.
void TlxCustomLang::LoadAllFromFileDNC(const String& fileName, bool canRewrite) {
  FDontChange = true;
  for (int k = 0; k < kStringsTypeCount; ++k) {
    const auto kind = static_cast<TStringsType>(k);
    LoadFromFile(kind, fileName, canRewrite);
    if (TStringList* list = GetPropListByType(kind)) DelOldNames(list, kind);
  }
  LoadExtendedFromFile(fileName, canRewrite);
  UpdateStrCollections();
  FDontChange = false;
}

// Loads the file into a temporary component and takes the names from there, so this component's
// lists and languages stay untouched.
void TlxCustomLang::GetLanguageNamesFromFile(const String& fileName, TStringList& languageList) {
  std::unique_ptr<TlxCustomLang> scratch = CreateScratchLang(*this);
  scratch->FLXBLoading = true;  // neither applies languages nor links to a dispatcher
  // The loaders match keys against the owner's class and give up without an owner, so the scratch
  // component needs the same window.
  TInsertedScratch inserted(Owner(), scratch.get());
  if (!IsLxbFileName(fileName)) scratch->LoadAllFromFileDNC(fileName, true);
  else if (FileExists(fileName)) TLXBFileManager().LoadFromFile(scratch.get(), OwnerClassName(this), fileName);
  languageList.Assign(*scratch->LangNames());
}

// The window's own entry stays first, where applying looks for it.
void TlxCustomLang::AppendMissingEntries(TStringList& list, const TStringList& previous) const {
  std::map<String, bool> present;
  // Indexing alone creates the key; the stored value is not used.
  for (int i = 0; i < list.Count(); ++i) present[PathKey(EntryPath(list.Strings(i), Delim()))];
  for (int i = 0; i < previous.Count(); ++i) {
    const String& entry = previous.Strings(i);
    // Only the path decides, so an entry from the file wins even if its columns are empty.
    if (present.contains(PathKey(EntryPath(entry, Delim())))) continue;
    if (i == 0 && IsOwnEntry(entry)) list.Insert(0, entry);
    else list.Add(entry);
  }
}

// One permutation from the file's column order to the component's, built before any entry
// changes; languages the file lacks keep the component's values of the same path.
void TlxCustomLang::FitColumnsToLanguages(TStringList& list, const TStringList& fileNames,
                                          const TStringList& previous) const {
  // For component languages English, German and file columns German, English, sourceOf[1] is 2 and
  // sourceOf[2] is 1.
  std::vector<int> sourceOf(FNumLang + 1, 0);  // component language -> file column, 0: none
  // Runs backwards so that the first of several equally named file columns is written last and
  // wins.
  for (int j = fileNames.Count(); j >= 1; --j)
    for (int p = 1; p <= FNumLang && p <= FLangNames->Count(); ++p)
      if (AnsiSameText(FLangNames->Strings(p - 1), fileNames.Strings(j - 1))) sourceOf[p] = j;
  // emplace keeps the first entry of a path if the previous list has several.
  std::map<String, String> kept;
  for (int i = 0; i < previous.Count(); ++i)
    kept.emplace(PathKey(EntryPath(previous.Strings(i), Delim())), previous.Strings(i));
  for (int i = 0; i < list.Count(); ++i) {
    const String& entry = list.Strings(i);
    const String path = EntryPath(entry, Delim());
    const auto old = kept.find(PathKey(path));
    String fitted = path + Delim();
    for (int p = 1; p <= FNumLang; ++p) {
      // Field 0 of an entry is its path, so column numbers serve as field numbers directly.
      if (sourceOf[p]) fitted += GetDelimitedField(entry, sourceOf[p], Delim());
      else if (old != kept.end()) fitted += GetDelimitedField(old->second, p, Delim());
      // Added even for an empty column, so the fitted entry has exactly FNumLang columns.
      fitted += Delim();
    }
    list.SetStrings(i, fitted);
  }
}

// The common ending of a merge or import of one kind. While FDontChange is set, the caller does
// this work after its last kind.
void TlxCustomLang::FinishListChange(TStringList* list, TStringsType kind) {
  if (FDontChange) return;
  DelOldNames(list, kind);
  if (kind == stStrings) UpdateStrCollections();
  ChangeLanguage();
}

bool TlxCustomLang::MergeFromFile(TStringsType kind, const String& fileName) {
  // A missing file counts as failure and thus ends MergeAllFromFileDNC, whereas a kind without a
  // list counts as merged.
  if (!FileExists(fileName)) return false;
  TStringList* list = GetPropListByType(kind);
  if (!list) return true;
  TStringList previous;
  previous.Assign(*list);
  TStringList ownNames;
  ownNames.Assign(*FLangNames);
  // Kept along with the names and the list, because loading overwrites them and a failure must
  // restore them.
  const int32_t ownCount = FNumLang;
  const bool dontChange = FDontChange;
  FDontChange = true;
  try {
    TStringList fileNames;
    GetLanguageNamesFromFile(fileName, fileNames);
    if (IsLxbFileName(fileName)) LoadPropFromBinaryFile(kind, fileName);
    else LoadFromFile(kind, fileName, true);
    // Loading takes over the file's languages; a merge keeps the component's.
    FLangNames->Assign(ownNames);
    FNumLang = ownCount;
    // Equal names in the same order need no fitting. The test ignores case and surrounding blanks.
    if (!AnsiSameText(Trim(fileNames.Text()), Trim(ownNames.Text()))) FitColumnsToLanguages(*list, fileNames, previous);
    FDontChange = dontChange;
    // Comes after the fitting: the previous entries are already in the component's column order
    // and must not be rearranged.
    AppendMissingEntries(*list, previous);
  } catch (const Exception&) {
    // Puts list, names and count back together, since the columns only make sense with their
    // languages.
    list->Assign(previous);
    FLangNames->Assign(ownNames);
    FNumLang = ownCount;
    FDontChange = dontChange;
    return false;
  }
  FinishListChange(list, kind);
  return true;
}

bool TlxCustomLang::MergeAllFromFileDNC(const String& fileName) {
  FDontChange = true;
  for (int k = 0; k < kStringsTypeCount; ++k) {
    const auto kind = static_cast<TStringsType>(k);
    // Ends at the first failure and keeps the kinds merged so far.
    if (!MergeFromFile(kind, fileName)) {
      FDontChange = false;
      return false;
    }
    if (TStringList* list = GetPropListByType(kind)) DelOldNames(list, kind);
  }
  UpdateStrCollections();
  FDontChange = false;
  return true;
}

bool TlxCustomLang::MergeAllFromFile(const String& fileName) {
  const bool merged = MergeAllFromFileDNC(fileName);
  // Applied even after a failure, so the window shows the kinds that were merged; the result still
  // reports the failure.
  ChangeLanguage();
  return merged;
}
