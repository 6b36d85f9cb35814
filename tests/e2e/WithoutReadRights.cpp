#include "WithoutReadRights.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/EveryThread.h"

namespace e2e {
namespace {

constexpr uint64_t kReadRights = (uint64_t{1} << CAP_DAC_OVERRIDE) | (uint64_t{1} << CAP_DAC_READ_SEARCH);

// Whether the threads are to hold the read rights: read as each takes them, so an ask that reaches
// a thread late does no harm.
std::atomic<bool> gHeld{true};

void SetOwnRights(bool held) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const uint32_t mask = 1u << (bit % 32);
    data[bit / 32].effective = held ? data[bit / 32].effective | mask : data[bit / 32].effective & ~mask;
  }
  syscall(SYS_capset, &header, data);
}

void TakeWantedRights() {
  bool held;
  do {
    held = gHeld;
    SetOwnRights(held);
  } while (held != gHeld);
}

// Whether the thread holds the read rights as /proc tells them; none once it has ended.
std::optional<bool> HoldsReadRights(const std::filesystem::path& task) {
  std::ifstream status(task / "status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("CapEff:")) return (std::stoull(line.substr(7), nullptr, 16) & kReadRights) != 0;
  return std::nullopt;
}

bool HoldsWantedRights(const std::filesystem::path& task) { return HoldsReadRights(task).value_or(gHeld) == gHeld; }

void GiveEveryThread(bool held) {
  gHeld = held;
  EXPECT_EQ(kes_test::AskEveryThread(TakeWantedRights, HoldsWantedRights), "");
}

}  // namespace

TWithoutReadRights::TWithoutReadRights() { GiveEveryThread(false); }

TWithoutReadRights::~TWithoutReadRights() { GiveEveryThread(true); }

}  // namespace e2e
