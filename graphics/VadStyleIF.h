#pragma once
// The common ground of the styled controls and their stylers: named styles,
// the style and tone interfaces, colour tones, the installed Office version
// and theme read from the registry, the theme notifier, colour arithmetic in
// HSV space and a few system checks. Nothing here draws.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Lists.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/win/Registry.h"
#include "platform/win/Threads.h"

enum TVadStyle : uint8_t {
  tsOffice2003Blue,
  tsOffice2003Silver,
  tsOffice2003Olive,
  tsOffice2003Classic,
  tsOffice2007Luna,
  tsOffice2007Obsidian,
  tsWindowsXP,
  tsWhidbey,
  tsCustom,
  tsOffice2007Silver,
  tsWindowsVista,
  tsWindows7,
  tsTerminal,
  tsOffice2010Blue,
  tsOffice2010Silver,
  tsOffice2010Black,
  tsWindows8,
  tsOffice2013White,
  tsOffice2013LightGray,
  tsOffice2013Gray,
  tsWindows10,
  tsOffice2016White,
  tsOffice2016Gray,
  tsOffice2016Black
};
KES_ENUM(TVadStyle, u"tsOffice2003Blue", u"tsOffice2003Silver", u"tsOffice2003Olive", u"tsOffice2003Classic",
         u"tsOffice2007Luna", u"tsOffice2007Obsidian", u"tsWindowsXP", u"tsWhidbey", u"tsCustom", u"tsOffice2007Silver",
         u"tsWindowsVista", u"tsWindows7", u"tsTerminal", u"tsOffice2010Blue", u"tsOffice2010Silver",
         u"tsOffice2010Black", u"tsWindows8", u"tsOffice2013White", u"tsOffice2013LightGray", u"tsOffice2013Gray",
         u"tsWindows10", u"tsOffice2016White", u"tsOffice2016Gray", u"tsOffice2016Black")

enum TOfficeTheme : uint8_t {
  ot2003Blue,
  ot2003Silver,
  ot2003Olive,
  ot2003Classic,
  ot2007Blue,
  ot2007Silver,
  ot2007Black,
  ot2010Blue,
  ot2010Silver,
  ot2010Black,
  ot2013White,
  ot2013Silver,
  ot2013Gray,
  ot2016White,
  ot2016Gray,
  ot2016Black,
  otUnknown
};

struct TColorTone {
  TColor BrushColor = clNone;
  TColor BorderColor = clNone;
  TColor TextColor = clNone;
  bool operator==(const TColorTone&) const = default;
};

struct TColorTones {
  TColorTone Background;
  TColorTone Foreground;
  TColorTone Selected;
  TColorTone Hover;
  TColorTone Disabled;
  bool operator==(const TColorTones&) const = default;
};

// The interfaces a restylable control implements; a styler finds them with
// dynamic_cast and skips objects that lack them.
class IVadStyle {
 public:
  static constexpr GUID IID{0x11AC2DDC, 0xC087, 0x4298, {0xAB, 0x6E, 0xEA, 0x1B, 0x50, 0x17, 0x51, 0x1B}};
  virtual ~IVadStyle() = default;
  virtual void SetComponentStyle(TVadStyle style) = 0;
};

class IVadStyleEx : public IVadStyle {
 public:
  static constexpr GUID IID{0x037BA87F, 0x7CBD, 0x4FDD, {0x85, 0x4E, 0x2B, 0x3F, 0x0B, 0xCC, 0x06, 0xAE}};
  virtual void SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) = 0;
};

class IVadTones {
 public:
  static constexpr GUID IID{0x1F492643, 0x6699, 0x4F25, {0x8B, 0x34, 0x32, 0x33, 0xFA, 0x73, 0x50, 0x36}};
  virtual ~IVadTones() = default;
  virtual void SetColorTones(const TColorTones& tones) = 0;
};

// Message sent to the registered windows when the Office theme changes.
constexpr UINT WM_OFFICETHEMECHANGED = WM_USER + 1969;

// Window handles kept as integers.
class THandleList : public TList {
 public:
  void Add(intptr_t value) { TList::Add(reinterpret_cast<void*>(value)); }
  void Insert(int index, intptr_t value) { TList::Insert(index, reinterpret_cast<void*>(value)); }
  using TList::Delete;
  void DeleteValue(intptr_t value) { Remove(reinterpret_cast<void*>(value)); }
  bool HasValue(intptr_t value) const { return IndexOf(reinterpret_cast<void*>(value)) >= 0; }
  intptr_t Integer(int index) const { return reinterpret_cast<intptr_t>(Get(index)); }
  void SetInteger(int index, intptr_t value) { Put(index, reinterpret_cast<void*>(value)); }
};

// Watches a registry key and sends WM_OFFICETHEMECHANGED to Wnd and to every
// listed window after each change. Configure it before Start.
class TRegMonitorThread : public TThread {
 public:
  TRegMonitorThread();
  ~TRegMonitorThread() override;

  // Terminates and wakes the wait; a send in progress is given up.
  void Stop();
  DWORD Filter() const { return FFilter == 0 ? 15 : FFilter; }
  void SetFilter(DWORD value) { FFilter = value; }
  const String& Key() const { return FKey; }
  void SetKey(const String& value) { FKey = value; }
  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY value) { FRootKey = value; }
  bool WatchSub() const { return FWatchSub; }
  void SetWatchSub(bool value) { FWatchSub = value; }
  HWND Wnd() const { return FWnd; }
  void SetWnd(HWND value) { FWnd = value; }
  // Adds once; thread-safe.
  void AddWindow(HWND hwnd);
  void RemoveWindow(HWND hwnd);
  std::vector<HWND> Windows() const;

 protected:
  void Execute() override;

 private:
  void NotifyWindows();
  void SendAbandoningOnStop(HWND window);

  HKEY FReg = nullptr;
  HANDLE FEvent = nullptr;
  String FKey;
  HKEY FRootKey = HKEY_CURRENT_USER;
  bool FWatchSub = false;
  DWORD FFilter = 0;
  HWND FWnd = nullptr;
  THandleList FWinList;
  mutable std::mutex FWinListLock;
};

class TThemeNotifierWindow : public TWinControl {
  KES_CLASS(TThemeNotifierWindow, TWinControl)

 public:
  explicit TThemeNotifierWindow(TComponent* owner);
  TNotifyEvent OnOfficeThemeChange;

 protected:
  void WndProc(TMessage& message) override;
};

class TThemeNotifier : public TComponent {
  KES_CLASS(TThemeNotifier, TComponent)

 public:
  explicit TThemeNotifier(TComponent* owner);
  ~TThemeNotifier() override;

  void RegisterWindow(HWND hwnd);
  void UnRegisterWindow(HWND hwnd);
  TNotifyEvent OnOfficeThemeChange;
  TRegMonitorThread* RegMonitorThread() const { return FRegMonitorThread.get(); }
  TThemeNotifierWindow* NotifierWindow() const { return FNotifier; }

 private:
  // Owned and joined here, so the notifier never holds a freed thread.
  std::unique_ptr<TRegMonitorThread> FRegMonitorThread;
  TThemeNotifierWindow* FNotifier = nullptr;
};

bool IsComCtlVersion6();
bool IsVistaOrLater();
bool IsWinXPOrLater();
// 4 for Office 16.0, 3 for 15.0, 2 for 14.0, 1 for 12.0, else 0.
int GetInstalledOfficeVersion();
// 1 "NormalColor", 2 "HomeStead", 3 "Metallic", else 0.
int GetXPColorScheme();
TOfficeTheme GetOfficeTheme();
// The process-wide notifier, made on first use.
TThemeNotifier* GetThemeNotifier(TWinControl* owner);

TColor ShadeColor(TColor color, int percent);
TColorTones FillColorTonesFromAccent(bool light, TColor accent, TColor unused = clNone);
// The toolbar family's form, filling `tones`.
void FillColorTonesFromAccent(bool light, TColor accent, TColor unused, TColorTones& tones);
void ClearColorTones(TColorTones& tones);
bool IsColorTonesEmpty(const TColorTones& tones);
String GetDefaultUIFontName();
void GetDefaultUIFontName(String& name);
// Channels 0..255; an undefined hue is a quiet NaN.
void RGBToHSV(double r, double g, double b, double& h, double& s, double& v);
void HSVToRGB(double h, double s, double v, double& r, double& g, double& b);
TColor AdjustColorBrightness(TColor color, int percent);
