/*
 * Checks how registry values and the desktop scheme select an Office theme, how the colour
 * functions round and clamp, and how a theme change travels from the registry to a notifier and
 * its windows. Tests that need registry values put a RegistryFolder in place and write into it
 * with WriteDword. The registry folder and the environment profile are process-wide, so a test
 * that changes the profile resets it at its end. The notifier tests involve a second thread and
 * depend on the order of arming, writing and pumping messages.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "graphics/VadStyleIF.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/Environment.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/Libraries.h"

namespace fs = std::filesystem;

namespace {

class RegistryFolder {
 public:
  RegistryFolder() {
    // mkdtemp writes the final name into the pattern, so it must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kes-style-XXXXXX";
    folder_ = mkdtemp(pattern);
    SetRegistryFolder(folder_.string());
  }
  // The earlier folder is not put back: the setting goes on naming the removed path. A later test
  // that needs values has to create its own RegistryFolder.
  ~RegistryFolder() {
    fs::remove_all(folder_);
    SetRegistryFolder(folder_.string());
  }

  static void WriteDword(const String& key, const String& name, int value) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    // The second argument creates a missing key. ASSERT_TRUE returns from this helper alone, so
    // after a failure the calling test still runs on.
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteInteger(name, value);
  }

 private:
  fs::path folder_;
};

const String kOffice16 = u"Software\\Microsoft\\Office\\16.0\\Common";
const String kOffice15 = u"Software\\Microsoft\\Office\\15.0\\Common";
const String kOffice14 = u"Software\\Microsoft\\Office\\14.0\\Common";
const String kOffice12 = u"Software\\Microsoft\\Office\\12.0\\Common";

}  // namespace

TEST(OfficeTheme, RegistryValuesPickTheTheme) {
  struct Case {
    String key;
    String value;
    int stored;
    TOfficeTheme theme;
  };
  // The same number means different themes by version: 2 is black under 16.0, gray under 15.0 and
  // silver under 14.0. The two newer versions store it as UI Theme, the older ones as Theme.
  // Numbers without a theme, such as 4 under 16.0 or 9 under 12.0, give ot2003Blue.
  const Case cases[] = {
      {kOffice16, u"UI Theme", 0, ot2016White},  {kOffice16, u"UI Theme", 3, ot2016White},
      {kOffice16, u"UI Theme", 2, ot2016Black},  {kOffice16, u"UI Theme", 5, ot2016Gray},
      {kOffice16, u"UI Theme", 4, ot2003Blue},   {kOffice15, u"UI Theme", 0, ot2013White},
      {kOffice15, u"UI Theme", 1, ot2013Silver}, {kOffice15, u"UI Theme", 2, ot2013Gray},
      {kOffice14, u"Theme", 1, ot2010Blue},      {kOffice14, u"Theme", 2, ot2010Silver},
      {kOffice14, u"Theme", 3, ot2010Black},     {kOffice12, u"Theme", 1, ot2007Blue},
      {kOffice12, u"Theme", 2, ot2007Silver},    {kOffice12, u"Theme", 3, ot2007Black},
      {kOffice12, u"Theme", 9, ot2003Blue},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps a value from an earlier row from being found first.
    RegistryFolder folder;
    RegistryFolder::WriteDword(c.key, c.value, c.stored);
    EXPECT_EQ(GetOfficeTheme(), c.theme) << StringToUtf8(c.key) << " " << c.stored;
  }
}

TEST(OfficeTheme, MissingValuesFallThroughToTheDesktopScheme) {
  RegistryFolder folder;
  RegistryFolder::WriteDword(kOffice16, u"Other", 2);  // key without the value: next row
  RegistryFolder::WriteDword(kOffice15, u"UI Theme", 1);
  EXPECT_EQ(GetOfficeTheme(), ot2013Silver);

  // This second folder takes over from the first, so the 15.0 value written above is no longer
  // visible.
  RegistryFolder empty;
  EXPECT_EQ(GetOfficeTheme(), ot2003Classic);  // no visual-styles library
}

namespace {
// The fakes are called through plain function pointers that carry no context, so the scheme name
// reaches them through this global.
const char16_t* gThemeColour = u"";
BOOL FakeIsThemeActive() { return TRUE; }
LONG FakeThemeName(char16_t*, int, char16_t* colour, int size, char16_t*, int) {
  String text(gThemeColour);
  // Copies at most size - 1 characters and adds no terminator, so the caller's buffer has to be
  // zeroed beforehand.
  text.copy(colour, std::min<size_t>(text.size(), size - 1));
  return 0;
}
}  // namespace

TEST(OfficeTheme, DesktopSchemesWithoutOffice) {
  RegistryFolder folder;
  EnvironmentProfile profile = Environment();
  // The library is listed as absent by default. It has to come off the list before the fake module
  // can be found.
  profile.AbsentLibraries.erase(u"UXTHEME.DLL");
  SetEnvironment(profile);
  RegisterBuiltinModule(u"uxtheme.dll", {{"IsThemeActive", reinterpret_cast<FARPROC>(&FakeIsThemeActive)},
                                         {"GetCurrentThemeName", reinterpret_cast<FARPROC>(&FakeThemeName)}});
  struct Case {
    const char16_t* colour;
    TOfficeTheme theme;
  };
  for (const Case& c : {Case{u"NormalColor", ot2003Blue}, Case{u"HomeStead", ot2003Olive},
                        Case{u"Metallic", ot2003Silver}, Case{u"Royale", ot2003Classic}}) {
    gThemeColour = c.colour;
    EXPECT_EQ(GetOfficeTheme(), c.theme) << StringToUtf8(c.colour);
  }
  ResetEnvironment();
}

TEST(OfficeTheme, InstalledVersionFromTheGeneralKeys) {
  RegistryFolder folder;
  EXPECT_EQ(GetInstalledOfficeVersion(), 0);
  RegistryFolder::WriteDword(kOffice14 + u"\\General", u"x", 1);
  EXPECT_EQ(GetInstalledOfficeVersion(), 2);
  RegistryFolder::WriteDword(kOffice16 + u"\\General", u"x", 1);
  // The 14.0 key is still there, so the result 4 shows that the newest version wins.
  EXPECT_EQ(GetInstalledOfficeVersion(), 4);
}

TEST(ColourMaths, ShadeAndAdjustBrightness) {
  // Each channel is scaled by 0.8: 255 gives 204 (CC), 128 gives 102 (66) and 64 gives 51 (33). A
  // negative percentage brightens.
  EXPECT_EQ(ShadeColor(0x00FF8040, 20), 0x00CC6633);
  EXPECT_EQ(ShadeColor(0x00FF8040, -10), 0x00FF8D46);  // 255 * 1.1 clamps to 255
  // A system colour is resolved to its RGB value first, even when the shade is 0.
  EXPECT_EQ(ShadeColor(clWindow, 0), 0x00FFFFFF);
  // Value 200 raised by 50 percent stops at 255.
  EXPECT_EQ(AdjustColorBrightness(0x00C86432, 50), 0x00FF8040);  // 127.5 rounds to even
  // Value already 255: the saturation rises instead (0.498 -> 0.598).
  EXPECT_EQ(AdjustColorBrightness(0x00FF8080, 20), 0x00FF6767);
  // Grey has no hue, so this goes through the undefined-hue case: 128 * 1.5 is 192 (C0) in all
  // channels.
  EXPECT_EQ(AdjustColorBrightness(0x00808080, 50), 0x00C0C0C0);
}

// Channels that leave 0..255 stop at its ends instead of wrapping.
TEST(ColourMaths, ChannelsStayInsideTheirRange) {
  struct Case {
    TColor Got, Expected;
  };
  const Case cases[] = {
      {AdjustColorBrightness(0x000000FF, 50), 0x000000FF},  // pure red stays red, not pink
      {AdjustColorBrightness(0x0000FF00, 100), 0x0000FF00},
      {ShadeColor(0x00FF8040, 150), 0x00000000},  // never negative, never a system colour
      {ShadeColor(0x00FFFFFF, 101), 0x00000000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Expected) << std::hex << c.Expected;
}

TEST(ColourMaths, HsvRoundTripAndUndefinedHue) {
  double h = 0, s = 0, v = 0;
  // The hue is 60 * 128 / 255 degrees. Saturation runs from 0 to 1, but the value keeps the 0 to
  // 255 scale of the channels.
  RGBToHSV(255, 128, 0, h, s, v);
  EXPECT_NEAR(h, 30.117647, 1e-5);
  EXPECT_DOUBLE_EQ(s, 1.0);
  EXPECT_DOUBLE_EQ(v, 255.0);
  double r = 0, g = 0, b = 0;
  HSVToRGB(h, s, v, r, g, b);
  EXPECT_DOUBLE_EQ(r, 255);
  EXPECT_NEAR(g, 128, 1e-9);
  EXPECT_DOUBLE_EQ(b, 0);

  RGBToHSV(90, 90, 90, h, s, v);
  // NaN marks a hue that does not exist. HSVToRGB accepts zero saturation together with that mark
  // and throws for any real hue, so callers must pass the NaN through unchanged.
  EXPECT_TRUE(std::isnan(h));
  HSVToRGB(h, 0, 90, r, g, b);
  EXPECT_EQ(r, 90);
  EXPECT_EQ(b, 90);
  try {
    HSVToRGB(10, 0, 90, r, g, b);
    FAIL() << "a defined hue with no saturation is refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"HSVtoRGB: S = 0 and H has a value");
  }
}

TEST(ColourTones, FromAccentClearAndEmpty) {
  TColorTones tones = FillColorTonesFromAccent(true, 0x00D77800, clRed);
  EXPECT_EQ(tones.Background, (TColorTone{clWhite, 0x00D77800, clBlack}));
  EXPECT_EQ(tones.Foreground, (TColorTone{clSilver, clSilver, clBlack}));
  EXPECT_EQ(tones.Selected, (TColorTone{0x00D77800, 0x00D77800, clWhite}));
  // Hover is the accent darkened by 20 percent: D7 (215) becomes AC (172) and 78 (120) becomes 60
  // (96).
  EXPECT_EQ(tones.Hover, (TColorTone{0x00AC6000, 0x00AC6000, clWhite}));
  EXPECT_EQ(tones.Disabled, (TColorTone{clSilver, clGray, clBlack}));
  TColorTones dark;
  // Passing false swaps the roles of black and white in the background tone.
  FillColorTonesFromAccent(false, clRed, clNone, dark);
  EXPECT_EQ(dark.Background, (TColorTone{clBlack, clRed, clWhite}));
  EXPECT_FALSE(IsColorTonesEmpty(tones));
  ClearColorTones(tones);
  EXPECT_TRUE(IsColorTonesEmpty(tones));
  EXPECT_EQ(tones.Disabled.TextColor, clNone);
}

TEST(SystemChecks, VersionsAndFont) {
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_TRUE(IsWinXPOrLater());
  EXPECT_TRUE(IsComCtlVersion6());
  EXPECT_EQ(GetDefaultUIFontName(), u"Segoe UI");
  EnvironmentProfile profile = Environment();
  // Without this function the font choice falls back to Tahoma. The profile is a copy, so nothing
  // changes until SetEnvironment.
  profile.HasGetLocaleInfoEx = false;
  SetEnvironment(profile);
  String name;
  GetDefaultUIFontName(name);
  EXPECT_EQ(name, u"Tahoma");
  ResetEnvironment();
}

TEST(StyleInterfaces, IdentifiersAndQuery) {
  EXPECT_EQ(IVadStyle::IID.Data1, 0x11AC2DDCu);
  EXPECT_EQ(IVadStyleEx::IID.Data4[7], 0xAE);
  EXPECT_EQ(IVadTones::IID.Data2, 0x6699);
  struct Styled : TComponent, IVadStyleEx {
    Styled() : TComponent(nullptr) {}
    void SetComponentStyle(TVadStyle s) override { style = s; }
    void SetComponentStyleAndAppColor(TVadStyle s, TColor) override { style = s; }
    TVadStyle style = tsCustom;
  } styled;
  // Going through the base pointer makes the casts below look up the interface at run time, as
  // code that knows just a TComponent would.
  TComponent* component = &styled;
  ASSERT_NE(dynamic_cast<IVadStyle*>(component), nullptr);
  dynamic_cast<IVadStyle*>(component)->SetComponentStyle(tsOffice2016Black);
  EXPECT_EQ(styled.style, tsOffice2016Black);
  EXPECT_EQ(dynamic_cast<IVadTones*>(component), nullptr);
}

TEST(ThemeNotifier, WithoutOfficeItHasNoThread) {
  RegistryFolder folder;
  TForm owner(nullptr);
  TThemeNotifier notifier(&owner);
  EXPECT_EQ(notifier.RegMonitorThread(), nullptr);
  notifier.RegisterWindow(reinterpret_cast<HWND>(1));  // nothing to do
}

TEST(ThemeNotifier, OneNotifierPerProcessUntilItsOwnerFreesIt) {
  RegistryFolder folder;
  auto owner = std::make_unique<TForm>(nullptr);
  TThemeNotifier* first = GetThemeNotifier(owner.get());
  EXPECT_EQ(GetThemeNotifier(nullptr), first);
  EXPECT_EQ(first->Owner(), owner.get());
  // Destroying the owner frees the notifier, so first dangles from here on. The check below
  // compares owners because a new notifier could get the same address.
  owner.reset();
  TForm other(nullptr);
  TThemeNotifier* second = GetThemeNotifier(&other);
  EXPECT_EQ(second->Owner(), &other);
}

TEST(ThemeNotifier, ThemeChangesReachTheNotifierAndRegisteredWindows) {
  RegistryFolder folder;
  // The General key makes this version count as installed; without one the notifier would start no
  // thread.
  RegistryFolder::WriteDword(kOffice15 + u"\\General", u"x", 1);
  TForm owner(nullptr);
  std::atomic<int> changes = 0;
  int windowMessages = 0;
  String keySeen;
  HWND listener = AllocateHWnd([&](TMessage& message) {
    if (message.Msg != WM_OFFICETHEMECHANGED) return;
    ++windowMessages;
    // The text is copied inside the handler, since the pointer is good just for the duration of
    // the message.
    keySeen = reinterpret_cast<const char16_t*>(message.LParam);
  });
  {
    TThemeNotifier notifier(&owner);
    ASSERT_NE(notifier.RegMonitorThread(), nullptr);
    EXPECT_EQ(notifier.RegMonitorThread()->Key(), kOffice15);
    notifier.OnOfficeThemeChange = [&](TPersistent*) { ++changes; };
    notifier.RegisterWindow(listener);
    // Registering the same window twice must leave one entry, otherwise it would get the message
    // twice.
    notifier.RegisterWindow(listener);
    EXPECT_EQ(notifier.RegMonitorThread()->Windows().size(), 1u);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the thread arms its watch
    RegistryFolder::WriteDword(kOffice15, u"UI Theme", 2);
    // Waits up to about two seconds. The window belongs to this thread, so the message arrives
    // only while messages are processed here. The loop watches windowMessages alone, so the check
    // on changes relies on the notifier's event having run by then.
    for (int i = 0; i < 200 && windowMessages == 0; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(windowMessages, 1);
    EXPECT_EQ(keySeen, kOffice15);
    notifier.UnRegisterWindow(listener);
    EXPECT_TRUE(notifier.RegMonitorThread()->Windows().empty());
  }  // the destructor stops and joins the thread
  // The window goes last, when no thread is left that could send to it.
  DeallocateHWnd(listener);
}

TEST(ThemeNotifier, StopEndsASendToABusyReceiver) {
  auto thread = std::make_unique<TRegMonitorThread>();
  RegistryFolder folder;
  RegistryFolder::WriteDword(kOffice16, u"x", 1);
  HWND listener = AllocateHWnd([](TMessage&) {});
  thread->SetKey(kOffice16);
  thread->AddWindow(listener);
  thread->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  RegistryFolder::WriteDword(kOffice16, u"UI Theme", 0);
  // Sleeping without processing messages keeps the sender blocked, which is the state that
  // destroying the thread has to break.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the send waits for this thread
  thread.reset();                                               // must not hang: the pending send is given up
  DeallocateHWnd(listener);
}

TEST(ThemeNotifier, AnUnopenableKeyEndsTheThreadWithTheMessage) {
  RegistryFolder folder;
  TRegMonitorThread thread;
  thread.SetKey(u"Software\\Nowhere");
  thread.Start();
  // The exception may be read only after the thread has ended. rethrow_exception needs a non-null
  // pointer, so the failed open must have been stored.
  thread.WaitFor();
  try {
    std::rethrow_exception(thread.FatalException());
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Unable to open registry key Software\\Nowhere");
  }
}
