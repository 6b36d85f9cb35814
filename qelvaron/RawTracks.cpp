#include "qelvaron/RawTracks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "qelvaron/Codes.h"
#include "qelvaron/Sectors.h"

namespace rec = EngineRecords;

namespace qel {

namespace {

struct Row {
  int32_t Index = 1;
  int32_t Format = rtfMode1;
  int64_t Start = 0;
  int64_t Length = 0;
  int64_t Offset = 0;  // byte position of the row's first sector in the data file
};

Row RowOf(const RawTrackRecord& record) {
  Row row;
  row.Index = rec::GetI32(record.data(), rec::RawTrack::Index);
  row.Format = rec::GetI32(record.data(), rec::RawTrack::Format);
  row.Start = rec::GetI32(record.data(), rec::RawTrack::StartAddress);
  row.Length = rec::GetI32(record.data(), rec::RawTrack::Length);
  row.Offset = rec::GetI64(record.data(), rec::RawTrack::Offset);
  return row;
}

std::vector<Row> RowsOf(const std::vector<RawTrackRecord>& tracks) {
  std::vector<Row> rows;
  for (const RawTrackRecord& record : tracks) rows.push_back(RowOf(record));
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Start < b.Start; });
  return rows;
}

int64_t EndLba(const std::vector<Row>& rows) {
  int64_t end = 0;
  for (const Row& row : rows) end = std::max(end, row.Start + row.Length);
  return end;
}

// Produces the raw sectors from address 0 to the end of the last track.
class RawStream {
 public:
  RawStream(std::vector<Row> rows, const std::string& dataFile)
      : rows_(std::move(rows)), file_(dataFile, std::ios::binary), end_(EndLba(rows_)) {}

  int Read(uint8_t* buffer, int size) {
    int filled = 0;
    while (filled < size) {
      if (pendingAt_ == pending_.size()) {
        if (lba_ >= end_) break;
        if (!NextSector()) return -1;
      }
      std::size_t take = std::min(pending_.size() - pendingAt_, static_cast<std::size_t>(size - filled));
      std::copy_n(pending_.begin() + static_cast<long>(pendingAt_), take, buffer + filled);
      pendingAt_ += take;
      filled += static_cast<int>(take);
    }
    return filled;
  }

 private:
  bool NextSector() {
    pending_.assign(kRawSector, 0);
    pendingAt_ = 0;
    int64_t lba = lba_++;
    auto row = std::find_if(rows_.begin(), rows_.end(),
                            [lba](const Row& r) { return lba >= r.Start && lba < r.Start + r.Length; });
    if (row == rows_.end()) return true;  // a gap no track covers stays empty
    int size = FileSectorSize(row->Format);
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    file_.seekg(row->Offset + (lba - row->Start) * size);
    file_.read(reinterpret_cast<char*>(data.data()), size);
    if (file_.gcount() != size) return false;
    if (row->Format == rtfMode1)
      WrapMode1(data.data(), lba, pending_.data());
    else
      pending_ = data;
    return true;
  }

  std::vector<Row> rows_;
  std::ifstream file_;
  int64_t end_;
  int64_t lba_ = 0;
  std::vector<uint8_t> pending_;
  std::size_t pendingAt_ = 0;
};

int TrackFormatOf(int rawFormat) { return rawFormat == rtfAudio ? 0 : rawFormat == rtfMode1 ? 1 : 2; }

}  // namespace

int32_t CheckRawLayout(const std::vector<RawTrackRecord>& tracks, const std::string& dataFile) {
  std::error_code error;
  if (dataFile.empty() || !std::filesystem::is_regular_file(dataFile, error)) return cdInvalidSourcePath;
  if (tracks.empty()) return cdBadParameter;
  auto fileSize = static_cast<int64_t>(std::filesystem::file_size(dataFile, error));
  for (const Row& row : RowsOf(tracks)) {
    if (row.Format < rtfAudio || row.Format > rtfMode2Form2 || row.Length <= 0 || row.Offset < 0)
      return cdBadParameter;
    if (row.Offset + row.Length * FileSectorSize(row.Format) > fileSize) return cdInvalidFormat;
  }
  return cdOk;
}

int32_t RawPlan(const std::vector<RawTrackRecord>& tracks, const std::string& dataFile, const WriteTarget& target,
                WritePlan& plan) {
  if (int32_t code = CheckRawLayout(tracks, dataFile); code != cdOk) return code;
  if (!target.ImageFile && !target.EraseFirst && target.Medium.Status != msBlank) return cdMediumNotEmpty;
  std::vector<Row> rows = RowsOf(tracks);
  int64_t end = EndLba(rows);
  if (!target.ImageFile && end > target.Medium.Capacity) return cdDataTooLarge;
  auto stream = std::make_shared<RawStream>(rows, dataFile);
  plan.Read = [raw = stream.get()](uint8_t* buffer, int size) { return raw->Read(buffer, size); };
  plan.KeepAlive = stream;
  plan.TotalBytes = end * kRawSector;
  plan.SectorSize = kRawSector;
  for (const Row& row : rows)
    if (row.Index == 1)
      plan.NewTracks.push_back({0, 0, row.Start, row.Length, TrackFormatOf(row.Format), row.Format, 0});
  return cdOk;
}

}  // namespace qel
