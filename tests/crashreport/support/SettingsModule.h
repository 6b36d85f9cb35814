#pragma once
// A module beside the test program that carries a "TKOVEXCEPT" settings
// resource built in code.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/Resources.h"
#include "platform/rtl/RtlTypes.h"

// The settings stream: the fixed 25-byte header, then properties.
class TSettingsStream {
 public:
  TSettingsStream();
  TSettingsStream& Bool(const std::string& name, bool value);
  TSettingsStream& Int(const std::string& name, int32_t value);             // smallest integer tag
  TSettingsStream& Str(const std::string& name, const std::string& bytes);  // tag 6
  TSettingsStream& WStr(const std::string& name, const String& value);      // tag 18
  TSettingsStream& Raw(const std::string& name, uint8_t type);              // a type byte alone
  std::vector<uint8_t> Bytes() const;                                       // with the closing zero

 private:
  void Name(const std::string& name);
  std::vector<uint8_t> FBytes;
};

class TSettingsModule {
 public:
  explicit TSettingsModule(const TSettingsStream& stream);
  explicit TSettingsModule(std::vector<uint8_t> bytes);
  ~TSettingsModule();
  TSettingsModule(const TSettingsModule&) = delete;
  TSettingsModule& operator=(const TSettingsModule&) = delete;
  HMODULE Handle() const { return FHandle; }

 private:
  std::vector<uint8_t> FBytes;
  TResourceEntry FEntry{};
  HMODULE FHandle = nullptr;
};
