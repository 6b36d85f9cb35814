#pragma once
// One job writing the same session to several writers, one after another:
// progress counts the whole, each writer gets a log line naming it, and a
// writer that fails (or could not be taken) is named while the others finish.
#include <string>
#include <vector>

#include "qelvaron/WriteJob.h"

namespace qel {

struct WriterJob {
  std::u16string Name;  // the device, as the log names it
  int32_t Code = 0;     // a failure found before the job (the writer is skipped)
  WriteTarget Target;
  WritePlan Plan;
};

void RunEveryWriterJob(JobControl& job, const std::vector<WriterJob>& writers);

}  // namespace qel
