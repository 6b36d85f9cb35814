/*
 * Expands the names in one pass from left to right; inserted values are not scanned again.
 */
#include "platform/win/EnvironmentStrings.h"

#include <cstdlib>

#include "platform/rtl/Unicode.h"

String ExpandEnvironmentStrings(const String& source) {
  String result;
  size_t at = 0;
  while (at < source.size()) {
    const size_t open = source.find(u'%', at);
    const size_t close = open == String::npos ? String::npos : source.find(u'%', open + 1);
    if (close == String::npos) break;
    result += source.substr(at, open - at);
    const String name = source.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(StringToUtf8(name).c_str());
    if (value) {
      result += Utf8ToString(value);
      at = close + 1;
    } else {
      result += u'%' + name;
      // The closing % stays unread, as it may open the next name: with only B set, to x, "%A%B%"
      // becomes "%Ax".
      at = close;
    }
  }
  return result + source.substr(at);
}
