#include "qelvaron/EngineSettings.h"

#include "engine/EngineRecords.h"

namespace rec = EngineRecords;

namespace qel {

namespace {

std::vector<uint8_t> DefaultOptions() {
  std::vector<uint8_t> options(rec::Options::Size, 0);
  rec::PutU8(options.data(), rec::Options::Joliet, 1);
  rec::PutU8(options.data(), rec::Options::RockRidge, 1);
  rec::PutU8(options.data(), rec::Options::UnderrunProtection, 1);
  return options;
}

std::vector<uint8_t> DefaultIsoInfo() {
  std::vector<uint8_t> iso(rec::IsoInfo::Size, 0);
  rec::PutI32(iso.data(), rec::IsoInfo::Level, 1);
  return iso;
}

std::vector<uint8_t> DefaultBootInfo() {
  std::vector<uint8_t> boot(rec::BootInfo::Size, 0);
  rec::PutU8(boot.data(), rec::BootInfo::BootIndicator, 1);
  rec::PutI32(boot.data(), rec::BootInfo::LoadSegment, 0x7C0);
  rec::PutI32(boot.data(), rec::BootInfo::SectorCount, 1);
  return boot;
}

std::vector<uint8_t> DefaultUdfOptions() {
  std::vector<uint8_t> udf(rec::UdfOptions::Size, 0);
  rec::PutI32(udf.data(), rec::UdfOptions::RecordSize, static_cast<int32_t>(rec::UdfOptions::Size));
  rec::PutI32(udf.data(), rec::UdfOptions::Reserved, -1);
  rec::PutI32(udf.data(), rec::UdfOptions::Revision, 0x0102);
  return udf;
}

}  // namespace

EngineSettings::EngineSettings()
    : Options(DefaultOptions()),
      IsoInfo(DefaultIsoInfo()),
      BootInfo(DefaultBootInfo()),
      CompressEncrypt(rec::CompressEncrypt::Size, 0),
      DvdVideo(rec::DvdVideo::Size, 0),
      UdfOptions(DefaultUdfOptions()) {}

}  // namespace qel
