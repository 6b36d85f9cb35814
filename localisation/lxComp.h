/*
 * Declares a component that keeps a window's texts in one string list per text kind, a
 * process-wide hook for resource strings, and a dispatcher that groups such components. A list
 * entry is addressed by its path and read by language number, so the column order has to agree
 * across the lists, the language names and the charsets. TlxCustomLang fills the lists by scanning
 * the window or loading files, keeps indexed copies of its strings for lookup, and writes the
 * chosen column back into properties. Texts outside the fixed kinds go through extended items,
 * which carry their own delimited values. Components and dispatcher refer to each other through
 * plain pointers, so links must be undone before either side is destroyed.
 */
#pragma once
// The translation component of a window (TlxLang) and the dispatcher that switches every
// window's language at once (TlxLangDispatcher).
//
// Every text of a window lives in one line ("entry") of a list of its kind: the path, the
// delimiter LangDelim, then each language's value followed by the delimiter.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/StringLists.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

KES_DECLARE_EXCEPTION(ELanguageError, Exception)

enum TStringsType : uint8_t {
  // The numeric values matter: List() uses a kind directly as an index into FLists, so the kinds
  // have to start at 0 and stay without gaps.
  stCaptions,
  stHints,
  stDisplayLabels,
  stFonts,
  stMultiLines,
  stDlgsCaptions,
  stStrings,
  stOtherStrings,
  stLocales,
  stCollections,
  stCharSets,
  stListView_TreeView_Items,
};
// The names are listed in the order of the enumerators. A kind added to one list and not to the
// other would shift the names after it, and kStringsTypeCount, which sizes FLists and
// kKindPropNames, depends on this registration.
KES_ENUM(TStringsType, u"stCaptions", u"stHints", u"stDisplayLabels", u"stFonts", u"stMultiLines", u"stDlgsCaptions",
         u"stStrings", u"stOtherStrings", u"stLocales", u"stCollections", u"stCharSets", u"stListView_TreeView_Items")
constexpr int kStringsTypeCount = EnumCount<TStringsType>;

enum TTranslateType : uint8_t { ttNoChange, ttGetDefault };
KES_ENUM(TTranslateType, u"ttNoChange", u"ttGetDefault")

enum TlxLangOption : uint8_t { loUseExtUDStrings, loUseExtCommonStrings };
KES_ENUM(TlxLangOption, u"loUseExtUDStrings", u"loUseExtCommonStrings")
using TlxLangOptions = Set<TlxLangOption>;

enum TTestModeKind : uint8_t { tmkExpandWidth, tmkFlipCase, tmkExpandChars };
KES_ENUM(TTestModeKind, u"tmkExpandWidth", u"tmkFlipCase", u"tmkExpandChars")

class TlxCustomLang;
class TlxLangDispatcher;
class TlxMemIniFile;
class TLXBFileManager;
// One parsed translation text file the per-kind loaders read instead of their stream.
extern TlxMemIniFile* SharedTranslationIni;
String TranslationSectionName(TStringsType kind);
// A binary translation file is named by its ".LXB" extension.
bool IsLxbFileName(const String& fileName);
// Declared with a fixed underlying type so that the dialog methods below can take these enums by
// value without the dialog header. The full definitions must use the same underlying type.
enum TMsgDlgBtn : uint8_t;
enum TMsgDlgType : uint8_t;
using TMsgDlgButtons = Set<TMsgDlgBtn, uint16_t>;
class TForm;
struct TResStringRec;

// The component that serves the resource strings of the process; none until one does.
extern TlxCustomLang* ResourceStringsLang;
// Resource strings numbered up to this are looked up by "IDS_RES_<number>" first; 0: never.
extern int32_t MaxResStringNumber;
// The loader the serving component installs for every resource string of the process.
String TranslatedLoadResString(const TResStringRec* rec);

using TLxNotifyEvent = std::function<void(TComponent* sender)>;
using TLanguageChangingEvent = std::function<void(TComponent* sender, int32_t newLanguage, bool& allowChange)>;
using TLinkToDispatcherEvent = std::function<void(TComponent* sender, TlxCustomLang* lxLang)>;

// ---- entries and delimited words ----

constexpr WideChar kEscapedCR = 25;
// An entry has to stay on one line, so a line break inside a text is held as the codes 25 and 26
// instead of the real characters 13 and 10. A delimiter with the code 25 or 26 would end a field
// in the middle of such a text.
constexpr WideChar kEscapedLF = 26;

// Field n of an entry (0 the path, k language k): the text between the n-th and the
// (n+1)-th delimiter; a field not closed by its delimiter reads as empty.
String GetDelimitedField(const String& entry, int n, WideChar delim);
// The text before the first delimiter, or the whole entry when it has none.
String EntryPath(const String& entry, WideChar delim);
String EscapeLineBreaks(const String& text);
String UnescapeLineBreaks(const String& text);
String DecodeCppEscapes(const String& text);
// Ignoring case: a-z folded to A-Z only.
int CompareIdent(const String& a, const String& b);
bool SameIdent(const String& a, const String& b);

using TDelimiterSet = std::u16string_view;
// The delimiter set is a string view: it owns no characters, so the caller's buffer must outlive
// the call.
int CountDelimiters(const String& s, TDelimiterSet delims);
int DelimitedWordPosition(int n, const String& s, TDelimiterSet delims);  // 1-based
// Words are counted from 1, unlike the fields of GetDelimitedField, where 0 is the path. Mixing
// the two numberings gives the neighbouring value.
String ExtractDelimitedWord(int n, const String& s, TDelimiterSet delims);

// A descendant's non-empty values override the existing entry's; empty ones inherit.
String MergeEntry(const String& existing, const String& added, WideChar delim);

// ---- fixed tables ----

// The type kinds of string properties.
inline const TTypeKinds kStringKinds{tkString, tkLString, tkWString, tkUString};
// Pads the names with "Language N<number>" up to count, or drops the last ones.
void FitLanguageNames(TStringList& names, int32_t count);

// One element per TStringsType, in the same order, because the array is sized by
// kStringsTypeCount. A new kind needs its own element or the last one is a null pointer.
extern const std::array<const char16_t*, kStringsTypeCount> kKindPropNames;  // "Caption", ...
// The 15 labels match the 15 slots of FMyLocales in number; changing one size means changing the
// other.
extern const std::array<const char16_t*, 15> kLocaleLabels;
// Valid indexes are 0 to 85, the range in which DialogCaptionDefault counts too.
extern const std::array<const char16_t*, 86> kDialogCaptions;
// The value a dialog-caption entry starts with (index from 0).
String DialogCaptionDefault(int index);
// The name is a plain pointer, so a row must point to text that lives as long as the table, such
// as a literal.
struct TCharsetRow {
  const char16_t* Name;
  uint8_t Charset;
};
extern const std::array<TCharsetRow, 19> kCharsetTable;
String StringsTypeName(TStringsType kind);    // "stCaptions", ...
uint32_t CodePageOfCharset(uint8_t charset);  // 0: the system ANSI code page
// Text of the system ANSI code page, both ways without loss: a byte the code page leaves
// undefined stands for itself (U+0080-U+009F), as the system's own conversion keeps it.
String SystemAnsiToString(const AnsiString& bytes);
AnsiString StringToSystemAnsi(const String& text);

// Measures a text for the test-mode widening; by default on the screen in Tahoma 8 pt.
using TTextWidthFunc = std::function<int(const String& text)>;
// One hook shared by the whole process. Replacing it changes the measuring for every component,
// and it must not be left empty, since calling an empty std::function throws.
extern TTextWidthFunc LxTextWidth;

// ---- the lookup collection ----

struct TlxStringsCollectionItem {
  String ID;
  // The number of values is not tied to the component's language count by the type, so reads by
  // language number need a range check; GetTranslationByID answers an empty string outside the
  // range.
  std::vector<String> Values;  // one per language
};

// An indexed copy of translated strings that can be searched by identifier or by the text of one
// language. The items hold their own strings, so a later edit of the list they were built from
// does not reach them until the collection is updated or rebuilt.
class TlxStringsCollection {
 public:
  // Stores the owner and does nothing more. TlxCustomLang creates its two collections with {this}
  // while it is itself still under construction, so this constructor must not call into the owner.
  explicit TlxStringsCollection(TlxCustomLang* owner) : FOwner(owner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  // An index outside 0 to Count() - 1 throws std::out_of_range. The reference points into a
  // vector, so it must not be kept across an Add, Clear or Sort.
  TlxStringsCollectionItem& Items(int index) { return FItems.at(index); }
  // The new item carries no identifier yet, so this form cannot place it by one, unlike the
  // overload below. The returned reference lasts until the collection next changes.
  TlxStringsCollectionItem& Add();
  TlxStringsCollectionItem& Add(const String& textID);  // sorted insertion
  void Clear();
  int GetIDIndex(const String& textID) const;
  // Value retLang of the item with that identifier; empty when absent or out of range.
  String GetTranslationByID(const String& id, int retLang) const;
  // In a collection sorted by language SortID: value retLang of the item whose text is
  // langValue; langValue itself when none has it (GetTranslationByLang2: empty).
  String GetTranslationByLang(const String& langValue, int retLang) const;
  // The empty result for an unknown text lets a caller tell "no translation" from "translation
  // equal to the source", which GetTranslationByLang cannot show.
  String GetTranslationByLang2(const String& langValue, int retLang) const;
  void Sort(bool forceSort);
  bool Sorted() const { return FSorted; }
  int SortID() const { return FSortID; }
  // Stores the key and leaves both the items and FSorted as they are. Until the collection is
  // sorted again its order still belongs to the former key, and a search by the new one would look
  // in the wrong place.
  void SetSortID(int value) { FSortID = value; }

 private:
  // Sorting and searching have to agree on one ordering: an item sorted under one rule and
  // searched under another can be missed although it is there.
  int Compare(const TlxStringsCollectionItem& a, const TlxStringsCollectionItem& b) const;
  // The result points into FItems and is good until the collection next changes.
  const TlxStringsCollectionItem* FindByLang(const String& langValue) const;
  String SortKey(const TlxStringsCollectionItem& item) const;
  void QuickSort(int left, int right);
  static String ValueAt(const TlxStringsCollectionItem& item, int retLang);

  // Not owned. The component holds the collection as a member, so this pointer stays valid for the
  // collection's whole life.
  TlxCustomLang* FOwner;
  std::vector<TlxStringsCollectionItem> FItems;
  // Describes the order under the key in FSortID, so it has to be read together with that field.
  bool FSorted = false;
  int FSortID = 0;
};

// ---- extended translations ----

class TlxExtendedItem : public TCollectionItem {
  // One translation addressed by an identifier instead of by a text kind. The values of the
  // languages sit together in FValues, and the item reaches its component through the collection
  // it belongs to.
  KES_CLASS(TlxExtendedItem, TCollectionItem)

 public:
  explicit TlxExtendedItem(TCollection* collection) : TCollectionItem(collection) {}
  String Identifier() const;
  void SetIdentifier(const String& identifier) { FIdentifier = identifier; }
  const String& Values() const { return FValues; }
  // Takes the joined values as they are, without checking the delimiter or the number of
  // languages. The caller must pass them in the delimiter the component currently uses.
  void SetValues(const String& values) { FValues = values; }
  TTypeKind PropertyType() const { return FPropertyType; }
  void SetPropertyType(TTypeKind kind) { FPropertyType = kind; }
  TComponent* RelComponent() const { return FRelComponent; }
  // Keeps a plain pointer and registers for no notification. Whoever learns that the component is
  // being destroyed has to reset it to null.
  void SetRelComponent(TComponent* component) { FRelComponent = component; }
  bool IsRoot() const;

  // Reads what WriteValuesEx stored, so a change to the stored form has to be made in both methods
  // together.
  void ReadValuesEx(TStream& stream);
  void WriteValuesEx(TStream& stream);

 protected:
  // This item is the source and dest the receiver, the reverse of Assign.
  // TlxExtendedItems::SetItems copies through Assign, so a field added to the item must be copied
  // here as well to survive that route.
  void AssignTo(TPersistent& dest) const override;
  void DefineProperties(TFiler& filer) override;
  String GetDisplayName() const override;

 private:
  TlxCustomLang* Lang() const;

  String FIdentifier;
  String FValues;
  // Stays tkUnknown until a kind is set, so code that acts on the kind must expect an item whose
  // property has not been resolved.
  TTypeKind FPropertyType = tkUnknown;
  TComponent* FRelComponent = nullptr;
};

class TlxExtendedItems : public TCollection {
  KES_CLASS(TlxExtendedItems, TCollection)

 public:
  explicit TlxExtendedItems(TlxCustomLang* owner);
  // The unchecked casts in Add and GetItems are valid as long as the collection creates and holds
  // TlxExtendedItem objects and no other item class.
  TlxExtendedItem* Add() { return static_cast<TlxExtendedItem*>(TCollection::Add()); }
  TlxExtendedItem* Find(const String& identifier) const;
  TlxExtendedItem* GetItems(int index) const { return static_cast<TlxExtendedItem*>(Items(index)); }
  // Copies the contents into the item already at that index. The stored item keeps its address, so
  // pointers to it stay valid, and no item is added for an index beyond the end.
  void SetItems(int index, const TlxExtendedItem& item) { GetItems(index)->Assign(item); }
  TlxCustomLang* Lang() const;
};

// ---- the property snapshot ----

class TlxPropInfoList {
 public:
  // Takes the object's properties whose type kind is in the filter, at the moment of the call. The
  // list holds pointers to the property descriptors and not to the object's values.
  TlxPropInfoList(const TPersistent* object, TTypeKinds filter);
  int Count() const { return static_cast<int>(FList.size()); }
  const TPropInfo* Find(const String& name) const;
  bool Contains(const TPropInfo* prop) const;
  // Drops the pointer from this list; the descriptor belongs to the class's type information and
  // is not freed.
  void Delete(int index);
  // Throws std::out_of_range for a bad index, as GetNames does, so neither returns null for one.
  const TPropInfo* Get(int index) const { return FList.at(index); }
  const String& GetNames(int index) const { return FList.at(index)->Name; }
  void Intersect(const TlxPropInfoList& other);

 private:
  std::vector<const TPropInfo*> FList;
};

// ---- the translation component ----

class TlxCustomLang : public TComponent {
  // The component of one window. FLists, indexed by kind, holds the texts, FActLang selects the
  // column, and the private Apply and Scan methods carry values from the lists to the window's
  // properties and back.
  KES_CLASS(TlxCustomLang, TComponent)

 public:
  // The owned lists start as null smart pointers, while inline members such as
  // HasExtendedTranslations and SetFixedLanguages dereference them without a test. They all have
  // to be created here, before any such member runs.
  explicit TlxCustomLang(TComponent* owner);
  // The dispatcher's FSIComponents and the global ResourceStringsLang are plain pointers to
  // components. Neither may still name this object when the destructor ends.
  ~TlxCustomLang() override;

  // Lookups.
  String GetTextOrDefault(const String& textID);
  String GetText(const String& textID);
  String GetTextOrDefined(const String& textID, int32_t defined);
  String GetTextbyInt(int32_t id);
  String GetTextFrom(TStringList* strings, const String& textID, bool getDefault, bool needDecode = true);
  String GetTextFromByIndex(TStringList* strings, int32_t id, bool getDefault);
  String GetLanguageValue(const String& entry, int32_t lang) const;
  String GetStringValue(TStringList* strings, const String& name, int32_t lang) const;
  // The value comes before the name, the reverse of ReplaceCollectionValue. Both are strings, so
  // swapped arguments compile and would look up an entry by its new text.
  virtual void ReplaceStringValue(TStringList* strings, const String& value, const String& name, int32_t lang);
  // The DlgsCaptions text of a message-dialog button.
  String GetButtonCaption(TMsgDlgBtn button);
  String GetStringID(int32_t index) const;
  int32_t GetIDIndex(const String& id) const;
  // Overriding this does not change Captions(), Hints() and the other accessors below, because
  // they call the private, non-virtual List().
  virtual TStringList* GetPropListByType(TStringsType kind) const;
  TStringList* GetPropListByName(const String& name) const;
  // Brings the lookup collections back in line with the string entries. Without it a lookup by
  // identifier or by text could still answer from the copies made before an edit.
  void UpdateStrCollections();
  // The test settings are held by the dispatcher's TestModeInfo and not by the component, so a
  // component without a dispatcher has no settings of its own to apply.
  bool TestModeActive() const;
  String ApplyTestMode(const String& text) const;
  String GetTestModeValue(const String& entry) const;

  // Stored data.
  void ClearTranslations();
  // Paired with ReadTranslationData: the two must agree on the stored form, or windows saved
  // earlier can no longer be read.
  void WriteTranslationData(TStream& stream);
  void ReadTranslationData(TStream& stream);
  String DecodeEntryCharsets(const String& entry, bool withoutPath);
  void DecodeListCharsets(TStringList& list);
  // The result is bytes and not text, since languages may use different charsets within one entry.
  // Treating it as a string of one code page would garble the other columns.
  AnsiString EncodeEntryCharsets(const String& entry);

  // Extended translations and property paths.
  TPersistent* GetObjByPath(const String& path) const;
  TTypeKind GetPropTypeByPath(const String& path) const;
  String GetPropValueByPath(const String& path) const;
  void SetPropValueByPath(const String& path, const String& value);
  // A property's value as text and back, by its type kind.
  String GetPropText(const TPersistent* object, const TPropInfo* prop) const;
  // Const for the component alone: it is the passed object that changes, so its property setter
  // runs with whatever effects that has.
  void SetPropText(TPersistent* object, const TPropInfo* prop, const String& value) const;
  void ChangeLangForExtended();
  void CaptureExtendedValues();
  String MakeSingleLanguageValues(const String& text, int32_t language) const;
  // Extended items keep their values outside FLists, so a pass over the kind lists does not reach
  // them. They need this separate step whenever the delimiter changes, or their languages can no
  // longer be told apart.
  void ReplaceExtendedDelim(WideChar oldDelim, WideChar newDelim);

  // Applying a language.
  virtual void ChangeLanguage();
  uint8_t GetCharsetForLanguage(int32_t language);
  void UpdateCurrentCharset();
  bool IsOwnerTranslated() const;
  String GetStringProperty(const TPersistent* object, const TPropInfo* prop) const;
  void SetStringProperty(TPersistent* object, const TPropInfo* prop, const String& text) const;
  bool HasPropertyOfKind(const TPersistent* object, const String& name, TTypeKinds kinds,
                         const String& className = String()) const;

  // Translation text files (INI sections per kind); a null stream reads the shared parse.
  int32_t LoadFromStream(TStringsType kind, TStream* stream, bool canRewrite);
  // Saving takes a reference, so it needs a real stream. The null stream that stands for the
  // shared parse is accepted by the loading methods alone.
  int32_t SaveToStream(TStringsType kind, TStream& stream, const String& delimiter);
  void LoadAllFromStream(TStream* stream, bool canRewrite, bool dontChangeLang);
  void SaveAllToStream(TStream& stream, const String& delimiter);
  void LoadExtendedFromStream(TStream* stream, bool canRewrite);
  void SaveExtendedToStream(TStream& stream, const String& delimiter);
  bool MergeFromStream(TStringsType kind, TStream* stream);
  bool MergeAllFromStreamDNC(TStream* stream);
  // Merges and also applies the result, whereas the DNC form leaves the window as it is. With
  // several merges in a row, the DNC form followed by one ChangeLanguage avoids writing the
  // properties each time.
  bool MergeAllFromStream(TStream* stream);

  // The same by file name; a missing file loads nothing.
  int32_t LoadFromFile(TStringsType kind, const String& fileName, bool canRewrite);
  int32_t SaveToFile(TStringsType kind, const String& fileName, const String& delimiter);
  int32_t LoadStringsFromFile(const String& fileName, bool canRewrite);
  int32_t SaveStringsToFile(const String& fileName, const String& delimiter);
  void LoadAllFromFile(const String& fileName, bool canRewrite);
  void SaveAllToFile(const String& fileName, const String& delimiter);
  void LoadAllFromBinaryFile(const String& fileName);
  void LoadExtendedFromFile(const String& fileName, bool canRewrite);
  void SaveExtendedToFile(const String& fileName, const String& delimiter);
  // Loads every kind without applying the language.
  void LoadAllFromFileDNC(const String& fileName, bool canRewrite);
  // The file's entries win; its language columns are fitted to this component's by name.
  bool MergeFromFile(TStringsType kind, const String& fileName);
  bool MergeAllFromFileDNC(const String& fileName);
  bool MergeAllFromFile(const String& fileName);
  void GetLanguageNamesFromFile(const String& fileName, TStringList& languageList);
  // Imports the one language named langName from a text file, adding it when new.
  void LoadLanguage(const String& fileName, const String& langName);
  // Restricts the import of one language to a single kind, so the other kinds' columns for a newly
  // added language may still be without texts.
  void LoadLanguageByProp(TStringsType kind, const String& fileName, const String& langName);
  void LoadLanguageByExt(const String& fileName, const String& langName);

  // The binary translation file.
  void LoadAllFromBinaryStream(TStream& stream);
  void LoadPropFromBinaryFile(TStringsType kind, const String& fileName);
  void SaveAllToBinaryFile(const String& fileName);

  // Message dialogs and the input query with translated captions and buttons. Without
  // defaultBtn and cancelBtn (or with mbOK and mbCancel) the dialog chooses them itself.
  TForm* CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
  // The choice between the two overloads carries meaning: the shorter one leaves the default and
  // cancel buttons to the dialog, while here the caller names both.
  TForm* CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, TMsgDlgBtn defaultBtn,
                             TMsgDlgBtn cancelBtn);
  int32_t MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx);
  int32_t MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx,
                     TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn);
  int32_t MessageDlgPos(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx, int x, int y,
                        TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn);
  int32_t MessageDlgPosHelp(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx, int x,
                            int y, const String& helpFileName, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn);
  void ShowMessage(const String& msg);
  void ShowMessageFmt(const String& msg, std::initializer_list<TVarRec> params);
  void ShowMessagePos(const String& msg, int x, int y);
  int32_t TaskMessageDlg(const String& title, const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                         int32_t helpCtx);
  int32_t TaskMessageDlg(const String& title, const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                         int32_t helpCtx, TMsgDlgBtn defaultBtn);
  // The value is both input and output: it supplies the starting text and receives the answer, and
  // the return value tells whether the query was confirmed. A password character of 0 means the
  // typed text is shown as it is.
  bool InputQuery(const String& caption, const String& prompt, String& value, WideChar passwordChar = 0);
  // Returns text alone, so a caller cannot tell a cancelled query from an accepted default. Use
  // InputQuery where that matters.
  String InputBox(const String& caption, const String& prompt, const String& defaultValue, WideChar passwordChar = 0);
  // Whether the system's task dialog can be called; this system has none.
  bool InitTaskDialogIndirect();

  // Building the lists from the window, and keeping them in step with its components.
  virtual void BuildList();
  void DropMismatchedEntries();
  // The operation is passed along with the component, so the same call can serve a component being
  // inserted and one being removed; an override has to look at it before deleting anything.
  virtual void RemoveComponentEntries(TStringList* list, TComponent* component, TStringsType kind,
                                      TOperation operation);
  void ReBuildDoNotList();
  // Entries are found by path, and the path contains component names. A rename has to be carried
  // into the stored paths, or the translations stay behind under the old name.
  virtual void ComponentRenamed(const String& oldName, const String& newName);
  virtual bool IsStringsType(const String& className) const;

  // Maintaining the lists.
  void DelOldNames(TStringList* strings, TStringsType kind);
  void ExcludeProperties();
  bool IsPropertyExcluded(const String& name, const String& path) const;
  bool IsActionLinked(TComponent* component, TStringsType kind) const;
  void NormalizeList(TStringList* list) const;
  void NormalizeStringLists();
  bool AddString(const String& textID, const std::vector<String>& values);
  bool DeleteString(const String& textID);
  // A language is known by its column number, so its column, its name and its charset have to move
  // together. Moving just one of them would show texts under the wrong language.
  void MoveLanguage(int32_t fromIndex, int32_t toIndex);
  void DeleteLanguage(int32_t index);
  void InsertLanguage(int32_t index, const String& language);
  // The new delimiter must not occur inside a text. With "P|x;y|" and a change from "|" to ";",
  // the entry becomes "P;x;y;", and language 1 then reads "x" and language 2 reads "y" instead of
  // one text "x;y".
  void ChangeLangDelim(uint8_t oldDelim, uint8_t newDelim);
  void SyncDialogCaptions();

  // Properties.
  TStringList* Captions() const { return List(stCaptions); }
  TStringList* Hints() const { return List(stHints); }
  TStringList* DisplayLabels() const { return List(stDisplayLabels); }
  TStringList* Fonts() const { return List(stFonts); }
  TStringList* MultiLines() const { return List(stMultiLines); }
  TStringList* DlgsCaptions() const { return List(stDlgsCaptions); }
  TStringList* Strings() const { return List(stStrings); }
  TStringList* OtherStrings() const { return List(stOtherStrings); }
  TStringList* Locales() const { return List(stLocales); }
  TStringList* Collections() const { return List(stCollections); }
  TStringList* CharSets() const { return List(stCharSets); }
  void SetCaptions(TStringList* list) { AssignList(stCaptions, list); }
  void SetHints(TStringList* list) { AssignList(stHints, list); }
  void SetDisplayLabels(TStringList* list) { AssignList(stDisplayLabels, list); }
  void SetFonts(TStringList* list) { AssignList(stFonts, list); }
  void SetMultiLines(TStringList* list) { AssignList(stMultiLines, list); }
  // The one kind setter in this group that does more than forward to AssignList inline, so a
  // change to AssignList does not by itself show what assigning dialog captions does.
  void SetDlgsCaptions(TStringList* list);
  void SetStrings(TStringList* list) { AssignList(stStrings, list); }
  void SetOtherStrings(TStringList* list) { AssignList(stOtherStrings, list); }
  void SetLocales(TStringList* list) { AssignList(stLocales, list); }
  void SetCollections(TStringList* list) { AssignList(stCollections, list); }
  // The kind stListView_TreeView_Items has no accessor pair of its own here; its list is reached
  // by kind through GetPropListByType.
  void SetCharSets(TStringList* list) { AssignList(stCharSets, list); }

  int32_t ActiveLanguage() const { return FActLang; }
  void SetActiveLanguage(int32_t language);
  int32_t NumOfLanguages() const { return FNumLang; }
  void SetNumOfLanguages(int32_t count);
  const String& Language() const { return FLanguage; }
  // The name and the number in FActLang describe the same choice, so setting either one has to
  // bring the other along.
  void SetLanguage(const String& name);
  TStringList* LangNames() const { return FLangNames.get(); }
  void SetLangNames(TStringList* names);
  TlxLangDispatcher* LangDispatcher() const { return FLangDispatcher; }
  void SetLangDispatcher(TlxLangDispatcher* dispatcher);
  uint8_t LangDelim() const { return FLangDelim; }
  void SetLangDelim(uint8_t delim);
  // The delimiter is stored as one byte and widened for comparing with text, so it can be a
  // character from 0 to 255 and no other.
  WideChar Delim() const { return FLangDelim; }
  bool ChangeLocales() const { return FSysChange; }
  void SetChangeLocales(bool change);
  bool NeedAllDlgs() const { return FNeedAllDlgs; }
  void SetNeedAllDlgs(bool need);
  TStringList* ExcludedProperties() const { return FExProps.get(); }
  void SetExcludedProperties(TStringList* names);
  TStringList* DoNotTranslate() const { return FDoNotList.get(); }
  void SetDoNotTranslate(TStringList* names);
  TStringList* SmartExcludeProps() const { return FSmartProps.get(); }
  // Copies the lines, so the caller keeps its own list. The argument is dereferenced without a
  // test and must not be null; the same holds for the fixed languages, the strings types and the
  // extended translations.
  void SetSmartExcludeProps(TStringList* names) { FSmartProps->Assign(*names); }
  TStringList* FixedLanguages() const { return FFixedLanguages.get(); }
  void SetFixedLanguages(TStringList* names) { FFixedLanguages->Assign(*names); }
  TStringList* StringsTypes() const { return FStringsTypes.get(); }
  void SetStringsTypes(TStringList* names) { FStringsTypes->Assign(*names); }
  TlxExtendedItems* ExtendedTranslations() const { return FExtendedTranslations.get(); }
  void SetExtendedTranslations(TlxExtendedItems* items) { FExtendedTranslations->Assign(*items); }
  int32_t DefaultLanguage() const { return FDefaultLanguage; }
  void SetDefaultLanguage(int32_t language);
  String Version() const { return u"7.5"; }
  // Takes a value and drops it, so a version read from a stored window cannot change what
  // Version() reports.
  void SetVersion(const String&) {}
  bool HasExtendedTranslations() const { return FExtendedTranslations->Count() > 0; }
  bool HasSmartExcludeProps() const { return FSmartProps->Count() > 0; }
  bool HasDoNotTranslate() const { return FDoNotList->Count() > 0; }
  bool HasExcludedProperties() const { return FExProps->Count() > 0; }
  TlxCustomLang* FontsInfoHolder() const { return FFontsInfoHolder; }
  // The language the resource strings are compiled in; its texts find their translations.
  uint16_t ResourceLanguageIndex() const { return FResourceLanguageIndex; }
  // FLangStringsColl is ordered by the texts of this language. After a change the old order no
  // longer fits, and the collection has to be rebuilt before the next search by text.
  void SetResourceLanguageIndex(uint16_t index);
  // A resource string's text in the active language; the text itself when none is known.
  String TranslateResString(const String& loaded, uint32_t identifier);
  // The holder is another component and is not owned, so the pointer has to be cleared when that
  // component goes away.
  void SetFontsInfoHolder(TlxCustomLang* holder);
  const std::vector<uint8_t>& CharsetArray() const { return FCSArray; }

  bool IsInheritedOwner() const { return FIsInheritedOwner; }
  // The inline setters from here to SetBlockLanguageChanging store the value and do nothing else.
  // A change takes effect when the field is next read; the window is not translated again and no
  // event fires.
  void SetIsInheritedOwner(bool value) { FIsInheritedOwner = value; }
  bool HandleResourceStrings() const { return FHandleResourceStrings; }
  // Turning this on does not install the resource string loader, and turning it off does not
  // remove it. The flag is just read when that setup is done.
  void SetHandleResourceStrings(bool value) { FHandleResourceStrings = value; }
  bool TranslateExtendedFirst() const { return FTranslateExtendedFirst; }
  void SetTranslateExtendedFirst(bool value) { FTranslateExtendedFirst = value; }
  bool UseDefaultLanguage() const { return FUseDefaultLanguage; }
  void SetUseDefaultLanguage(bool value) { FUseDefaultLanguage = value; }
  bool AutoSkipEmpties() const { return FAutoSkipEmpties; }
  void SetAutoSkipEmpties(bool value) { FAutoSkipEmpties = value; }
  bool StoreAsUTF8() const { return FStoreAsUTF8; }
  void SetStoreAsUTF8(bool value) { FStoreAsUTF8 = value; }
  bool UseTaskMsgDlg() const { return FUseTaskMsgDlg; }
  void SetUseTaskMsgDlg(bool value) { FUseTaskMsgDlg = value; }
  bool UseInheritedData() const { return FUseInheritedData; }
  void SetUseInheritedData(bool value) { FUseInheritedData = value; }
  bool OverrideActionsValues() const { return FOverrideActionsValues; }
  void SetOverrideActionsValues(bool value) { FOverrideActionsValues = value; }
  bool DoRaiseExceptions() const { return FDoRaiseExceptions; }
  void SetDoRaiseExceptions(bool value) { FDoRaiseExceptions = value; }
  TTranslateType TranslateType() const { return FTranslateType; }
  void SetTranslateType(TTranslateType value) { FTranslateType = value; }
  TlxLangOptions Options() const { return FOptions; }
  void SetOptions(TlxLangOptions value) { FOptions = value; }
  int32_t ChangingCursor() const { return FChangingCursor; }
  void SetChangingCursor(int32_t value) { FChangingCursor = value; }
  bool IgnoreRemoval() const { return FIgnoreRemoval; }
  void SetIgnoreRemoval(bool value) { FIgnoreRemoval = value; }
  bool DoNotEmptyStream() const { return FDoNotEmptyStream; }
  void SetDoNotEmptyStream(bool value) { FDoNotEmptyStream = value; }
  uint8_t CurrentCharset() const { return FCurrentCharset; }
  void SetCurrentCharset(uint8_t value) { FCurrentCharset = value; }
  bool UsedInCPP() const { return FUsedInCPP; }
  void SetUsedInCPP(bool value) { FUsedInCPP = value; }
  bool BlockLanguageChanging() const { return FBlockLanguageChanging; }
  void SetBlockLanguageChanging(bool value) { FBlockLanguageChanging = value; }

  // The handler receives allowChange by reference and can refuse the switch by setting it to
  // false. As with the other events, an unset handler is an empty std::function and must be tested
  // before the call.
  TLanguageChangingEvent OnLanguageChanging;
  TLxNotifyEvent OnChangeLanguage;
  // Fired each time the scan changes the active language's value of an existing entry.
  TLxNotifyEvent OnDFMDataChangedEvent;

 protected:
  void DefineProperties(TFiler& filer) override;
  // Runs after the stored properties have been read. Until then IsLoading() is true and the
  // setters are called in stored order, so work that needs several properties at once has to wait
  // for this point.
  void Loaded() override;
  // The dispatcher, the fonts holder and the components named by extended items are kept as plain
  // pointers. This call is the chance to clear them when one of those components is removed.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The friends reach the private fields directly, so a change to the lists or the batch flags
  // must be checked against the dispatcher and the binary file manager too.
  friend class TlxLangDispatcher;
  friend class TLXBFileManager;

  // Does no range check, so kind must be a real TStringsType value. Although const, it hands out a
  // list that can be changed, because the constness of the component does not extend to what the
  // smart pointers hold.
  TStringList* List(TStringsType kind) const { return FLists[kind].get(); }
  void AssignList(TStringsType kind, TStringList* list);
  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  // The component whose list serves a lookup in strings (this: its own); none: no result.
  TlxCustomLang* Redirected(TStringList* strings, TStringsType& kind, bool userStrings);
  // Compares addresses and not contents: another component's list with the same lines does not
  // count as this component's own.
  bool IsOwnList(TStringList* strings, TStringsType kind) const { return strings == List(kind); }
  void RebuildStringsCollection(TlxStringsCollection& collection, int sortKey);
  // Changes one value in the collections when a single string is replaced, so they need not be
  // rebuilt in full. Skipping it would leave lookups with the former text.
  void ReplaceCollectionValue(const String& name, const String& value, int32_t lang);
  String RangeErrorText(int32_t language) const;
  void ClampLanguages();
  void FollowActiveLanguage(int32_t active);
  void ReplaceTabDelimiters();
  void CompleteLocales();
  // The index is passed by reference and moves forward with the lines read, so the next call can
  // go on where this section ended.
  void ReadSection(TStringList* list, const std::vector<String>& lines, size_t& index, bool mergeMode);
  // The entry is handed back through the last parameter; use it only when the result is true.
  bool OwnEntry(TStringList* list, const String& propName, TTypeKinds kinds, const String& className,
                String& entry) const;
  void ApplyOwnerText(TStringList* list, const String& propName, bool testMode);
  void ApplyOwnerCaptionAndHint(bool testMode);
  void ApplyOwnerFont();
  void ApplyListTranslations(TStringList* list, TStringsType kind);
  void ApplyEntry(const String& entry, int index, TStringList* list, TStringsType kind, bool testMode);
  void ApplyFont(TComponent* target, const TPropInfo* prop, const String& name, const String& face);
  void ApplyLines(TComponent* target, const TPropInfo* prop, const String& sub, const String& value);
  void ApplyText(TComponent* target, const TPropInfo* prop, const String& sub, TStringsType kind, const String& value);
  static void ReplaceLines(TStrings& lines, const String& value, bool commaText);
  void ApplyCollectionEntries(TStringList* list, bool testMode);
  bool ApplyCollectionEntry(const String& entry, int index, TStringList* list, bool testMode);
  bool ApplyToItemProperty(TPersistent* item, const String& name, const String& value);
  bool ApplyToSubObject(TPersistent* item, const String& objectName, const String& name, const String& value);
  // Writing a property runs its setter, which may repaint or fire events even for an equal value.
  // Comparing first keeps a language switch from disturbing properties that already hold the right
  // text.
  bool WriteIfDifferent(TPersistent* object, const TPropInfo* prop, const String& value);
  void ApplyLocale(const String& label, const String& value);
  String EntryValue(TStringList* list, int index, const String& entry, TStringsType kind, bool testMode);
  bool IsOwnEntryFirst(TStringList* list, TStringsType kind) const;
  void SetAside(TStringList* list, int index);
  // The owner's own entry is handled apart from those of its components, so loops over component
  // entries start at this index and not always at 0.
  int FirstScannedEntry(TStringList* list, TStringsType kind);
  bool KeepsEntry(const String& entry, TStringsType kind) const;
  void DelOldCollections(TStringList* list);
  void DeleteEmptyEntries(TStringList* list);
  void CutLanguagesFrom(int32_t count);
  void RemoveExcludedEntries(TStringList* list, TStringsType kind);
  // Shared by the operations on language columns: the edit receives the columns of one entry as a
  // vector it may change. It has to treat each entry alike, or the language numbers would differ
  // between entries.
  void EditLanguageColumns(const std::function<void(std::vector<String>&, size_t)>& edit);
  void ReadFileLanguages(TlxMemIniFile& ini);
  void WriteFileLanguages(TlxMemIniFile& ini) const;
  // The value is taken by copy because it may be converted on its way into the entry; the caller's
  // text stays as it was.
  String EntryFromKey(const String& key, String value, TStringsType kind, const String& delimiter, bool utf8);
  bool IsOwnEntry(const String& entry) const;
  void RemoveNameKeys(TStringList& lines, const String& section) const;
  // Passes the kind together with its list, so an action can treat kinds differently. The lists
  // can be changed even though the method is const.
  void ForEachList(const std::function<void(TStringsType, TStringList*)>& action) const;
  void AppendMissingEntries(TStringList& list, const TStringList& previous) const;
  void FitColumnsToLanguages(TStringList& list, const TStringList& fileNames, const TStringList& previous) const;
  // Must run before ImportValue and ImportExtendedValue, which need its result as their target
  // column. A language that is new is added at this step, so the column count can change here.
  int32_t ImportTargetLanguage(const String& langName);
  void ImportValue(TStringList& list, const String& path, const String& value, int32_t target);
  void ImportExtendedValue(const String& identifier, const String& value, int32_t target);
  void FinishListChange(TStringList* list, TStringsType kind);
  void SetUpResourceStrings();
  String NewEntry(const String& path, const String& value) const;
  bool IsScanned(const TComponent* component) const;
  void ForEachScanned(const std::function<void(TComponent*)>& scan);
  // The point where a scanned value replaces the active language's column and leaves the other
  // languages' translations alone.
  void ChangeActiveValue(TStringList* list, int index, const String& value);
  void BuildOwnerEntry(TStringList* list, TStringsType kind, const String& value);
  void BuildOwnerText(TStringsType kind);
  void BuildOwnerFont();
  // The scan for one kind is passed in as a function, so the steps common to the kinds can be kept
  // in one place around it.
  void ScanKind(TStringsType kind, const std::function<void()>& scan);
  void ScanValue(TStringList* list, TStringsType kind, const String& path, const String& value, TComponent* component);
  // Searches by value and not by path, so an entry put aside can be matched with a scanned text
  // although its path is no longer the same.
  int FindSetAside(const String& value) const;
  void ScanTexts(TStringsType kind);
  void ScanFonts();
  String CarriedCharsets(const String& name, const String& oldName) const;
  bool IsStringListProp(const TPersistent& object, const TPropInfo* prop) const;
  void ScanLines(TComponent* component, const TPersistent& object, const String& path);
  void ScanMultiLines();
  void ScanStrings(TComponent* component, const TPersistent& object, const String& path, bool withHeldObjects);
  void ScanOtherStrings();
  void ScanCollectionItem(TComponent* component, const TPersistent& item, const String& path);
  void ScanCollections(TComponent* component, const TPersistent& object, const String& path);
  void ScanAllCollections();
  bool EntryFits(const String& entry, TStringsType kind) const;
  void RemoveAllEntriesOf(TComponent* component, TOperation operation);
  void EndResourceStrings();

  int32_t FPropForChange = -1;
  // Owns the lists, one per kind. The raw pointers given out by the accessors are valid until the
  // component is destroyed or a slot is replaced.
  std::array<std::unique_ptr<TStringList>, kStringsTypeCount> FLists;
  // Language numbers start at 1 because field 0 of an entry is its path. A value of 0 would pick
  // the path instead of a text.
  int32_t FActLang = 1;
  int32_t FNumLang = 1;
  bool FSysChange = false;
  std::unique_ptr<TStringList> FTmpStrings;
  std::array<String, 15> FMyLocales;
  TlxLangDispatcher* FLangDispatcher = nullptr;
  // With "|" in place of this character and the entry "P|Open|Ouvrir|", field 0 is "P", field 1
  // "Open" and field 2 "Ouvrir". Field 3 reads as empty because no delimiter closes it.
  uint8_t FLangDelim = 1;
  std::unique_ptr<TStringList> FDoNotList;
  String FLanguage;
  std::unique_ptr<TStringList> FLangNames;
  bool FNeedAllDlgs = false;
  std::unique_ptr<TStringList> FExProps;
  std::unique_ptr<TStringList> FStringsTypes;
  std::unique_ptr<TStringList> FSmartProps;
  std::unique_ptr<TStringList> FFixedLanguages;
  std::unique_ptr<TlxExtendedItems> FExtendedTranslations;
  bool FDontHandleFonts = false;
  int32_t FDefaultLanguage = 1;
  TlxCustomLang* FFontsInfoHolder = nullptr;
  bool FLXBLoading = false;
  bool FDontChange = false;  // a batch of file loads re-applies once at its end
  // Kept apart from FLangStringsColl because a collection has a single order at a time, and
  // searching by identifier and by text need different ones.
  TlxStringsCollection FStringsColl{this};
  std::vector<uint8_t> FCSArray;
  // Lets internal code change the language without asking the handlers again; it has to be reset
  // afterwards, or later switches would go unannounced.
  bool FDontFireChanging = false;
  uint16_t FResourceLanguageIndex = 1;
  TlxStringsCollection FLangStringsColl{this};  // ordered by the resource language's texts
  bool FIsInheritedOwner = false;
  bool FHandleResourceStrings = false;
  bool FTranslateExtendedFirst = false;
  bool FUseDefaultLanguage = false;
  bool FAutoSkipEmpties = true;
  bool FStoreAsUTF8 = false;
  bool FUseTaskMsgDlg = true;
  bool FUseInheritedData = false;
  bool FOverrideActionsValues = false;
  bool FDoRaiseExceptions = false;
  TTranslateType FTranslateType = ttNoChange;
  TlxLangOptions FOptions;
  int32_t FChangingCursor = -1;
  bool FIgnoreRemoval = false;
  bool FDoNotEmptyStream = false;
  uint8_t FCurrentCharset = 1;
  bool FUsedInCPP = false;
  bool FBlockLanguageChanging = false;
};

class TlxLang : public TlxCustomLang {
  // Adds no behaviour and inherits the constructors. Its separate registration gives it a class
  // name of its own, which is what a stored window refers to.
  KES_CLASS(TlxLang, TlxCustomLang)

 public:
  using TlxCustomLang::TlxCustomLang;
};

// ---- the dispatcher ----

class TTestModeInfo : public TPersistent {
  KES_CLASS(TTestModeInfo, TPersistent)

 public:
  bool Active = false;
  WideChar PaddingChar = u'*';
  int32_t ExpandCharsPercent = 100;
  int32_t ExpandWidthPercent = 100;
  TTestModeKind Kind = tmkExpandWidth;
  // SetTestModeInfo copies through this method, so a setting added to the class has to be copied
  // here too or it is silently left behind.
  void Assign(const TPersistent& source) override;
};

class TlxLangDispatcher : public TComponent {
  // Holds the language choice shared by several windows and passes it to the linked components. It
  // does not own them: they link and unlink themselves, and each keeps its own texts and active
  // language.
  KES_CLASS(TlxLangDispatcher, TComponent)

 public:
  explicit TlxLangDispatcher(TComponent* owner);
  // Has to be defined where TLXBFileManager is a complete type, because destroying FLXBManager
  // needs its destructor. Linked components still hold a pointer to the dispatcher, which must be
  // cleared before it is gone.
  ~TlxLangDispatcher() override;

  int32_t ActiveLanguage() const { return FActiveLanguage; }
  void SetActiveLanguage(int32_t language);
  int32_t NumOfLanguages() const { return FNumOfLanguages; }
  void SetNumOfLanguages(int32_t count);
  TStringList* LangNames() const { return FLangNames.get(); }
  void SetLangNames(TStringList* names);
  const String& Language() const { return FLanguage; }
  void SetLanguage(const String& name);
  const String& FileName() const { return FFileName; }
  // Stores the name and neither loads the file nor resets FLXBManager, which may already have been
  // made for an earlier name.
  void SetFileName(const String& fileName) { FFileName = fileName; }
  TTestModeInfo* TestModeInfo() const { return FTestModeInfo.get(); }
  void SetTestModeInfo(TTestModeInfo* info) { FTestModeInfo->Assign(*info); }
  bool UseDefaultLanguage() const { return FUseDefaultLanguage; }
  void SetUseDefaultLanguage(bool use);
  int32_t DefaultLanguage() const { return FDefaultLanguage; }
  void SetDefaultLanguage(int32_t language);

  int LxLangsCount() const { return static_cast<int>(FSIComponents.size()); }
  // Throws std::out_of_range for a bad index. The pointer is borrowed, and unlinking a component
  // shifts the indexes of those after it, so a loop that unlinks should run from the end.
  TlxCustomLang* GetLxLangs(int index) const { return FSIComponents.at(index); }
  void LinkComponent(TlxCustomLang* lang);
  // The counterpart of LinkComponent. The entry in FSIComponents and the component's own
  // FLangDispatcher have to change together, or one side keeps pointing at the other.
  void UnlinkComponent(TlxCustomLang* lang);
  // Every linked window's translations from one binary translation file, or into it.
  void LoadAllFromStream(TStream& stream);
  void SaveAllToBinaryFile(const String& fileName);
  // Every linked window's translations from one file (".LXB": binary), or all into one text file.
  void LoadAllFromFile(const String& fileName);
  void SaveAllToFile(const String& fileName, const String& delimiter);

  TLinkToDispatcherEvent OnLinkToDispatcher;
  TLanguageChangingEvent OnLanguageChanging;
  TLxNotifyEvent OnLanguageChanged;
  // Kept for callers that set them; nothing reads them.
  bool TestMode() const { return FTestMode; }
  void SetTestMode(bool value) { FTestMode = value; }
  int32_t TestPercentage() const { return FTestPercentage; }
  void SetTestPercentage(int32_t value) { FTestPercentage = value; }

 protected:
  // A component destroyed while still linked has to leave FSIComponents here, since the next
  // language switch would otherwise call into freed memory.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  friend class TlxCustomLang;
  bool FTestMode = false;
  int32_t FTestPercentage = 0;
  // Asks before the switch, because a refusal must come while no window has been changed;
  // afterwards some would already show the new language.
  bool AllowedByEvents(int32_t language);
  bool LoadLinkedFile(TlxCustomLang* lang);
  // Parses the text file once into SharedTranslationIni, so the components can load with a null
  // stream instead of reading the file again for each window and kind. The shared parse must be in
  // place for as long as they load.
  void LoadSharedTextFile(const String& fileName);

  // Plain pointers to the linked components, which belong to their own windows.
  std::vector<TlxCustomLang*> FSIComponents;
  int32_t FActiveLanguage = 1;
  int32_t FNumOfLanguages = 1;
  String FLanguage;
  std::unique_ptr<TStringList> FLangNames;
  String FFileName;
  std::unique_ptr<TTestModeInfo> FTestModeInfo;
  bool FUseDefaultLanguage = false;
  int32_t FDefaultLanguage = 1;
  std::unique_ptr<TLXBFileManager> FLXBManager;  // made for a binary FileName on first need
};
