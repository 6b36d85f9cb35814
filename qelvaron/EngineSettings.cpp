/*
 * Builds the starting parameter records of a new engine as byte buffers, each zero-filled to its
 * layout's Size so that an unnamed field reads as zero. The helpers then write the few defaults
 * that are not zero. The constructor takes four records from them and leaves CompressEncrypt and
 * DvdVideo all zero; the plain settings get their defaults in the header.
 */
#include "qelvaron/EngineSettings.h"

#include "engine/EngineRecords.h"

namespace rec = engine_records;

namespace qel {

namespace {

std::vector<uint8_t> DefaultOptions() {
  std::vector<uint8_t> options(rec::options::Size, 0);
  rec::PutU8(options.data(), rec::options::Joliet, 1);
  rec::PutU8(options.data(), rec::options::RockRidge, 1);
  rec::PutU8(options.data(), rec::options::UnderrunProtection, 1);
  return options;
}

std::vector<uint8_t> DefaultIsoInfo() {
  std::vector<uint8_t> iso(rec::iso_info::Size, 0);
  rec::PutI32(iso.data(), rec::iso_info::Level, 1);
  return iso;
}

std::vector<uint8_t> DefaultBootInfo() {
  std::vector<uint8_t> boot(rec::boot_info::Size, 0);
  rec::PutU8(boot.data(), rec::boot_info::BootIndicator, 1);
  rec::PutI32(boot.data(), rec::boot_info::LoadSegment, 0x7C0);
  rec::PutI32(boot.data(), rec::boot_info::SectorCount, 1);
  return boot;
}

std::vector<uint8_t> DefaultUdfOptions() {
  std::vector<uint8_t> udf(rec::udf_options::Size, 0);
  // The record states its own length, taken from the layout's Size so that the two cannot drift
  // apart.
  rec::PutI32(udf.data(), rec::udf_options::RecordSize, static_cast<int32_t>(rec::udf_options::Size));
  rec::PutI32(udf.data(), rec::udf_options::Reserved, -1);
  rec::PutI32(udf.data(), rec::udf_options::Revision, 0x0102);
  return udf;
}

}  // namespace

EngineSettings::EngineSettings()
    : Options(DefaultOptions()),
      IsoInfo(DefaultIsoInfo()),
      BootInfo(DefaultBootInfo()),
      CompressEncrypt(rec::compress_encrypt::Size, 0),
      DvdVideo(rec::dvd_video::Size, 0),
      UdfOptions(DefaultUdfOptions()) {}

}  // namespace qel
