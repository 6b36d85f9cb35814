// Replays fuzz inputs without libFuzzer: the seeds, files named on the
// command line, and a bounded number of mutated and random inputs.
#include "tests/support/FuzzReplay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// Applies 1 to 16 random edits to a copy of the input, stopping early once a single byte is left.
std::vector<uint8_t> Mutate(std::vector<uint8_t> input, std::mt19937& random) {
  const int edits = 1 + int(random() % 16);
  for (int i = 0; i < edits && input.size() > 1; ++i) {
    // Position 0 is never picked, so the first byte survives and a cut leaves at least one byte.
    // For five bytes the range is 1 to 4, and a cut at 2 keeps two.
    const size_t at = 1 + random() % (input.size() - 1);
    switch (random() % 4) {
      case 0: input[at] = uint8_t(random()); break;
      case 1: input[at] ^= uint8_t(1u << (random() % 8)); break;
      case 2: input.resize(at); break;
      default: input[at] = uint8_t(random() % 2 ? 0xFF : 0x00); break;
    }
  }
  return input;
}

}  // namespace

int RunFuzzReplay(int argc, char** argv, FuzzInputRunner runOne, const std::vector<std::vector<uint8_t>>& seeds) {
  // The runner's result is dropped, so a failing input has to end the process itself to be
  // noticed.
  const auto run = [runOne](const std::vector<uint8_t>& input) { runOne(input.data(), input.size()); };
  long count = 2000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--write-seeds" && i + 1 < argc) {
      const std::filesystem::path dir = argv[++i];
      std::filesystem::create_directories(dir);
      for (size_t s = 0; s < seeds.size(); ++s)
        std::ofstream(dir / ("seed" + std::to_string(s)), std::ios::binary)
            .write(reinterpret_cast<const char*>(seeds[s].data()), std::streamsize(seeds[s].size()));
    } else if (std::filesystem::is_regular_file(arg)) {
      // Named files run at once, while the arguments are still being read and before the seeds.
      std::ifstream in(arg, std::ios::binary);
      run({std::istreambuf_iterator<char>(in), {}});
    } else {
      count = std::strtol(arg.c_str(), nullptr, 10);
    }
  }
  // The fixed start value repeats the same inputs on each run with the same seeds and count.
  std::mt19937 random(12345);
  for (const auto& seed : seeds) run(seed);
  for (long n = 0; n < count; ++n) {
    // Every fourth input is pure noise of 1 to 512 bytes: 500 of the default 2000, the other 1500
    // being mutated seeds.
    if (n % 4 == 3) {
      std::vector<uint8_t> noise(1 + random() % 512);
      for (uint8_t& b : noise) b = uint8_t(random());
      run(noise);
    } else {
      // Needs at least one seed whenever count is above 0, because the index is taken modulo their
      // number.
      run(Mutate(seeds[random() % seeds.size()], random));
    }
  }
  std::printf("%ld inputs ran clean\n", count + long(seeds.size()));
  return 0;
}
