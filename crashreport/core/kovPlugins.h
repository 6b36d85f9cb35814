#pragma once
// Report plug-ins: routines registered under a name that give a header line
// or a section of their own. The "Plugins" setting picks which ones a report
// uses, and in which order.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/RtlTypes.h"

class TIKEException;

struct TPluginEntry {
  String name;
  String description;
  std::function<String()> proc;
  std::function<String(const std::shared_ptr<TIKEException>&)> procEx;
  bool ownSection = false;
};

// No duplicate check: a second registration of a name adds a second entry.
void AddReportPlugin(const String& name, const String& description, std::function<String()> proc, bool ownSection);
void AddReportPluginEx(const String& name, const String& description,
                       std::function<String(const std::shared_ptr<TIKEException>&)> proc, bool ownSection);
// The first entry of exactly that name.
void RemoveReportPlugin(const String& name);
// The first entry whose name matches, case ignored below 256.
std::optional<TPluginEntry> FindReportPlugin(const String& name);
String CallReportPlugin(const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception);
// The plug-ins of a report still busy after this long in all are given up: they may wait for a
// lock the crashed code holds.
constexpr std::chrono::seconds kPluginAnswerLimit{2};
// Once that is spent, a plug-in still has this long: one that answers at once is not lost.
constexpr std::chrono::milliseconds kPluginLeastBound{100};
// How a plug-in's call for a report ended.
enum TPluginOutcome : uint8_t { poAnswered, poFailed, poNoAnswer, poEndedProgram };
// Calls the plug-in guarded, on a thread of its own: one that faults, aborts, throws or ends its
// thread has failed; one still busy after the bound (waiting for a lock the crashed code holds, or
// spinning) is given up and left to itself; one that calls exit() or quick_exit() ends only its
// own thread. With no thread to be had it runs on the caller's, ended by a timer at the bound.
// text is the plug-in's only when it answered.
TPluginOutcome CallReportPluginBounded(const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception,
                                       std::chrono::milliseconds bound, String& text);

// The names of a "Plugins" list, empty items dropped.
std::vector<String> SplitPluginList(const String& list);

// The plug-ins of the library: loaded modules, running processes, hardware.
String ListModulesText();
String ListProcessesText();
String ListHardwareText();
struct TProcessEntry {
  uint32_t pid = 0;
  String name;
  String folder;
  uint32_t session = 0;
  String priority;
};
// Name and folder from the program file; a process without one (a kernel
// thread, or one hidden from this user) is named by its command, which may
// hold a "/" of its own, and has no folder.
void NameProcessEntry(TProcessEntry& entry, const String& program, const String& command);
// One line per process; ids zero-padded to the longest, the session column
// only when some session is not 0.
String FormatProcessList(const std::vector<TProcessEntry>& entries);

struct THardwareDevice {
  String className;
  String name;
  String driver;
};
// "+ class" lines, each followed by its "  - device (driver x)" lines, classes
// and devices in ascending order, case ignored for classes.
String FormatHardwareList(std::vector<THardwareDevice> devices);

// Registers the three once; removing them is RemoveReportPlugin by name.
void RegisterLibraryPlugins();
