#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/MessageLoop.h"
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

// The memo's window text, as another program asking the window reads it.
String WindowTextOf(TMemo& memo) {
  String text(static_cast<size_t>(SendMessage(memo.Handle(), WM_GETTEXTLENGTH, 0, 0)) + 1, u'\0');
  text.resize(
      static_cast<size_t>(SendMessage(memo.Handle(), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Lines added between other changes of the text and its lines: the text, the lines, the window's
// text and what the widget shows (a key typed at the end lands after the last line) all agree.
TEST_F(StdControls, LinesAddedAmongOtherChangesKeepTextLinesAndWindowAlike) {
  struct TCase {
    const char* name;
    std::function<void(TMemo&)> change;
    String text;
    std::vector<String> lines;
  };
  const TCase cases[] = {
      {"added to an empty memo",
       [](TMemo& m) {
         m.Lines()->Add(u"a");
         m.Lines()->Add(u"b");
       },
       u"a\r\nb\r\n",
       {u"a", u"b"}},
      {"added after text set in code",
       [](TMemo& m) {
         m.SetText(u"x\ny");
         m.Lines()->Add(u"z");
       },
       u"x\r\ny\r\nz",
       {u"x", u"y", u"z"}},
      {"text set between lines added",
       [](TMemo& m) {
         m.Lines()->Add(u"a");
         m.SetText(u"q");
         m.Lines()->Add(u"r");
       },
       u"q\r\nr",
       {u"q", u"r"}},
      {"a line replaced between lines added",
       [](TMemo& m) {
         m.Lines()->Add(u"a");
         m.Lines()->Add(u"b");
         m.Lines()->SetStrings(0, u"A");
         m.Lines()->Add(u"c");
       },
       u"A\r\nb\r\nc\r\n",
       {u"A", u"b", u"c"}},
      {"added after the last line deleted",
       [](TMemo& m) {
         m.Lines()->Add(u"a");
         m.Lines()->Add(u"b");
         m.Lines()->Delete(1);
         m.Lines()->Add(u"c");
       },
       u"a\r\nc\r\n",
       {u"a", u"c"}},
      {"added after an update",
       [](TMemo& m) {
         m.Lines()->BeginUpdate();
         m.Lines()->Add(u"a");
         m.Lines()->Add(u"b");
         m.Lines()->EndUpdate();
         m.Lines()->Add(u"c");
       },
       u"a\r\nb\r\nc\r\n",
       {u"a", u"b", u"c"}},
      {"added after cleared",
       [](TMemo& m) {
         m.Lines()->Add(u"a");
         m.Lines()->Clear();
         m.Lines()->Add(u"b");
       },
       u"b\r\n",
       {u"b"}},
      {"added after typing, then the person undoes",
       [](TMemo& m) {
         Type(u"ab");
         m.Lines()->Add(u"log");
         InputKey('Z', TShiftState{ssCtrl});
         Pump();
       },
       u"ab\r\nlog",
       {u"ab", u"log"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* memo = Place<TMemo>(10, 10, 200, 100);
    Focus(*memo);
    c.change(*memo);
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(LinesOf(*memo), c.lines);
    EXPECT_EQ(WindowTextOf(*memo), c.text);
    memo->SetSelStart(static_cast<int>(c.text.size()));
    Type(u"!");
    EXPECT_EQ(memo->Text(), c.text + u"!");
    delete memo;
  }
}

// A line added sends the memo's window no copy of the whole text, however long the text: a log
// window of thousands of lines takes each new line at the cost of that line.
TEST_F(StdControls, ALineAddedSendsTheWindowNoCopyOfTheWholeText) {
  auto* memo = Place<TMemo>(10, 10, 200, 100);
  memo->SetText(u"first");
  int wholeTexts = 0;
  const TWndMethod kept = memo->WindowProc();
  memo->SetWindowProc([&wholeTexts, kept](TMessage& message) {
    if (message.Msg == WM_SETTEXT) ++wholeTexts;
    kept(message);
  });
  for (int i = 0; i < 100; ++i) memo->Lines()->Add(u"line " + Utf8ToString(std::to_string(i)));
  EXPECT_EQ(wholeTexts, 0);
  EXPECT_EQ(memo->Lines()->Count(), 101);
  EXPECT_EQ(memo->Lines()->Strings(100), u"line 99");
  memo->SetWindowProc(kept);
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

// The memo's OnChange, fired by a change to its lines, frees the memo or the form: the change
// leaves what went alone. Run under ASan.
TEST_F(StdControls, MemoLinesChangedMayHaveOnChangeFreeTheMemoOrTheForm) {
  struct TCase {
    const char* name;
    std::function<void(TStrings&)> change;
  };
  const TCase cases[] = {
      {"added", [](TStrings& l) { l.Add(u"x"); }},
      {"inserted", [](TStrings& l) { l.InsertObject(0, u"x", nullptr); }},
      {"replaced", [](TStrings& l) { l.SetStrings(0, u"x"); }},
      {"deleted", [](TStrings& l) { l.Delete(0); }},
      {"cleared", [](TStrings& l) { l.Clear(); }},
      {"moved", [](TStrings& l) { l.Move(0, 1); }},
      {"text set", [](TStrings& l) { l.SetText(u"x\ny"); }},
      {"loaded",
       [](TStrings& l) {
         TBytesStream stream(TBytes{'x', '\n', 'y'});
         l.LoadFromStream(stream);
       }},
  };
  for (const bool freesForm : {false, true})
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (freesForm ? ", frees the form" : ", frees the memo"));
      if (!Form) SetUp();
      auto* memo = Place<TMemo>(10, 10, 200, 100);
      Focus(*memo);
      Type(u"a|b");
      bool freed = false;
      memo->OnChange = [&, memo, freesForm](TPersistent*) {
        if (std::exchange(freed, true)) return;
        if (freesForm) Form.reset();
        else delete memo;
      };
      c.change(*memo->Lines());
      Pump();
      EXPECT_TRUE(freed);
    }
}

}  // namespace
