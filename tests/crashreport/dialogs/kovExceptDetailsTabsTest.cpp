#include "crashreport/dialogs/kovExceptDetailsTabs.h"

#include <gtest/gtest.h>

#include "tests/crashreport/dialogs/DetailsTestText.h"

namespace {

std::vector<std::string> Narrowed(const std::vector<String>& texts) {
  std::vector<std::string> narrow;
  for (const String& text : texts) narrow.push_back(Narrow(text));
  return narrow;
}

TDetailsReport Report(std::vector<String> sectionNames, const String& firstHeader = u"date/time") {
  TDetailsReport report;
  report.header = {{firstHeader, u"1"}, {u"version", u"1.0"}};
  for (const String& name : sectionNames) report.sections.emplace_back(name, u"text of " + name);
  return report;
}

struct TabsCase {
  const char* what;
  TDetailsReport report;
  std::vector<std::string> tabs;
};

TEST(ExceptDetailsTabsTest, WantedTabsFollowTheSections) {
  const TabsCase cases[] = {
      {"one thread and further sections",
       Report({u"main ($1a)", u"modules", u"cpu registers", u"disassembling"}),
       {"general", "call stack", "modules", "cpu regs", "disasm"}},
      {"three threads share one page",
       Report({u"main ($1a)", u"worker ($2b)", u"timer ($3c)", u"processes"}),
       {"general", "call stacks", "processes"}},
      {"a leak report with a memory dump",
       Report({u"memory dump", u"modules"}, u"allocation number"),
       {"memory dump", "modules"}},
      {"a leak report without one", Report({u"stack", u"modules"}, u"allocation number"), {"call stack", "modules"}},
      {"no sections", Report({}), {"general", "call stack"}},
  };
  for (const TabsCase& c : cases) EXPECT_EQ(Narrowed(WantedTabs(c.report)), c.tabs) << c.what;
}

struct PlanCase {
  std::vector<String> existing;
  std::vector<String> wanted;
  std::vector<std::string> result;
};

TEST(ExceptDetailsTabsTest, PlanTabsKeepsWantedTabsAndInsertsTheOthersInPlace) {
  const PlanCase cases[] = {
      {{}, {u"general", u"call stack"}, {"general", "call stack"}},
      {{u"general", u"call stack", u"old"},
       {u"general", u"call stack", u"modules"},
       {"general", "call stack", "modules"}},
      {{u"modules"}, {u"general", u"call stack", u"modules"}, {"general", "call stack", "modules"}},
      {{u"General", u"call stack"}, {u"general", u"call stack"}, {"general", "call stack"}},
      {{u"general", u"call stack"}, {u"general", u"call stacks"}, {"general", "call stacks"}},
  };
  for (const PlanCase& c : cases) EXPECT_EQ(Narrowed(PlanTabs(c.existing, c.wanted)), c.result);
}

TEST(ExceptDetailsTabsTest, TabContentPicksTheSectionsOfEachTab) {
  const TDetailsReport threads = Report({u"main ($1a)", u"worker ($2b)", u"modules"});
  EXPECT_EQ(Narrow(TabContent(threads, 0, false).text), "date/time\t1\r\nversion\t1.0");
  EXPECT_EQ(Narrow(TabContent(threads, 1, false).text),
            ">> main ($1a)\r\ntext of main ($1a)\r\n\r\n>> worker ($2b)\r\ntext of worker ($2b)");
  const TTabContent modules = TabContent(threads, 2, false);
  EXPECT_EQ(Narrow(modules.section), "modules");
  EXPECT_EQ(Narrow(modules.text), "text of modules");
  EXPECT_EQ(TabContent(threads, 1, true).index, -1);

  const TDetailsReport leak = Report({u"memory dump", u"modules"}, u"allocation number");
  const TTabContent dump = TabContent(leak, 0, false);
  EXPECT_EQ(dump.index, 1) << "a leak report has no general page";
  EXPECT_EQ(Narrow(dump.text), "text of memory dump");
  EXPECT_EQ(Narrow(TabContent(leak, 1, false).section), "modules");
}

TEST(ExceptDetailsTabsTest, FormatterFollowsTheSectionAndItsText) {
  struct Case {
    TTabContent content;
    bool mono;
    std::string firstColumn;
  } const cases[] = {
      {{0, u"", u"a\tb"}, false, "description"},
      {{2, u"memory dump", u"00000000  00"}, true, "address"},
      {{3, u"cpu registers", u"EAX = 1\r\nEBX = 2\r\nECX = 3"}, true, "reg."},
      {{3, u"modules", u"00400000 a.exe 1.0 c:\\a.exe\r\n00500000 b.dll 1.0 c:\\b.dll\r\n00600000 c.dll 1.0 c:\\c.dll"},
       false,
       "handle"},
      {{1, u"main ($1)", u">> INTERNAL error\r\n00401000 a.exe Main"}, false, "address"},
      {{4, u"modules", u">> will be\r\n+ one\r\n- two"}, true, ""},
  };
  for (const Case& c : cases) {
    TDetailsView view;
    PrepareTabView(view, c.content);
    ASSERT_FALSE(view.columns.empty()) << Narrow(c.content.text);
    EXPECT_EQ(view.mono, c.mono) << Narrow(c.content.text);
    EXPECT_EQ(Narrow(view.columns[0].caption), c.firstColumn) << Narrow(c.content.text);
  }
}

}  // namespace
