#pragma once
// TStrings (the abstract string list) and TStringList (the stored, sortable one).
// Each string may carry an object pointer the list does not own.
#include <functional>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/RtlTypes.h"

class TStream;

class TStrings : public TPersistent {
  KES_CLASS(TStrings, TPersistent)

 public:
  static constexpr const char16_t* LineBreak = u"\r\n";

  virtual int Count() const = 0;
  virtual String Get(int index) const = 0;
  virtual void Put(int index, const String& text);
  virtual void* GetObject(int index) const;
  virtual void PutObject(int index, void* object);
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Insert(int index, const String& text) = 0;
  virtual int Add(const String& text);
  virtual int IndexOf(const String& text) const;
  virtual void Exchange(int index1, int index2);

  String Strings(int index) const { return Get(index); }
  void SetStrings(int index, const String& text) { Put(index, text); }
  void* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, void* object) { PutObject(index, object); }
  virtual int AddObject(const String& text, void* object);
  void InsertObject(int index, const String& text, void* object);
  void Append(const String& text) { Add(text); }
  virtual void AddStrings(const TStrings& strings);
  void Move(int curIndex, int newIndex);
  int IndexOfName(const String& name) const;
  int IndexOfObject(const void* object) const;
  bool Equals(const TStrings& other) const;
  void Assign(const TPersistent& source) override;

  // Lines joined with CR LF (after every line); set splits at CR LF, CR or LF.
  String Text() const;
  void SetText(const String& text);
  // Items joined by Delimiter; an item is quoted with QuoteChar when it holds a character
  // <= U+0020, the quote or the delimiter. Setting splits the same way, and also at blanks.
  String DelimitedText() const;
  void SetDelimitedText(const String& text);
  // DelimitedText with ',' and '"'.
  String CommaText() const;
  void SetCommaText(const String& text);
  WideChar Delimiter() const { return FDelimiter; }
  void SetDelimiter(WideChar delimiter) { FDelimiter = delimiter; }
  WideChar QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(WideChar quote) { FQuoteChar = quote; }

  // "Name=Value" items.
  WideChar NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(WideChar separator) { FNameValueSeparator = separator; }
  String Names(int index) const;
  String ValueFromIndex(int index) const;
  String Values(const String& name) const;
  // An empty value deletes the item.
  void SetValues(const String& name, const String& value);

  // Nested updates: the list reports a change once, when the outermost update ends. Begin is
  // false when a handler the outermost one fired freed the list.
  bool BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Byte-order marks are honoured; text without one is read as UTF-8 when it is valid UTF-8,
  // else in the system ANSI code page. The encoding read, whether it had a byte-order mark and
  // the first line end read are kept and used again when saving; saving without an explicit
  // encoding writes UTF-8 with a byte-order mark when the ANSI code page lacks a character.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const String& fileName);
  void SaveToStream(TStream& stream) const;
  void SaveToStream(TStream& stream, TTextEncoding encoding) const;
  void SaveToFile(const String& fileName) const;
  void SaveToFile(const String& fileName, TTextEncoding encoding) const;
  TTextEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TTextEncoding encoding) { FEncoding = encoding; }

  // A list's change handlers may free it: the code firing them tells by a guard.
  const TGuardToken& GuardToken() const { return FGuardToken; }

 protected:
  // Called when the outermost update begins (true) and ends (false).
  virtual void SetUpdateState(bool updating);
  // Compares two items the way IndexOf and IndexOfName match them.
  virtual int CompareStrings(const String& a, const String& b) const;
  // The streamed form: the defined property "Strings", a list of strings.
  void DefineProperties(TFiler& filer) override;

 private:
  String JoinDelimited(WideChar delimiter, WideChar quote) const;
  void SaveText(TStream& stream, TTextEncoding encoding, bool bom) const;
  void SplitDelimited(const String& text, WideChar delimiter, WideChar quote);

  WideChar FDelimiter = u',';
  WideChar FQuoteChar = u'"';
  WideChar FNameValueSeparator = u'=';
  TTextEncoding FEncoding = teAnsi;
  bool FWriteBom = true;
  String FFileLineBreak = LineBreak;
  int FUpdateCount = 0;
  TGuardToken FGuardToken;
};

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  KES_CLASS(TStringList, TStrings)

 public:
  using TChangeEvent = std::function<void(TPersistent* sender)>;
  using TCompareProc = std::function<int(const TStringList& list, int index1, int index2)>;

  TStringList() = default;
  int Count() const override { return static_cast<int>(FItems.size()); }
  String Get(int index) const override;
  void Put(int index, const String& text) override;
  void* GetObject(int index) const override;
  void PutObject(int index, void* object) override;
  void Clear() override;
  void Delete(int index) override;
  void Insert(int index, const String& text) override;
  int Add(const String& text) override;
  int AddObject(const String& text, void* object) override;
  int IndexOf(const String& text) const override;
  void Exchange(int index1, int index2) override;
  // A sorted list takes them in one merge, to the order one Add after another gives.
  void AddStrings(const TStrings& strings) override;

  // Binary search of a sorted list: true when found; index is the match or the insertion point.
  bool Find(const String& text, int& index) const;
  virtual void Sort();
  void CustomSort(const TCompareProc& compare);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);

  TChangeEvent OnChange;
  TChangeEvent OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  int CompareStrings(const String& a, const String& b) const override;
  virtual void Changed();
  // False when OnChanging freed the list.
  virtual bool Changing();
  // The indexes, ascending, where AddStrings merged new strings into a sorted list.
  virtual void MergedAt(const std::vector<int>&) {}

 private:
  struct TItem {
    String Text;
    void* Object = nullptr;
  };
  void CheckIndex(int index, int count) const;
  void InsertItem(int index, const String& text, void* object);
  std::vector<int> MergeSorted(const TStrings& strings);

  std::vector<TItem> FItems;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
};
