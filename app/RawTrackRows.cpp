#include "app/RawTrackRows.h"

#include <sys/stat.h>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Unicode.h"

namespace {

// The lead-in gap a BIN file may hold before its first track.
constexpr int32_t kLeadInGap = 150;

const char16_t* const kTrackModeNames[] = {u"Audio", u"Mode 1", u"Mode 2 Formless", u"Mode 2 Form 1", u"Mode 2 Form 2"};

int64_t RowByteSize(const TRawTrackRow& row) {
  return static_cast<int64_t>(SectorSizeOfTrackFormat(row.Format)) * row.Length;
}

// Appends the row at the running offset and moves the offset past its data.
void AddRawTrackRow(std::vector<TRawTrackRow>& rows, TRawTrackRow row, int64_t& offset) {
  row.Offset = offset;
  offset += RowByteSize(row);
  rows.push_back(row);
}

int64_t TracksByteSize(const std::vector<TImageTrack>& tracks) {
  int64_t total = 0;
  for (const TImageTrack& track : tracks) total += static_cast<int64_t>(SectorSizeOfTrackFormat(track.Format)) * track.Size;
  return total;
}

}  // namespace

int32_t SectorSizeOfTrackFormat(TRawwriteTrackFormat format) { return format == rtfMode1 ? 2048 : 2352; }

int64_t GetFileSize64(const String& path) {
  struct stat status {};
  if (::stat(StringToUtf8(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return status.st_size;
}

std::vector<TRawTrackRow> BuildRawTrackRows(const std::vector<TImageTrack>& tracks, int64_t fileSize) {
  std::vector<TRawTrackRow> rows;
  int64_t offset = 0;
  int32_t previousEnd = fileSize > TracksByteSize(tracks) ? -kLeadInGap : 0;
  int32_t number = 1;
  for (const TImageTrack& track : tracks) {
    TRawTrackRow row;
    row.Number = number;
    row.Format = track.Format;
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
