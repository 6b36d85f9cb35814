#pragma once
// Jobs on drives reached through libburn. The session's bytes come from the
// same plan as for a virtual drive and are streamed to the drive; progress,
// file events, verification, finalize and burn-done are reported in the same
// order. On a medium written at any address a session goes past what the
// medium holds, and only once it is written and verified is its head copied
// to the start (see BurnDrives.h), so a failed, aborted or killed job leaves
// the earlier sessions readable.
#include <string>

#include "qelvaron/Job.h"
#include "qelvaron/Medium.h"
#include "qelvaron/WriteJob.h"

namespace qel {

// Where a data session on the target's medium starts. A volume `fromStart`
// (one with UDF, whose anchors lie at fixed sectors) begins at sector 0 of a
// blank medium written at any address.
int64_t BurnSessionStart(const WriteTarget& target, bool fromStart);

// Writes the session through libburn with its reports but burn-done; gives
// burn-done's text (empty on success).
std::u16string BurnWriteSession(JobControl& job, const WriteTarget& target, WritePlan plan);

struct BurnEraseRequest {
  std::string Address;
  MediumState Medium;
  bool Overwritable = false;
  bool Fast = true;
};

// Blanks the medium: libburn erases a medium made for it; on one written at
// any address the head (fast) or every written sector (full) is overwritten
// with zeros.
void RunBurnEraseJob(JobControl& job, const BurnEraseRequest& request);

}  // namespace qel
