/*
 * Keeps the queue of writers and the gathered errors; FNext is one past the current writer, so
 * Record needs a Next before it.
 */
#include "app/WriterRounds.h"

#include <utility>

void TWriterRounds::Begin(std::vector<String> writers, TStart start) {
  FWriters = std::move(writers);
  FNext = 0;
  FStart = std::move(start);
  FFailures.clear();
}

void TWriterRounds::Record(const String& outcome) {
  if (outcome.empty()) return;
  FFailures += (FFailures.empty() ? u"" : u"; ") + Current() + u": " + outcome;
}

std::vector<String> TWriterRounds::End() {
  FStart = nullptr;
  FNext = 0;
  return std::exchange(FWriters, {});
}
