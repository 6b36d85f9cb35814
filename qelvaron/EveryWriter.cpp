/*
 * Runs each usable writer in turn inside one job and hands BurnDone one text of the failures
 * joined by semicolons, empty when none failed.
 */
#include "qelvaron/EveryWriter.h"

#include "qelvaron/Codes.h"

namespace qel {

void RunEveryWriterJob(JobControl& job, const std::vector<WriterJob>& writers) {
  double total = 0, done = 0;
  // Skipped writers stay out of the total: plans of 100 and 300 bytes put the second span's start
  // at 100 of 400.
  for (const WriterJob& writer : writers)
    if (writer.Code == cdOk) total += static_cast<double>(writer.Plan.TotalBytes);
  std::u16string failures;
  for (const WriterJob& writer : writers) {
    std::u16string outcome = writer.Code != cdOk ? DetailedCodeText(writer.Code) : std::u16string();
    if (writer.Code == cdOk && !job.AbortRequested()) {
      job.InfoText(u"Writing to " + writer.Name, 0);
      job.SetProgressSpan(done, total);
      outcome = WriteSession(job, writer.Target, writer.Plan);
      done += static_cast<double>(writer.Plan.TotalBytes);
    } else if (writer.Code == cdOk) {
      // An abort does not leave the loop, so the remaining writers are still logged and named.
      outcome = CodeText(cdAborted);
    }
    job.InfoText(writer.Name + u": " + (outcome.empty() ? std::u16string(u"written") : outcome), 0);
    if (!outcome.empty()) failures += (failures.empty() ? u"" : u"; ") + writer.Name + u": " + outcome;
  }
  job.SetProgressSpan(0, 0);
  job.Text(job.Registered().BurnDone, failures);
}

}  // namespace qel
