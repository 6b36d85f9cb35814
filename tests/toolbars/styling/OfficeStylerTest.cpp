// The office styler with no ribbon attached: the preset frame, Luna's listed
// colours, bsCustom, the tone presets' fallbacks, the style maps and the
// style file's first line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Registry.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/styling/OfficeStyler.h"

using namespace vad_toolbar;

namespace {

// Has to be both a control and a styler client, so that the styler can hold it in its list and
// notify it. It keeps the notification kinds in the order they arrive.
class TKindRecorder : public TCustomControl, public TToolBarStylerClient {
 public:
  explicit TKindRecorder(TComponent* owner) : TCustomControl(owner) { SetName(u"Recorder"); }
  void ToolBarStylerChanged(int kind) override { Kinds.push_back(kind); }
  std::vector<int> Kinds;
};

class OfficeStylerTest : public toolbar_tests::TempFolderTest {
 protected:
  // Created without an owner, so there is no form on which a ribbon could be found and the presets
  // use their fallback colours.
  TVadToolBarOfficeStyler Styler{nullptr};
  TKindRecorder Recorder{nullptr};
  void SetUp() override {
    TempFolderTest::SetUp();
    Styler.AddControl(&Recorder);
  }
  // The styler is told to forget the recorder while both still exist. Recorder is declared after
  // Styler and is therefore destroyed first, so without this the styler would be left with a
  // pointer to a destroyed control.
  void TearDown() override {
    Styler.RemoveControl(&Recorder);
    TempFolderTest::TearDown();
  }
};

}  // namespace

TEST_F(OfficeStylerTest, LunaWritesItsListedColoursAndTellsEveryControlToRepaint) {
  Styler.SetStyle(bsOffice2007Luna);
  EXPECT_EQ(Styler.Style(), bsOffice2007Luna);
  EXPECT_EQ(Styler.VadStyle(), tsOffice2007Luna);
  // Only the last notification is checked; the preset may send others before it. back() needs at
  // least one to have arrived.
  EXPECT_EQ(Recorder.Kinds.back(), 2);
  struct Case {
    const char* What;
    TColor Actual, Expected;
  };
  // These refer to the styler's own appearance objects, and the table below copies their colours
  // when it is built. It must therefore stay after SetStyle.
  const TGlowButtonAppearance& glow = *Styler.GlowButtonAppearance();
  const TGlowButtonAppearance& compact = *Styler.CompactGlowButtonAppearance();
  const Case cases[] = {
      {"DockColor.ColorTo", Styler.DockColor()->ColorTo(), TColor(0xFAF1E9)},
      {"DockColor.Color", Styler.DockColor()->Color(), TColor(0xEDD8C7)},
      {"RightHandleColorDown", Styler.RightHandleColorDown(), TColor(0x087FE8)},
      {"FloatingWindowBorderColor", Styler.FloatingWindowBorderColor(), TColor(0xE3B28D)},
      {"glow Color", glow.Color(), TColor(0xEEDBC8)},
      {"glow BorderColor", glow.BorderColor(), TColor(0xE0B99B)},
      {"glow ColorMirrorHot", glow.ColorMirrorHot(), TColor(0x59DAFF)},
      {"glow BorderColorDown", glow.BorderColorDown(), TColor(0x45667B)},
      {"glow BorderColorChecked", glow.BorderColorChecked(), TColor(0x45667B)},
      {"compact Color", compact.Color(), TColor(0xEEDBC8)},
      {"compact ColorHot", compact.ColorHot(), TColor(0xF7F7EF)},
      {"compact BorderColorDown", compact.BorderColorDown(), TColor(0xB7A38E)},
      {"compact ColorChecked", compact.ColorChecked(), TColor(0xDEC6AD)},
      {"CaptionTextColor", Styler.CaptionAppearance()->CaptionTextColor(), TColor(0xAA6A3E)},
      {"tab background", Styler.TabAppearance()->BackGround()->Color(), TColor(0xFFDBBF)},
      {"tab BorderColorSelectedHot", Styler.TabAppearance()->BorderColorSelectedHot(), TColor(0x60CCF9)},
      {"Color.Mirror.ColorMirrorTo", Styler.Color()->Mirror()->ColorMirrorTo(), TColor(0xFBEDDC)},
      {"BorderColor", Styler.BorderColor(), TColor(0xD7C8B7)},
      {"page border", Styler.PageAppearance()->BorderColor(), TColor(0xE3B28D)},
      {"pager caption extended", Styler.PagerCaption()->TextColorExtended(), TColor(0x797069)},
      {"SysButtonColor", Styler.SysButtonColor(), TColor(0xB99A82)},
      {"QAT FullSizeBorderColor", Styler.QATAppearance()->FullSizeBorderColor(), TColor(0xCDA17E)},
      {"button ColorChecked", Styler.ButtonAppearance()->ColorChecked(), TColor(0x8CD5FF)},
  };
  // One loop over named values reports each wrong colour by its name, instead of stopping at the
  // first.
  for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.What;
  EXPECT_EQ(Styler.FloatingWindowBorderWidth(), 1);
  EXPECT_EQ(Styler.DragGripStyle(), dsNone);
  EXPECT_EQ(glow.GradientHot(), ggVertical);
  EXPECT_FALSE(glow.TranspHover());
}

TEST_F(OfficeStylerTest, LunaColoursTheContextualTabGroup) {
  Styler.SetStyle(bsOffice2007Luna);
  const TGroupAppearance& group = *Styler.GroupAppearance();
  struct Case {
    const char* What;
    TColor Actual, Expected;
  };
  const Case cases[] = {
      {"group Color", group.Color(), TColor(0xF1DECC)},
      {"group ColorMirrorTo", group.ColorMirrorTo(), TColor(0xA5E1E9)},
      {"group TextColor", group.TextColor(), TColor(0x8B4215)},
      {"group tab ColorSelected", group.TabAppearance()->ColorSelected(), TColor(0x9EDFFB)},
      {"group tab TextColorHot", group.TabAppearance()->TextColorHot(), TColor(0x8B4215)},
      {"group tab BorderColorHot", group.TabAppearance()->BorderColorHot(), TColor(0xA0BFCC)},
      {"group page Color", group.PageAppearance()->Color(), TColor(0xD6F2FE)},
      {"group page ColorMirrorTo", group.PageAppearance()->ColorMirrorTo(), TColor(0xF9F9F9)},
      {"group toolbar ColorHot.ColorTo", group.ToolBarAppearance()->ColorHot()->ColorTo(), TColor(0xFDFBFA)},
      {"group toolbar BorderColor", group.ToolBarAppearance()->BorderColor(), TColor(0xCCD1D3)},
      {"group caption as the styler's", group.CaptionAppearance()->CaptionColorHotTo(), TColor(0xFFEDD6)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.What;
  EXPECT_EQ(group.TabAppearance()->GradientMirror(), ggRadial);
}

TEST_F(OfficeStylerTest, CustomChangesNothingAndTellsNobody) {
  Styler.SetStyle(bsOffice2007Luna);
  // Forgets the notifications caused by applying Luna, so the list shows only what bsCustom
  // causes.
  Recorder.Kinds.clear();
  const TColor glow = Styler.GlowButtonAppearance()->Color();
  Styler.SetStyle(bsCustom);
  EXPECT_EQ(Styler.Style(), bsCustom);
  EXPECT_EQ(Styler.VadStyle(), tsCustom);
  EXPECT_EQ(Styler.GlowButtonAppearance()->Color(), glow);
  EXPECT_TRUE(Recorder.Kinds.empty());
}

TEST_F(OfficeStylerTest, WindowsTenLooksLikeWindowsEightAndEndsWithItsComponentStyle) {
  Styler.SetStyle(bsWindows8);
  // Copied by value before the second preset, because both presets write to the same appearance
  // objects.
  const TColor area = Styler.Color()->Color(), glowHot = Styler.GlowButtonAppearance()->ColorHot();
  Styler.SetStyle(bsWindows10);
  // The two getters differ for Windows 10: NewVURStyle gives tsWindows10, while VadStyle keeps the
  // Windows 8 style that it shares its look with. Code that must tell the two presets apart cannot
  // rely on VadStyle.
  EXPECT_EQ(Styler.NewVURStyle(), tsWindows10);
  EXPECT_EQ(Styler.VadStyle(), tsWindows8);
  EXPECT_EQ(Styler.Color()->Color(), area);
  EXPECT_EQ(area, TColor(0xF7F6F5));
  EXPECT_EQ(Styler.GlowButtonAppearance()->ColorHot(), glowHot);
  EXPECT_EQ(Styler.GlowButtonAppearance()->ColorHotTo(), clNone);
  EXPECT_EQ(Styler.GlowButtonAppearance()->ColorDisabled(), TColor(0xF7F6F5));
  EXPECT_FALSE(Styler.RoundEdges());
}

TEST_F(OfficeStylerTest, XpAndOfficeXpShareTheirColoursAndComponentStyle) {
  Styler.SetStyle(bsOfficeXP);
  // Kept from the Office XP preset so that the Windows XP value can be compared with it after the
  // second SetStyle has written the same object.
  const TColor glowTo = Styler.GlowButtonAppearance()->ColorTo();
  EXPECT_EQ(Styler.VadStyle(), tsWindowsXP);
  Styler.SetStyle(bsWindowsXP);
  EXPECT_EQ(Styler.VadStyle(), tsWindowsXP);
  EXPECT_EQ(Styler.GlowButtonAppearance()->ColorTo(), glowTo);
  // The expected colour is written in red, green, blue order and swapped into TColor's order:
  // 0xDCD8B9 becomes 0xB9D8DC.
  EXPECT_EQ(glowTo, SwapRedBlue(TColor(0xDCD8B9)));
  EXPECT_EQ(Styler.DragGripStyle(), dsSingleLine);
}

TEST(OfficeStylerMaps, ComponentStylesThemesAndPresets) {
  EXPECT_EQ(PresetOfComponentStyle(tsOffice2007Silver), bsOffice2007Silver);
  EXPECT_EQ(PresetOfComponentStyle(tsWindowsVista), bsWindowsVista);
  EXPECT_EQ(PresetOfComponentStyle(tsWindows10), bsWindows10);
  EXPECT_EQ(ComponentStyleOfPreset(bsOfficeXP), tsWindowsXP);
  EXPECT_EQ(ComponentStyleOfPreset(bsOffice2016Black), tsOffice2016Black);
  EXPECT_EQ(ComponentStyleOfPreset(bsCustom), tsCustom);
  // Starts false so that the first lookup has to set it to true. It is then still true before the
  // unknown theme, which has to set it back to false.
  bool known = false;
  EXPECT_EQ(PresetOfOfficeTheme(ot2007Black, known), bsOffice2007Obsidian);
  EXPECT_TRUE(known);
  // The names do not match one to one: the Silver theme of 2013 leads to the LightGray preset, as
  // the Black theme of 2007 leads to Obsidian.
  EXPECT_EQ(PresetOfOfficeTheme(ot2013Silver, known), bsOffice2013LightGray);
  PresetOfOfficeTheme(otUnknown, known);
  EXPECT_FALSE(known);
  // The top byte is dropped and the outer two of the remaining three change places: 0x12345678 is
  // cut to 0x345678, and 0x34 and 0x78 swap to give 0x785634.
  EXPECT_EQ(SwapRedBlue(TColor(0x12345678)), TColor(0x785634));
}

TEST_F(OfficeStylerTest, TheStyleFileKeepsEveryPresetThroughASaveAndLoad) {
  for (TToolBarStyle style : {bsOffice2007Silver, bsWindows8, bsWindows10, bsWhidbeyStyle, bsOffice2007Luna}) {
    Styler.SetStyle(style);
    // The path is the same on each pass, so a save has to replace the whole of the file written
    // for the preceding preset.
    const String path = PathOf("styler.vtbs");
    Styler.SaveToFile(path);
    // A new styler for each load, so the style and colours compared below can only have come from
    // the file.
    TVadToolBarOfficeStyler other(nullptr);
    other.LoadFromFile(path);
    EXPECT_EQ(other.Style(), style) << int(style);
    EXPECT_EQ(other.GlowButtonAppearance()->Color(), Styler.GlowButtonAppearance()->Color()) << int(style);
  }
  TVadToolBarOfficeStyler other(nullptr);
  try {
    other.LoadFromFile(PathOf("missing.vtbs"));
    // FAIL leaves the test at once, which is right here because the check after the handler
    // assumes that the load was refused.
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), u"Cannot open file " + PathOf("missing.vtbs"));
  }
  // A load that fails to open its file leaves the styler at the bsCustom it was created with.
  EXPECT_EQ(other.Style(), bsCustom);
}

// A caller that catches the class library's file errors catches the styler's too.
TEST_F(OfficeStylerTest, FilesThatCannotBeOpenedOrMadeRaiseTheFileStreamErrors) {
  // The second path lies in folders that do not exist, and SaveToFile is expected to fail there
  // and not to create them.
  const String missing = PathOf("missing.vtbs"), unmakeable = PathOf("no/such/folder/x.vtbs");
  try {
    Styler.LoadFromFile(missing);
    ADD_FAILURE() << "no exception";
  } catch (const EFOpenError& error) {
    // The handler names the specific class, so an exception of an unrelated type would escape it
    // and fail the test. The message must contain the full path as it was passed in.
    EXPECT_EQ(error.Message(), u"Cannot open file " + missing);
  }
  try {
    Styler.SaveToFile(unmakeable);
    ADD_FAILURE() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), u"Cannot Create " + unmakeable);
  }
}

TEST_F(OfficeStylerTest, ComponentStyleWithAnAppColourSetsTheAppButton) {
  // With tsCustom no preset is applied, so the application button colour can be set on its own
  // while the style stays bsCustom.
  Styler.SetComponentStyleAndAppColor(tsCustom, TColor(0x102030));
  EXPECT_EQ(Styler.AppColor()->AppButtonColor(), TColor(0x102030));
  EXPECT_EQ(Styler.Style(), bsCustom);
  Styler.SetComponentStyle(tsOffice2007Luna);
  EXPECT_EQ(Styler.Style(), bsOffice2007Luna);
}

TEST_F(OfficeStylerTest, TheNotifierWindowPassesBothThemeMessagesOn) {
  int heard = 0;
  Styler.NotifierWindow()->OnThemeChange = [&](TPersistent*) { ++heard; };
  // WM_USER serves as the counterexample: three messages are sent and two must be heard, so a
  // window that passed on everything would count 3. The cast gives all three list elements one
  // type, which the loop over a braced list requires.
  for (UINT message : {WM_THEMECHANGED_MSG, ::WM_OFFICETHEMECHANGED, UINT(WM_USER)})
    Styler.NotifierWindow()->Perform(message, 0, 0);
  EXPECT_EQ(heard, 2);
}

TEST_F(OfficeStylerTest, AnAdaptingStylerFollowsTheOfficeThemeTheUserPicks) {
  // Comes before the first registry access, so that the keys written and watched by this test are
  // kept in its temporary folder.
  SetRegistryFolder(StringToUtf8(PathOf("registry")));
  const String office = u"Software\\Microsoft\\Office\\16.0\\Common";
  // The assertion inside returns from this lambda only. A key that cannot be opened is reported as
  // a failure, but the test goes on.
  auto write = [](const String& key, const String& name, int value) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteInteger(name, value);
  };
  auto pickTheme = [&](int theme) { write(office, u"UI Theme", theme); };
  write(office + u"\\General", u"Installed", 1);  // Office 16 is there
  // The theme is chosen before the styler exists, so the first style check shows that switching
  // adaptation on reads the current value without waiting for a change.
  pickTheme(0);
  TForm form(nullptr);
  form.Show();
  auto* styler = new TVadToolBarOfficeStyler(&form);
  // The handle is kept as a plain value because the last check still searches for it after the
  // styler has been deleted.
  const HWND window = styler->NotifierWindow()->Handle();
  styler->SetAutoThemeAdapt(true);
  EXPECT_EQ(styler->Style(), bsOffice2016White) << "the current theme at once";
  TThemeNotifier* notifier = styler->RegisteredNotifier();
  // Both pointers are needed by the lambda below, which dereferences them without a check of its
  // own.
  ASSERT_TRUE(notifier && notifier->RegMonitorThread());
  // Asks the monitor thread for its list each time it is called, so one lambda serves before and
  // after the registration changes.
  auto registered = [&] {
    const std::vector<HWND> windows = notifier->RegMonitorThread()->Windows();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
  };
  EXPECT_TRUE(registered());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the watch is armed
  pickTheme(2);
  // The change is noticed on another thread and reaches the styler through this thread's messages,
  // so they have to be pumped while waiting. The loop ends as soon as the style changes; 200
  // rounds of 10 ms give it at least two seconds.
  for (int i = 0; i < 200 && styler->Style() != bsOffice2016Black; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(styler->Style(), bsOffice2016Black) << "the theme the user picked";
  // Switching adaptation off must remove the window from the monitor's list, and switching it on
  // again must put it back. The second registration also makes the deletion below a real test,
  // since the window is listed at that moment.
  styler->SetAutoThemeAdapt(false);
  EXPECT_FALSE(registered());
  styler->SetAutoThemeAdapt(true);
  EXPECT_TRUE(registered());
  // The notifier is used again after this line, so it has to outlive the styler. Deleting the
  // styler here is allowed although the form owns it, because a freed component leaves its owner's
  // list.
  delete styler;
  EXPECT_FALSE(registered()) << "a freed styler's window is no longer told";
}
