#pragma once
// Catches what the shell would open, for tests whose headers cannot meet the
// shell's own (both the shell and GDI+ declare GUID).
#include <functional>
#include <vector>

#include "platform/rtl/RtlTypes.h"

class TOpenedUrls {
 public:
  TOpenedUrls();
  ~TOpenedUrls();
  TOpenedUrls(const TOpenedUrls&) = delete;
  TOpenedUrls& operator=(const TOpenedUrls&) = delete;

  std::vector<String> Urls;

 private:
  std::function<bool(const String&)> FPrevious;
};
