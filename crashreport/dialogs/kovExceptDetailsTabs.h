#pragma once
// Which tabs the details views show for a report, and what each tab holds.
#include <utility>
#include <vector>

#include "crashreport/dialogs/kovExceptDetailsViews.h"

struct TDetailsReport {
  std::vector<std::pair<String, String>> header;    // name, value
  std::vector<std::pair<String, String>> sections;  // name, text
};

bool IsLeakReport(const TDetailsReport& report);
std::vector<String> WantedTabs(const TDetailsReport& report);
// The tabs after the unwanted ones are deleted and the missing ones inserted at their places.
std::vector<String> PlanTabs(const std::vector<String>& existing, const std::vector<String>& wanted);
// The thread sections shown together on the call-stack page.
int32_t ThreadSectionCount(const TDetailsReport& report);

struct TTabContent {
  int32_t index = -1;  // 0 is always "general", 1 the call stacks; -1 while shutting down
  String section;      // name of the section shown
  String text;
};
TTabContent TabContent(const TDetailsReport& report, int32_t selected, bool shuttingDown);
// Fills the view by the formatter for the content.
void PrepareTabView(TDetailsView& view, const TTabContent& content);
