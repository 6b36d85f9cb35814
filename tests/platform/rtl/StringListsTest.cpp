/*
 * Tests the string list as a container, as a text format and as a source of change events. The
 * first tests parse and join text, then look up, sort, merge and edit items, with their objects
 * following them. The event tests count notifications and let a handler delete the list in the
 * middle of an operation, for TStringList and for a separate TStrings subclass. The last ones send
 * lists through files in several encodings and through the property writer and reader, comparing
 * raw bytes where the exact output matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/FileStreams.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/PinnedDesktop.h"

namespace {

// Puts a bar between items, so an empty item still shows: "a|" is two items, the second empty. An
// empty list and a list of one empty string both give empty text.
String Joined(const TStrings& list) {
  String text;
  for (int i = 0; i < list.Count(); ++i) text += (i ? u"|" : u"") + list.Get(i);
  return text;
}

TEST(StringList, TextSplitsAtEveryLineBreakAndJoinsWithCrLf) {
  // A break ends a line and does not start another, so "a\r\n" is one item. "\r\n" is one break
  // but "\n\r" is two, hence two empty items.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"", u""},       {u"a", u"a"},          {u"a\r\nb", u"a|b"}, {u"a\rb\nc", u"a|b|c"},
      {u"a\r\n", u"a"}, {u"a\r\n\r\n", u"a|"}, {u"\n\r", u"|"},     {u"a\n\rb", u"a||b"},
  };
  TStringList list;
  for (const auto& [text, items] : cases) {
    list.SetText(text);
    EXPECT_EQ(Joined(list), items) << StringToUtf8(text);
  }
  list.SetText(u"x\ny");
  EXPECT_EQ(list.Text(), u"x\r\ny\r\n");
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
  // A lone empty string is written as a pair of quotes to keep it apart from the empty list, which
  // gives no text. After another item the trailing comma is enough.
  const struct {
    std::vector<String> items;
    const char16_t* comma;
  } cases[] = {
      {{u"a", u"b"}, u"a,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"say \"hi\"", u"x,y"}, u"\"say \"\"hi\"\"\",\"x,y\""},
      {{u"tab\there"}, u"\"tab\there\""},
      {{u""}, u"\"\""},
      {{u"a", u""}, u"a,"},
      {{}, u""},
  };
  for (const auto& c : cases) {
    TStringList list;
    for (const String& item : c.items) list.Add(item);
    EXPECT_EQ(list.CommaText(), c.comma);
    TStringList back;
    back.SetCommaText(c.comma);
    EXPECT_EQ(Joined(back), Joined(list)) << StringToUtf8(c.comma);
  }
}

TEST(StringList, SetCommaTextSplitsAtBlanksAndDelimiters) {
  using namespace std::literals;
  // The sv suffix keeps the length of the text with the embedded NUL; a plain pointer would end at
  // the NUL and never show that parsing stops there. Blanks next to a comma belong to it, while a
  // blank between two words separates them.
  const std::pair<std::u16string_view, const char16_t*> cases[] = {
      {u"a b,c", u"a|b|c"}, {u"  a ,  b  ", u"a|b"}, {u"\"a\"b,c", u"a|b|c"}, {u"a,,b", u"a||b"},
      {u"\"open", u"open"}, {u"a,", u"a|"},          {u"x\0,y"sv, u"x"},
  };
  for (const auto& [text, items] : cases) {
    TStringList list;
    list.SetCommaText(String(text));
    EXPECT_EQ(Joined(list), items) << StringToUtf8(text);
  }
}

TEST(StringList, DelimitedTextUsesItsOwnDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter(u';');
  list.SetQuoteChar(u'\'');
  list.SetDelimitedText(u"a;'b;c';'it''s'");
  EXPECT_EQ(Joined(list), u"a|b;c|it's");
  EXPECT_EQ(list.DelimitedText(), u"a;'b;c';'it''s'");
  // CommaText keeps to comma and double quote whatever the list's own delimiter and quote are, so
  // neither the semicolon nor the apostrophe calls for quoting here.
  EXPECT_EQ(list.CommaText(), u"a,b;c,it's");
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  // The first equals sign divides name from value, so "name=a=b" has the value "a=b". A line
  // without one has an empty name.
  list.SetText(u"Width=10\nname=a=b\nplain\n=empty");
  EXPECT_EQ(list.Names(1), u"name");
  EXPECT_EQ(list.ValueFromIndex(1), u"a=b");
  EXPECT_EQ(list.Names(2), u"");
  EXPECT_EQ(list.Values(u"WIDTH"), u"10");
  EXPECT_EQ(list.Values(u"missing"), u"");
  list.SetValues(u"width", u"20");
  EXPECT_EQ(list.Get(0), u"width=20");
  list.SetValues(u"new", u"1");
  EXPECT_EQ(list.Get(4), u"new=1");
  // Setting an empty value deletes the line: four lines, plus "new=1", less this one, leaves four.
  list.SetValues(u"NAME", u"");
  EXPECT_EQ(list.IndexOfName(u"name"), -1);
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, SortedListsFindAndHandleDuplicates) {
  TStringList list;
  list.SetSorted(true);
  // The second "apple" is dropped, because by default a sorted list ignores duplicates and
  // compares without regard to case.
  for (const char16_t* item : {u"pear", u"Apple", u"fig", u"apple"}) list.Add(item);
  EXPECT_EQ(Joined(list), u"Apple|fig|pear");
  int index = -1;
  EXPECT_TRUE(list.Find(u"FIG", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find(u"kiwi", index));
  // When nothing is found, index receives the place where the text would go: "kiwi" belongs
  // between "fig" at 1 and "pear", so 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.IndexOf(u"PEAR"), 2);
  // A sorted list chooses positions itself, so inserting or overwriting at a given index is
  // refused.
  EXPECT_THROW(list.Insert(0, u"x"), EStringListError);
  EXPECT_THROW(list.Put(0, u"x"), EStringListError);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add(u"APPLE"), EStringListError);
  list.SetDuplicates(dupAccept);
  list.Add(u"APPLE");
  EXPECT_EQ(list.Count(), 4);
  list.SetCaseSensitive(true);
  // With case counted, neither "Apple" nor "APPLE" matches, and the capitals now sort first.
  EXPECT_EQ(list.IndexOf(u"apple"), -1);
  EXPECT_EQ(list.Get(0), u"APPLE");
}

// Strings and their objects in order: equal strings differ by case and by object.
String WithObjects(const TStringList& list) {
  String joined;
  // Objects are small integers stored as pointers and never dereferenced. One character is enough
  // for values 0 to 9; the test below goes up to 7.
  for (int i = 0; i < list.Count(); ++i)
    joined += list.Get(i) + u"#" + static_cast<char16_t>(u'0' + reinterpret_cast<intptr_t>(list.GetObject(i))) + u"|";
  return joined;
}

TEST(StringList, AddStringsToASortedListGivesWhatOneAddAfterAnotherGives) {
  const std::vector<const char16_t*> held = {u"fig", u"Apple", u"pear"};
  // With dupIgnore the first row adds kiwi#1, banana#4 and a#7. Its other strings equal a held
  // "Apple" or "fig" apart from case and are dropped, so the held items keep their objects.
  const std::vector<std::vector<const char16_t*>> addeds = {
      {u"kiwi", u"apple", u"APPLE", u"banana", u"Fig", u"apple", u"a"},
      {u"a", u"apple", u"Apple", u"b", u"fig", u"zz"},
      {u"b", u"a"},
      {u"a", u"FIG", u"kiwi"},
      {},
  };
  for (TDuplicates duplicates : {dupAccept, dupIgnore}) {
    for (const auto& added : addeds) {
      TStringList strings;
      // Tags count from 1, so that an added string's object is never null and equal strings can be
      // told apart by where they came from.
      for (size_t i = 0; i < added.size(); ++i) strings.AddObject(added[i], reinterpret_cast<void*>(i + 1));
      TStringList oneByOne;
      TStringList merged;
      for (TStringList* list : {&oneByOne, &merged}) {
        list->SetSorted(true);
        list->SetDuplicates(duplicates);
        for (const char16_t* item : held) list->Add(item);
      }
      for (int i = 0; i < strings.Count(); ++i) oneByOne.AddObject(strings.Get(i), strings.GetObject(i));
      int changes = 0;
      // Attached after the held strings are in, so that the count covers AddStrings alone. One
      // change is expected even when nothing is added.
      merged.OnChange = [&](TPersistent*) { ++changes; };
      merged.AddStrings(strings);
      EXPECT_EQ(WithObjects(merged), WithObjects(oneByOne)) << duplicates << " " << added.size();
      EXPECT_EQ(changes, 1);
    }
  }
}

// A list that compares only the first letters, as a subclass may.
class TFirstLetterList : public TStringList {
 protected:
  // Passes one-character prefixes to the inherited comparison, so the case setting still applies.
  // substr(0, 1) of an empty string is empty and does not throw.
  int CompareStrings(const String& a, const String& b) const override {
    return TStringList::CompareStrings(a.substr(0, 1), b.substr(0, 1));
  }
};

TEST(StringList, UnsortedListsFindTheFirstMatchByTheirComparison) {
  TStringList list;
  for (const char16_t* item : {u"pear", u"\u010cesnek", u"fig", u"PEAR", u"", u"fig"}) list.Add(item);
  // "PEAR" is found at 0 without regard to case but at 3 with it. "pea" finds nothing, since a
  // prefix is not a match.
  const std::tuple<const char16_t*, bool, int> cases[] = {
      {u"pear", false, 0}, {u"Pear", false, 0}, {u"PEAR", true, 3},   {u"Pear", true, -1}, {u"\u010dESNEK", false, 1},
      {u"fig", false, 2},  {u"", false, 4},     {u"kiwi", false, -1}, {u"pea", false, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& [text, caseSensitive, expected] = cases[i];
    SCOPED_TRACE(i);
    list.SetCaseSensitive(caseSensitive);
    EXPECT_EQ(list.IndexOf(text), expected);
  }
  TFirstLetterList firstLetters;
  for (const char16_t* item : {u"apple", u"fig", u"Fennel"}) firstLetters.Add(item);
  // "Fir" shares its first letter with "fig" at 1 and "Fennel" at 2, and the earlier one is
  // returned.
  EXPECT_EQ(firstLetters.IndexOf(u"Fir"), 1) << "the subclass's comparison decides";
  EXPECT_EQ(firstLetters.IndexOf(u"kiwi"), -1);
}

TEST(StringList, IgnoredDuplicateKeepsItsObject) {
  int first = 1, second = 2;
  TStringList list;
  list.SetSorted(true);
  list.AddObject(u"a", &first);
  // The ignored add returns the index of the item already there, and its object is discarded
  // rather than replacing the first.
  EXPECT_EQ(list.AddObject(u"A", &second), 0);
  EXPECT_EQ(list.Objects(0), &first);
}

TEST(StringList, EditingKeepsObjectsWithTheirStrings) {
  int one = 1, two = 2, three = 3;
  TStringList list;
  list.AddObject(u"one", &one);
  list.AddObject(u"two", &two);
  list.InsertObject(0, u"three", &three);
  // The list is three, one, two at this point, and moving index 0 to 2 makes it one, two, three.
  // The exchange then gives two, one, three, and the deletion leaves one, three.
  list.Move(0, 2);
  EXPECT_EQ(Joined(list), u"one|two|three");
  EXPECT_EQ(list.Objects(2), &three);
  list.Exchange(0, 1);
  EXPECT_EQ(list.Objects(0), &two);
  EXPECT_EQ(list.IndexOfObject(&one), 1);
  list.Delete(0);
  EXPECT_EQ(list.Objects(0), &one);
  TStringList copy;
  copy.Assign(list);
  EXPECT_TRUE(copy.Equals(list));
  EXPECT_EQ(copy.Objects(1), &three);
}

TEST(StringList, IndexErrorsNameTheIndex) {
  TStringList list;
  list.Add(u"a");
  // The list has one item, so 1 is the first index past the end.
  const int bad[] = {-1, 1, 7};
  for (int index : bad) {
    try {
      list.Get(index);
      ADD_FAILURE() << index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + Utf8ToString(std::to_string(index)) + u")");
    }
  }
  EXPECT_THROW(list.Insert(3, u"x"), EStringListError);
  // Insert accepts an index equal to the count, which appends; Get does not.
  EXPECT_NO_THROW(list.Insert(1, u"x"));
}

TEST(StringList, ChangeEventsFireOncePerOutermostUpdate) {
  TStringList list;
  std::vector<std::string> events;
  list.OnChanging = [&](TPersistent* sender) {
    EXPECT_EQ(sender, &list);
    events.push_back("changing");
  };
  list.OnChange = [&](TPersistent*) { events.push_back("change"); };
  list.Add(u"a");
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
  events.clear();
  list.BeginUpdate();
  list.BeginUpdate();
  // OnChanging fired at the outer BeginUpdate, and OnChange waits for the EndUpdate that matches
  // it. The inner pair and the edit itself add no events.
  list.SetCommaText(u"x,y,z");
  list.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
  list.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
  events.clear();
  list.Clear();
  // Clearing a list that is already empty fires nothing, so the two events come from the first
  // call.
  list.Clear();
  EXPECT_EQ(events.size(), 2u);
}

// A list of a program's own, keeping only what TStrings asks of it (Put and AddObject are
// TStrings' own), that tells of its changes as a string list does.
class TOwnLines : public TStrings {
 public:
  int Count() const override { return static_cast<int>(FLines.size()); }
  String Get(int index) const override { return FLines.at(static_cast<size_t>(index)); }
  void Clear() override {
    Change([this] { FLines.clear(); });
  }
  void Delete(int index) override {
    Change([this, index] { FLines.erase(FLines.begin() + index); });
  }
  void Insert(int index, const String& text) override {
    Change([this, index, &text] { FLines.insert(FLines.begin() + index, text); });
  }

  TStringList::TChangeEvent OnChanging;
  TStringList::TChangeEvent OnChange;

 private:
  // Runs an edit between the two events. Within an update the edit runs without them. A false
  // result from Fire means the list must not be touched, as its handler may have deleted it; for
  // the same reason nothing follows the final Fire.
  void Change(const std::function<void()>& change) {
    if (UpdateCount() > 0) return change();
    if (!Fire(OnChanging, this)) return;
    change();
    Fire(OnChange, this);
  }

  std::vector<String> FLines;
};

// The list a case changes: a string list, or a list of the program's own.
enum TListKind { lkStringList, lkOwnLines };

// The list with c, a, b, whose OnChanging (or OnChange) runs handler.
template <class TList>
TStrings* Filled(TList* list, bool onChanging, TStringList::TChangeEvent handler) {
  // The text goes in before the handler is attached, otherwise filling the list would already fire
  // it and could delete the list.
  list->SetCommaText(u"c,a,b");
  (onChanging ? list->OnChanging : list->OnChange) = std::move(handler);
  return list;
}

// A new list of the kind, sorted or not.
TStrings* ListOf(TListKind kind, bool sorted, bool onChanging, TStringList::TChangeEvent handler) {
  // The caller gets a raw pointer and must see to its deletion. The sorted flag has no effect on
  // this kind.
  if (kind == lkOwnLines) return Filled(new TOwnLines, onChanging, std::move(handler));
  auto* list = new TStringList;
  // Set before filling, so that c, a, b is held as a, b, c and no sorting is left for the case
  // under test.
  list->SetSorted(sorted);
  return Filled(list, onChanging, std::move(handler));
}

// An unchecked cast, valid only for cases of kind lkStringList.
TStringList& Stored(TStrings& list) { return static_cast<TStringList&>(list); }

// A list's OnChanging or OnChange may free the list: what fired it leaves the list alone
// afterwards. Run under ASan.
TEST(StringList, EitherChangeEventMayFreeTheList) {
  // Change has to fire both events for its case to pass. The reference it receives dangles once
  // the handler has run, so it must not use the list after its call.
  struct TCase {
    const char* Name;
    std::function<void(TStrings&)> Change;
    bool Sorted = false;
    TListKind Kind = lkStringList;
  };
  const TCase cases[] = {
      {"Add", [](TStrings& l) { l.Add(u"d"); }},
      {"Put", [](TStrings& l) { l.Put(0, u"d"); }},
      {"PutObject", [](TStrings& l) { l.PutObject(0, &l); }},
      {"InsertObject", [](TStrings& l) { l.InsertObject(1, u"d", &l); }},
      {"Delete", [](TStrings& l) { l.Delete(0); }},
      {"Clear", [](TStrings& l) { l.Clear(); }},
      {"SetText", [](TStrings& l) { l.SetText(u"x\ny"); }},
      {"SortedAdd", [](TStrings& l) { l.Add(u"d"); }, true},
      {"Sort", [](TStrings& l) { Stored(l).Sort(); }},
      {"SetSorted", [](TStrings& l) { Stored(l).SetSorted(true); }},
      {"SetCaseSensitive", [](TStrings& l) { Stored(l).SetCaseSensitive(true); }, true},
      {"Exchange", [](TStrings& l) { l.Exchange(0, 1); }},
      {"Move", [](TStrings& l) { l.Move(0, 2); }},
      {"SetCommaText", [](TStrings& l) { l.SetCommaText(u"x,y"); }},
      {"SetValues", [](TStrings& l) { l.SetValues(u"b", u"1"); }},
      {"Assign",
       [](TStrings& l) {
         // The source list is a local of the case, so it outlives the target that is deleted
         // during the call.
         TStringList other;
         other.SetCommaText(u"x,y");
         l.Assign(other);
       }},
      {"AddStrings",
       [](TStrings& l) {
         TStringList other;
         other.SetCommaText(u"x,y");
         l.AddStrings(other);
       }},
      {"PutOwnLines", [](TStrings& l) { l.Put(0, u"d"); }, false, lkOwnLines},
      {"AddObjectOwnLines", [](TStrings& l) { l.AddObject(u"d", &l); }, false, lkOwnLines},
  };
  for (bool onChanging : {true, false})
    for (const TCase& c : cases) {
      TStrings* list = nullptr;
      // The handler captures the pointer variable by reference and sets it to null after deleting.
      // That null is the proof that the event fired, and it keeps a second event from deleting the
      // list again.
      list = ListOf(c.Kind, c.Sorted, onChanging, [&list](TPersistent*) {
        delete list;
        list = nullptr;
      });
      c.Change(*list);
      EXPECT_EQ(list, nullptr) << c.Name << (onChanging ? " OnChanging" : " OnChange");
      // Frees the list if the event never fired, and does nothing on null.
      delete list;
    }
}

class StringListFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "strlistXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + FDir + "'").c_str()); }
  String Write(const std::string& bytes) {
    const String name = Utf8ToString(FDir + "/list.txt");
    // The same file name is used each time, and fmCreate replaces what an earlier call wrote.
    TFileStream(name, fmCreate).WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return name;
  }
  // Returns the bytes undecoded, so that byte-order marks and line breaks can be compared as well.
  std::string Read(const String& name) {
    TFileStream stream(name, fmOpenRead);
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
  }
  std::string FDir;
};

TEST_F(StringListFileTest, LoadHonoursByteOrderMarksAndSaveKeepsTheEncoding) {
  const kes_test::TPinnedDesktop english;
  // The ANSI row takes E9 and 80 as e-acute and the euro sign, as Windows-1252 does. The UTF-16
  // rows give their lengths because they contain NUL bytes: a 2-byte mark and seven 2-byte units
  // make 16. The literals are split after the marks because "caf" would be read as more hex
  // digits.
  const struct {
    std::string bytes;
    TTextEncoding encoding;
  } cases[] = {
      {"caf\xE9\r\n\x80", teAnsi},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9\r\n\xE2\x82\xAC",
       teUtf8},
      {std::string("\xFF\xFE"
                   "c\0a\0f\0\xE9\0\r\0\n\0\xAC\x20",
                   16),
       teUtf16LE},
      {std::string("\xFE\xFF\0c\0a\0f\0\xE9\0\n\x20\xAC", 14), teUtf16BE},
  };
  for (const auto& c : cases) {
    const String name = Write(c.bytes);
    TStringList list;
    list.LoadFromFile(name);
    EXPECT_EQ(Joined(list), u"caf\u00e9|\u20ac") << int(c.encoding);
    EXPECT_EQ(list.Encoding(), c.encoding);
    list.SaveToFile(name);
    TStringList again;
    again.LoadFromFile(name);
    EXPECT_TRUE(again.Equals(list));
    EXPECT_EQ(again.Encoding(), c.encoding);
  }
  TStringList list;
  list.SetText(u"caf\u00e9");
  // Creates an empty file just to have a name to save to.
  const String name = Write("");
  list.SaveToFile(name);
  EXPECT_EQ(Read(name), "caf\xE9\r\n");
  list.Add(u"\u0159");  // the ANSI code page lacks it: UTF-8 keeps it
  list.SaveToFile(name);
  EXPECT_EQ(Read(name),
            "\xEF\xBB\xBF"
            "caf\xC3\xA9\r\n\xC5\x99\r\n");
  // Plain ASCII would fit the ANSI code page, yet asking for teUtf8 still writes the mark, and the
  // lone LF is saved as CR LF.
  list.SetText(u"a\nb");
  list.SaveToFile(name, teUtf8);
  EXPECT_EQ(Read(name),
            "\xEF\xBB\xBF"
            "a\r\nb\r\n");
  EXPECT_THROW(list.LoadFromFile(Utf8ToString(FDir + "/missing")), EFOpenError);
}

// UTF-8 another program wrote without a byte-order mark, read and saved again unchanged.
TEST_F(StringListFileTest, Utf8WithoutAMarkComesBackByteForByte) {
  // The d is written as \x64 because a plain d would be read as part of the hex escape before it.
  const std::string czech = "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\n\xC3\x9Dlek \xC3\x81\x64\xC3\xA1m \xC3\x8Dva\n";
  // The second text uses CR LF and opens with an ASCII line, so its first accented letter comes on
  // line two.
  for (const std::string& bytes : {czech, std::string("a\r\n") + czech.substr(0, czech.find('\n')) + "\r\n"}) {
    const String name = Write(bytes);
    TStringList list;
    list.LoadFromFile(name);
    // Checks the decoded letters themselves, since matching bytes after saving would not show that
    // the text was read as UTF-8.
    EXPECT_EQ(list.Get(list.Count() - 1).substr(0, 3), bytes[0] == 'a' ? u"\u017Elu" : u"\u00DDle");
    list.SaveToFile(name);
    // The first text has bare LF breaks, so its breaks must survive too, although Text() joins
    // with CR LF.
    EXPECT_EQ(Read(name), bytes);
  }
}

TEST(StringList, StreamsAsTheStringsProperty) {
  TStringList source;
  source.SetText(u"first\nsecond line\n\u010d");
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteProperties(source);
  // The loop below reads until it meets this end mark, which WriteProperties leaves to its caller.
  writer.WriteListEnd();
  stream.SetPosition(0);
  TReader reader(stream);
  TStringList target;
  // Reading has to replace this item, not add to it, for the lists to be equal.
  target.Add(u"old");
  while (!reader.EndOfList()) reader.ReadProperty(target);
  EXPECT_TRUE(target.Equals(source));

  TMemoryStream empty;
  TWriter emptyWriter(empty);
  TStringList none;
  emptyWriter.WriteProperties(none);
  EXPECT_EQ(empty.Size(), 0);  // an empty list stores nothing
}

}  // namespace
