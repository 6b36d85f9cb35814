// The translation component's data: construction, the lookup collection and text lookups.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// The constructor copies these names into FExProps as its starting contents; they are property
// names whose values are settings, such as SQL text or field names, rather than wording for the
// user.
const char16_t* const kExcludedByDefault[] = {u"Category",
                                              u"SecondaryShortCuts",
                                              u"HelpKeyword",
                                              u"InitialDir",
                                              u"HelpKeyword",
                                              u"ActivePage",
                                              u"ImeName",
                                              u"DefaultExt",
                                              u"FileName",
                                              u"FieldName",
                                              u"PickList",
                                              u"DisplayFormat",
                                              u"EditMask",
                                              u"KeyList",
                                              u"LookupDisplayFields",
                                              u"DropDownSpecRow",
                                              u"TableName",
                                              u"DatabaseName",
                                              u"IndexName",
                                              u"MasterFields",
                                              u"SQL",
                                              u"DeleteSQL",
                                              u"UpdateSQL",
                                              u"ModifySQL",
                                              u"KeyFields",
                                              u"LookupKeyFields",
                                              u"LookupResultField",
                                              u"DataField",
                                              u"KeyField",
                                              u"ListField"};

// Runs inside the base-class initialiser, before TComponent adds the new object to its owner, so
// the scan can't find the component being built. Throwing here stops construction before the owner
// has changed. A null owner passes through unchecked.
TComponent* RefuseSecondLang(TComponent* owner) {
  if (!owner) return owner;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (dynamic_cast<TlxCustomLang*>(owner->Components(i)))
      throw Exception(u"Only one TlxCustomLang component per Form/DataModule allowed!");
  return owner;
}

// Commas go before every name but the first, so three names give "a,b,c". An empty name still
// keeps its comma, which leaves the later names at their positions.
template <size_t N>
String JoinNames(const std::array<String, N>& names) {
  String out;
  for (size_t i = 0; i < N; ++i) out += (i ? u"," : u"") + names[i];
  return out;
}

// Copies the values, so the constructor's FMyLocales is a snapshot that later changes to
// FormatSettings don't touch. String(1, c) turns a single separator character into a one-character
// string.
std::array<String, 15> CurrentLocales() {
  const TFormatSettings& fs = FormatSettings;
  return {fs.CurrencyString,
          String(1, fs.ThousandSeparator),
          String(1, fs.DecimalSeparator),
          String(1, fs.DateSeparator),
          fs.ShortDateFormat,
          fs.LongDateFormat,
          String(1, fs.TimeSeparator),
          fs.TimeAMString,
          fs.TimePMString,
          fs.ShortTimeFormat,
          fs.LongTimeFormat,
          JoinNames(fs.ShortMonthNames),
          JoinNames(fs.LongMonthNames),
          JoinNames(fs.ShortDayNames),
          JoinNames(fs.LongDayNames)};
}

// Drops the accelerator marks so that a caption can serve as a lookup name. GetButtonCaption
// relies on getting the same form here as the constructor stored.
String WithoutAmpersands(const String& text) {
  String out;
  for (WideChar c : text)
    if (c != u'&') out += c;
  return out;
}

std::unique_ptr<TStringList> MakeList() { return std::make_unique<TStringList>(); }

// Asks the owner's type information whether it has a Font property declared as exactly TFont.
// Without an owner the answer is true, so the constructor leaves font handling on.
bool OwnerHasFont(const TComponent* owner) {
  if (!owner) return true;
  const TPropInfo* prop = GetPropInfo(*owner, u"Font");
  if (!prop || prop->PropType->Kind != tkClass) return false;
  const TClassInfo* cls = prop->PropType->ClassType();
  return cls && cls->ClassName == u"TFont";
}

}  // namespace

// ---- TlxStringsCollection ----

TlxStringsCollectionItem& TlxStringsCollection::Add() { return FItems.emplace_back(); }

// While the collection is unsorted this appends without looking for duplicates. Once it is sorted,
// an existing ID gives back its item, and a new one goes in where the search ends, which keeps the
// order. That search compares IDs, so the items must stand in ID order, not in the order of a
// language's text. A later insertion can shift items, so don't hold the returned reference across
// it.
TlxStringsCollectionItem& TlxStringsCollection::Add(const String& textID) {
  if (!FSorted) {
    FItems.push_back({textID, {}});
    return FItems.back();
  }
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int order = CompareIdent(FItems[mid].ID, textID);
    if (order == 0) return FItems[mid];
    if (order < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  // When the search fails, lo is the first position whose ID is greater than textID, or Count() if
  // there is none. With IDs A, C, E, adding D ends at lo = 2, between C and E.
  return *FItems.insert(FItems.begin() + lo, {textID, {}});
}

// Resetting FSorted makes later Add calls append until the next Sort. The sort key stays as it
// was.
void TlxStringsCollection::Clear() {
  FItems.clear();
  FSorted = false;
}

// A linear scan, so it finds an ID whatever key the items are sorted by. Returns -1 when nothing
// matches.
int TlxStringsCollection::GetIDIndex(const String& textID) const {
  for (int i = 0; i < Count(); ++i)
    if (SameIdent(FItems[i].ID, textID)) return i;
  return -1;
}

// Languages count from 1 while Values counts from 0. With two values, language 2 reads Values[1];
// languages 0 and 3 give an empty string.
String TlxStringsCollection::ValueAt(const TlxStringsCollectionItem& item, int retLang) {
  if (retLang < 1 || retLang > static_cast<int>(item.Values.size())) return String();
  return item.Values[retLang - 1];
}

// Binary search that needs the items sorted by ID, that is with sort key 0. An unknown ID and an
// empty translation both give an empty string, so a caller that must tell them apart has to use
// GetIDIndex.
String TlxStringsCollection::GetTranslationByID(const String& id, int retLang) const {
  if (FItems.empty()) return String();
  int lo = 0, hi = Count() - 1;
  do {
    const int mid = (lo + hi) / 2;
    const int order = CompareIdent(FItems[mid].ID, id);
    if (order == 0) return ValueAt(FItems[mid], retLang);
    if (order < 0) {
      // Rounding down can leave mid equal to lo, and lo = mid would then loop forever, so the one
      // remaining neighbour is tested directly. Looking for D in A, B, C, D: mid is 1, then 2,
      // then 2 again with lo = 2, and item 3 is the match.
      if (lo == mid) {
        const bool nextMatches = mid + 1 < Count() && SameIdent(FItems[mid + 1].ID, id);
        return nextMatches ? ValueAt(FItems[mid + 1], retLang) : String();
      }
      lo = mid;
    } else {
      hi = mid;
    }
  } while (lo < hi);
  return String();
}

// The same search as GetTranslationByID, but over the text of the sort language. It needs a
// collection sorted with that language as its key, and its comparison must agree with Compare. If
// several items share the text, whichever one the search meets first is returned.
const TlxStringsCollectionItem* TlxStringsCollection::FindByLang(const String& langValue) const {
  if (FItems.empty()) return nullptr;
  auto order = [&](int index) {
    const String text = SortKey(FItems[index]);
    return text < langValue ? -1 : (text == langValue ? 0 : 1);
  };
  int lo = 0, hi = Count() - 1;
  do {
    const int mid = (lo + hi) / 2;
    const int found = order(mid);
    if (found == 0) return &FItems[mid];
    if (found < 0) {
      if (lo == mid) return mid + 1 < Count() && order(mid + 1) == 0 ? &FItems[mid + 1] : nullptr;
      lo = mid;
    } else {
      hi = mid;
    }
  } while (lo < hi);
  return nullptr;
}

// A text that isn't in the collection comes back as it was passed in. A known text without a
// translation gives an empty string, unless test mode can build one from language 1.
String TlxStringsCollection::GetTranslationByLang(const String& langValue, int retLang) const {
  const TlxStringsCollectionItem* item = FindByLang(langValue);
  String result = langValue;
  if (item) {
    result = ValueAt(*item, retLang);
    if (result.empty() && retLang > 1 && FOwner && FOwner->TestModeActive())
      result = FOwner->ApplyTestMode(ValueAt(*item, 1));
  }
  return FOwner && FOwner->UsedInCPP() ? DecodeCppEscapes(result) : result;
}

// Unlike GetTranslationByLang, this gives an empty string for an unknown text and applies no test
// mode, so the caller can see that nothing was found.
String TlxStringsCollection::GetTranslationByLang2(const String& langValue, int retLang) const {
  const TlxStringsCollectionItem* item = FindByLang(langValue);
  const String result = item ? ValueAt(*item, retLang) : String();
  return FOwner && FOwner->UsedInCPP() ? DecodeCppEscapes(result) : result;
}

// Both Compare and FindByLang read texts through this method, so sorting and searching see the
// same decoded form. Decoding on one side alone would break the order that the binary search
// depends on.
String TlxStringsCollection::SortKey(const TlxStringsCollectionItem& item) const {
  const String text = ValueAt(item, FSortID);
  return FOwner && FOwner->UsedInCPP() ? DecodeCppEscapes(text) : text;
}

// Sort key 0 orders by ID, and a key of 1 or more orders by that language's text. The ID branch
// has to use the same CompareIdent as the ID searches.
int TlxStringsCollection::Compare(const TlxStringsCollectionItem& a, const TlxStringsCollectionItem& b) const {
  if (FSortID == 0) return CompareIdent(a.ID, b.ID);
  const String x = SortKey(a), y = SortKey(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

void TlxStringsCollection::QuickSort(int left, int right) {
  do {
    // The pivot is a copy because the swaps below may move the item it came from; a reference
    // would change its value in the middle of partitioning.
    const TlxStringsCollectionItem pivot = FItems[(left + right) / 2];
    int i = left, j = right;
    do {
      while (Compare(FItems[i], pivot) < 0) ++i;
      while (Compare(FItems[j], pivot) > 0) --j;
      // Items equal to the pivot are swapped too, and both indexes move on, so a run of duplicates
      // can't stall the loop. The order among equal items isn't kept.
      if (i <= j) {
        std::swap(FItems[i], FItems[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // Recursion handles the left part and the outer loop goes on with the right part, which saves
    // one recursive call per round.
    if (left < j) QuickSort(left, j);
    left = i;
  } while (left < right);
}

// FSorted doesn't record which key was used, so after a change of sort key the caller must pass
// forceSort to get a new order.
void TlxStringsCollection::Sort(bool forceSort) {
  if (!FItems.empty() && (!FSorted || forceSort)) QuickSort(0, Count() - 1);
  FSorted = true;
}

// ---- construction ----

TlxCustomLang::TlxCustomLang(TComponent* owner)
    : TComponent(RefuseSecondLang(owner)),
      FDoNotList(MakeList()),
      FLangNames(MakeList()),
      FExProps(MakeList()),
      FStringsTypes(MakeList()),
      FSmartProps(MakeList()),
      FFixedLanguages(MakeList()),
      FExtendedTranslations(std::make_unique<TlxExtendedItems>(this)) {
  // The kind stListView_TreeView_Items gets no list, so its slot in FLists stays unset.
  for (int kind = 0; kind < kStringsTypeCount; ++kind)
    if (kind != stListView_TreeView_Items) FLists[kind] = MakeList();
  FLangNames->Add(u"Language N1");
  FLanguage = FLangNames->Strings(0);
  // Builds entries in the form name, delimiter, default caption, delimiter. Field 0 is the lookup
  // name and field 1 the text of language 1.
  for (int k = 0; k < 15; ++k)
    DlgsCaptions()->Add(WithoutAmpersands(kDialogCaptions[k]) + Delim() + DialogCaptionDefault(k) + Delim());
  FMyLocales = CurrentLocales();
  FStringsTypes->Add(u"TIB_STRINGLIST");
  FStringsTypes->Add(u"TSTRINGLIST");
  FDontHandleFonts = !OwnerHasFont(owner);
  for (const char16_t* name : kExcludedByDefault) FExProps->Add(name);
}

// Redirected walks the dispatcher's components, so this one has to be unlinked before it is gone.
TlxCustomLang::~TlxCustomLang() {
  EndResourceStrings();
  if (FLangDispatcher) FLangDispatcher->UnlinkComponent(this);
}

// Finds the list through the property's type information. The result is null if the property is
// missing, isn't of a class type or holds something other than a TStringList, so callers must
// check it.
TStringList* TlxCustomLang::GetPropListByName(const String& name) const {
  const TPropInfo* prop = GetPropInfo(*this, name);
  if (!prop || prop->PropType->Kind != tkClass) return nullptr;
  return dynamic_cast<TStringList*>(GetObjectProp(*this, prop));
}

// Cuts the first two characters off the kind's name; what is left must be the name of the
// property, or the result is null.
TStringList* TlxCustomLang::GetPropListByType(TStringsType kind) const {
  return GetPropListByName(StringsTypeName(kind).substr(2));
}

// Visits the kinds in ascending order and skips those without a list, so the action never receives
// null.
void TlxCustomLang::ForEachList(const std::function<void(TStringsType, TStringList*)>& action) const {
  for (int kind = 0; kind < kStringsTypeCount; ++kind)
    if (TStringList* list = GetPropListByType(TStringsType(kind))) action(TStringsType(kind), list);
}

// ---- the lookup collection ----

void TlxCustomLang::RebuildStringsCollection(TlxStringsCollection& collection, int sortKey) {
  collection.Clear();
  TStringList* strings = Strings();
  for (int i = 0; i < strings->Count(); ++i) {
    const String entry = strings->Strings(i);
    TlxStringsCollectionItem& item = collection.Add();
    item.ID = GetDelimitedField(entry, 0, Delim());
    // The value of language n lands at Values[n - 1], as ValueAt expects.
    for (int lang = 1; lang <= FNumLang; ++lang) item.Values.push_back(GetDelimitedField(entry, lang, Delim()));
  }
  // Compare reads the sort key, so it has to be set before sorting.
  collection.SetSortID(sortKey);
  collection.Sort(true);
}

// At run time GetTextFrom reads FStringsColl instead of the Strings list, so edits to the list
// show up there after this call. FStringsColl is sorted by ID; FLangStringsColl is sorted by the
// text of the resource language and is rebuilt just for the component that currently serves
// resource strings.
void TlxCustomLang::UpdateStrCollections() {
  if (IsDesigning()) return;
  RebuildStringsCollection(FStringsColl, 0);
  if (ResourceStringsLang == this) RebuildStringsCollection(FLangStringsColl, FResourceLanguageIndex);
}

int32_t TlxCustomLang::GetIDIndex(const String& id) const {
  TStringList* strings = Strings();
  for (int i = 0; i < strings->Count(); ++i)
    if (SameIdent(EntryPath(strings->Strings(i), Delim()), id)) return i;
  return -1;
}

// Throws EListError for an index out of range, including the -1 that GetIDIndex returns for an
// unknown ID.
String TlxCustomLang::GetStringID(int32_t index) const {
  if (index < 0 || index >= Strings()->Count()) throw EListError(u"List index is out of bounds!");
  return EntryPath(Strings()->Strings(index), Delim());
}

// ---- test mode ----

bool TlxCustomLang::TestModeActive() const { return FLangDispatcher && FLangDispatcher->TestModeInfo()->Active; }

namespace {

// Widths as the screen shows them in the face the test mode measures with.
int ScreenTextWidth(const String& text) {
  HDC screen = GetDC(nullptr);
  TCanvas canvas;
  canvas.SetHandle(screen);
  canvas.Font()->SetName(u"Tahoma");
  canvas.Font()->SetSize(8);
  const int width = canvas.TextWidth(text);
  // Detach the handle before releasing it, so the canvas doesn't hold a released device context
  // when it is destroyed at the end of the function.
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, screen);
  return width;
}

}  // namespace

// ExpandWidth measures through this variable, so assigning another function replaces the screen
// measurement.
TTextWidthFunc LxTextWidth = ScreenTextWidth;

namespace {

// Percentages beyond this would only make texts absurdly long.
constexpr int64_t kMaxTestPercent = 1000;

// Clamps the percentage to 0 to 1000 first, so a negative setting adds nothing. For 7 characters
// at 30 percent the product is 2.1, which rounds to 2.
int64_t Percent(int64_t base, int32_t percent) {
  return Round(static_cast<double>(base) * std::clamp<int64_t>(percent, 0, kMaxTestPercent) / 100.0);
}

String ExpandWidth(const String& text, const TTestModeInfo& info) {
  String out = UpperCase(text);
  const int64_t width = LxTextWidth(text);
  // The goal comes from the width of the original text, not the upper-case one. At width 100 and
  // 30 percent it is 130, and capitals that already reach it get no padding.
  const int64_t target = width + width * std::clamp<int64_t>(info.ExpandWidthPercent, 0, kMaxTestPercent) / 100;
  int64_t current = LxTextWidth(out);
  int p = static_cast<int>(out.size());
  while (current < target) {
    // Padding goes in from the end towards the start, two positions further left each time, and
    // then starts again near the end. For 5 characters the insert positions are 4, 2 and then 5,
    // as the text has grown to 7 by then.
    out.insert(std::clamp<size_t>(p > 0 ? p - 1 : 0, 0, out.size()), 1, info.PaddingChar);
    const int64_t widened = LxTextWidth(out);
    if (widened <= current) break;  // a fill character without width never gets there
    current = widened;
    p -= 2;
    if (p <= 1) p = static_cast<int>(out.size()) - 1;
  }
  return out;
}

String FlipCase(const String& text) {
  String out;
  for (WideChar c : text) {
    const String one(1, c);
    // A character counts as a capital if upper-casing leaves it alone and lower-casing changes it.
    // Digits and signs fail the second test and stay as they are, so "aB1" becomes "Ab1".
    out += AnsiUpperCase(one) == one && AnsiLowerCase(one) != one ? AnsiLowerCase(one) : AnsiUpperCase(one);
  }
  return out;
}

String ExpandChars(const String& text, const TTestModeInfo& info) {
  // Padding could split a format placeholder such as %s, so texts containing a percent sign are
  // left alone.
  if (text.find(u'%') != String::npos) return text;
  const int64_t n = static_cast<int64_t>(text.size());
  int64_t total = Percent(n, info.ExpandCharsPercent);
  String out;
  for (int64_t i = 1; i <= n; ++i) {
    // Shares the remaining padding among the remaining characters; the last one divides by 1 and
    // takes what is left, so the total comes out exactly. For 4 characters and 2 paddings k is 0,
    // 0, 1, 1.
    const int64_t k = total / (n - i + 1);
    out += text[i - 1];
    out.append(static_cast<size_t>(k), info.PaddingChar);
    total -= k;
  }
  return out;
}

}  // namespace

// Doesn't look at the Active flag, so callers check TestModeActive first. Without a dispatcher the
// text comes back unchanged.
String TlxCustomLang::ApplyTestMode(const String& text) const {
  if (!FLangDispatcher) return text;
  const TTestModeInfo& info = *FLangDispatcher->TestModeInfo();
  switch (info.Kind) {
    case tmkExpandWidth: return ExpandWidth(text, info);
    case tmkFlipCase: return FlipCase(text);
    case tmkExpandChars: return ExpandChars(text, info);
  }
  return text;
}

// An empty first language stays empty, so no test text is made up for an entry that has none.
String TlxCustomLang::GetTestModeValue(const String& entry) const {
  const String first = GetDelimitedField(entry, 1, Delim());
  return first.empty() ? first : ApplyTestMode(first);
}

// ---- lookups ----

TlxCustomLang* TlxCustomLang::Redirected(TStringList* strings, TStringsType& kind, bool userStrings) {
  const bool common =
      FOptions.Contains(loUseExtCommonStrings) && (IsOwnList(strings, stDlgsCaptions) || IsOwnList(strings, stLocales));
  const bool user = userStrings && FOptions.Contains(loUseExtUDStrings) && IsOwnList(strings, stStrings);
  if (!common && !user) return this;
  if (!FLangDispatcher) return nullptr;
  kind = IsOwnList(strings, stStrings) ? stStrings : IsOwnList(strings, stLocales) ? stLocales : stDlgsCaptions;
  for (int i = 0; i < FLangDispatcher->LxLangsCount(); ++i) {
    TlxCustomLang* other = FLangDispatcher->GetLxLangs(i);
    TStringList* list = other->GetPropListByType(kind);
    // Meeting this component itself first means its own list serves.
    if (list && list->Count() > 0) return other;
  }
  return this;
}

String TlxCustomLang::GetTextFrom(TStringList* strings, const String& textID, bool getDefault, bool) {
  TStringsType kind = stStrings;
  TlxCustomLang* server = Redirected(strings, kind, true);
  if (!server) return String();
  // The other component answers with its own active language and its own exception setting, not
  // those of this one.
  if (server != this) return server->GetTextFrom(server->List(kind), textID, getDefault);
  const bool testMode = TestModeActive();
  if (!IsDesigning() && IsOwnList(strings, stStrings)) {
    // The ID is checked separately because an empty translation is allowed and must not raise the
    // exception meant for unknown IDs.
    if (FDoRaiseExceptions && FStringsColl.GetIDIndex(textID) < 0)
      throw ELanguageError(Format(u"String identifier \"%s\" not found!", {textID}));
    String result = FStringsColl.GetTranslationByID(textID, FActLang);
    // Test mode comes before the plain default, so a missing translation shows up as altered text
    // instead of passing for the first language.
    if (testMode && result.empty() && FActLang > 1) result = ApplyTestMode(FStringsColl.GetTranslationByID(textID, 1));
    if (result.empty() && getDefault) result = FStringsColl.GetTranslationByID(textID, 1);
    return result;
  }
  for (int i = 0; i < strings->Count(); ++i) {
    const String entry = strings->Strings(i);
    if (!SameIdent(EntryPath(entry, Delim()), textID)) continue;
    String value = GetDelimitedField(entry, FActLang, Delim());
    if (testMode && value.empty() && FActLang > 1) value = GetTestModeValue(entry);
    if (value.empty() && getDefault) value = GetDelimitedField(entry, 1, Delim());
    return value;
  }
  if (FDoRaiseExceptions) throw ELanguageError(Format(u"String identifier \"%s\" not found!", {textID}));
  return String();
}

String TlxCustomLang::GetText(const String& textID) {
  const String text = GetTextFrom(Strings(), textID, FTranslateType == ttGetDefault);
  return FUsedInCPP ? DecodeCppEscapes(text) : text;
}

// Tries the active language, then FDefaultLanguage, then language 1. Without FUseDefaultLanguage
// the middle step is left out.
String TlxCustomLang::GetTextOrDefault(const String& textID) {
  if (!FUseDefaultLanguage) {
    const String text = GetTextFrom(Strings(), textID, true);
    return FUsedInCPP ? DecodeCppEscapes(text) : text;
  }
  String result = GetText(textID);
  if (!result.empty()) return result;
  const int32_t active = FActLang;
  FActLang = FDefaultLanguage;
  // The guard puts the active language back even if GetText throws for an unknown ID.
  TScopeExit restoreLanguage([this, active] { FActLang = active; });
  result = GetText(textID);
  if (result.empty()) result = GetTextFrom(Strings(), textID, true);
  return result;
}

// The second language is tried when the first lookup gives nothing and defined lies within 1 to
// FNumLang; otherwise the empty result is returned.
String TlxCustomLang::GetTextOrDefined(const String& textID, int32_t defined) {
  String result = GetText(textID);
  if (!result.empty() || defined < 1 || defined > FNumLang) return result;
  const int32_t active = FActLang;
  FActLang = defined;
  TScopeExit restoreLanguage([this, active] { FActLang = active; });
  return GetText(textID);
}

// The number is turned into text and looked up as an ID; it isn't a position in the list, as it is
// in GetTextFromByIndex.
String TlxCustomLang::GetTextbyInt(int32_t id) { return GetText(IntToStr(id)); }

String TlxCustomLang::GetTextFromByIndex(TStringList* strings, int32_t id, bool getDefault) {
  TStringsType kind = stStrings;
  // Passing false keeps lookups in the user strings on this component. Only the shared dialog
  // captions and locales can be redirected here.
  TlxCustomLang* server = Redirected(strings, kind, false);
  if (!server) return String();
  if (server != this) return server->GetTextFromByIndex(server->List(kind), id, getDefault);
  TStringList* source = strings;
  // A position out of range gives an empty string, not an exception.
  if (id < 0 || id >= source->Count()) return String();
  const String entry = source->Strings(id);
  String value = GetDelimitedField(entry, FActLang, Delim());
  if (value.empty() && getDefault) value = GetDelimitedField(entry, 1, Delim());
  return value;
}

String TlxCustomLang::GetLanguageValue(const String& entry, int32_t lang) const {
  String value = GetDelimitedField(entry, lang, Delim());
  if (FUseDefaultLanguage && value.empty() && lang != FDefaultLanguage)
    value = GetDelimitedField(entry, FDefaultLanguage, Delim());
  return value;
}

String TlxCustomLang::GetStringValue(TStringList* strings, const String& name, int32_t lang) const {
  String result;
  if (!strings) return result;
  // With firstWins the first matching entry decides. Otherwise the scan runs on and the last match
  // overwrites earlier ones, even with an empty value.
  const bool firstWins = FStoreAsUTF8 && !IsOwnList(strings, stCharSets) && !IsOwnList(strings, stFonts);
  for (int i = 0; i < strings->Count(); ++i) {
    const String entry = strings->Strings(i);
    if (!SameIdent(GetDelimitedField(entry, 0, Delim()), name)) continue;
    result = GetDelimitedField(entry, lang, Delim());
    if (firstWins) break;
  }
  return result;
}

void TlxCustomLang::ReplaceCollectionValue(const String& name, const String& value, int32_t lang) {
  const int index = FStringsColl.GetIDIndex(name);
  if (index < 0) return;
  std::vector<String>& values = FStringsColl.Items(index).Values;
  if (lang >= 1 && lang <= static_cast<int>(values.size())) values[lang - 1] = value;
}

void TlxCustomLang::ReplaceStringValue(TStringList* strings, const String& value, const String& name, int32_t lang) {
  if (!strings) return;
  // Run-time lookups read the collection, so the new value is written there as well as to the
  // list. The IDs don't change, so the ID order holds without a new sort.
  if (IsOwnList(strings, stStrings) && !IsDesigning()) ReplaceCollectionValue(name, value, lang);
  for (int i = 0; i < strings->Count(); ++i) {
    const String entry = strings->Strings(i);
    if (!SameIdent(EntryPath(entry, Delim()), name)) continue;
    size_t start = 0;
    // Steps over one delimiter per language to reach the field. With | as delimiter, "id|a|b|" and
    // language 2, start goes 0, 3, 5, and the b is replaced. An entry with too few fields is left
    // unchanged.
    for (int k = 0; k < lang; ++k) {
      const size_t at = entry.find(Delim(), start);
      if (at == String::npos || lang < 1) return;
      start = at + 1;
    }
    // For language 0 the loop above doesn't run and start is still 0, so without this check the ID
    // itself would be overwritten.
    if (lang < 1) return;
    const size_t next = entry.find(Delim(), start);
    // A last field without a closing delimiter gets one here.
    const String rest = next == String::npos ? String(1, Delim()) : entry.substr(next);
    strings->SetStrings(i, entry.substr(0, start) + value + rest);
    return;
  }
}

String TlxCustomLang::GetButtonCaption(TMsgDlgBtn button) {
  // Indexed by the button's value, so the order must follow TMsgDlgBtn. Underscores become spaces
  // below, which turns No_To_All into the lookup name "No To All".
  static const char16_t* const kButtonNames[] = {u"Yes",    u"No",  u"OK",        u"Cancel",     u"Abort", u"Retry",
                                                 u"Ignore", u"All", u"No_To_All", u"Yes_To_All", u"Help",  u"Close"};
  if (button >= std::size(kButtonNames)) return String();
  String name = kButtonNames[button];
  std::replace(name.begin(), name.end(), u'_', u' ');
  const String caption = GetTextFrom(DlgsCaptions(), name, true);
  if (!caption.empty()) return caption;
  // The short dialog list lacks some buttons; they keep the untranslated text.
  for (size_t k = 0; k < kDialogCaptions.size(); ++k)
    if (AnsiSameText(WithoutAmpersands(kDialogCaptions[k]), name)) return DialogCaptionDefault(static_cast<int>(k));
  return String();
}
