#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

std::vector<String> LinesOf(const TMemo& memo) {
  std::vector<String> lines;
  for (int i = 0; i < memo.Lines()->Count(); ++i) lines.push_back(memo.Lines()->Strings(i));
  return lines;
}

// Keys typed into a memo; "|" stands for Enter.
void Type(const String& keys) {
  for (char16_t key : keys) {
    if (key == u'|') InputKey(VK_RETURN);
    else InputText(String(1, key));
  }
}

// A memo's text is what the user typed, its line breaks as CR LF; its lines read that text,
// and the lines' own text ends every line with CR LF.
TEST_F(StdControls, TypedMemoTextIsWhatWasTyped) {
  struct TCase {
    String keys;
    String text;
    std::vector<String> lines;
    String linesText;
  };
  const TCase cases[] = {
      {u"KK", u"KK", {u"KK"}, u"KK\r\n"},
      {u"K|K", u"K\r\nK", {u"K", u"K"}, u"K\r\nK\r\n"},
      {u"KK|", u"KK\r\n", {u"KK"}, u"KK\r\n"},
      {u"a||", u"a\r\n\r\n", {u"a", u""}, u"a\r\n\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.keys));
    auto* memo = Place<TMemo>(10, 10, 200, 100);
    Focus(*memo);
    Type(c.keys);
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(LinesOf(*memo), c.lines);
    EXPECT_EQ(memo->Lines()->Text(), c.linesText);
    delete memo;
  }
}

// Lines change the memo's text where the text says: a new last line ends with a break
// unless it follows a last line without one.
TEST_F(StdControls, MemoLinesWriteThroughItsText) {
  struct TCase {
    const char* name;
    String typed;
    std::function<void(TStrings&)> change;
    String text;
  };
  const TCase cases[] = {
      {"two added", u"",
       [](TStrings& l) {
         l.Add(u"first");
         l.Add(u"second");
       },
       u"first\r\nsecond\r\n"},
      {"added after typed", u"KK", [](TStrings& l) { l.Add(u"x"); }, u"KK\r\nx"},
      {"added after a typed break", u"KK|", [](TStrings& l) { l.Add(u"x"); }, u"KK\r\nx\r\n"},
      {"inserted first", u"a|b", [](TStrings& l) { l.Insert(0, u"z"); }, u"z\r\na\r\nb"},
      {"last replaced", u"a|b", [](TStrings& l) { l.SetStrings(1, u"B"); }, u"a\r\nB"},
      {"first deleted", u"a|b", [](TStrings& l) { l.Delete(0); }, u"b"},
      {"cleared", u"a|b", [](TStrings& l) { l.Clear(); }, u""},
      {"added, then the last deleted", u"a",
       [](TStrings& l) {
         l.Add(u"x");
         l.Add(u"y\nz");
         l.Delete(l.Count() - 1);
       },
       u"a\r\nx\r\ny\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* memo = Place<TMemo>(10, 10, 200, 100);
    Focus(*memo);
    Type(c.typed);
    c.change(*memo->Lines());
    EXPECT_EQ(memo->Text(), c.text);
    delete memo;
  }
}

// Lines added one by one go after the shown text, as the widget shows them; the caret stays where
// the person left it, and what they type goes there.
TEST_F(StdControls, LinesAddedLeaveTheCaretWhereItWas) {
  auto* memo = Place<TMemo>(10, 10, 200, 100);
  Focus(*memo);
  Type(u"ab|cd|");
  memo->SetSelStart(1);
  for (const String line : {u"one", u"two", u"three"}) memo->Lines()->Add(line);
  EXPECT_EQ(memo->SelStart(), 1);
  EXPECT_EQ(memo->Lines()->Count(), 5);
  Type(u"X");
  EXPECT_EQ(memo->Text(), u"aXb\r\ncd\r\none\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(LinesOf(*memo), (std::vector<String>{u"aXb", u"cd", u"one", u"two", u"three"}));
  delete memo;
}

// Text set in code is kept as set, each break as CR LF; a break at the end makes no empty line.
TEST_F(StdControls, MemoTextSetInCodeReadsAsLines) {
  struct TCase {
    String set;
    String text;
    std::vector<String> lines;
  };
  const TCase cases[] = {
      {u"a\r\nb", u"a\r\nb", {u"a", u"b"}},
      {u"KK", u"KK", {u"KK"}},
      {u"KK\r\n", u"KK\r\n", {u"KK"}},
      {u"a\r\n\r\n", u"a\r\n\r\n", {u"a", u""}},
      {u"a\nb\rc", u"a\r\nb\r\nc", {u"a", u"b", u"c"}},
      {u"", u"", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.set));
    auto* memo = Place<TMemo>(10, 10, 200, 100);
    memo->SetText(c.set);
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(LinesOf(*memo), c.lines);
    delete memo;
  }
}

// The selection counts each line break as the two characters it is in the text, so a
// selection set in code covers the characters of the text it names.
TEST_F(StdControls, MemoSelectionCountsBreaksAsInItsText) {
  auto* memo = Place<TMemo>(10, 10, 200, 100);
  Focus(*memo);
  Type(u"ab|cd");
  EXPECT_EQ(memo->SelStart(), 6);
  memo->SetSelStart(4);
  memo->SetSelLength(2);
  EXPECT_EQ(memo->SelText(), u"cd");
  Type(u"X");
  EXPECT_EQ(memo->Text(), u"ab\r\nX");
  memo->SelectAll();
  EXPECT_EQ(memo->SelText(), u"ab\r\nX");
  delete memo;
}

}  // namespace
