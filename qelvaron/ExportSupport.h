#pragma once
// Shared pieces of the export functions.
#include <cstring>
#include <string>

#include "engine/EngineInterface.h"
#include "qelvaron/Codes.h"
#include "qelvaron/Engine.h"
#include "qelvaron/Job.h"
#include "qelvaron/Journal.h"
#include "qelvaron/SourceWait.h"

#define QEL_EXPORT extern "C" __attribute__((visibility("default")))

// Every export declared from the interface's list: a definition with other
// parameters conflicts with its declaration and does not compile.
#define QEL_DECLARE_EXPORT(name, params) QEL_EXPORT int32_t name params;
ENGINE_EXPORTS(QEL_DECLARE_EXPORT)
#undef QEL_DECLARE_EXPORT

namespace qel {

// Runs an export's work on the current engine under the engine lock; without
// an engine the call fails, and nothing the work throws escapes the library.
// A look at a drive's file on a share that stopped answering waits until Abort. The text of the
// code answered tells what this call found, never what an earlier one did.
template <typename Work>
int32_t WithEngine(Work work) {
  ExportTicket ticket;
  std::lock_guard lock(EngineMutex());
  EngineFreeing freeing(ticket);
  std::unique_ptr<Engine>& engine = CurrentEngine();
  if (!engine) return cdNotInitialized;
  SourceWait wait(WaitFor::Read);
  ExportWaitScope scope(wait.Control());
  const uint64_t mark = CodeDetailMark();
  try {
    return WithOwnDetail(work(*engine), mark);
  } catch (...) {
    return cdException;
  }
}

inline std::u16string TextOf(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// Copies a text with its zero into a caller's buffer of `capacity` characters.
inline void CopyText(const std::u16string& text, char16_t* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(buffer, text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
}

}  // namespace qel
