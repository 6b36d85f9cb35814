/*
 * Exercises the plugin registry and the text layouts of the process and hardware lists. The layout
 * tests feed fixed entries to the formatting functions, so column widths and sort order can be
 * compared exactly; the last test reads the live system and merely looks for this program's name.
 * The registry is shared by the process, so the first test removes what it adds.
 */
#include <gtest/gtest.h>

#include "crashreport/core/kovPlugins.h"

TEST(PluginsTest, RegistrationAndLookup) {
  AddReportPlugin(
      u"x", u"first", [] { return String(u"1"); }, false);
  AddReportPlugin(
      u"x", u"second", [] { return String(u"2"); }, false);
  RemoveReportPlugin(u"X");  // exact names only
  // Two plugins share the name and one removal takes away the one registered first, leaving the
  // second to be found. Lookup ignores case, unlike removal.
  RemoveReportPlugin(u"x");
  auto found = FindReportPlugin(u"X");
  ASSERT_TRUE(found);
  EXPECT_EQ(CallReportPlugin(*found, nullptr), u"2");
  RemoveReportPlugin(u"x");
  EXPECT_FALSE(FindReportPlugin(u"x"));
  // Empty entries between separators are dropped.
  EXPECT_EQ(SplitPluginList(u"modules||hardware"), (std::vector<String>{u"modules", u"hardware"}));
}

TEST(PluginsTest, ProcessListColumns) {
  std::vector<TProcessEntry> entries = {{4, u"init", u"/sbin", 0, u"normal"},
                                        {0x1a0, u"kes", u"/opt/kes", 0, u"below normal"},
                                        {0x10c4, u"sh", u"/bin", 0, u""}};
  // Ids are padded to the widest one, 10c4, and the session column is left out while every session
  // is 0.
  EXPECT_EQ(FormatProcessList(entries),
            u"0004 init normal       /sbin\r\n"
            u"01a0 kes  below normal /opt/kes\r\n"
            u"10c4 sh                /bin");
  // One session other than 0 brings the column in for all rows, padded to the width of 12.
  entries[1].session = 12;
  EXPECT_EQ(FormatProcessList(entries).substr(0, 24), u"0004 init 0  normal     ");
}

TEST(PluginsTest, KernelThreadNamesStayInTheNameColumn) {
  struct TNameCase {
    const char16_t *program, *command, *name, *folder;
  };
  const TNameCase cases[] = {
      {u"/usr/bin/bash", u"bash", u"bash", u"/usr/bin"},
      {u"", u"kworker/0:1-events", u"kworker/0:1-events", u""},
      {u"", u"ksoftirqd/3", u"ksoftirqd/3", u""},
  };
  std::vector<TProcessEntry> entries;
  for (const TNameCase& c : cases) {
    TProcessEntry entry{uint32_t(entries.size() + 1), {}, {}, 0, u"normal"};
    // With a program path the name is its last part and the folder the rest. Without one the
    // command is taken whole, so the slash in kworker/0:1-events does not split it.
    NameProcessEntry(entry, c.program, c.command);
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.folder, c.folder);
    entries.push_back(entry);
  }
  EXPECT_EQ(FormatProcessList(entries),
            u"1 bash               normal /usr/bin\r\n"
            u"2 kworker/0:1-events normal \r\n"
            u"3 ksoftirqd/3        normal ");
}

TEST(PluginsTest, HardwareListIsSortedByClassAndDevice) {
  // The entries arrive unsorted; classes are grouped and devices ordered within them, and an empty
  // driver leaves out the bracketed part.
  EXPECT_EQ(FormatHardwareList({{u"net", u"eth1", u"e1000"}, {u"Block", u"sda", u""}, {u"net", u"eth0", u"e1000"}}),
            u"+ Block\r\n  - sda\r\n+ net\r\n  - eth0 (driver e1000)\r\n  - eth1 (driver e1000)");
  EXPECT_EQ(FormatHardwareList({}), u"");
}

TEST(PluginsTest, LiveListsNameThisProgram) {
  // The name has 17 characters, more than the 15 the kernel keeps as a thread's command name, so
  // finding it whole means it was not taken from there.
  EXPECT_NE(ListModulesText().find(u"crashreport_tests"), String::npos);
  EXPECT_NE(ListProcessesText().find(u"crashreport_tests"), String::npos);
}
