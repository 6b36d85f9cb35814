#include "qelvaron/RawTracks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/rtl/Unicode.h"
#include "qelvaron/Codes.h"
#include "qelvaron/CueImage.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/Sectors.h"

namespace rec = engine_records;

namespace qel {

namespace {

struct Row {
  int32_t Index = 1;
  int32_t Format = rtfMode1;
  int32_t DataTypes = 0;  // the parts of each sector the data file holds
  int64_t Start = 0;
  int64_t Length = 0;
  int64_t Offset = 0;  // byte position of the row's first sector in the data file
};

Row RowOf(const RawTrackRecord& record) {
  Row row;
  row.Index = rec::GetI32(record.data(), rec::raw_track::Index);
  row.Format = rec::GetI32(record.data(), rec::raw_track::Format);
  row.DataTypes = rec::GetI32(record.data(), rec::raw_track::DataTypeMask);
  row.Start = rec::GetI32(record.data(), rec::raw_track::StartAddress);
  row.Length = rec::GetI32(record.data(), rec::raw_track::Length);
  row.Offset = rec::GetI64(record.data(), rec::raw_track::Offset);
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

// The bytes of a raw data file: the file as it is, or the disc the cue sheet
// it is (or has beside it) describes, as one BIN of that disc would hold it.
class RawData {
 public:
  // cdOk, or the fault of a cue sheet named as the data file.
  int32_t Open(const std::string& path) {
    CueLayout layout;
    bool found = false;
    int32_t code = ReadCueImage(path, layout, found);
    if (code == cdOk && found) {
      disc_.emplace(std::move(layout));
      return cdOk;
    }
    // A BIN is read as it is when the sheet beside it does not fit.
    if (code != cdOk && IsCueSheetName(path)) return code;
    std::error_code error;
    bytes_ = static_cast<int64_t>(std::filesystem::file_size(path, error));
    // A pipe put in the file's place since it was added would hold the job.
    if (OpenRegularStream(file_, path)) return cdOk;
    SetCodeDetail(cdInvalidSourcePath, FileNameToString(path));
    return cdInvalidSourcePath;
  }

  int64_t Bytes() const { return disc_ ? disc_->Bytes() : bytes_; }

  bool Read(int64_t at, uint8_t* data, int64_t size) {
    if (disc_) return disc_->Read(at, data, size);
    file_.seekg(at);
    file_.read(reinterpret_cast<char*>(data), size);
    return file_.gcount() == size;
  }

 private:
  std::optional<CueDisc> disc_;
  RegularStream file_;
  int64_t bytes_ = 0;
};

// Produces the raw sectors from address 0 to the end of the last track. The data file is opened
// at the first read, so that the open is made where the reads are.
class RawStream {
 public:
  RawStream(std::vector<Row> rows, const RawSource& source, std::shared_ptr<std::u16string> failure)
      : rows_(std::move(rows)), source_(source), failure_(std::move(failure)), end_(EndLba(rows_)) {}

  // `job` raises the caller's callback: a stream of a data file is read without one.
  int Read(JobControl* job, uint8_t* buffer, int size) {
    if (!FromFile() && job == nullptr) return -1;
    if (FromFile() && !opened_) {
      opened_ = true;
      openFailed_ = data_.Open(source_.DataFile) != cdOk;
      if (openFailed_) NameFailure();
    }
    if (openFailed_) return -1;
    int filled = 0;
    while (filled < size) {
      if (pendingAt_ == pending_.size()) {
        if (lba_ >= end_) break;
        if (!NextSector(job)) return -1;
      }
      std::size_t take = std::min(pending_.size() - pendingAt_, static_cast<std::size_t>(size - filled));
      std::copy_n(pending_.begin() + static_cast<long>(pendingAt_), take, buffer + filled);
      pendingAt_ += take;
      filled += static_cast<int>(take);
    }
    return filled;
  }

 private:
  bool FromFile() const { return !source_.DataFile.empty(); }

  bool NextSector(JobControl* job) {
    pending_.assign(kRawSector, 0);
    pendingAt_ = 0;
    int64_t lba = lba_++;
    auto row = std::find_if(rows_.begin(), rows_.end(),
                            [lba](const Row& r) { return lba >= r.Start && lba < r.Start + r.Length; });
    if (row == rows_.end()) return true;  // a gap no track covers stays empty
    int size = FileSectorSize(row->Format, row->DataTypes);
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    if (!(FromFile() ? ReadFile(*row, lba, data) : FromCallback(*job, lba, data))) return false;
    if (size == kUserSector) WrapMode1(data.data(), lba, pending_.data());
    else pending_ = data;
    return true;
  }

  // A data file that no longer holds the sectors laid out is named, as a data project's file is.
  bool ReadFile(const Row& row, int64_t lba, std::vector<uint8_t>& data) {
    auto size = static_cast<int64_t>(data.size());
    if (data_.Read(row.Offset + (lba - row.Start) * size, data.data(), size)) return true;
    NameFailure();
    return false;
  }

  void NameFailure() {
    std::error_code error;
    *failure_ = SourceChangedDetail(source_.DataFile, std::filesystem::is_regular_file(source_.DataFile, error));
  }

  // The caller delivers the sector; it must fill it whole and answer 0.
  bool FromCallback(JobControl& job, int64_t lba, std::vector<uint8_t>& data) {
    auto size = static_cast<int32_t>(data.size());
    int32_t read = 0, code = -1;
    auto target = source_.Callback;
    bool raised =
        job.Raise([&] { code = target.Function(static_cast<int32_t>(lba), data.data(), size, &read, target.User); });
    return raised && code == 0 && read == size;
  }

  std::vector<Row> rows_;
  RawSource source_;
  std::shared_ptr<std::u16string> failure_;
  RawData data_;
  bool opened_ = false;
  bool openFailed_ = false;
  int64_t end_;
  int64_t lba_ = 0;
  std::vector<uint8_t> pending_;
  std::size_t pendingAt_ = 0;
};

int TrackFormatOf(int rawFormat) { return rawFormat == rtfAudio ? 0 : rawFormat == rtfMode1 ? 1 : 2; }

}  // namespace

int32_t CheckRawLayout(const std::vector<RawTrackRecord>& tracks, const RawSource& source) {
  std::error_code error;
  bool fromFile = !source.DataFile.empty();
  if (!fromFile && source.Callback.Function == nullptr) return cdInvalidSourcePath;
  if (fromFile && !std::filesystem::is_regular_file(source.DataFile, error)) {
    SetCodeDetail(cdInvalidSourcePath, FileNameToString(source.DataFile));
    return cdInvalidSourcePath;
  }
  if (tracks.empty()) return cdBadParameter;
  RawData data;
  if (fromFile)
    if (int32_t code = data.Open(source.DataFile); code != cdOk) return code;
  const int64_t fileSize = data.Bytes();
  for (const Row& row : RowsOf(tracks)) {
    if (row.Format < rtfAudio || row.Format > rtfMode2Form2 || row.Length <= 0 || row.Offset < 0) return cdBadParameter;
    if (fromFile && row.Offset + row.Length * FileSectorSize(row.Format, row.DataTypes) > fileSize)
      return cdInvalidFormat;
  }
  return cdOk;
}

int32_t RawPlan(const std::vector<RawTrackRecord>& tracks, const RawSource& source, const WriteTarget& target,
                WritePlan& plan) {
  if (int32_t code = CheckRawLayout(tracks, source); code != cdOk) return code;
  if (!target.ImageFile && !target.EraseFirst && target.Medium.Status != msBlank) return cdMediumNotEmpty;
  std::vector<Row> rows = RowsOf(tracks);
  int64_t end = EndLba(rows);
  if (!target.ImageFile && end > target.Medium.Capacity) return cdDataTooLarge;
  auto reader = [rows, source, failure = plan.ReadFailure] {
    auto stream = std::make_shared<RawStream>(rows, source, failure);
    // A data file on a share that stops answering holds a thread of its own, not the job.
    if (!source.DataFile.empty())
      return BoundedSource([stream](uint8_t* buffer, int size) { return stream->Read(nullptr, buffer, size); });
    return ReadFunction(
        [stream](JobControl& job, uint8_t* buffer, int size) { return stream->Read(&job, buffer, size); });
  };
  plan.Read = reader();
  // Data from a file can be read again to verify; data the caller hands over cannot.
  if (!source.DataFile.empty()) {
    plan.ReadAgain = reader;
    plan.SourceName = FileNameToString(std::filesystem::path(source.DataFile).filename().string());
    // A BIN's cue sheet may carry CD-Text titles: the disc gets them as the original had them.
    plan.CdText = CdTextOfImage(source.DataFile);
  }
  plan.TotalBytes = end * kRawSector;
  plan.SectorSize = kRawSector;
  for (const Row& row : rows)
    if (row.Index == 1)
      plan.NewTracks.push_back({0, 0, row.Start, row.Length, TrackFormatOf(row.Format), row.Format, 0, {}});
  return cdOk;
}

}  // namespace qel
