/*
 * Works out which Office or Windows colour theme is in use, reports changes to it and does the
 * colour arithmetic for styles. GetOfficeTheme looks through the Office registry keys from newest
 * to oldest and falls back on the Windows colour scheme. For changes, a TThemeNotifier owns a
 * hidden window and a thread that waits on the registry; the thread sends a message to that window
 * and to the registered ones, so handlers run on the thread owning the window. The thread must be
 * fully set up before it is started and joined before the window goes.
 */
#include "graphics/VadStyleIF.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/classes/Published.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SyncObjs.h"
#include "platform/rtl/Fire.h"

namespace {

// The one shared notifier. Its component owner frees it, and its destructor clears this pointer.
TThemeNotifier* gThemeNotifier = nullptr;

// Oldest first. GetInstalledOfficeVersion counts these from 1, while TThemeRow::Version counts
// from 0, so 16.0 is version 4 there and index 3 in the table.
const char16_t* const kOfficeCommonKeys[] = {
    u"Software\\Microsoft\\Office\\12.0\\Common", u"Software\\Microsoft\\Office\\14.0\\Common",
    u"Software\\Microsoft\\Office\\15.0\\Common", u"Software\\Microsoft\\Office\\16.0\\Common"};

// A DWORD value of a current-user key; -1 when the key or the value is missing.
int64_t ReadThemeValue(const String& key, const String& name) {
  TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return -1;
  try {
    // Going through uint32_t keeps the result in 0 to 4294967295, so a stored 0xFFFFFFFF cannot be
    // mistaken for the -1 that means missing.
    return static_cast<uint32_t>(registry.ReadInteger(name));
  } catch (const Exception&) {
    // A value that cannot be read as an integer counts as missing, so the search moves on to the
    // next Office version.
    return -1;
  }
}

struct TThemeRow {
  int Version;  // index into kOfficeCommonKeys
  const char16_t* ValueName;
  std::vector<std::pair<int64_t, TOfficeTheme>> Themes;
};

// Ordered newest first, because GetOfficeTheme stops at the first row whose value exists. Two
// stored numbers may map to one theme, as 0 and 3 do in the first row.
const std::vector<TThemeRow>& ThemeTable() {
  static const std::vector<TThemeRow> table = {
      {3, u"UI Theme", {{0, ot2016White}, {3, ot2016White}, {2, ot2016Black}, {5, ot2016Gray}}},
      {2, u"UI Theme", {{0, ot2013White}, {1, ot2013Silver}, {2, ot2013Gray}}},
      {1, u"Theme", {{1, ot2010Blue}, {2, ot2010Silver}, {3, ot2010Black}}},
      {0, u"Theme", {{1, ot2007Blue}, {2, ot2007Silver}, {3, ot2007Black}}},
  };
  return table;
}

// The class library rounds halves to even.
double Channel(double value) { return std::nearbyint(value); }

// A rounded channel kept inside 0..255: wrapping would turn a lighter red pink and a darker
// colour negative, which reads as a system colour.
int ClampedChannel(double value) { return static_cast<int>(std::clamp(Channel(value), 0.0, 255.0)); }

}  // namespace

bool IsComCtlVersion6() { return Environment().CommonControlsMajor > 5; }

// Tests for a system function that first came with Vista instead of comparing version numbers.
bool IsVistaOrLater() { return Environment().HasGetLocaleInfoEx; }

bool IsWinXPOrLater() {
  OSVERSIONINFOEX info;
  if (!GetVersionEx(info)) return false;
  // Windows 2000 is 5.0 and XP is 5.1, so within major version 5 the minor number decides.
  return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion > 0);
}

int GetInstalledOfficeVersion() {
  TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_CURRENT_USER);
  // Counts down so that the newest of several installed versions wins; 0 means none was found.
  for (int version = 4; version >= 1; --version) {
    if (registry.KeyExists(String(kOfficeCommonKeys[version - 1]) + u"\\General")) return version;
  }
  return 0;
}

// Returns 1 for NormalColor, 2 for HomeStead, 3 for Metallic, and 0 when theming is absent, off or
// has another colour name.
int GetXPColorScheme() {
  if (!IsWinXPOrLater()) return 0;
  HMODULE library = LoadLibrary(u"uxtheme.dll");
  if (!library) return 0;
  using TIsThemeActive = BOOL (*)();
  using TGetCurrentThemeName = LONG (*)(char16_t*, int, char16_t*, int, char16_t*, int);
  // Looked up at run time, so the program still starts where the library or its functions are
  // absent; both pointers are tested before use.
  auto isThemeActive = reinterpret_cast<TIsThemeActive>(GetProcAddress(library, "IsThemeActive"));
  auto getThemeName = reinterpret_cast<TGetCurrentThemeName>(GetProcAddress(library, "GetCurrentThemeName"));
  int scheme = 0;
  if (isThemeActive && getThemeName && isThemeActive() && IsComCtlVersion6()) {
    // Zeroed buffers mean that a name which is not filled in reads as empty, matches none of the
    // three and leaves the scheme at 0.
    char16_t fileName[255]{};
    char16_t colorName[255]{};
    char16_t sizeName[255]{};
    getThemeName(fileName, 255, colorName, 255, sizeName, 255);
    String color(colorName);
    if (color.find(u"NormalColor") != String::npos) scheme = 1;
    else if (color.find(u"HomeStead") != String::npos) scheme = 2;
    else if (color.find(u"Metallic") != String::npos) scheme = 3;
  }
  FreeLibrary(library);
  return scheme;
}

TOfficeTheme GetOfficeTheme() {
  for (const TThemeRow& row : ThemeTable()) {
    int64_t value = ReadThemeValue(kOfficeCommonKeys[row.Version], row.ValueName);
    if (value == -1) continue;
    for (const auto& [stored, theme] : row.Themes) {
      if (stored == value) return theme;
    }
    // The value exists but is not in the row, such as 4 in the first one. Older Office versions
    // are not consulted then, since the newest one found decides.
    return ot2003Blue;
  }
  switch (GetXPColorScheme()) {
    case 1: return ot2003Blue;
    case 2: return ot2003Olive;
    case 3: return ot2003Silver;
    default: return ot2003Classic;
  }
}

// Registry-watch thread.

TRegMonitorThread::TRegMonitorThread() : TThread(true) {
  // A manual-reset event, initially unsignalled: it stays set until Execute resets it. Registry
  // changes and Stop both signal it. The thread is created suspended so that the setters can run
  // before Start.
  FEvent = CreateEvent(nullptr, TRUE, FALSE, u"RegMonitorChange");
}

// A thread that was never started would never finish, so it is not waited for. The handles are
// closed after the join because Execute uses them until it returns.
TRegMonitorThread::~TRegMonitorThread() {
  Stop();
  if (!Suspended()) WaitFor();
  if (FReg) RegCloseKey(FReg);
  CloseHandle(FEvent);
}

// The flag is set before the event, so that the woken thread finds Terminated true. In the other
// order it could take the wake-up for a registry change and go back to waiting.
void TRegMonitorThread::Stop() {
  Terminate();
  SetEvent(FEvent);
}

void TRegMonitorThread::AddWindow(HWND hwnd) {
  std::lock_guard lock(FWinListLock);
  // A window is kept once however often it is added, so a single RemoveWindow is enough.
  if (!FWinList.HasValue(reinterpret_cast<intptr_t>(hwnd))) FWinList.Add(reinterpret_cast<intptr_t>(hwnd));
}

void TRegMonitorThread::RemoveWindow(HWND hwnd) {
  std::lock_guard lock(FWinListLock);
  FWinList.DeleteValue(reinterpret_cast<intptr_t>(hwnd));
}

// Returns a copy so that the lock is not held during the sends; a receiver may then add or remove
// windows while it handles the message without blocking on it.
std::vector<HWND> TRegMonitorThread::Windows() const {
  std::lock_guard lock(FWinListLock);
  std::vector<HWND> windows;
  for (int i = 0; i < FWinList.Count(); ++i) windows.push_back(reinterpret_cast<HWND>(FWinList.Integer(i)));
  return windows;
}

void TRegMonitorThread::Execute() {
  if (RegOpenKeyEx(FRootKey, FKey, 0, KEY_READ | KEY_NOTIFY, &FReg) != ERROR_SUCCESS) {
    // Leaves nothing for the destructor to close.
    FReg = nullptr;
    throw Exception(u"Unable to open registry key " + FKey);
  }
  // Asks for one signal on the next change and returns at once. Each request is spent by one
  // change, so the loop has to renew it.
  RegNotifyChangeKeyValue(FReg, FWatchSub, Filter(), FEvent, TRUE);
  while (!Terminated()) {
    if (WaitForSingleObject(FEvent, INFINITE) != WAIT_OBJECT_0) continue;
    // Stop signals the same event, so this keeps a shutdown from being announced as a theme
    // change.
    if (Terminated()) break;
    NotifyWindows();
    // Reset before the watch is renewed: the other way round, a change arriving between the two
    // calls would have its signal erased.
    ResetEvent(FEvent);
    RegNotifyChangeKeyValue(FReg, FWatchSub, Filter(), FEvent, TRUE);
  }
}

void TRegMonitorThread::NotifyWindows() {
  if (FWnd) SendAbandoningOnStop(FWnd);
  for (HWND window : Windows()) SendAbandoningOnStop(window);
}

// A waiting send, retried in short slices so that Stop is seen even while a
// receiver is busy; a call withdrawn on time-out has not run.
void TRegMonitorThread::SendAbandoningOnStop(HWND window) {
  const String key = FKey;  // valid for the whole send
  // The destructor may be joining on the very thread that owns the receiving window, which then
  // cannot answer. Each attempt lasts about 100 ms at most before Terminated is looked at again,
  // so the two cannot wait on each other for good. A destroyed window ends the loop as well.
  while (!Terminated()) {
    LRESULT result = 0;
    if (SendMessageTimeout(window, WM_OFFICETHEMECHANGED, reinterpret_cast<WPARAM>(FRootKey),
                           reinterpret_cast<LPARAM>(key.c_str()), SMTO_NORMAL, 100, &result) ||
        !IsWindow(window)) {
      return;
    }
  }
}

// Notifier.

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* owner) : TWinControl(owner) {}

void TThemeNotifierWindow::WndProc(TMessage& message) {
  if (message.Msg == WM_OFFICETHEMECHANGED) Fire(OnOfficeThemeChange, this);
  TWinControl::WndProc(message);
}

// At design time or without a known Office version no thread is made, and registering windows then
// does nothing. Otherwise the window comes first, since the thread needs its handle, and the
// thread starts only after all its settings are in place.
TThemeNotifier::TThemeNotifier(TComponent* owner) : TComponent(owner) {
  int version = GetInstalledOfficeVersion();
  if (ComponentState().Contains(csDesigning) || version < 1 || version > 4) return;
  auto* parent = dynamic_cast<TWinControl*>(owner);
  FNotifier = new TThemeNotifierWindow(this);
  FNotifier->SetVisible(false);
  if (parent) FNotifier->SetParent(parent);
  FNotifier->OnOfficeThemeChange = [this](TPersistent*) { Fire(OnOfficeThemeChange, this); };
  FRegMonitorThread = std::make_unique<TRegMonitorThread>();
  FRegMonitorThread->SetWnd(FNotifier->Handle());
  // Reports changes to values, which is where Office stores its theme number.
  FRegMonitorThread->SetFilter(REG_NOTIFY_CHANGE_LAST_SET);
  FRegMonitorThread->SetKey(kOfficeCommonKeys[version - 1]);
  FRegMonitorThread->SetRootKey(HKEY_CURRENT_USER);
  FRegMonitorThread->SetWatchSub(true);
  FRegMonitorThread->Start();
}

TThemeNotifier::~TThemeNotifier() {
  FRegMonitorThread.reset();  // stops and joins before the window goes
  // Lets the next GetThemeNotifier make a fresh one instead of returning a freed object.
  if (gThemeNotifier == this) gThemeNotifier = nullptr;
}

void TThemeNotifier::RegisterWindow(HWND hwnd) {
  if (FRegMonitorThread) FRegMonitorThread->AddWindow(hwnd);
}

void TThemeNotifier::UnRegisterWindow(HWND hwnd) {
  if (FRegMonitorThread) FRegMonitorThread->RemoveWindow(hwnd);
}

// The owner matters on the first call only; later calls get the existing notifier whatever they
// pass. A main form that has its window is preferred to the caller's control, which may be freed
// sooner.
TThemeNotifier* GetThemeNotifier(TWinControl* aAOwner) {
  if (gThemeNotifier) return gThemeNotifier;
  TComponent* owner = aAOwner;
  TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
  if (mainForm && mainForm->HandleAllocated()) owner = mainForm;
  if (!owner) owner = Application;  // someone must free it
  gThemeNotifier = new TThemeNotifier(owner);
  return gThemeNotifier;
}

// Colours.

TColor ShadeColor(TColor color, int percent) {
  COLORREF rgb = ColorToRGB(color);
  auto shade = [percent](int channel) { return ClampedChannel(channel * (100.0 - percent) / 100.0); };
  int r = shade(rgb & 0xFF);
  int g = shade((rgb >> 8) & 0xFF);
  int b = shade((rgb >> 16) & 0xFF);
  return r | (g << 8) | (b << 16);
}

// Only Background depends on light. Selected uses the accent itself and Hover the accent darkened
// by 20 percent; the last parameter is ignored.
TColorTones FillColorTonesFromAccent(bool light, TColor accent, TColor) {
  TColorTones tones;
  tones.Background = light ? TColorTone{clWhite, accent, clBlack} : TColorTone{clBlack, accent, clWhite};
  tones.Foreground = {clSilver, clSilver, clBlack};
  tones.Selected = {accent, accent, clWhite};
  TColor hover = ShadeColor(accent, 20);
  tones.Hover = {hover, hover, clWhite};
  tones.Disabled = {clSilver, clGray, clBlack};
  return tones;
}

void FillColorTonesFromAccent(bool light, TColor accent, TColor unused, TColorTones& tones) {
  tones = FillColorTonesFromAccent(light, accent, unused);
}

void ClearColorTones(TColorTones& tones) { tones = TColorTones{}; }

// Background alone decides: a set whose other tones are filled still counts as empty while all
// three of its background colours are clNone.
bool IsColorTonesEmpty(const TColorTones& tones) {
  return tones.Background.BrushColor == clNone && tones.Background.BorderColor == clNone &&
         tones.Background.TextColor == clNone;
}

String GetDefaultUIFontName() { return IsVistaOrLater() ? u"Segoe UI" : u"Tahoma"; }

void GetDefaultUIFontName(String& name) { name = GetDefaultUIFontName(); }

// Hue comes out in degrees, saturation as 0 to 1, and value on the scale of the input. For (200,
// 100, 150) the spread is 100, red is highest, and the hue is -30, lifted to 330, with saturation
// 0.5 and value 200.
void RGBToHSV(double r, double g, double b, double& h, double& s, double& v) {
  double high = std::max({r, g, b});
  double low = std::min({r, g, b});
  v = high;
  s = high == 0 ? 0 : (high - low) / high;
  if (s == 0) {
    // Greys have no hue. NaN marks that, and HSVToRGB insists on it when saturation is 0;
    // returning here also avoids dividing by a zero spread.
    h = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  double d = high - low;
  if (r == high) h = (g - b) * 60 / d;
  else if (g == high) h = (b - r) * 60 / d + 120;
  else h = (r - g) * 60 / d + 240;
  if (h < 0) h += 360;
}

// Undoes RGBToHSV. Hue 330, saturation 0.5 and value 200 give sector 5 with fraction 0.5, so p is
// 100 and q is 150, and the result is (200, 100, 150) again.
void HSVToRGB(double aH, double s, double v, double& r, double& g, double& b) {
  if (s == 0) {
    if (!std::isnan(aH)) throw Exception(u"HSVtoRGB: S = 0 and H has a value");
    r = g = b = v;
    return;
  }
  // 360 is the same hue as 0 and would otherwise land in a sector 6 that does not exist.
  if (aH == 360) aH = 0;
  double h = aH / 60;
  int i = static_cast<int>(std::trunc(h));
  double f = h - i;
  double p = v * (1 - s);
  double q = v * (1 - s * f);
  double t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
}

// Scales the value and keeps hue and saturation: (100, 50, 50) at 20 has its value raised from 100
// to 120 and becomes (120, 60, 60). Black stays black, since a percentage of 0 is 0.
TColor AdjustColorBrightness(TColor color, int percent) {
  COLORREF rgb = ColorToRGB(color);
  double h = 0, s = 0, v = 0;
  RGBToHSV(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, h, s, v);
  // A value of 255 has no room to grow, so the percentage goes to the saturation. White has none
  // and stays white. Saturation may pass 1 here, which makes channels negative until they are
  // clamped below.
  if (v >= 255) s += percent * s / 100;
  else v = std::min(255.0, v + v * percent / 100);
  double r = 0, g = 0, b = 0;
  HSVToRGB(h, s, v, r, g, b);
  return ClampedChannel(r) | (ClampedChannel(g) << 8) | (ClampedChannel(b) << 16);
}

KES_PUBLISHED_CPP(TThemeNotifierWindow) {}

KES_PUBLISHED_CPP(TThemeNotifier) {
  b.Property(u"OnOfficeThemeChange", &TThemeNotifier::OnOfficeThemeChange, &TThemeNotifier::OnOfficeThemeChange);
}
