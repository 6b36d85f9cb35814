#pragma once
// The desktop a test assumes, pinned while the object lives: LANG names its locale alone (LC_ALL,
// LC_MESSAGES and LC_CTYPE unset), which sets the language of the system's own windows and the
// ANSI code page; the variables and the code page in use come back when it goes. A test whose
// expected texts or bytes are an English or a Czech desktop's holds one, so that it gives the
// same answer on every person's desktop.
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/rtl/CodePages.h"

namespace kes_test {

inline constexpr const char* kEnglishDesktop = "C.UTF-8";
inline constexpr const char* kCzechDesktop = "cs_CZ.UTF-8";

class TPinnedDesktop {
 public:
  explicit TPinnedDesktop(const char* locale = kEnglishDesktop) : FCodePage(SystemAnsiCodePage()) {
    for (size_t i = 0; i < kNames.size(); ++i) {
      const char* value = getenv(kNames[i]);
      FKept[i] = TKept{value != nullptr, value ? value : ""};
      unsetenv(kNames[i]);
    }
    setenv("LANG", locale, 1);
    SetSystemAnsiCodePage(CP_ACP);
  }
  ~TPinnedDesktop() {
    for (size_t i = 0; i < kNames.size(); ++i) {
      if (FKept[i].set) setenv(kNames[i], FKept[i].value.c_str(), 1);
      else unsetenv(kNames[i]);
    }
    SetSystemAnsiCodePage(FCodePage);
  }
  TPinnedDesktop(const TPinnedDesktop&) = delete;
  TPinnedDesktop& operator=(const TPinnedDesktop&) = delete;

 private:
  static constexpr std::array<const char*, 4> kNames{"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG"};
  struct TKept {
    bool set = false;
    std::string value;
  };
  std::array<TKept, kNames.size()> FKept;
  uint32_t FCodePage;
};

}  // namespace kes_test
