#include "platform/rtl/DesktopLanguage.h"

#include <cstdlib>
#include <string_view>

bool DesktopSpeaksCzech() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string_view(value).starts_with("cs");
  }
  return false;
}
