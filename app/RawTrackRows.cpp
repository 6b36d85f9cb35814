#include "app/RawTrackRows.h"

#include <algorithm>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/FileSystem.h"

namespace {

// The lead-in gap a BIN file may hold before its first track.
constexpr int32_t kLeadInGap = 150;

const char16_t* const kTrackModeNames[] = {u"Audio", u"Mode 1", u"Mode 2 Formless", u"Mode 2 Form 1", u"Mode 2 Form 2"};

// A Mode 1 sector of a raw image: sync and header, user data, error codes.
const TRawwriteDataTypeFlags kWholeMode1Sector{rdtSyncHeader, rdtData, rdtEDCECC};

int32_t RowSectorSize(const TRawTrackRow& row) {
  return row.DataTypeMask.Contains(rdtSyncHeader) ? 2352 : SectorSizeOfTrackFormat(row.Format);
}

int64_t RowByteSize(const TRawTrackRow& row) { return static_cast<int64_t>(RowSectorSize(row)) * row.Length; }

// Appends the row at the running offset and moves the offset past its data.
void AddRawTrackRow(std::vector<TRawTrackRow>& rows, TRawTrackRow row, int64_t& offset) {
  row.Offset = offset;
  offset += RowByteSize(row);
  rows.push_back(row);
}

int64_t TracksEndSector(const std::vector<TImageTrack>& tracks) {
  int64_t end = 0;
  for (const TImageTrack& track : tracks) end = std::max<int64_t>(end, int64_t{track.StartLBA} + track.Size);
  return end;
}

// A file that holds 2352 bytes for every sector its tracks reach is a raw image: its Mode 1
// sectors come whole, not as user data alone.
bool IsRawImage(const std::vector<TImageTrack>& tracks, int64_t fileSize) {
  return fileSize >= TracksEndSector(tracks) * 2352;
}

// The rows from the address `start` on, each gap before a track its pregap row; `offset`
// ends past the last row's data.
std::vector<TRawTrackRow> RowsFrom(const std::vector<TImageTrack>& tracks, bool rawImage, int32_t start,
                                   int64_t& offset) {
  std::vector<TRawTrackRow> rows;
  offset = 0;
  int32_t previousEnd = start;
  int32_t number = 1;
  for (const TImageTrack& track : tracks) {
    TRawTrackRow row;
    row.Number = number;
    row.Format = track.Format;
    if (rawImage && track.Format == rtfMode1) row.DataTypeMask = kWholeMode1Sector;
    if (track.StartLBA != previousEnd) {
      row.Index = 0;
      row.StartAddress = previousEnd;
      row.Length = track.StartLBA - previousEnd;
      AddRawTrackRow(rows, row, offset);
    }
    row.Index = 1;
    row.StartAddress = track.StartLBA;
    row.Length = track.Size;
    AddRawTrackRow(rows, row, offset);
    previousEnd = track.StartLBA + track.Size;
    ++number;
  }
  return rows;
}

}  // namespace

int32_t SectorSizeOfTrackFormat(TRawwriteTrackFormat format) { return format == rtfMode1 ? 2048 : 2352; }

int64_t GetFileSize64(const String& path) {
  int64_t size = 0;
  return QueryFileSize64(path, size) ? size : 0;
}

int64_t ImageByteSize(const String& path, const std::vector<TImageTrack>& tracks) {
  const int64_t fileSize = GetFileSize64(path);
  const bool describedBySheet = SameText(ExtractFileExt(path), u".cue") || FileExists(ChangeFileExt(path, u".cue"));
  return describedBySheet ? std::max(fileSize, TracksEndSector(tracks) * 2352) : fileSize;
}

std::vector<TRawTrackRow> BuildRawTrackRows(const std::vector<TImageTrack>& tracks, int64_t fileSize) {
  const bool rawImage = IsRawImage(tracks, fileSize);
  int64_t tracksEnd = 0;
  std::vector<TRawTrackRow> rows = RowsFrom(tracks, rawImage, 0, tracksEnd);
  // The gaps between tracks lie in the file too; only what is left beyond them is a lead-in.
  if (rows.empty() || fileSize - tracksEnd < int64_t{kLeadInGap} * RowSectorSize(rows.front())) return rows;
  return RowsFrom(tracks, rawImage, -kLeadInGap, tracksEnd);
}

String DataTypeMaskText(TRawwriteDataTypeFlags mask) {
  String text;
  for (int flag = rdtSubchRW; flag >= rdtSyncHeader; --flag)
    text += mask.Contains(static_cast<TRawwriteDataTypeFlag>(flag)) ? u'X' : u'-';
  return text;
}

std::vector<String> RawTrackRowTexts(const TRawTrackRow& row) {
  return {IntToStr(row.Number),
          IntToStr(row.Index),
          kTrackModeNames[row.Format],
          DataTypeMaskText(row.DataTypeMask),
          DataTypeMaskText(row.IgnoreDataMask),
          IntToStr(row.StartAddress),
          IntToStr(row.Length),
          IntToStr(row.Offset)};
}
