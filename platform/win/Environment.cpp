/*
 * Answers what the system looks like (version, missing libraries, colours, metrics) from one
 * process-wide profile rather than from the machine itself. The profile is reached through a
 * single accessor with one mutex held: readers take a value or a copy out under the lock, and
 * setting or resetting replaces the whole profile at once. A metric the profile does not hold is
 * asked of the screen after the lock is let go.
 */
#include <mutex>

#include "platform/win/Environment.h"
#include "platform/win/ScreenMetrics.h"
#include "platform/win/TextFold.h"

namespace {

// Red goes in the low byte, so Rgb(10, 36, 106) gives 0x006A240A. Nothing masks the parts: each
// must be 0 to 255 or it spills into the next.
constexpr COLORREF Rgb(int red, int green, int blue) {
  return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

// Metrics that are counts, flags or screen sizes rather than element sizes.
bool ScalesWithDpi(int index) {
  // Whatever is not listed scales, so a new count or flag must be added here: at 192 dpi an
  // unlisted 1 would come out as 2.
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_MOUSEPRESENT:
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT:
    case SM_CMONITORS:
    case SM_REMOTESESSION:
    // The thin border is an element size, yet it keeps the profile's value at every Dpi.
    case SM_CXBORDER:
    case SM_CYBORDER: return false;
    default: return true;
  }
}

// Not recursive: code that holds it must not call the public functions below, which lock it
// themselves.
std::mutex gProfileLock;

// Call with gProfileLock held, and drop the reference before releasing it. The profile is built
// with its defaults on first use.
EnvironmentProfile& ProfileLocked() {
  static EnvironmentProfile profile;
  return profile;
}

String BaseName(const String& fileName) {
  size_t slash = fileName.find_last_of(u"\\/");
  return slash == String::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

// The classic scheme with blue captions.
std::array<COLORREF, SYSTEM_COLOR_COUNT> EnvironmentProfile::DefaultSystemColors() {
  // The position in the list is the colour's index, so the unused entry 25 must stay or the
  // hot-tracked item (26) and those after it would shift.
  const COLORREF face = Rgb(212, 208, 200);
  const COLORREF navy = Rgb(10, 36, 106);
  const COLORREF gray = Rgb(128, 128, 128);
  const COLORREF white = Rgb(255, 255, 255);
  const COLORREF black = Rgb(0, 0, 0);
  return {
      face,                // scroll bar
      Rgb(58, 110, 165),   // desktop
      navy,                // active caption
      gray,                // inactive caption
      face,                // menu
      white,               // window
      black,               // window frame
      black,               // menu text
      black,               // window text
      white,               // caption text
      face,                // active border
      face,                // inactive border
      gray,                // application workspace
      navy,                // highlight
      white,               // highlight text
      face,                // button face
      gray,                // button shadow
      gray,                // grey text
      black,               // button text
      face,                // inactive caption text
      white,               // button highlight
      Rgb(64, 64, 64),     // 3-D dark shadow
      face,                // 3-D light
      black,               // tooltip text
      Rgb(255, 255, 225),  // tooltip background
      black,               // 25, unused
      Rgb(0, 0, 128),      // hot-tracked item
      Rgb(166, 202, 240),  // active caption gradient
      Rgb(192, 192, 192),  // inactive caption gradient
      navy,                // menu highlight
      face,                // menu bar
  };
}

std::map<int, int> EnvironmentProfile::DefaultSystemMetrics() {
  return {{SM_CXVSCROLL, 17},
          {SM_CYHSCROLL, 17},
          {SM_CYCAPTION, 23},
          {SM_CXBORDER, 1},
          {SM_CYBORDER, 1},
          {SM_CXFIXEDFRAME, 3},
          {SM_CYFIXEDFRAME, 3},
          {SM_CXICON, 32},
          {SM_CYICON, 32},
          {SM_CXCURSOR, 32},
          {SM_CYCURSOR, 32},
          {SM_CYMENU, 20},
          {SM_MOUSEPRESENT, 1},
          {SM_CYVSCROLL, 17},
          {SM_CXHSCROLL, 17},
          {SM_SWAPBUTTON, 0},
          {SM_CXSIZE, 36},
          {SM_CYSIZE, 22},
          {SM_CXFRAME, 4},
          {SM_CYFRAME, 4},
          {SM_CXDOUBLECLK, 4},
          {SM_CYDOUBLECLK, 4},
          {SM_MENUDROPALIGNMENT, 0},
          {SM_CXEDGE, 2},
          {SM_CYEDGE, 2},
          {SM_CXSMICON, 16},
          {SM_CYSMICON, 16},
          {SM_CYSMCAPTION, 22},
          {SM_CXMENUSIZE, 19},
          {SM_CYMENUSIZE, 19},
          {SM_CXDRAG, 4},
          {SM_CYDRAG, 4},
          {SM_CXMENUCHECK, 13},
          {SM_CYMENUCHECK, 13},
          {SM_REMOTESESSION, 0}};
}

// To change one setting, copy, edit and pass the copy to SetEnvironment; a change another thread
// makes between the two calls is overwritten.
EnvironmentProfile Environment() {
  std::lock_guard lock(gProfileLock);
  return ProfileLocked();
}

void SetEnvironment(const EnvironmentProfile& profile) {
  std::lock_guard lock(gProfileLock);
  ProfileLocked() = profile;
}

void ResetEnvironment() { SetEnvironment(EnvironmentProfile{}); }

bool IsLibraryAbsent(const String& fileName) {
  String wanted = FoldCase(BaseName(fileName));
  std::lock_guard lock(gProfileLock);
  // The set is ordered by exact spelling, so a lookup would miss "uxtheme.dll"; each entry is
  // folded and compared instead. Only the asked name loses its folder, so entries must be bare
  // file names.
  for (const String& absent : ProfileLocked().AbsentLibraries)
    if (FoldCase(absent) == wanted) return true;
  return false;
}

bool CheckWin32Version(int major, int minor) {
  std::lock_guard lock(gProfileLock);
  const EnvironmentProfile& profile = ProfileLocked();
  int systemMajor = static_cast<int>(profile.MajorVersion);
  // The minor number counts only when the majors are equal: on 10.0, asking for 6.3 is true and
  // for 10.1 false.
  return systemMajor > major || (systemMajor == major && static_cast<int>(profile.MinorVersion) >= minor);
}

BOOL GetVersionEx(OSVERSIONINFOEX& info) {
  std::lock_guard lock(gProfileLock);
  const EnvironmentProfile& profile = ProfileLocked();
  // Clears what the caller left in the fields the profile does not supply, such as the service
  // pack numbers.
  info = OSVERSIONINFOEX{};
  info.dwMajorVersion = profile.MajorVersion;
  info.dwMinorVersion = profile.MinorVersion;
  info.dwBuildNumber = profile.BuildNumber;
  info.dwPlatformId = profile.PlatformId;
  info.wProductType = profile.ProductType;
  return TRUE;
}

COLORREF ProfileSystemColor(int index) {
  // 0 is also black, so a caller cannot tell a bad index from a black entry by the result.
  if (index < 0 || index >= SYSTEM_COLOR_COUNT) return 0;
  std::lock_guard lock(gProfileLock);
  return ProfileLocked().SystemColors[static_cast<size_t>(index)];
}

int GetSystemMetrics(int index) {
  std::unique_lock lock(gProfileLock);
  const EnvironmentProfile& profile = ProfileLocked();
  auto found = profile.SystemMetrics.find(index);
  if (found == profile.SystemMetrics.end()) {
    // ScreenMetric runs without the profile lock; found and profile must not be used past this
    // point.
    lock.unlock();
    return ScreenMetric(index).value_or(0);
  }
  if (!ScalesWithDpi(index)) return found->second;
  // Adding half of 96 rounds to the nearest pixel: a 23 pixel caption at 120 dpi is (2760 + 48) /
  // 96 = 29.
  return (found->second * profile.Dpi + 48) / 96;
}

int ScreenDpi() {
  std::lock_guard lock(gProfileLock);
  return ProfileLocked().Dpi;
}
