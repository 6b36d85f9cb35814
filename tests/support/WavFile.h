// WAV files made by tests: 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kes_test {

// The 44-byte header in front of dataBytes of samples.
inline std::string WavHeader(uint16_t channels, uint32_t rate, uint32_t dataBytes) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
         u32(rate * channels * 2) + u16(static_cast<uint16_t>(channels * 2)) + u16(16) + "data" + u32(dataBytes);
}

// A CD-quality (44.1 kHz stereo) file of the given number of frames, every byte 1.
inline std::string CdWav(std::size_t frames) {
  const auto bytes = static_cast<uint32_t>(frames * 4);
  return WavHeader(2, 44100, bytes) + std::string(bytes, '\x01');
}

}  // namespace kes_test
