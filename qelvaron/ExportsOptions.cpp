// The parameter records: read back as held, replaced whole by the Set exports.
#include "qelvaron/ExportSupport.h"

using namespace qel;
namespace rec = engine_records;

namespace {

// Copies as many bytes as the slot holds. No length is passed in, so the caller's record must be
// at least that large.
int32_t ReadRecord(const std::vector<uint8_t> EngineSettings::*slot, uint8_t* record) {
  if (record == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    const std::vector<uint8_t>& held = engine.Settings().*slot;
    std::copy(held.begin(), held.end(), record);
    return cdOk;
  });
}

// Overwrites the held bytes in place. The slot's own length decides how much is read from
// `record`, so the slot keeps its size and a later ReadRecord returns the same number of bytes.
// `changesImage` says whether the record has a part in the image layout.
int32_t WriteRecord(std::vector<uint8_t> EngineSettings::*slot, const uint8_t* record, bool changesImage) {
  if (record == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    std::vector<uint8_t>& held = engine.Settings().*slot;
    std::copy(record, record + held.size(), held.begin());
    // A layout prepared under the old options no longer fits, so it is dropped and has to be
    // prepared again.
    if (changesImage) engine.Project().Unprepare();
    return cdOk;
  });
}

}  // namespace

QEL_EXPORT int32_t GetOptions(uint8_t* record) {
  QEL_JOURNAL("GetOptions", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::Options, record);
}

QEL_EXPORT int32_t SetOptions(const uint8_t* record) {
  QEL_JOURNAL("SetOptions", RecordArg{record, rec::options::Size});
  return WriteRecord(&EngineSettings::Options, record, true);
}

QEL_EXPORT int32_t GetISOInfoEx(uint8_t* record) {
  QEL_JOURNAL("GetISOInfoEx", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::IsoInfo, record);
}

QEL_EXPORT int32_t SetISOInfoEx(const uint8_t* record) {
  QEL_JOURNAL("SetISOInfoEx", RecordArg{record, rec::iso_info::Size});
  // The level is read from the record, so null is kept away from that read and left for
  // WriteRecord to refuse. A level outside 1 to 4 returns before anything is stored, and the
  // prepared layout survives.
  if (record != nullptr) {
    int32_t level = rec::GetI32(record, rec::iso_info::Level);
    if (level < 1 || level > 4) return cdBadParameter;
  }
  return WriteRecord(&EngineSettings::IsoInfo, record, true);
}

QEL_EXPORT int32_t GetBootInfoEx(uint8_t* record) {
  QEL_JOURNAL("GetBootInfoEx", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::BootInfo, record);
}

QEL_EXPORT int32_t SetBootInfoEx(const uint8_t* record) {
  QEL_JOURNAL("SetBootInfoEx", RecordArg{record, rec::boot_info::Size});
  return WriteRecord(&EngineSettings::BootInfo, record, true);
}

// The password pointer is only valid during the call, so it is not kept.
QEL_EXPORT int32_t GetCompressEncrypt(uint8_t* record) {
  QEL_JOURNAL("GetCompressEncrypt", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::CompressEncrypt, record);
}

QEL_EXPORT int32_t SetCompressEncrypt(const uint8_t* record) {
  QEL_JOURNAL("SetCompressEncrypt", RecordArg{record, rec::compress_encrypt::Size});
  // The prepared layout is kept, since `changesImage` is false.
  int32_t code = WriteRecord(&EngineSettings::CompressEncrypt, record, false);
  // The write copies the record whole, the caller's pointer included, so the pointer is wiped in a
  // second step. A refused record stored nothing and needs no wiping. GetCompressEncrypt therefore
  // gives back a null password after a successful set.
  if (code == cdOk)
    WithEngine([](Engine& engine) {
      rec::PutPtr(engine.Settings().CompressEncrypt.data(), rec::compress_encrypt::Password, nullptr);
      return cdOk;
    });
  return code;
}

QEL_EXPORT int32_t GetDVDVideoOptions(uint8_t* record) {
  QEL_JOURNAL("GetDVDVideoOptions", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::DvdVideo, record);
}

// Like the compression record, this one leaves a prepared layout standing.
QEL_EXPORT int32_t SetDVDVideoOptions(const uint8_t* record) {
  QEL_JOURNAL("SetDVDVideoOptions", RecordArg{record, rec::dvd_video::Size});
  return WriteRecord(&EngineSettings::DvdVideo, record, false);
}

QEL_EXPORT int32_t GetUDFOptions(uint8_t* record) {
  QEL_JOURNAL("GetUDFOptions", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::UdfOptions, record);
}

// Shares its slot with SetUDFOptionsEx, so whichever is called last decides what both Get exports
// return. The record's size field is stored here without being compared.
QEL_EXPORT int32_t SetUDFOptions(const uint8_t* record) {
  QEL_JOURNAL("SetUDFOptions", RecordArg{record, rec::udf_options::Size});
  return WriteRecord(&EngineSettings::UdfOptions, record, true);
}

QEL_EXPORT int32_t GetUDFOptionsEx(uint8_t* record) {
  QEL_JOURNAL("GetUDFOptionsEx", static_cast<const void*>(record));
  return ReadRecord(&EngineSettings::UdfOptions, record);
}

QEL_EXPORT int32_t SetUDFOptionsEx(const uint8_t* record) {
  QEL_JOURNAL("SetUDFOptionsEx", RecordArg{record, rec::udf_options::Size});
  // This variant insists that the record states its own size correctly, and refuses it before the
  // held options change. Null skips the test and is refused by WriteRecord.
  if (record != nullptr &&
      rec::GetI32(record, rec::udf_options::RecordSize) != static_cast<int32_t>(rec::udf_options::Size))
    return cdBadParameter;
  return WriteRecord(&EngineSettings::UdfOptions, record, true);
}
