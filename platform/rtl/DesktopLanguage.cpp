#include "platform/rtl/DesktopLanguage.h"

#include <cstdlib>
#include <string_view>

namespace {

// The locale set for a category: the first of LC_ALL, the category's own variable and LANG.
std::string_view DesktopLocale(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

// "cs", "cs_CZ.UTF-8", "cs@euro": the language part ends at '_', '.' or '@'.
bool NamesCzech(std::string_view locale) {
  return locale.starts_with("cs") &&
         (locale.size() == 2 || std::string_view("_.@").find(locale[2]) != std::string_view::npos);
}

}  // namespace

bool DesktopSpeaksCzech() { return NamesCzech(DesktopLocale("LC_MESSAGES")); }

uint32_t DesktopAnsiCodePage() { return NamesCzech(DesktopLocale("LC_CTYPE")) ? 1250 : 1252; }
