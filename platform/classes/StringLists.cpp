/*
 * Implements an ordered list of strings, each with an optional object pointer. TStrings builds
 * searching, text formats, assignment and file access on a few virtual methods such as Get, Insert
 * and Delete; TStringList stores the items in a vector and adds sorting, rules for duplicates and
 * change events. Bulk edits run between BeginUpdate and EndUpdate, and only the outermost pair
 * reaches SetUpdateState, so one OnChanging and one OnChange cover the whole edit. An event
 * handler may free the list, so callers that get false from BeginUpdate or Changing leave without
 * touching it.
 */
#include "platform/classes/StringLists.h"

#include <algorithm>
#include <iterator>

#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Control characters count as blanks along with the space, so tabs and line breaks also separate
// items.
bool IsSkippedBlank(WideChar c) { return c >= 1 && c <= u' '; }

// The quoted item starting at text[pos] (the quote); pos moves past the closing quote.
String ExtractQuoted(const String& text, size_t& pos, WideChar quote) {
  String item;
  ++pos;
  while (pos < text.size()) {
    const WideChar c = text[pos++];
    if (c != quote) {
      item += c;
    } else if (pos < text.size() && text[pos] == quote) {
      // A doubled quote stands for one: "a""b" gives a"b. Without a closing quote the item runs to
      // the end of the text.
      item += quote;
      ++pos;
    } else {
      break;
    }
  }
  return item;
}

}  // namespace

// ---- TStrings ----

void TStrings::Put(int index, const String& text) {
  const TGuard<TStrings> self(this);
  // Fetched before Delete, which drops the object together with the text. Delete may also fire
  // events, so the guard is asked before the list is used again.
  void* object = GetObject(index);
  Delete(index);
  if (self) InsertObject(index, text, object);
}

// A descendant that stores no objects can leave this method and PutObject alone: reads give
// nullptr and writes are dropped.
void* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, void*) {}

int TStrings::Add(const String& text) {
  const int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::AddObject(const String& text, void* object) {
  const TGuard<TStrings> self(this);
  // The index comes from Add because a sorted list chooses the place itself.
  const int index = Add(text);
  if (self) PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const String& text, void* object) {
  const TGuard<TStrings> self(this);
  Insert(index, text);
  if (self) PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& strings) {
  if (!BeginUpdate()) return;
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
  EndUpdate();
}

int TStrings::IndexOf(const String& text) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), text) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const String& name) const {
  for (int i = 0; i < Count(); ++i) {
    const String item = Get(i);
    const size_t separator = item.find(FNameValueSeparator);
    // Only the text before the first separator is the name, and an item without a separator never
    // matches.
    if (separator != String::npos && CompareStrings(item.substr(0, separator), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::Exchange(int index1, int index2) {
  if (!BeginUpdate()) return;
  // Text and object are both saved before the first Put overwrites them. Each PutObject follows
  // its Put, because the base Put replaces the item and carries the old object over.
  const String text = Get(index1);
  void* object = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, text);
  PutObject(index2, object);
  EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (!BeginUpdate()) return;
  const String text = Get(curIndex);
  void* object = GetObject(curIndex);
  Delete(curIndex);
  // newIndex counts in the list as it is after the removal: moving 0 to 2 in a, b, c leaves b, c,
  // and inserting at 2 gives b, c, a.
  InsertObject(newIndex, text, object);
  EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  // Texts are compared exactly, not through CompareStrings, so case counts even in a list that
  // ignores it elsewhere. Objects are not compared.
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

void TStrings::Assign(const TPersistent& source) {
  const auto* strings = dynamic_cast<const TStrings*>(&source);
  if (strings == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this, Clear would empty the source before it is copied.
  if (strings == this) return;
  if (!BeginUpdate()) return;
  Clear();
  // The separators come along with the items, but the encoding, byte-order mark and line break
  // used for saving stay this list's own.
  FDelimiter = strings->FDelimiter;
  FQuoteChar = strings->FQuoteChar;
  FNameValueSeparator = strings->FNameValueSeparator;
  AddStrings(*strings);
  EndUpdate();
}

String TStrings::Text() const {
  String text;
  for (int i = 0; i < Count(); ++i) text += Get(i) + LineBreak;
  return text;
}

void TStrings::SetText(const String& text) {
  if (!BeginUpdate()) return;
  Clear();
  size_t pos = 0;
  while (pos < text.size()) {
    // With no line break left, npos is cut down to the end of the text. CR, LF and CRLF each end
    // one line, so "a\r\n\r\nb" gives a, an empty string and b, while a break at the very end adds
    // no empty item.
    const size_t end = std::min(text.find_first_of(u"\r\n", pos), text.size());
    Add(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;
  }
  EndUpdate();
}

String TStrings::JoinDelimited(WideChar delimiter, WideChar quote) const {
  // A list of one empty string would otherwise join to an empty text, which reads back as no items
  // at all.
  if (Count() == 1 && Get(0).empty()) return String(2, quote);
  String text;
  for (int i = 0; i < Count(); ++i) {
    const String item = Get(i);
    // An unquoted blank would split the item on reading, so with a comma and double quotes the
    // items "a b" and "c" join as "a b",c with quotes around the first only.
    const bool needsQuotes =
        std::any_of(item.begin(), item.end(), [&](WideChar c) { return c <= u' ' || c == quote || c == delimiter; });
    if (i > 0) text += delimiter;
    text += needsQuotes ? AnsiQuotedStr(item, quote) : item;
  }
  return text;
}

void TStrings::SplitDelimited(const String& value, WideChar delimiter, WideChar quote) {
  // A NUL ends the text, as it always has for this format.
  const String text = value.substr(0, value.find(u'\0'));
  if (!BeginUpdate()) return;
  Clear();
  size_t pos = 0;
  while (pos < text.size() && IsSkippedBlank(text[pos])) ++pos;
  // Blanks separate unquoted items just as the delimiter does: with a comma as delimiter, "a b,c"
  // gives a, b and c. An item that is empty because a delimiter comes at once is still added.
  while (pos < text.size()) {
    if (text[pos] == quote) {
      Add(ExtractQuoted(text, pos, quote));
    } else {
      const size_t start = pos;
      while (pos < text.size() && text[pos] > u' ' && text[pos] != delimiter) ++pos;
      Add(text.substr(start, pos - start));
    }
    while (pos < text.size() && IsSkippedBlank(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == delimiter) {
      // A delimiter as the last character stands for one more empty item, so "a," gives a and an
      // empty string. The loop would end before adding it.
      if (pos + 1 == text.size()) Add(String());
      do ++pos;
      while (pos < text.size() && IsSkippedBlank(text[pos]));
    }
  }
  EndUpdate();
}

String TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar); }

void TStrings::SetDelimitedText(const String& text) { SplitDelimited(text, FDelimiter, FQuoteChar); }

String TStrings::CommaText() const { return JoinDelimited(u',', u'"'); }

void TStrings::SetCommaText(const String& text) { SplitDelimited(text, u',', u'"'); }

String TStrings::Names(int index) const {
  const String item = Get(index);
  const size_t separator = item.find(FNameValueSeparator);
  return separator == String::npos ? String() : item.substr(0, separator);
}

String TStrings::ValueFromIndex(int index) const {
  const String item = Get(index);
  const size_t separator = item.find(FNameValueSeparator);
  // Later separators belong to the value: with '=' as separator, "a=b=c" has the value "b=c".
  return separator == String::npos ? String() : item.substr(separator + 1);
}

String TStrings::Values(const String& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? String() : ValueFromIndex(index);
}

void TStrings::SetValues(const String& name, const String& value) {
  const int index = IndexOfName(name);
  // An empty value removes the entry instead of storing a name with nothing after it; if the name
  // isn't there, nothing changes.
  if (!value.empty()) {
    const String item = name + FNameValueSeparator + value;
    if (index < 0) Add(item);
    else Put(index, item);
  } else if (index >= 0) {
    Delete(index);
  }
}

bool TStrings::BeginUpdate() {
  const TGuard<TStrings> self(this);
  // Called while the count is still 0, because TStringList fires OnChanging only then. The count
  // rises afterwards, and only if the list has survived the handler.
  if (FUpdateCount == 0) SetUpdateState(true);
  if (!self) return false;
  ++FUpdateCount;
  return true;
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  // The count drops before the call so that Changed sees 0 and fires. An EndUpdate without a
  // matching BeginUpdate is ignored above.
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const String& a, const String& b) const { return AnsiCompareText(a, b); }

void TStrings::LoadFromStream(TStream& stream) {
  // Reading starts at the stream's current position, not at its beginning.
  const int64_t available = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  TBytes bytes(static_cast<size_t>(available));
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  size_t bomLength = 0;
  TTextEncoding encoding = DetectBom(bytes.data(), bytes.size(), bomLength);
  // A byte-order mark decides the encoding; the look at the content serves only text without one.
  if (bomLength == 0 && LooksLikeUtf8(bytes.data(), bytes.size())) encoding = teUtf8;
  const String text = DecodeText(bytes.data() + bomLength, bytes.size() - bomLength, encoding);
  if (!BeginUpdate()) return;
  // Also ends the update if SetText throws. On the normal path it runs after the fields below are
  // set, so an OnChange handler already sees the new encoding and line break.
  TScopeExit endUpdate([this] { EndUpdate(); });
  SetText(text);
  FEncoding = encoding;
  // False for UTF-8 text that came without a mark, so that saving doesn't add one.
  FWriteBom = bomLength > 0 || encoding == teAnsi;
  const size_t lineEnd = text.find_first_of(u"\r\n");
  // The first line break found decides for the whole text: CRLF is kept as two characters, a lone
  // CR or LF as one.
  FFileLineBreak = lineEnd == String::npos ? String(LineBreak)
                                           : text.substr(lineEnd, text.compare(lineEnd, 2, u"\r\n") == 0 ? 2 : 1);
}

void TStrings::LoadFromFile(const String& fileName) {
  TBytesStream stream(LoadFileBytes(fileName));
  LoadFromStream(stream);
}

// Text the ANSI code page cannot hold goes out as UTF-8 with a byte-order mark instead of
// losing characters; LoadFromStream reads it back the same.
void TStrings::SaveToStream(TStream& stream) const {
  const bool fits = FEncoding != teAnsi || FitsCodePage(Text());
  SaveText(stream, fits ? FEncoding : teUtf8, !fits || FWriteBom);
}

void TStrings::SaveToStream(TStream& stream, TTextEncoding encoding) const { SaveText(stream, encoding, true); }

void TStrings::SaveText(TStream& stream, TTextEncoding encoding, bool bom) const {
  TBytes bytes = bom ? Bom(encoding) : TBytes();
  String text;
  // Uses the line break remembered from loading, where Text() uses LineBreak. Every item gets one,
  // the last included.
  for (int i = 0; i < Count(); ++i) text += Get(i) + FFileLineBreak;
  const TBytes body = EncodeText(text, encoding);
  bytes.insert(bytes.end(), body.begin(), body.end());
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The file keeps its older text until the new one is whole: a kill or a full disk part way
// through the save loses nothing.
void TStrings::SaveToFile(const String& fileName) const {
  // The content is built in memory first, so an exception while encoding comes before the file is
  // touched.
  TBytesStream stream;
  SaveToStream(stream);
  SaveFileContent(fileName, stream.Memory(), stream.Bytes().size());
}

void TStrings::SaveToFile(const String& fileName, TTextEncoding encoding) const {
  TBytesStream stream;
  SaveToStream(stream, encoding);
  SaveFileContent(fileName, stream.Memory(), stream.Bytes().size());
}

void TStrings::DefineProperties(TFiler& filer) {
  // Items go to the component stream as a list of strings without their objects. The last argument
  // keeps an empty list from being stored.
  filer.DefineProperty(
      u"Strings",
      [this](TReader& reader) {
        reader.ReadListBegin();
        {
          BeginUpdate();
          TScopeExit endUpdate([this] { EndUpdate(); });
          Clear();
          while (!reader.EndOfList()) Add(reader.ReadString());
        }
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
        writer.WriteListEnd();
      },
      Count() > 0);
}

// ---- TStringList ----

void TStringList::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) throw EStringListError(Format(SListIndexError, {index}));
}

String TStringList::Get(int index) const {
  CheckIndex(index, Count());
  return FItems[index].Text;
}

void TStringList::Put(int index, const String& text) {
  // A new text could break the sort order that Find relies on. PutObject has no such check, since
  // objects play no part in the order.
  if (FSorted) throw EStringListError(SSortedListError);
  CheckIndex(index, Count());
  if (!Changing()) return;
  FItems[index].Text = text;
  Changed();
}

void* TStringList::GetObject(int index) const {
  CheckIndex(index, Count());
  return FItems[index].Object;
}

void TStringList::PutObject(int index, void* object) {
  CheckIndex(index, Count());
  if (!Changing()) return;
  FItems[index].Object = object;
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing, so it fires no events.
  if (FItems.empty()) return;
  if (!Changing()) return;
  FItems.clear();
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  if (!Changing()) return;
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Insert(int index, const String& text) {
  if (FSorted) throw EStringListError(SSortedListError);
  // Count() itself is a valid place here and appends, hence the limit one higher than for reading.
  CheckIndex(index, Count() + 1);
  InsertItem(index, text, nullptr);
}

// Checks neither the index nor the sort order, so callers must pass a valid place: Insert checks
// its own, and AddObject uses the end or the position from Find.
void TStringList::InsertItem(int index, const String& text, void* object) {
  if (!Changing()) return;
  FItems.insert(FItems.begin() + index, TItem{text, object});
  Changed();
}

int TStringList::Add(const String& text) { return AddObject(text, nullptr); }

int TStringList::AddObject(const String& text, void* object) {
  int index = Count();
  // Find sets index to the sorted place even when it returns false; for an unsorted list it isn't
  // called and index stays at the end. With dupIgnore the string already there keeps its own
  // object, and with dupAccept the new one goes in before its equals.
  if (FSorted && Find(text, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError(SDuplicateString);
  }
  InsertItem(index, text, object);
  return index;
}

void TStringList::AddStrings(const TStrings& strings) {
  // An unsorted list just appends, and with dupError each string must go through AddObject to
  // raise on a duplicate. The other cases merge in one pass instead of shifting items for each
  // insertion.
  if (!FSorted || FDuplicates == dupError) return TStrings::AddStrings(strings);
  if (!BeginUpdate()) return;
  TScopeExit ending([this] { EndUpdate(); });
  MergedAt(MergeSorted(strings));
}

// Add puts a string before the strings equal to it, or leaves it out with dupIgnore.
std::vector<int> TStringList::MergeSorted(const TStrings& strings) {
  std::vector<TItem> added;
  added.reserve(static_cast<size_t>(strings.Count()));
  // Copied out before FItems changes, so the source may be this same list.
  for (int i = 0; i < strings.Count(); ++i) added.push_back(TItem{strings.Get(i), strings.GetObject(i)});
  const auto before = [this](const TItem& a, const TItem& b) { return CompareStrings(a.Text, b.Text) < 0; };
  const auto equal = [this](const TItem& a, const TItem& b) { return CompareStrings(a.Text, b.Text) == 0; };
  // Strings read back from a sorted list come in order already.
  if (std::adjacent_find(added.begin(), added.end(), [&](const TItem& a, const TItem& b) { return !before(a, b); }) !=
      added.end()) {
    // Adding one by one puts a later string before its equals. Reversing first makes the stable
    // sort give that order: equal strings x1, x2 end up as x2, x1.
    if (FDuplicates == dupAccept) std::reverse(added.begin(), added.end());
    std::stable_sort(added.begin(), added.end(), before);
    // unique keeps the first of each run, as adding one by one with dupIgnore would.
    if (FDuplicates == dupIgnore) added.erase(std::unique(added.begin(), added.end(), equal), added.end());
  }
  Changing();
  std::vector<TItem> merged;
  merged.reserve(FItems.size() + added.size());
  std::vector<int> indexes;
  auto kept = FItems.begin();
  for (TItem& item : added) {
    while (kept != FItems.end() && before(*kept, item)) merged.push_back(std::move(*kept++));
    // The existing item is not moved yet, so it stays in the list with its own object and can also
    // absorb further equals.
    if (FDuplicates == dupIgnore && kept != FItems.end() && equal(*kept, item)) continue;
    // Items are only ever appended to merged, so this is already the final index: merging b, d
    // into a, c gives 1 and 3.
    indexes.push_back(static_cast<int>(merged.size()));
    merged.push_back(std::move(item));
  }
  std::move(kept, FItems.end(), std::back_inserter(merged));
  FItems = std::move(merged);
  Changed();
  return indexes;
}

int TStringList::IndexOf(const String& text) const {
  int index = -1;
  // In a sorted list this is the first of several equal strings, found by binary search.
  if (FSorted) return Find(text, index) ? index : -1;
  // Searched in place: going through Get would copy every string passed over.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (CompareStrings(FItems[i].Text, text) == 0) return static_cast<int>(i);
  return -1;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  if (!Changing()) return;
  // Text and object swap as one item, without the four separate writes of the base method.
  std::swap(FItems[index1], FItems[index2]);
  Changed();
}

bool TStringList::Find(const String& text, int& index) const {
  // Binary search for the first item not less than text, so the items must be in CompareStrings
  // order. In a, c, c looking for c gives index 1 and true, b gives 1 and false, d gives 3 and
  // false.
  const auto first = std::partition_point(FItems.begin(), FItems.end(),
                                          [&](const TItem& item) { return CompareStrings(item.Text, text) < 0; });
  index = static_cast<int>(first - FItems.begin());
  return first != FItems.end() && CompareStrings(first->Text, text) == 0;
}

void TStringList::Sort() {
  CustomSort([](const TStringList& list, int a, int b) {
    return list.CompareStrings(list.FItems[a].Text, list.FItems[b].Text);
  });
}

void TStringList::CustomSort(const TCompareProc& compare) {
  if (FItems.size() < 2) return;
  if (!Changing()) return;
  // compare receives indexes into FItems, so the items must stay in place until the sort is over.
  // Only the indexes are sorted, and the items are then moved in that order: 2, 0, 1 puts item 2
  // first. Equal items keep their earlier order.
  std::vector<int> order(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FItems.size());
  for (int i : order) sorted.push_back(std::move(FItems[i]));
  FItems = std::move(sorted);
  Changed();
}

// Sorted before the sort, whose OnChange may free the list.
void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  FSorted = sorted;
  if (sorted) Sort();
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  FCaseSensitive = caseSensitive;
  // The old order followed the other comparison, and Find would miss strings in it.
  if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool updating) {
  // BeginUpdate and EndUpdate both call this with the count at 0, so each of these fires its
  // event.
  if (updating) Changing();
  else Changed();
}

int TStringList::CompareStrings(const String& a, const String& b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::Changed() {
  if (UpdateCount() == 0) Fire(OnChange, this);
}

// Inside an update the change has already been announced, so this answers true without firing.
bool TStringList::Changing() { return UpdateCount() > 0 || Fire(OnChanging, this); }

// Neither class adds properties, but the block still defines StaticClassInfo with the class's own
// name and its link to the parent.
KES_PUBLISHED_CPP(TStrings) {}

KES_PUBLISHED_CPP(TStringList) {}
