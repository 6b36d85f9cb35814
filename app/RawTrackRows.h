#pragma once
// The raw track layout of a BIN image: one row per pregap or track, with the byte position
// of its sectors in the file.
#include <cstdint>
#include <vector>

#include "engine/DiscBurnerSDKEnums.h"
#include "platform/rtl/RtlTypes.h"

struct TRawTrackRow {
  int32_t Number = 0;
  int32_t Index = 1;  // 0 a pregap, 1 the track itself
  TRawwriteTrackFormat Format = rtfAudio;
  TRawwriteDataTypeFlags DataTypeMask{rdtData};
  TRawwriteDataTypeFlags IgnoreDataMask;
  int32_t StartAddress = 0;
  int32_t Length = 0;  // in sectors
  int64_t Offset = 0;  // byte position of the row's first sector in the file
};

// A track of the image as the engine reads it from its image device.
struct TImageTrack {
  int32_t StartLBA = 0;
  int32_t Size = 0;
  TRawwriteTrackFormat Format = rtfAudio;
};

// 2048 for Mode 1 user data, 2352 for every other format.
int32_t SectorSizeOfTrackFormat(TRawwriteTrackFormat format);
// The file's size in bytes; 0 when it cannot be examined.
int64_t GetFileSize64(const String& path);
// The bytes of the disc the image device shows for the image `path`: a cue sheet (the path
// itself or one beside the BIN) may spread the disc over several files and made silence,
// always in whole 2352-byte sectors, so the first file alone does not measure it.
int64_t ImageByteSize(const String& path, const std::vector<TImageTrack>& tracks);

// The rows that burn the tracks from a file of fileSize bytes: a gap before a track gets a
// pregap row, and a file holding 150 sectors more than its tracks and the gaps between them
// starts with a 150-sector gap. Each row's data lies right after all earlier rows' data; a
// Mode 1 track of a file of 2352-byte sectors is read whole (sync, header, data, error codes).
std::vector<TRawTrackRow> BuildRawTrackRows(const std::vector<TImageTrack>& tracks, int64_t fileSize);

// The texts the track list shows for a row: "#", "I.", "Mode", "Data Mask", "Ign. Mask",
// "Start Addr.", "Length", "Offset".
std::vector<String> RawTrackRowTexts(const TRawTrackRow& row);
// Seven characters, the sub-channel R-W flag first: [rdtData] reads "----X--".
String DataTypeMaskText(TRawwriteDataTypeFlags mask);
