// Importing one language, found by its name, from a translation text file.
#include <algorithm>

#include "localisation/lxFileInternal.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/FileUtils.h"

using namespace lx_file;

namespace {

std::unique_ptr<TlxMemIniFile> ParseFile(const String& fileName) {
  TBytesStream stream(LoadFileBytes(fileName));
  return ParseBytes(ReadFrom(stream, 0));
}

// The file's column of the language named exactly langName; 0 when the file lacks it.
int FileLanguageColumn(TlxMemIniFile& ini, const String& langName) {
  // Stops at the first missing number, the same rule by which ReadFileLanguages counts the names.
  for (int n = 1;; ++n) {
    const String name = ini.ReadString(kLanguageNames, u"Language_" + IntToStr(n), String());
    if (name.empty()) return 0;
    if (name == langName) return n;
  }
}

// The values of one file key by key, for the keys of the window class prefix.
struct TImportedValue {
  // The key without its class prefix, with brackets restored where the kind has them.
  String Path;
  // One language's text, with line breaks unescaped.
  String Value;
};

// Gathers one column of a section without touching the component, so the caller can import the
// values afterwards.
std::vector<TImportedValue> ReadLanguageColumn(TlxMemIniFile& ini, const String& section, const String& prefix,
                                               int column, bool brackets) {
  const String delimiter = ini.ReadString(kOptions, u"DELIMITER", kDefaultDelimiter);
  const bool utf8 = ini.ReadBool(kOptions, u"IsUTF8File", false);
  TStringList keys;
  ini.ReadSection(section, keys);
  std::vector<TImportedValue> values;
  for (int i = 0; i < keys.Count(); ++i) {
    const String& key = keys.Strings(i);
    if (!key.starts_with(prefix) || key.ends_with(kTypeKindSuffix)) continue;
    const String value = ini.ReadString(section, key, String());
    // Such a key has no translation, so the component keeps what it has for that path.
    if (value == kMissing) continue;
    const String path = key.substr(prefix.size());
    // An 8-bit file holds the column in its language's code page.
    const String text = FileColumn(value, column, delimiter);
    // FileColumn counts columns from 1 and ColumnText from 0, hence column - 1.
    values.push_back({brackets ? KeyToBrackets(path) : path,
                      UnescapeLineBreaks(utf8 ? text : ini.ColumnText(key, column - 1, text))});
  }
  return values;
}

}  // namespace

// Returns the language's number, counted from 1, and adds the language if the component lacks it.
int32_t TlxCustomLang::ImportTargetLanguage(const String& langName) {
  const int index = FLangNames->IndexOf(langName);
  if (index >= 0) return index + 1;
  // The new number is right only if the list holds exactly FNumLang names before the addition:
  // with two languages the new name becomes the third and 3 is returned.
  FitLanguageNames(*FLangNames, FNumLang);
  FLangNames->Add(langName);
  return ++FNumLang;
}

// Changes one column and leaves the others. With '|' as delimiter and target 3, "P|A|B|" has three
// delimiters but needs four, so it becomes "P|A|B||" before the value is set.
void TlxCustomLang::ImportValue(TStringList& list, const String& path, const String& value, int32_t target) {
  // The closing delimiter keeps a path from matching a longer one that begins with it.
  const String start = path + Delim();
  for (int i = 0; i < list.Count(); ++i) {
    String entry = list.Strings(i);
    if (!entry.starts_with(start)) continue;
    // An entry written before the language existed gets its empty columns first.
    while (static_cast<int>(std::count(entry.begin(), entry.end(), Delim())) < target + 1) entry += Delim();
    // Stored before the replacement, because ReplaceStringValue works on the list and not on this
    // copy.
    list.SetStrings(i, entry);
    ReplaceStringValue(&list, value, path, target);
    return;
  }
  String entry = start;
  // Other languages get empty columns: with three languages and target 2, "P||X||" is added.
  for (int lang = 1; lang <= FNumLang; ++lang) entry += (lang == target ? value : String()) + Delim();
  list.Add(entry);
}

void TlxCustomLang::LoadLanguageByProp(TStringsType kind, const String& fileName, const String& langName) {
  TStringList* list = GetPropListByType(kind);
  if (!FileExists(fileName) || langName.empty() || !list || !Owner()) return;
  try {
    const std::unique_ptr<TlxMemIniFile> ini = ParseFile(fileName);
    const int column = FileLanguageColumn(*ini, langName);
    // Tested before ImportTargetLanguage, so a file without the language does not add it to the
    // component.
    if (column == 0) return;
    // Has to precede the import, since ImportValue builds new entries with FNumLang columns.
    const int32_t target = ImportTargetLanguage(langName);
    for (const TImportedValue& imported : ReadLanguageColumn(*ini, TranslationSectionName(kind),
                                                             Owner()->ClassName() + u".", column, HasBracketKeys(kind)))
      ImportValue(*list, imported.Path, imported.Value, target);
    // Does nothing while LoadLanguage holds FDontChange.
    FinishListChange(list, kind);
  } catch (const Exception&) {
    // A single-language import reports nothing to its caller.
  }
}

void TlxCustomLang::ImportExtendedValue(const String& identifier, const String& value, int32_t target) {
  TlxExtendedItem* item = FExtendedTranslations->Find(identifier);
  const bool added = !item;
  if (added) {
    item = FExtendedTranslations->Add();
    item->SetIdentifier(identifier);
  }
  String values;
  // Rebuilds the whole value: the target column gets the new text, the others keep theirs or stay
  // empty for a new item. Values has no path in front, so language 1 is field 0.
  for (int32_t lang = 1; lang <= FNumLang; ++lang)
    values += (lang == target ? value
               : added        ? String()
                              : GetDelimitedField(item->Values(), lang - 1, Delim())) +
              Delim();
  item->SetValues(values);
  if (added) item->SetPropertyType(GetPropTypeByPath(identifier));
}

void TlxCustomLang::LoadLanguageByExt(const String& fileName, const String& langName) {
  if (!FileExists(fileName) || langName.empty() || !Owner()) return;
  try {
    const std::unique_ptr<TlxMemIniFile> ini = ParseFile(fileName);
    const int column = FileLanguageColumn(*ini, langName);
    if (column == 0) return;
    const int32_t target = ImportTargetLanguage(langName);
    for (const TImportedValue& imported :
         ReadLanguageColumn(*ini, kExtended, Owner()->ClassName() + u".", column, false))
      ImportExtendedValue(imported.Path, imported.Value, target);
    // Extended items are not in a kind's list, so only the applying is left to do here.
    if (!FDontChange) ChangeLanguage();
  } catch (const Exception&) {
    // A single-language import reports nothing to its caller.
  }
}

// Imports the language for each kind and for the extended items while FDontChange holds back their
// own applying, so the window is translated once at the end.
void TlxCustomLang::LoadLanguage(const String& fileName, const String& langName) {
  FDontChange = true;
  for (int k = 0; k < kStringsTypeCount; ++k) {
    const auto kind = static_cast<TStringsType>(k);
    LoadLanguageByProp(kind, fileName, langName);
    // Needed here because FinishListChange returns early while FDontChange is set.
    if (TStringList* list = GetPropListByType(kind)) DelOldNames(list, kind);
  }
  LoadLanguageByExt(fileName, langName);
  UpdateStrCollections();
  ChangeLanguage();
  FDontChange = false;
}
