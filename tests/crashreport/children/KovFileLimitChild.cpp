// A program that switches the crash library on as its author would (unit header, settings from
// KovFileLimitSettings.form: saves report.txt and sends it by upload with a recording of the
// program's own attached, packed into a ZIP of the library's temporary folder), run with a limit
// on the size of the files it may write (a shell's ulimit -f) that the report keeps within and
// the packed recording does not. It reads null on the main thread or on a worker.
// argv[1] names the faulting thread.
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "crashreport/catching/kovExceptUnit.h"
#include "tests/crashreport/children/KovChildFaults.h"

namespace kov_file_limit_child {

constexpr size_t kLimit = 256 * 1024;

// Noise does not pack: the recording's ZIP is as large as the recording, four times the limit.
bool WriteRecording(const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  std::mt19937 noise(94);
  for (size_t written = 0; written < 4 * kLimit; written += 4) {
    const uint32_t word = noise();
    file.write(reinterpret_cast<const char*>(&word), sizeof word);
  }
  return bool(file);
}

}  // namespace kov_file_limit_child

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (!data || !kov_file_limit_child::WriteRecording(std::string(data) + "/kovprogram/recording.bin")) return 70;
  const rlimit limit{kov_file_limit_child::kLimit, kov_file_limit_child::kLimit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 71;
  if (std::string(argv[1]) == "worker") {
    std::thread([] { ReadNullPointer(nullptr); }).join();
    return 0;  // having gone on after its worker's fault, the program still ends as failed
  }
  return ReadNullPointer(nullptr);
}
