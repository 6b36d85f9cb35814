#pragma once
// The one place that says what the system has. Code that branches on the
// system's version, libraries, colours or metrics asks here, and tests
// change the answers through SetEnvironment.
#include <array>
#include <map>
#include <optional>
#include <set>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

using COLORREF = DWORD;  // 0x00BBGGRR

// The system colours are indexed by the platform's COLOR_* numbers.
constexpr int SYSTEM_COLOR_COUNT = 31;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMENUSIZE = 54;
constexpr int SM_CYMENUSIZE = 55;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_REMOTESESSION = 0x1000;

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr WORD VER_NT_WORKSTATION = 1;

struct EnvironmentProfile {
  DWORD MajorVersion = 10;
  DWORD MinorVersion = 0;
  DWORD BuildNumber = 19045;
  DWORD PlatformId = VER_PLATFORM_WIN32_NT;
  WORD ProductType = VER_NT_WORKSTATION;
  bool Is64BitSystem = true;
  DWORD CommonControlsMajor = 6;
  DWORD CommonControlsMinor = 16;
  bool HasGetLocaleInfoEx = true;
  bool OfficeInstalled = false;
  int Dpi = 96;
  // Compared ignoring case and folder: loading them fails.
  std::set<String> AbsentLibraries = {u"UXTHEME.DLL", u"DWMAPI.DLL"};
  std::array<COLORREF, SYSTEM_COLOR_COUNT> SystemColors = DefaultSystemColors();
  // At 96 dots per inch; sizes scale with Dpi. The screens' sizes, places and
  // count are the desktop's unless set here.
  std::map<int, int> SystemMetrics = DefaultSystemMetrics();
  // The lock keys' state where the desktop does not tell it.
  bool CapsLock = false;
  bool NumLock = false;
  bool ScrollLock = false;
  // What SystemParametersInfo answers: the work area (left, top, right, bottom; unless set
  // here the primary screen's, less what the desktop keeps for its panels) and the
  // animation switches.
  std::optional<std::array<int, 4>> WorkArea;
  bool ToolTipAnimation = true;
  bool ToolTipFade = true;
  bool MenuAnimation = true;

  static std::array<COLORREF, SYSTEM_COLOR_COUNT> DefaultSystemColors();
  static std::map<int, int> DefaultSystemMetrics();
};

// A copy of the current profile.
EnvironmentProfile Environment();
void SetEnvironment(const EnvironmentProfile& profile);
void ResetEnvironment();

bool IsLibraryAbsent(const String& fileName);
// True when the system is at least major.minor.
bool CheckWin32Version(int major, int minor = 0);

struct OSVERSIONINFOEX {
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  String szCSDVersion;
  WORD wServicePackMajor = 0;
  WORD wServicePackMinor = 0;
  WORD wSuiteMask = 0;
  WORD wProductType = 0;
};
BOOL GetVersionEx(OSVERSIONINFOEX& info);

// The profile's colour for a COLOR_* index; 0 outside the table.
COLORREF ProfileSystemColor(int index);
// The screens' sizes, places and count are the desktop's (0 while no GUI
// application knows a screen) unless the profile sets them.
int GetSystemMetrics(int index);
int ScreenDpi();
