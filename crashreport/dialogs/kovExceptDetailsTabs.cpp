/*
 * Maps a report to tabs and a selected tab back to its text and formatter. WantedTabs lists the
 * captions, PlanTabs merges them into the existing ones, TabContent finds the text and
 * PrepareTabView picks the formatter. They share one numbering: index 0 is the header, 1 the
 * stacks, and later ones the other sections. Section 0 and the sections straight after it with a
 * "$" in their names share the stack tab. A leak report has no header tab, so its selection is
 * shifted by one.
 */
#include "crashreport/dialogs/kovExceptDetailsTabs.h"

#include <algorithm>

namespace {

bool HasDollar(const String& name) { return name.find(u'$') != String::npos; }

const String& SectionName(const TDetailsReport& report, size_t index) {
  // Static, so that the returned reference stays valid when there is no such section.
  static const String none;
  return index < report.sections.size() ? report.sections[index].first : none;
}

String ShortCaption(const String& name) {
  if (name == u"cpu registers") return u"cpu regs";
  if (name == u"disassembling") return u"disasm";
  return name;
}

String HeaderText(const TDetailsReport& report) {
  String text;
  for (const auto& [name, value] : report.header) text += (text.empty() ? u"" : u"\r\n") + name + u"\t" + value;
  return text;
}

// Joins the thread sections with the separator SplitStackPieces searches for, then strips the
// first four characters, the leading line breaks. The count is at least 1 even without sections,
// hence the second bound in the loop.
String ThreadStacksText(const TDetailsReport& report) {
  String text;
  const size_t threads = static_cast<size_t>(ThreadSectionCount(report));
  for (size_t i = 0; i < threads && i < report.sections.size(); ++i) {
    text += u"\r\n\r\n>> " + report.sections[i].first + u"\r\n" + report.sections[i].second;
  }
  return text.substr(std::min<size_t>(4, text.size()));
}

using TFormatter = void (*)(TDetailsView&, const String&);

// The order decides: notices at the start of the text win over the tab, and "memory dump" comes
// before index 1 because a leak report can have its dump there. Names are the full section names,
// not the short captions.
TFormatter SectionFormatter(const TTabContent& content) {
  if (StartsWithNoCase(content.text, 0, u">> will be")) return PrepareAutoView;
  if (StartsWithNoCase(content.text, 0, u">> internal")) return PrepareCallStackView;
  if (content.index == 0) return PrepareGeneralView;
  if (content.section == u"memory dump") return PrepareDumpView;
  if (content.index == 1) return PrepareCallStackView;
  const std::pair<const char16_t*, TFormatter> byName[] = {{u"modules", PrepareModulesView},
                                                           {u"cpu registers", PrepareRegistersView},
                                                           {u"stack dump", PrepareDumpView},
                                                           {u"processes", PrepareProcessesView},
                                                           {u"disassembling", PrepareDisassemblyView}};
  for (const auto& [name, formatter] : byName) {
    if (content.section == name) return formatter;
  }
  return PrepareAutoView;
}

}  // namespace

bool IsLeakReport(const TDetailsReport& report) {
  return !report.header.empty() && report.header.front().first == u"allocation number";
}

std::vector<String> WantedTabs(const TDetailsReport& report) {
  std::vector<String> tabs;
  if (!IsLeakReport(report)) tabs = {u"general", u"call stack"};
  else tabs = {SectionName(report, 0) == u"memory dump" ? u"memory dump" : u"call stack"};
  if (report.sections.size() >= 2 && HasDollar(SectionName(report, 1))) tabs.back() += u's';
  size_t i = 1;
  while (i < report.sections.size() && HasDollar(SectionName(report, i))) ++i;
  // Sections "main $1", "worker $2", "modules" and "cpu registers" give the tabs general, call
  // stacks, modules and cpu regs.
  for (; i < report.sections.size(); ++i) tabs.push_back(ShortCaption(SectionName(report, i)));
  return tabs;
}

// Tabs still wanted keep their present order, and missing ones go in at their wanted index or at
// the end. From general, call stack, modules to general, call stacks, modules, the second tab is
// dropped and its successor inserted at 1.
std::vector<String> PlanTabs(const std::vector<String>& existing, const std::vector<String>& wanted) {
  std::vector<String> tabs = existing;
  for (size_t i = tabs.size(); i-- > 0;) {
    if (std::find(wanted.begin(), wanted.end(), tabs[i]) == wanted.end())
      tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const std::vector<String> kept = tabs;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (std::find(kept.begin(), kept.end(), wanted[i]) != kept.end()) continue;
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(std::min(i, tabs.size())), wanted[i]);
  }
  return tabs;
}

// At least 1, even for an empty report, so that index 1 leads TabContent to section 0.
int32_t ThreadSectionCount(const TDetailsReport& report) {
  int32_t threads = 1;
  for (size_t i = 1; report.sections.size() >= 2 && i < report.sections.size() && HasDollar(SectionName(report, i));
       ++i) {
    ++threads;
  }
  return threads;
}

TTabContent TabContent(const TDetailsReport& report, int32_t selected, bool shuttingDown) {
  TTabContent content;
  if (shuttingDown) return content;
  content.index = selected + (IsLeakReport(report) ? 1 : 0);
  if (content.index == 0) {
    content.text = HeaderText(report);
  } else if (content.index >= 1) {
    const int32_t threads = ThreadSectionCount(report);
    // With two thread sections, tab index 2 leads to section 2, the first one after the threads.
    const size_t section = static_cast<size_t>(std::max(0, content.index + threads - 2));
    content.section = SectionName(report, section);
    // The stack tab gets all threads' sections joined; a memory dump in first place is shown as it
    // is.
    if (content.index == 1 && SectionName(report, 0) != u"memory dump") content.text = ThreadStacksText(report);
    else if (section < report.sections.size()) content.text = report.sections[section].second;
  }
  return content;
}

void PrepareTabView(TDetailsView& view, const TTabContent& content) {
  if (content.index < 0) return;
  SectionFormatter(content)(view, content.text);
}
