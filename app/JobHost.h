#pragma once
// What the job window needs of the program, which the main window serves: the engine binding,
// the job chosen and its file, the busy mark, the writer rounds, the log and the engine's
// errors, and the disc tree and writers kept across an engine restart. The job window knows
// the program only through this.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/WriterRounds.h"
#include "platform/rtl/RtlTypes.h"

class IJobView;
class TDiscBurnerSDK;
class TlxLangDispatcher;

// Caption of every message box of the program.
inline constexpr const char16_t* kProgramTitle = u"Tresilo Kestrune";

// How a job meant for every writer chosen started: running, refused (the engine's error is to
// be shown), or ended at once because every writer refused it (already shown).
enum TWriterStart : uint8_t { wsRunning, wsFailed, wsNoneStarted };

class IJobHost {
 public:
  // The engine binding every job runs on, and the dispatcher of the program's language.
  virtual TDiscBurnerSDK& DiscBurner() = 0;
  virtual TlxLangDispatcher* LanguageDispatcher() const = 0;

  // The job chosen (its code), a copy's step (1 reads the source, 2 burns its image), and the
  // image file an image job burns or makes, as its dialog gave it.
  virtual int32_t OperationWhat() const = 0;
  virtual int32_t OperationWhat4CopyBurn() const = 0;
  virtual String JobFile() const = 0;

  // The busy mark: one start at a time, busy from the Start tile's click until the engine's
  // job-done; false from BeginJobStart when already busy.
  virtual bool Burning() const = 0;
  virtual bool BeginJobStart() = 0;
  // The engine has the job.
  virtual void JobRunning() = 0;
  // Whether the engine may be given the job: its start was not cut while messages were served.
  virtual bool StartGoesOn() const = 0;
  virtual void EndJobStart() = 0;
  // Whether a job goes on: busy, and the engine's end of it not yet told. A question about the
  // job (abort it, abort it to close) asks this when it is answered, not when it opened.
  virtual bool JobGoesOn() const = 0;
  // Stops a job still starting, or aborts a running one.
  virtual void CutJob() = 0;
  // The job's clock, in ticks, from which its progress tells the time taken.
  virtual void SetBurnStart(uint32_t value) = 0;

  // A job the engine runs on one writer only runs once for each writer chosen; a project the
  // engine writes to all at once passes over a writer that refuses it.
  virtual TWriterStart StartOnEachWriter(const TWriterRounds::TStart& start) = 0;
  virtual TWriterStart StartPassingOver(const TWriterRounds::TStart& start) = 0;
  // Burns a BIN image through the engine's image device; false when refused (shown).
  virtual bool VypalBinSoubor(const String& fn) = 0;
  // The engine's image device off again after a BIN job, the writers back as they were.
  virtual void SwitchOffImageDevice() = 0;

  // A disc copy's temporary image: audio CDs are copied as BIN images.
  virtual bool IsAudioCD() = 0;
  virtual String GetMyTempFileName(const String& extension = String()) = 0;
  virtual void ReleaseTempFile(const String& fileName) = 0;

  // The job's log, and the engine's last error in a box (for a job that did not start, with
  // the image file it would have made); ShowError tells whether the host outlived its box.
  virtual void Log(const String& evt, const String& txt, bool debugOnly = false) = 0;
  virtual bool ShowError() = 0;
  virtual void ShowJobStartError() = 0;

  // The engine's project is replaced or the engine restarted inside change: the disc tree is
  // kept across it.
  virtual void KeepingTree(const std::function<void()>& change) = 0;
  // The disc tree, the size bar and the drive's state shown again for a new project type.
  virtual void ShowProjectAgain() = 0;
  // The names of the writers in force, and writers of such names put in force again once the
  // engine has numbered its drives afresh.
  virtual std::vector<String> WriterNames() const = 0;
  virtual void RestoreWriters(const std::vector<String>& names) = 0;

  // A job sets the engine for its own kind only through this: the person's settings come back
  // when its window closes.
  virtual void SetEngineForJob(const std::function<void()>& set) = 0;
  // The job window closes: the program tells it nothing more.
  virtual void JobWindowClosed(const IJobView& window) = 0;

 protected:
  ~IJobHost() = default;
};
