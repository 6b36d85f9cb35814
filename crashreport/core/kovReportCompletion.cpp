// The report sections of an exception object: prepared at once with
// placeholders, then completed one by one, usually on a thread of their own.
#include <algorithm>
#include <chrono>
#include <system_error>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/core/kovPlugins.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovZip.h"

namespace {

using TPairs = std::vector<std::pair<String, String>>;

// Both texts stand in a section for an answer the plug-in never gave. The 2 seconds is typed out
// here, so a change of kPluginAnswerLimit needs a change of this wording too.
const char16_t kPluginNoAnswerText[] = u">> plugin given up: no answer within 2 seconds";
const char16_t kPluginEndedProgramText[] = u">> plugin given up: it tried to end the program";

// The formatter's own first character is dropped before padding and the $ put back afterwards, so
// the prefix does not count towards the eight digits: 1A comes out as $0000001A.
String Crc(uint32_t value) {
  String hex = FmtHexCardW(value);
  return u"$" + PadTextW(hex.substr(1), 8, u'0');
}

// The plug-in's text is used only for poAnswered. A failed call takes the default branch and shows
// the library's internal error text, so the section says something however the call ended.
String PluginSectionText(const TPluginEntry& plugin, const IKEException& exception, std::chrono::milliseconds bound) {
  String text;
  switch (CallReportPluginBounded(plugin, exception, bound, text)) {
    case poAnswered: return text;
    case poNoAnswer: return kPluginNoAnswerText;
    case poEndedProgram: return kPluginEndedProgramText;
    default: return FormatInternalErrorText(u"plugin");
  }
}

}  // namespace

// The lock covers only the creation of the list. Preparing comes after its release, because a
// completion run in place reaches GetBugReportHeader, which takes the same lock.
IKEFields TIKEException::GetBugReportSections() {
  IKEFields sections;
  {
    std::lock_guard lock(FReportListsLock);
    if (!FBugReportSections) {
      FBugReportSections = std::make_shared<TIKEFields>();
      FBugReportSections->SetExcParent(this);
    }
    sections = FBugReportSections;
  }
  // The exchange lets exactly one caller prepare; another caller at that moment gets the same
  // list, perhaps still unfilled. With FCreateBugReport off the flag is not touched, so a later
  // call can still prepare.
  if (FCreateBugReport && !FSectionsPrepared.exchange(true)) PrepareSections();
  return sections;
}

// Gathers all titles and placeholders in a local list, publishes them together, then starts the
// completion. The order of the calls fixes the order of FThreadStacks, which the completion relies
// on: event thread, its inner levels, then the others.
void TIKEException::PrepareSections() {
  FBugReportSections->AcceptData();
  TPairs pairs;
  pairs.reserve(64);
  const uint32_t mainTid = MainThreadTid();
  const uint32_t crashed = FEvent.crashedThreadId;
  // In a freeze the main thread is the event, whatever thread crashedThreadId names.
  if (FEvent.exceptType == etFrozen) {
    CollectThread(pairs, mainTid, nullptr, 0, true);
  } else {
    CollectThread(pairs, crashed, nullptr, 0, true);
    // Levels count from 1, as 0 marks the outer exception. With two inner exceptions the levels
    // are 1 and 2, and the last one equals inner.size(), which CompleteOtherThreads tests for.
    for (size_t i = 0; i < FEvent.inner.size(); ++i)
      CollectThread(pairs, crashed, &FEvent.inner[i], uint32_t(i + 1), true);
    if (mainTid != crashed) CollectThread(pairs, mainTid, nullptr, 0, false);
  }
  // The main thread has been collected by now in either case, the crashed one only outside a
  // freeze. So in a freeze the crashed thread still has to be let through here.
  if (ListThreads())
    for (uint32_t tid : ListProcessThreads())
      if (tid != mainTid && (tid != crashed || FEvent.exceptType == etFrozen))
        CollectThread(pairs, tid, nullptr, 0, false);
  // Plug-ins without a section of their own are skipped; they give header lines in
  // CollectHeaderLines.
  for (const String& name : SplitPluginList(GetPropStr("Plugins")))
    if (auto plugin = FindReportPlugin(name); plugin && plugin->ownSection)
      pairs.emplace_back(plugin->name, kSectionSoonText);
  if (ShowCpuRegisters() && FEvent.context) pairs.emplace_back(u"cpu registers", kSectionSoonText);
  if (ShowStackDump() && FEvent.context) pairs.emplace_back(u"stack dump", kSectionSoonText);
  if (ShowDisAsm() && ReportServices().disassemble) pairs.emplace_back(u"disassembling", kSectionSoonText);
  {
    TListLock lock(*FBugReportSections);
    for (const auto& [name, text] : pairs) FBugReportSections->SetContent(name, text);
  }
  // This must come last: the completion replaces placeholders by name, and a placeholder written
  // after it had begun could overwrite a finished text.
  StartCompletion();
}

// The completion gets its own thread when FMultiThreadedComplete is set or the caller is the
// handler thread, unless it must be handled in place. Otherwise the call returns only when the
// completion has ended.
void TIKEException::StartCompletion() {
  if (FDontCompleteYet) return;
  const bool ownThread = FMultiThreadedComplete || CurrentThreadTid() == HandlerThreadId();
  if (ownThread && !MustHandleInPlace(250)) {
    try {
      // The thread works on a bare this, so the object has to outlive it.
      FCompleteTh = std::thread([this] {
        FCompleteTid = CurrentThreadTid();
        MarkLibraryThread();
        CompleteBugReport();
        // Set last, and also after an aborted or faulted completion, since CompleteBugReport lets
        // no exception out. It tells only that the thread is through; FComplete tells whether the
        // report was finished.
        FCompletionDone = true;
      });
      return;
    } catch (const std::system_error&) {
      // No thread to be had (the process's allowance used up): completed here instead.
    }
  }
  CompleteBugReport();
}

// Polls every 10 ms, so a limit of 25 ms ends after about 30. A negative limit waits without end.
// The result is false on a timeout and also when the completion stopped early. The thread is not
// joined here.
bool TIKEException::WaitForCompletion(int32_t timeoutMs) {
  // Called on the completion thread itself, for instance from a handler, a wait could never end,
  // so the present state is returned at once.
  if (!FCompleteTh.joinable() || FCompleteTh.get_id() == std::this_thread::get_id()) return FComplete;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!FCompletionDone && (timeoutMs < 0 || std::chrono::steady_clock::now() < deadline))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return FComplete;
}

// Adds one section with a placeholder and, if the thread's state is known, the entry in
// FThreadStacks that ThreadReport later works from. The title links the two: it names the section
// and is kept as threadName.
void TIKEException::CollectThread(TPairs& pairs, uint32_t tid, const TInnerException* inner, uint32_t innerNo,
                                  bool isEvent) {
  uintptr_t creatorAddr = 0;
  uint32_t creatorTid = 0;
  String title = ThreadDisplayName(tid, false, &creatorAddr, &creatorTid);
  if (title.empty()) return;  // one of the library's own threads
  if (innerNo > 0) title += u", inner exception level " + FmtDecCardW(innerNo);
  title += u":";
  try {
    TThreadStack entry;
    entry.tid = tid;
    entry.innerExceptNo = innerNo;
    entry.exceptThread = isEvent;
    const std::exception_ptr& object = inner ? inner->object : FEvent.exceptObject;
    if (inner) {
      entry.innerExceptClass = ExceptClassText(object);
      entry.innerExceptMessage = SentenceMessage(ExceptMessageText(object));
    }
    const bool relAddrs = ShowRelativeAddrs(), relLines = ShowRelativeLines();
    const uint64_t exceptAddr = isEvent ? (inner ? inner->address : FEvent.exceptAddr) : 0;
    // The fallback is put together before the thread is read, so an unreadable thread still gets a
    // section with its exception and location.
    String fallback = inner ? u">> " + entry.innerExceptClass + u", " + entry.innerExceptMessage + u"\r\n" : String();
    fallback += u">> stack not accessible";
    if (isEvent) fallback += u", exception location: \r\n" + FormatStackAddrText(exceptAddr, relAddrs, relLines);
    TThreadState state;
    // The failing thread's state came with its event: no signal asks that thread again.
    const std::optional<TKovContext>& eventContext = inner ? inner->context : FEvent.context;
    if (isEvent && eventContext) {
      state.context = *eventContext;
      state.stackBottom = eventContext->sp;
    } else if (!ReportServices().readThreadState(tid, state)) {
      // No entry goes into FThreadStacks here, so the completion leaves this text as the final
      // one.
      pairs.emplace_back(title, fallback);
      return;
    }
    // Both marks go in before the closing colon: "worker:" becomes "worker <suspended>:" and then
    // "worker <suspended> <priority:5>:".
    if (state.suspended) title.insert(title.size() - 1, u" <suspended>");
    if (state.priority != 0) title.insert(title.size() - 1, u" <priority:" + FmtDecIntW(state.priority) + u">");
    // Taken only after the marks are in. With an earlier title the completion would write to a
    // section of another name and this one would keep its placeholder.
    entry.threadName = title;
    entry.exceptAddr = exceptAddr;
    entry.extException = InheritsFromName(object, u"EExternal");
    entry.bcbTermination = InheritsFromName(object, u"BcbTermination");
    entry.creatorAddr = creatorAddr;
    entry.creatorTid = creatorTid;
    // A prepared stack is the failing thread's; the others are traced live.
    if (isEvent) entry.preparedStack = inner ? inner->preparedStack : FEvent.preparedStack;
    entry.context = isEvent ? (inner ? inner->context : FEvent.context) : state.context;
    entry.stackBottom = state.stackBottom;
    entry.stackTop = state.stackTop;
    entry.ebp = state.context.bp;
    // For the event's thread the stack runs from the stack pointer of the failure to the end of
    // the memory region around it. If that region is not found, stackTop keeps what it had.
    if (isEvent && entry.context) {
      entry.stackBottom = entry.context->sp;
      entry.ebp = entry.context->bp;
      uint64_t end = 0;
      if (FEvent.memory->RegionEnd(entry.stackBottom, end)) entry.stackTop = end;
    } else if (isEvent && FEvent.currentEsp) {
      // Without a context, the stack and frame pointers recorded with the event take the place of
      // the thread's present ones.
      entry.stackBottom = FEvent.currentEsp;
      entry.ebp = FEvent.currentEbp;
    }
    {
      std::lock_guard lock(FSection);
      FThreadStacks.push_back(entry);
    }
    // The exception address is shown at once, so a report read before the trace is done already
    // has the location.
    const String location = exceptAddr ? FormatStackAddrText(exceptAddr, relAddrs, relLines) + u"\r\n" : String();
    pairs.emplace_back(title, location + u">> stack " + kSoonText);
  } catch (...) {
    pairs.emplace_back(title, FormatInternalErrorText(u"GetThreadStack"));
  }
}

// Traces one thread and returns its section text; result also carries the checksums, notes and
// function address the callers need. Exceptions and faults in the trace become an error text, so
// one bad thread does not stop the rest.
String TIKEException::ThreadReport(TThreadStack& entry, bool first, TTraceResult& result) {
  try {
    TThreadState state;
    // A thread other than the event's has run on since it was collected, so its registers and
    // stack bounds are read anew. If that fails, the collected ones are used.
    if (!entry.exceptThread && ReportServices().readThreadState(entry.tid, state)) {
      entry.stackBottom = state.stackBottom;
      entry.stackTop = state.stackTop;
      entry.context = state.context;
      entry.ebp = state.context.bp;
    }
    if (first && FEvent.exceptType != etFrozen && FEvent.context) {
      entry.context = FEvent.context;
      entry.ebp = FEvent.context->bp;
      entry.stackBottom = FEvent.context->sp;
      uint64_t end = 0;
      if (FEvent.memory->RegionEnd(entry.stackBottom, end)) entry.stackTop = end;
    }
    const TReportServices services = ReportServices();
    if (services.traceStack) {
      // The request only borrows: its pointers lead into entry, FEvent and this object, which all
      // stay in place while traceStack runs within this call.
      TTraceRequest request;
      request.tid = entry.tid;
      request.hideUglyItems = HideUglyItems();
      request.showRelativeAddrs = ShowRelativeAddrs();
      request.showRelativeLines = ShowRelativeLines();
      request.dontAddExceptAddr = !entry.exceptThread && entry.exceptAddr == 0;
      request.abort = &FAbortCompleteThread;
      request.preparedStack = &entry.preparedStack;
      request.bcbTermination = entry.bcbTermination;
      request.extException = entry.extException;
      request.exceptThread = entry.exceptThread;
      request.ebp = entry.ebp;
      request.creatorAddr = entry.creatorAddr;
      request.stackBottom = entry.stackBottom;
      request.stackTop = entry.stackTop;
      request.exceptAddr = first ? FEvent.exceptAddr : entry.exceptAddr;
      request.context = entry.context ? &*entry.context : nullptr;
      request.memory = FEvent.memory.get();
      // A trace that faults marks the thread's section; the report goes on.
      if (!RunFaultGuarded([&] { result = services.traceStack(request); }))
        result.text = FormatInternalErrorText(u"GetThreadReport");
    } else {
      result.text = entry.exceptAddr ? FormatStackAddrText(entry.exceptAddr, ShowRelativeAddrs(), ShowRelativeLines())
                                     : String(u">> stack not accessible");
    }
    String text = result.text;
    if (entry.innerExceptNo > 0)
      text = u">> " + entry.innerExceptClass + u", " + entry.innerExceptMessage + u"\r\n" + text;
    // The text's last line is taken as the creator's address, and the heading goes in before the
    // line break leading to it: "a\r\nb" becomes "a\r\n>> created by T at:\r\nb". A text beginning
    // with ">" is a notice or an inner exception and gets no heading.
    const size_t lastCr = text.rfind(u'\r');
    if (entry.creatorAddr && !Aborted() && !text.empty() && text[0] != u'>' && lastCr != String::npos)
      text.insert(lastCr, u"\r\n>> created by " + ThreadDisplayName(entry.creatorTid, true) + u" at:");
    std::lock_guard lock(FSection);
    entry.callstack = text;
    return text;
  } catch (...) {
    return FormatInternalErrorText(u"GetThreadReport");
  }
}

// An address of 0 means the trace found no function. The empty result then clears the section, as
// in DropOtherThreads.
String TIKEException::CleartextDisAsm(uint64_t function, uint64_t address) {
  if (!function) return {};
  try {
    auto disassemble = ReportServices().disassemble;
    if (!disassemble) return {};
    return GuardedText(u"GetCleartextDisAsm",
                       [&] { return disassemble(function, address, FormatDisassembly(), LimitDisassembly()); });
  } catch (...) {
    return FormatInternalErrorText(u"GetCleartextDisAsm");
  }
}

// After an abort nothing more is written, so the sections keep what they had, placeholders
// included.
void TIKEException::SetSectionText(const String& name, const String& text) {
  if (Aborted()) return;
  TListLock lock(*FBugReportSections);
  FBugReportSections->SetContent(name, text);
}

void TIKEException::CompleteBugReport() {
  try {
    // A fault in a step not guarded on its own ends the completion as an exception would.
    RunFaultGuarded([this] { CompleteSteps(); });
  } catch (...) {
    // A fault ends the completion; what was filled stays.
  }
}

// The event's thread goes first because later steps live on its trace: the checksums, the function
// to disassemble and the first debug notes. An abort before StoreChecksums leaves FComplete false.
void TIKEException::CompleteSteps() {
  if (!ListThreads()) DropOtherThreads();
  TTraceResult first;
  if (!FThreadStacks.empty() && !Aborted()) {
    const String text = ThreadReport(FThreadStacks[0], true, first);
    // Slot 0 is the trace's first value, slot 1 the checksum of this thread. Slot 2 starts equal
    // to slot 1, and CompleteOtherThreads folds the other threads into it.
    FCallstackCrc[0] = first.firstValue;
    FCallstackCrc[1] = FCallstackCrc[2] = first.crc;
    SetSectionText(FThreadStacks[0].threadName, text);
  }
  if (Aborted()) return;
  CompleteRegistersAndDump();
  // With inner exceptions the disassembly belongs to the innermost one, so CompleteOtherThreads
  // fills that section instead.
  if (FEvent.inner.empty() && ShowDisAsm() && !Aborted())
    SetSectionText(u"disassembling", CleartextDisAsm(first.function, first.functionAddr));
  CompletePlugins();
  std::vector<String> notes = first.debugInfoNotes;
  CompleteOtherThreads(notes);
  if (Aborted()) return;
  // The checksums come before the handlers, so a handler for epCompleteReport already finds
  // FComplete set.
  StoreChecksums(notes);
  FinishCompletion();
}

// Only the event's thread and its inner levels are traced; the sections of
// the others go rather than keep their placeholders.
void TIKEException::DropOtherThreads() {
  // Names are gathered under FSection and the sections cleared after its release, so this lock and
  // the list's are not held together.
  std::vector<String> dropped;
  {
    std::lock_guard lock(FSection);
    if (FThreadStacks.empty()) return;
    const uint32_t eventTid = FThreadStacks.front().tid;
    // Works because the event's entries stand together at the front: with thread ids 7, 7, 1 the
    // first two stay and all from the 1 onwards goes. This includes the main thread, which
    // PrepareSections collects even when threads are not to be listed.
    auto other = std::find_if(FThreadStacks.begin(), FThreadStacks.end(),
                              [eventTid](const TThreadStack& e) { return e.tid != eventTid; });
    for (auto entry = other; entry != FThreadStacks.end(); ++entry) dropped.push_back(entry->threadName);
    FThreadStacks.erase(other, FThreadStacks.end());
  }
  for (const String& name : dropped) SetSectionText(name, {});
}

void TIKEException::CompleteRegistersAndDump() {
  // With inner exceptions the registers and stack shown are those of the last, innermost level.
  const std::optional<TKovContext>& context = FEvent.inner.empty() ? FEvent.context : FEvent.inner.back().context;
  if (Aborted() || !context) return;
  if (ShowCpuRegisters())
    SetSectionText(u"cpu registers", GuardedText(u"GetCpuRegisters", [&] { return GetCpuRegisters(*context); }));
  if (ShowStackDump())
    SetSectionText(u"stack dump", GuardedText(u"GetStackDump", [&] { return GetStackDump(*context, *FEvent.memory); }));
}

void TIKEException::CompletePlugins() {
  for (const String& name : SplitPluginList(GetPropStr("Plugins"))) {
    if (Aborted()) return;
    const auto plugin = FindReportPlugin(name);
    if (!plugin || !plugin->ownSection) continue;
    // The registered name is used, not the one from the setting: the lookup ignores case, and the
    // placeholder was made under the registered name.
    SetSectionText(plugin->name, PluginSectionText(*plugin, Self(), PluginTimeLeft()));
  }
}

// One budget for all the plug-ins of a report, header and sections alike, counted from the first
// call: however many wait for the crashed code, the report is not held up longer.
std::chrono::milliseconds TIKEException::PluginTimeLeft() {
  using namespace std::chrono;
  const int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  int64_t deadline = 0;
  // A deadline of 0 means no plug-in has been called yet. The first call stores now plus 2000 ms;
  // for later ones the failed exchange loads the stored value into deadline.
  if (FPluginDeadline.compare_exchange_strong(deadline, now + milliseconds(kPluginAnswerLimit).count()))
    deadline = FPluginDeadline;
  // With a first call at 10000 the deadline is 12000: a call at 11500 gets 500 ms, and one at
  // 12500 would get -500 and is raised to 100.
  return std::max(kPluginLeastBound, milliseconds(deadline - now));
}

void TIKEException::CompleteOtherThreads(std::vector<String>& notes) {
  const size_t innerCount = FEvent.inner.size();
  // Entry 0 was done by CompleteSteps.
  for (size_t i = 1; i < FThreadStacks.size() && !Aborted(); ++i) {
    TThreadStack& entry = FThreadStacks[i];
    TTraceResult result;
    const String text = ThreadReport(entry, false, result);
    // Each checksum is folded into the one so far, so slot 2 depends on the order of the threads.
    // A trace without lines does not change it.
    if (result.hasLines) FCallstackCrc[2] = CalcCrc32(FCallstackCrc[2], &result.crc, 4);
    notes.insert(notes.end(), result.debugInfoNotes.begin(), result.debugInfoNotes.end());
    SetSectionText(entry.threadName, text);
    // Only the innermost level is disassembled, taking the place of the outer exception that
    // CompleteSteps passed over.
    if (ShowDisAsm() && entry.innerExceptNo > 0 && entry.innerExceptNo == innerCount)
      SetSectionText(u"disassembling", CleartextDisAsm(result.function, result.functionAddr));
  }
}

void TIKEException::StoreChecksums(const std::vector<String>& notes) {
  // This builds the header if nobody has asked for it yet, so it can take as long as the header's
  // plug-ins do.
  IKEFields header = GetBugReportHeader();
  BeginUpdate();
  header->SetContent(u"callstack crc",
                     Crc(FCallstackCrc[0]) + u", " + Crc(FCallstackCrc[1]) + u", " + Crc(FCallstackCrc[2]));
  for (const String& note : notes) {
    // A note has the form name|text: "app|loaded" becomes the header line "app.kov" with "loaded".
    // One without a bar is skipped.
    const size_t bar = note.find(u'|');
    if (bar != String::npos) header->SetContent(note.substr(0, bar) + u".kov", note.substr(bar + 1));
  }
  FComplete = true;
  EndUpdate();
}

void TIKEException::FinishCompletion() {
  // The shared pointer keeps the object alive while the handlers run. It is null when no owner is
  // left, and then no handler is called.
  auto self = std::static_pointer_cast<TIKEException>(weak_from_this().lock());
  if (!self || FPhase != epPostProcessing) return;
  bool handled = false;
  FireHandlers(epCompleteReport, handled);
}
