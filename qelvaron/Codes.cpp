/*
 * Turns the engine's numeric result codes into English text and remembers, per code, what the
 * latest failure was about. The fixed texts come from one switch. The details live in a
 * process-wide map behind a mutex, where a running count stamps each one as it is stored. A caller
 * reads that count before its work and hands it back with its result, so that older details of
 * that code are emptied before the detailed text is put together.
 */
#include "qelvaron/Codes.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/rtl/Unicode.h"

namespace qel {

// Needs no lock, as it reads no shared state. A number without a case still gives a usable text: 6
// becomes "Unknown error 6".
std::u16string CodeText(int32_t code) {
  switch (code) {
    case cdOk: return u"No error";
    case cdNotAllowed: return u"Not allowed";
    case cdBadParameter: return u"Bad parameter";
    case cdNoSession: return u"No disk session is open";
    case cdException: return u"Internal engine exception";
    case cdNotInitialized: return u"Engine is not initialized";
    case cdInvalidSourcePath: return u"Invalid source path";
    case cdItemNotFound: return u"File or folder not found in the project";
    case cdDirExists: return u"Folder exists";
    case cdNameExists: return u"An item of that name already exists";
    case cdInvalidFormat: return u"The file has an invalid format";
    case cdNoProject: return u"Not allowed for current project";
    case cdNotWritable: return u"The disc is not writable";
    case cdNoMedium: return u"No medium in drive";
    case cdNotErasable: return u"The disc is not erasable";
    case cdBufferTooSmall: return u"Buffer too small";
    case cdBusy: return u"Not allowed while burning";
    case cdInvalidDevice: return u"Invalid device";
    case cdDriveConfig: return u"The drive configuration file is invalid";
    case cdIoError: return u"Read or write error";
    case cdAborted: return u"Aborted by user";
    case cdNotSupported: return u"Not supported by this engine";
    case cdNoImageFile: return u"No image file";
    case cdVerifyFailed: return u"Verification failed";
    case cdNotPrepared: return u"The project is not prepared";
    case cdImageError: return u"The image could not be built";
    case cdMediumDamaged: return u"The medium's state file is damaged";
    case cdDriveInUse: return u"The drive is in use by another program";
    case cdFileTooLarge: return u"A file of 4 GiB or more needs ISO 9660 level 3";
    case cdUdfFirstSessionOnly:
      return u"A UDF volume is written only as a disc's first session: continue the disc as an ISO 9660 data disc";
    case cdSectorsMissing: return u"The medium's sector file is damaged: it holds fewer sectors than its sessions";
    case cdCannotWriteMedium: return u"The drive cannot write this kind of medium";
    case cdRockRidgeFolderTooFull: return u"A folder holds more long Rock Ridge names than the image can lay out";
    case cdDataTooLarge: return u"The burning data is large";
    case cdNestingTooDeep: return u"Too long directory nesting, maximum is 8 directory levels";
    case cdMediumNotEmpty: return u"Current program area is not empty";
    default: return u"Unknown error " + Utf8ToString(std::to_string(code));
  }
}

namespace {

struct Detail {
  std::u16string Text;
  uint64_t Set = 0;  // the count of details set when this one was
};

// Guards both the map and the count. It is not recursive, so a function holding it must not call
// another that takes it.
std::mutex gDetailsMutex;
std::map<int32_t, Detail> gDetails;
uint64_t gDetailsSet = 0;

}  // namespace

std::u16string DiskFullDetail(const std::string& path) { return FileNameToString(path) + u": the disk is full"; }

// Same text as DetailedCodeText(cdIoError) gives once DiskFullDetail is stored for that code.
std::u16string DiskFullText(const std::string& path) { return CodeText(cdIoError) + u": " + DiskFullDetail(path); }

std::u16string RefusedText(const std::string& path, bool readOnly) {
  return CodeText(cdIoError) + u": " + FileNameToString(path) +
         (readOnly ? u": the disk is read-only" : u": no permission to write there");
}

// Names the parent folder, not the file: for "/a/b/x.bin" the text speaks of "/a/b".
std::u16string FolderMissingText(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return CodeText(cdIoError) + u": " + FileNameToString(folder) + u": the folder does not exist";
}

std::u16string SourceChangedDetail(const std::string& path, bool resized) {
  return FileNameToString(path) + (resized ? u": the file changed its size while it was read"
                                           : u": the file was removed or replaced while it was read");
}

void SetCodeDetail(int32_t code, std::u16string detail) {
  std::lock_guard lock(gDetailsMutex);
  // The count goes up before it is stored, so the first detail gets 1 and lies after a mark of 0.
  // An empty detail counts too, and a later one replaces the earlier one of the same code.
  gDetails[code] = {std::move(detail), ++gDetailsSet};
}

uint64_t CodeDetailMark() {
  std::lock_guard lock(gDetailsMutex);
  return gDetailsSet;
}

int32_t WithOwnDetail(int32_t code, uint64_t mark) {
  std::lock_guard lock(gDetailsMutex);
  // With a mark of 5, a detail stamped 5 is emptied and one stamped 6 stays. Success leaves the
  // map untouched, and other codes keep their details.
  if (auto found = gDetails.find(code); code != cdOk && found != gDetails.end() && found->second.Set <= mark)
    found->second.Text.clear();
  // The code comes back unchanged, so a call can wrap its return value in this.
  return code;
}

std::u16string DetailedCodeText(int32_t code) {
  std::u16string text = CodeText(code);
  std::lock_guard lock(gDetailsMutex);
  // Uses find rather than [], so asking for a text adds no entry; an emptied detail leaves the
  // plain text without a trailing colon.
  if (auto found = gDetails.find(code); found != gDetails.end() && !found->second.Text.empty())
    text += u": " + found->second.Text;
  return text;
}

}  // namespace qel
