/*
 * Encodes settings as a binary component stream and offers it as an RCDATA resource of a
 * registered module. Properties are appended in call order, each as a name, a type tag and its
 * value; the module registers the finished bytes on construction and withdraws them on
 * destruction.
 */
#include "tests/crashreport/support/SettingsModule.h"

#include <cstring>

TSettingsStream::TSettingsStream() {
  const char header[] = "TPF0\x0ATKovExcept\x09kovExcept";
  // 4 + 1 + 10 + 1 + 9 bytes; the literal's terminating zero is left out.
  FBytes.assign(header, header + 25);
}

void TSettingsStream::Name(const std::string& name) {
  // The length takes one byte, so a name can have at most 255 characters.
  FBytes.push_back(uint8_t(name.size()));
  FBytes.insert(FBytes.end(), name.begin(), name.end());
}

TSettingsStream& TSettingsStream::Bool(const std::string& name, bool value) {
  Name(name);
  FBytes.push_back(value ? 9 : 8);
  return *this;
}

TSettingsStream& TSettingsStream::Int(const std::string& name, int32_t value) {
  Name(name);
  // The ranges are signed: 127 fits one byte, while 200 needs two and is written as 3, C8, 00.
  const int width = value >= -128 && value <= 127 ? 1 : value >= -32768 && value <= 32767 ? 2 : 4;
  FBytes.push_back(width == 1 ? 2 : width == 2 ? 3 : 4);
  for (int i = 0; i < width; ++i) FBytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
  return *this;
}

TSettingsStream& TSettingsStream::Str(const std::string& name, const std::string& bytes) {
  Name(name);
  FBytes.push_back(6);
  FBytes.push_back(uint8_t(bytes.size()));
  FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
  return *this;
}

TSettingsStream& TSettingsStream::WStr(const std::string& name, const String& value) {
  Name(name);
  FBytes.push_back(18);
  // The length counts UTF-16 units, not bytes.
  for (int i = 0; i < 4; ++i) FBytes.push_back(uint8_t(value.size() >> (8 * i)));
  for (char16_t c : value) {
    FBytes.push_back(uint8_t(c));
    FBytes.push_back(uint8_t(c >> 8));
  }
  return *this;
}

TSettingsStream& TSettingsStream::Raw(const std::string& name, uint8_t type) {
  Name(name);
  FBytes.push_back(type);
  return *this;
}

std::vector<uint8_t> TSettingsStream::Bytes() const {
  // Closes a copy, so more properties can still be added afterwards.
  std::vector<uint8_t> bytes = FBytes;
  bytes.push_back(0);
  return bytes;
}

TSettingsModule::TSettingsModule(const TSettingsStream& stream) : TSettingsModule(stream.Bytes()) {}

TSettingsModule::TSettingsModule(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {
  // The entry points into FBytes, so the bytes must stay unchanged while the module is registered.
  FEntry = TResourceEntry{RT_RCDATA, u"TKOVEXCEPT", -1, FBytes.data(), uint32_t(FBytes.size())};
  FHandle = RegisterResourceModule(&FEntry, 1);
}

TSettingsModule::~TSettingsModule() { UnregisterResourceModule(FHandle); }
