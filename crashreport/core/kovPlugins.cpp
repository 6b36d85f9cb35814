#include "crashreport/core/kovPlugins.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "crashreport/foundation/kovStrings.h"

namespace {

std::mutex gPluginsLock;
// Never destroyed: the handling may run from static destructors after main, when
// the library's objects would otherwise be gone.
std::vector<TPluginEntry>& Plugins() {
  static auto* entries = new std::vector<TPluginEntry>;
  return *entries;
}

}  // namespace

void AddReportPlugin(const String& name, const String& description, std::function<String()> proc, bool ownSection) {
  std::lock_guard lock(gPluginsLock);
  Plugins().push_back(TPluginEntry{name, description, std::move(proc), nullptr, ownSection});
}

void AddReportPluginEx(const String& name, const String& description,
                       std::function<String(const std::shared_ptr<TIKEException>&)> proc, bool ownSection) {
  std::lock_guard lock(gPluginsLock);
  Plugins().push_back(TPluginEntry{name, description, nullptr, std::move(proc), ownSection});
}

void RemoveReportPlugin(const String& name) {
  std::lock_guard lock(gPluginsLock);
  auto found = std::find_if(Plugins().begin(), Plugins().end(), [&](const TPluginEntry& p) { return p.name == name; });
  if (found != Plugins().end()) Plugins().erase(found);
}

std::optional<TPluginEntry> FindReportPlugin(const String& name) {
  std::lock_guard lock(gPluginsLock);
  for (const TPluginEntry& plugin : Plugins())
    if (EqualsNoCaseW(plugin.name, name)) return plugin;
  return std::nullopt;
}

String CallReportPlugin(const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception) {
  if (plugin.proc) return plugin.proc();
  return plugin.procEx ? plugin.procEx(exception) : String();
}

void RegisterLibraryPlugins() {
  static std::once_flag once;
  std::call_once(once, [] {
    AddReportPlugin(u"modules", u"list of loaded modules", ListModulesText, true);
    AddReportPlugin(u"processes", u"list of running processes", ListProcessesText, true);
    AddReportPlugin(u"hardware", u"list of installed hardware", ListHardwareText, true);
  });
}

std::vector<String> SplitPluginList(const String& list) {
  std::vector<String> names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(u'|', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}
