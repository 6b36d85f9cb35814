#pragma once
// What the caller set for the engine: the parameter records and the plain settings.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct EngineSettings {
  EngineSettings();

  std::vector<uint8_t> Options, IsoInfo, BootInfo, CompressEncrypt, DvdVideo, UdfOptions;
  std::u16string TmpPath, Language, LanguageFile, ImageFilePath;
  bool Verify = false;
  int32_t AspiType = 0;
  bool McnDisabling = false;
  int32_t BurnSpeedKBps = 0, ReadSpeedKBps = 0;  // 0: none chosen
};

}  // namespace qel
