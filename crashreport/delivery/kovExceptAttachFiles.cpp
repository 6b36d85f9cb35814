/*
 * Opens a send's attachments once and lays out its progress areas to match their sizes.
 * OpenAttachmentFiles fills a TAttachmentHandles, the channel sends from those descriptors, and
 * CloseAttachmentFiles releases them.
 */
#include "crashreport/delivery/kovExceptAttachFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "platform/rtl/Unicode.h"

namespace {

String Text(const IKESettings& settings, const char* name) { return settings ? settings->GetPropStr(name) : String(); }

// A regular file no larger than the 32-bit sizes the channels announce.
int OpenForReading(const String& file, uint32_t& size) {
  const int fd = open(StringToUtf8(file).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // Checked on the open descriptor, so the size belongs to the very file that will be sent, and
  // checked before it is narrowed to 32 bits.
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      uint64_t(info.st_size) <= std::numeric_limits<uint32_t>::max()) {
    size = uint32_t(info.st_size);
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

bool OpenAttachmentFiles(const IProgressAlert& alert, const IKESettings& settings, const std::vector<String>& files,
                         bool direct, bool mailing, TAttachmentHandles& result) {
  alert->ClearAreas();
  alert->AddArea(Text(settings, "PrepAttMsg"), 500);
  if (direct) alert->AddArea(Text(settings, "MxLookMsg"), 500);
  if (mailing) {
    alert->AddArea(Text(settings, "ConnMsg"), 500);
    alert->AddArea(Text(settings, "SendMailMsg"), 100);
  } else {
    alert->AddArea(Text(settings, "ConnMsg"), 5000);
  }
  result = {};
  for (const String& file : files) {
    uint32_t size = 0;
    const int fd = OpenForReading(file, size);
    // A file that failed still gets its -1 and size 0, which keeps the indexes in step with the
    // list of names.
    result.handles.push_back(fd);
    result.sizes.push_back(fd >= 0 ? size : 0);
    if (fd < 0) continue;
    ++result.opened;
    // A file of 160000 bytes adds an area of 10000.
    alert->AddArea(Text(settings, "SendAttMsg"), size / 16);
  }
  alert->AddArea(Text(settings, "SendFinalMsg"), 1000);
  alert->AreaDone();
  // False means that nothing is open, so the caller has nothing to close.
  return files.empty() || result.opened > 0;
}

void CloseAttachmentFiles(TAttachmentHandles& files) {
  for (int& fd : files.handles) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}
