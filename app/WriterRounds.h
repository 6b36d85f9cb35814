#pragma once
// A job the engine runs on one writer only (burning an ISO image, erasing) is run once for each
// writer chosen, one after another: each round's outcome is logged with the writer's name and
// the failures are gathered for the job's end, as the engine does for a project burnt to several.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/rtl/RtlTypes.h"

class TWriterRounds {
 public:
  using TStart = std::function<bool()>;

  // Starts the rounds for the writers of these names; start runs one round on the writer set.
  void Begin(std::vector<String> writers, TStart start);
  bool Active() const { return !FWriters.empty(); }
  bool HasNext() const { return FNext < FWriters.size(); }
  // The next writer's name; the round runs on it.
  const String& Next() { return FWriters[FNext++]; }
  const String& Current() const { return FWriters[FNext - 1]; }
  bool StartRound() const { return FStart(); }
  // The outcome of the current round: empty when it was written, else the error.
  void Record(const String& outcome);
  // No round after the current one (the job was aborted).
  void Cut() { FNext = FWriters.size(); }
  // "E: ...: error; G: ...: error" of the rounds that failed.
  const String& Failures() const { return FFailures; }
  // Ends the rounds; the writers' names are handed back.
  std::vector<String> End();

 private:
  std::vector<String> FWriters;
  size_t FNext = 0;
  TStart FStart;
  String FFailures;
};
