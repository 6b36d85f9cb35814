#pragma once
// Result codes of the engine's exports; 0 is success. GetText has a text for each.
#include <cstdint>
#include <string>

namespace qel {

inline constexpr int32_t cdOk = 0;
inline constexpr int32_t cdNotAllowed = 1;
inline constexpr int32_t cdBadParameter = 2;
inline constexpr int32_t cdNoSession = 3;
inline constexpr int32_t cdException = 4;
inline constexpr int32_t cdNotInitialized = 5;
inline constexpr int32_t cdInvalidSourcePath = 8;
inline constexpr int32_t cdItemNotFound = 9;
inline constexpr int32_t cdDirExists = 11;
inline constexpr int32_t cdNameExists = 12;
inline constexpr int32_t cdInvalidFormat = 15;
inline constexpr int32_t cdNoProject = 20;
inline constexpr int32_t cdNotWritable = 21;
inline constexpr int32_t cdNoMedium = 23;
inline constexpr int32_t cdNotErasable = 24;
inline constexpr int32_t cdBufferTooSmall = 26;
inline constexpr int32_t cdBusy = 27;
inline constexpr int32_t cdInvalidDevice = 30;
inline constexpr int32_t cdDriveConfig = 31;
inline constexpr int32_t cdIoError = 32;
inline constexpr int32_t cdAborted = 33;
inline constexpr int32_t cdNotSupported = 34;
inline constexpr int32_t cdNoImageFile = 35;
inline constexpr int32_t cdVerifyFailed = 36;
inline constexpr int32_t cdNotPrepared = 37;
inline constexpr int32_t cdImageError = 38;
inline constexpr int32_t cdMediumDamaged = 39;
inline constexpr int32_t cdDriveInUse = 40;
inline constexpr int32_t cdFileTooLarge = 41;
inline constexpr int32_t cdUdfFirstSessionOnly = 42;
inline constexpr int32_t cdSectorsMissing = 43;
inline constexpr int32_t cdCannotWriteMedium = 44;
inline constexpr int32_t cdRockRidgeFolderTooFull = 45;
inline constexpr int32_t cdDataTooLarge = 145;
inline constexpr int32_t cdNestingTooDeep = 171;
inline constexpr int32_t cdMediumNotEmpty = 326;

// The English text of a code; unknown codes get a generic text with the number.
std::u16string CodeText(int32_t code);

// The text of a write that failed because the disk holding the file is full,
// and what it adds to the code's own text.
std::u16string DiskFullText(const std::string& path);
std::u16string DiskFullDetail(const std::string& path);
// The text of a file that could not be opened on a read-only disk, or for want of permission.
std::u16string RefusedText(const std::string& path, bool readOnly);
// The text of a file that could not be made because its folder is not there.
std::u16string FolderMissingText(const std::string& path);
// What a source file read for the job is said to be when it is not as laid
// out: a file whose size changed, or one removed or replaced by another kind.
std::u16string SourceChangedDetail(const std::string& path, bool resized);

// What the last failure with a code was about (the configuration line, the
// file too large); empty clears it. The detailed text ends with it.
void SetCodeDetail(int32_t code, std::u16string detail);
// A call's answer tells only what that call found: a mark taken as it starts, and its code
// given to WithOwnDetail as it ends, drops a detail of that code set before the mark.
uint64_t CodeDetailMark();
int32_t WithOwnDetail(int32_t code, uint64_t mark);
std::u16string DetailedCodeText(int32_t code);

}  // namespace qel
