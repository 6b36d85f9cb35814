// The "hardware" plug-in: the devices the kernel lists under /sys/class that
// belong to a real device, grouped by their class.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "crashreport/core/kovPlugins.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty line, which lets DeviceName try the next candidate.
std::string FirstLine(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// A model, product or name file of the device, else the entry's own name.
String DeviceName(const fs::path& entry) {
  for (const char* file : {"device/model", "device/product", "device/name", "name"}) {
    const std::string value = BlanksTrimmedA(FirstLine(entry / file));
    // An entry "sda" whose model file holds "Disk 1" is listed as "sda Disk 1".
    if (!value.empty()) return Utf8ToWideStr(entry.filename().string() + " " + value);
  }
  return Utf8ToWideStr(entry.filename().string());
}

}  // namespace

String FormatHardwareList(std::vector<THardwareDevice> devices) {
  // The grouping below relies on this order: classes ignoring case, then names by exact
  // comparison.
  std::stable_sort(devices.begin(), devices.end(), [](const THardwareDevice& a, const THardwareDevice& b) {
    const int32_t byClass = CompareNoCaseW(a.className, b.className);
    if (byClass != 0) return byClass < 0;
    return a.name < b.name;
  });
  String text;
  const String* currentClass = nullptr;
  for (const THardwareDevice& device : devices) {
    if (!currentClass || *currentClass != device.className) text += u"\r\n+ " + device.className;
    // Points into the vector, which is not changed during the loop.
    currentClass = &device.className;
    text += u"\r\n  - " + device.name;
    if (!device.driver.empty()) text += u" (driver " + device.driver + u")";
  }
  // Each line starts with its line break, so the first two characters of the text are dropped.
  return text.empty() ? text : text.substr(2);
}

String ListHardwareText() {
  std::vector<THardwareDevice> devices;
  std::error_code error;
  // With the error code passed, a folder that cannot be opened gives an empty walk instead of an
  // exception.
  for (const auto& classFolder : fs::directory_iterator("/sys/class", error)) {
    for (const auto& entry : fs::directory_iterator(classFolder.path(), error)) {
      if (!fs::exists(entry.path() / "device", error)) continue;  // virtual, no hardware
      THardwareDevice device{Utf8ToWideStr(classFolder.path().filename().string()), DeviceName(entry.path()), {}};
      // The link's target ends in the driver's name. A device without such a link keeps an empty
      // driver, and its line then shows no driver part.
      const fs::path driver = fs::read_symlink(entry.path() / "device/driver", error);
      if (!error) device.driver = Utf8ToWideStr(driver.filename().string());
      devices.push_back(std::move(device));
    }
  }
  return FormatHardwareList(std::move(devices));
}
