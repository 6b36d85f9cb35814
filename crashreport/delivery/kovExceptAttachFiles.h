#pragma once
// The attachment files of one send: opened once, their sizes known, shared by
// the mail and upload channels; and the progress areas of the send.
#include <cstdint>
#include <vector>

#include "crashreport/delivery/kovNVPrgrAlert.h"
#include "crashreport/core/kovSettings.h"
#include "platform/rtl/RtlTypes.h"

struct TAttachmentHandles {
  std::vector<int> handles;  // -1 for a file that did not open
  std::vector<uint32_t> sizes;
  int32_t opened = 0;
};

// Lays out the send's progress areas and opens every file for reading; true
// when at least one file opened or there were none.
bool OpenAttachmentFiles(const IProgressAlert& alert, const IKESettings& settings, const std::vector<String>& files,
                         bool direct, bool mailing, TAttachmentHandles& result);
void CloseAttachmentFiles(TAttachmentHandles& files);
