#include "crashreport/dialogs/kovExceptDetailsViews.h"

#include <gtest/gtest.h>

#include "tests/crashreport/dialogs/DetailsTestText.h"

namespace {

std::vector<std::string> Captions(const TDetailsView& view) {
  std::vector<std::string> captions;
  for (const TColumn& column : view.columns) captions.push_back(Narrow(column.caption));
  return captions;
}

std::vector<String> Repeated(size_t count, const String& line) { return std::vector<String>(count, line); }

struct AutoCase {
  const char* what;
  size_t shortLines;
  size_t longLines;
  bool table;
};

TEST(ExceptDetailsViewsTest, AutoViewMakesATableOnlyOfMostlyShortLines) {
  const AutoCase cases[] = {
      {"5 x 3 < 20", 20, 3, true},
      {"5 x 4 = 20", 20, 4, false},
      {"a single line", 1, 0, false},
      {"two short lines", 2, 0, true},
  };
  for (const AutoCase& c : cases) {
    std::vector<String> lines = Repeated(c.shortLines, u"name  value");
    for (size_t i = 0; i < c.longLines; ++i) lines.push_back(u"name  " + String(81, u'x'));
    TDetailsView view;
    PrepareAutoView(view, Joined(lines));
    EXPECT_EQ(!view.columns.empty() && !view.items.empty(), c.table) << c.what;
  }
}

TEST(ExceptDetailsViewsTest, AutoViewTakesCaptionsFromACaretFirstLine) {
  TDetailsView view;
  PrepareAutoView(view, u"^^name\t size\r\nfirst\t12\r\nsecond\t3");
  EXPECT_TRUE(view.showHeaders);
  EXPECT_FALSE(view.mono);
  EXPECT_EQ(Captions(view), (std::vector<std::string>{"name", "size"}));
  EXPECT_TRUE(view.columns[0].upperCase);
  EXPECT_EQ(view.columns[1].format, 1);
  ASSERT_EQ(view.items.size(), 2u);
  EXPECT_EQ(Narrow(view.items[1].captions), "second\t3");
}

TEST(ExceptDetailsViewsTest, MonoListingKeepsIndentationAndColoursItsRows) {
  TDetailsView view;
  PrepareAutoView(view, u"!- failing\r\n+ added\r\n  - nested\r\n- plain");
  EXPECT_TRUE(view.mono);
  EXPECT_FALSE(view.showHeaders);
  ASSERT_EQ(view.columns.size(), 1u);
  ASSERT_EQ(view.items.size(), 4u);
  const std::vector<std::pair<String, uint32_t>> expected = {{u"- failing", kRedStripe},
                                                             {u"+ added", kBlueStripe},
                                                             {String(1, kNoBreakSpace) + u" - nested", 0},
                                                             {u"- plain", 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(view.items[i].captions, expected[i].first) << i;
    EXPECT_EQ(view.items[i].forceColor, expected[i].second) << i;
  }
}

TEST(ExceptDetailsViewsTest, TextWithOtherFirstCharactersIsNotMono) {
  TDetailsView view;
  PrepareAutoView(view, u"+ added\r\n! not first");
  EXPECT_FALSE(view.mono);
}

struct ProcessCase {
  std::vector<String> lines;
  std::vector<std::string> captions;
};

TEST(ExceptDetailsViewsTest, ProcessesViewNamesColumnsByTheirCount) {
  const ProcessCase cases[] = {
      {{u"0004 system.exe normal c:\\system", u"0108 other.exe  high   c:\\other", u"0200 third.exe  idle   c:\\third"},
       {"id", "file name", "priority", "path"}},
      {{u"0004 system.exe 0 normal c:\\system", u"0108 other.exe  1 high   c:\\other",
        u"0200 third.exe  1 idle   c:\\third"},
       {"id", "file name", "session", "priority", "path"}},
      {{u"0004 system.exe 12 40 normal c:\\system", u"0108 other.exe  13 41 high   c:\\other",
        u"0200 third.exe  14 42 idle   c:\\third"},
       {"id", "file name", "gdi objects", "user objects", "priority", "path"}},
      {{u"0004 system.exe 0 12 40 normal c:\\system", u"0108 other.exe  1 13 41 high   c:\\other",
        u"0200 third.exe  1 14 42 idle   c:\\third"},
       {"id", "file name", "session", "gdi objects", "user objects", "priority", "path"}},
      {{u"0004 system.exe", u"0108 other.exe", u"0200 third.exe"}, {}},
  };
  for (const ProcessCase& c : cases) {
    TDetailsView view;
    PrepareProcessesView(view, Joined(c.lines));
    EXPECT_EQ(Captions(view), c.captions) << Narrow(c.lines[0]);
    if (c.captions.empty()) continue;
    ASSERT_EQ(view.items.size(), 3u);
    EXPECT_TRUE(view.columns[0].upperCase);
    EXPECT_EQ(Cells(view.items[1].captions).size(), c.captions.size());
  }
}

TEST(ExceptDetailsViewsTest, FixedLayoutsCutTheirLines) {
  TDetailsView registers;
  PrepareRegistersView(registers, u"EAX = 00401000\r\nEBX = 00000001\r\nECX = 0012FF88");
  EXPECT_TRUE(registers.mono);
  EXPECT_EQ(Cells(registers.items[0].captions), (std::vector<String>{u"EAX", u"00401000"}));

  TDetailsView dump;
  PrepareDumpView(dump, u"0012FF80  00 01 02 03 04 05 06 07 - 08 09 0A 0B 0C 0D 0E 0F  ................");
  EXPECT_EQ(Captions(dump), (std::vector<std::string>{"address", "data - hexadecimal", "data - chars"}));
  EXPECT_EQ(
      Cells(dump.items[0].captions),
      (std::vector<String>{u"0012FF80", u"00 01 02 03 04 05 06 07 - 08 09 0A 0B 0C 0D 0E 0F", u"................"}));

  TDetailsView modules;
  PrepareModulesView(modules,
                     u"00400000 project1.exe 1.0.0.0 c:\\app\\project1.exe\r\n"
                     u"7c800000 kernel32.dll 5.1.2.0 c:\\windows\\kernel32.dll\r\n"
                     u"7c900000 ntdll.dll    5.1.2.0 c:\\windows\\ntdll.dll");
  EXPECT_FALSE(modules.mono);
  EXPECT_EQ(modules.columns[2].format, 1);
  EXPECT_EQ(Cells(modules.items[1].captions),
            (std::vector<String>{u"7c800000", u"kernel32.dll", u"5.1.2.0", u"c:\\windows\\kernel32.dll"}));

  TDetailsView general;
  PrepareGeneralView(general, u"date/time\t2026-12-13\r\nversion\t1.0");
  EXPECT_FALSE(general.mono);
  EXPECT_EQ(Cells(general.items[1].captions), (std::vector<String>{u"version", u"1.0"}));
}

TEST(ExceptDetailsViewsTest, DisassemblyMarksTheCurrentInstruction) {
  const String text = Joined({
      u"00401230      mov eax, [ebx]      ; load",
      u"00401234 12 > call 00405678",
      u"00401239      ret",
      u"; " + String(50, u'-') + u" next",
  });
  TDetailsView view;
  PrepareDisassemblyView(view, text);
  EXPECT_TRUE(view.mono);
  EXPECT_EQ(Captions(view), (std::vector<std::string>{"address", "line", "asm code", "comments"}));
  ASSERT_EQ(view.items.size(), 4u);
  EXPECT_EQ(view.items[1].forceColor, kCurrentLineColor);
  EXPECT_EQ(view.items[0].forceColor, 0u);
  EXPECT_EQ(view.items[1].captions.find(u'>'), String::npos);
  EXPECT_EQ(Cells(view.items[0].captions),
            (std::vector<String>{u"00401230", u"", String(1, kNoBreakSpace) + u" mov eax, [ebx]", u"; load"}));
  EXPECT_EQ(Cells(view.items[1].captions)[1], u"12");
  EXPECT_EQ(view.items[3].captions, u"; " + String(22, u'-') + u" next") << "a separator comment stays whole";
}

TEST(ExceptDetailsViewsTest, DisassemblyWithoutLineNumbersHasThreeColumns) {
  TDetailsView view;
  PrepareDisassemblyView(view, u"00401234 > call 00405678\r\n00401239   ret");
  EXPECT_EQ(Captions(view), (std::vector<std::string>{"address", "asm code", "comments"}));
  EXPECT_EQ(Cells(view.items[0].captions),
            (std::vector<String>{u"00401234", String(1, kNoBreakSpace) + u" call 00405678"}));
}

}  // namespace
