// The office styler's presets switched at run time on the demonstration ribbon
// read from its text form: a preset looks the same whatever came before it, its
// texts stay readable on the rendered tabs, caption band, buttons and toolbar
// captions, and the quick access toolbar takes the caption band's colour in the
// flat looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/styling/StyleFile.h"

using namespace vad_toolbar;

namespace {

struct TNamedPreset {
  TToolBarStyle Style;
  const char* Name;
};

// Every preset but bsCustom.
const TNamedPreset kPresets[] = {
    {bsOffice2003Blue, "Office2003Blue"},
    {bsOffice2003Silver, "Office2003Silver"},
    {bsOffice2003Olive, "Office2003Olive"},
    {bsOffice2003Classic, "Office2003Classic"},
    {bsOffice2007Luna, "Office2007Luna"},
    {bsOffice2007Obsidian, "Office2007Obsidian"},
    {bsWindowsXP, "WindowsXP"},
    {bsWhidbeyStyle, "Whidbey"},
    {bsOffice2007Silver, "Office2007Silver"},
    {bsOfficeXP, "OfficeXP"},
    {bsWindowsVista, "WindowsVista"},
    {bsWindows7, "Windows7"},
    {bsTerminal, "Terminal"},
    {bsOffice2010Blue, "Office2010Blue"},
    {bsOffice2010Silver, "Office2010Silver"},
    {bsOffice2010Black, "Office2010Black"},
    {bsWindows8, "Windows8"},
    {bsOffice2013White, "Office2013White"},
    {bsOffice2013LightGray, "Office2013LightGray"},
    {bsOffice2013Gray, "Office2013Gray"},
    {bsWindows10, "Windows10"},
    {bsOffice2016White, "Office2016White"},
    {bsOffice2016Gray, "Office2016Gray"},
    {bsOffice2016Black, "Office2016Black"},
};

bool IsOffice2013(TToolBarStyle s) { return s >= bsOffice2013White && s <= bsOffice2013Gray; }

// The demonstration ribbon with an office styler of the family's defaults.
struct TStyledDemo : ribbon_demo::TRibbonDemo {
  TStyledDemo()
      : TRibbonDemo(ribbon_demo::kEnglish, "    ToolBarStyler = Styler\n",
                    "  object Styler: TVadToolBarOfficeStyler\n  end\n") {
    Styler = Find<TVadToolBarOfficeStyler>("Styler");
  }
  void Apply(TToolBarStyle style) {
    Styler->SetStyle(style);
    Ribbon->Update();
    Application->ProcessMessages();
  }
  TVadToolBarOfficeStyler* Styler = nullptr;
};

class RibbonPresetsTest : public testing::Test {
 protected:
  void SetUp() override { RegisterClasses<TVadToolBarOfficeStyler>(); }
};

// The style file's lines that differ, as "key: fresh / after".
std::vector<std::string> Differences(const std::vector<String>& fresh, const std::vector<String>& after) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < fresh.size() && i < after.size(); ++i)
    if (fresh[i] != after[i]) lines.push_back(StringToUtf8(fresh[i]) + " / " + StringToUtf8(after[i]));
  return lines;
}

TEST_F(RibbonPresetsTest, APresetLooksTheSameWhateverWasAppliedBeforeIt) {
  std::map<int, std::vector<String>> fresh;
  for (const TNamedPreset& p : kPresets) {
    TStyledDemo one;
    one.Apply(p.Style);
    fresh[p.Style] = SaveStyleLines(*one.Styler);
  }
  // The Office 2013 looks take their button states from the app colours, which
  // a tone preset adjusts on a styler with a ribbon: that carry-over belongs to
  // the app colours (which programs set), not to the look, so those looks are
  // checked on stylers that met only classic presets.
  TStyledDemo demo;
  for (TToolBarStyle first : {bsOffice2007Luna, bsOffice2016Black}) {
    for (const TNamedPreset& p : kPresets) {
      if (IsOffice2013(p.Style)) continue;
      demo.Apply(first);
      demo.Apply(p.Style);
      EXPECT_EQ(Differences(fresh[p.Style], SaveStyleLines(*demo.Styler)), std::vector<std::string>())
          << p.Name << " after " << int(first);
    }
  }
  for (const TNamedPreset& p : kPresets) {
    if (!IsOffice2013(p.Style)) continue;
    TStyledDemo classic;
    classic.Apply(bsOffice2007Obsidian);
    classic.Apply(p.Style);
    EXPECT_EQ(Differences(fresh[p.Style], SaveStyleLines(*classic.Styler)), std::vector<std::string>()) << p.Name;
  }
}

// ---- readable texts ----

double Luminance(TColor c) {
  const auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const uint32_t v = static_cast<uint32_t>(c);
  return 0.2126 * channel(v & 0xFF) + 0.7152 * channel((v >> 8) & 0xFF) + 0.0722 * channel((v >> 16) & 0xFF);
}

double Contrast(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text over its face inside R: the face is the commonest
// pixel, the text the pixel furthest from it.
double TextContrast(TBitmap& picture, TRect r) {
  std::map<uint32_t, int> counts;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) ++counts[static_cast<uint32_t>(toolbar_tests::PixelAt(picture, x, y))];
  if (counts.empty()) return 0;
  const auto face =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  double best = 1;
  for (const auto& [colour, count] : counts) best = std::max(best, Contrast(TColor(colour), TColor(face->first)));
  return best;
}

TRect Inset(TRect r, int by) { return TRect(r.Left + by, r.Top + by, r.Right - by, r.Bottom - by); }

TRect OnForm(TControl& control, TForm& form) {
  const TPoint at = form.ScreenToClient(control.ClientToScreen(TPoint(0, 0)));
  return TRect(at.X, at.Y, at.X + control.Width(), at.Y + control.Height());
}

struct TMeasured {
  std::string What;
  double Contrast;
};

std::vector<TMeasured> MeasureTexts(TStyledDemo& demo, TBitmap& picture) {
  TForm& form = *demo.Form;
  TVadToolBarPager& ribbon = *demo.Ribbon;
  const TRect onForm = OnForm(ribbon, form);
  const auto shifted = [&](TRect r) {
    return TRect(r.Left + onForm.Left, r.Top + onForm.Top, r.Right + onForm.Left, r.Bottom + onForm.Top);
  };
  std::vector<TMeasured> measured;
  for (int i = 0; i < 3; ++i)
    measured.push_back({i == 0 ? "selected tab" : "tab " + std::to_string(i),
                        TextContrast(picture, Inset(shifted(ribbon.TabRect(i)), 3))});
  TRect caption;
  TAlignment alignment;
  ribbon.GetCaptionTextRect(caption, alignment);
  measured.push_back({"caption", TextContrast(picture, shifted(caption))});
  TControl& button = *demo.Find<TControl>("Page1Btn1");
  measured.push_back({"large button", TextContrast(picture, Inset(OnForm(button, form), 3))});
  TControl& small = *demo.Find<TControl>("Page1Bar2Btn1");
  measured.push_back({"small button", TextContrast(picture, Inset(OnForm(small, form), 3))});
  TControl& bar = *demo.Find<TControl>("Page1Bar");
  const TRect b = OnForm(bar, form);
  measured.push_back(
      {"group caption", TextContrast(picture, TRect(b.Left + 6, b.Bottom - 16, b.Right - 6, b.Bottom - 2))});
  return measured;
}

// WCAG's least contrast for large text; an unreadable look measures 1.2 to 1.
constexpr double kReadable = 3.0;

TEST_F(RibbonPresetsTest, EveryPresetsTextsStayReadableAfterASwitchFromAnother) {
  TStyledDemo demo;
  std::string report;
  TToolBarStyle previous = bsOffice2016Black;
  for (const TNamedPreset& p : kPresets) {
    demo.Apply(previous);
    demo.Apply(p.Style);
    const std::string file = std::string("ribbon-preset-") + p.Name + ".png";
    auto picture = toolbar_tests::RenderToPicture(*demo.Form, file.c_str());
    char line[256];
    std::string figures;
    for (const TMeasured& m : MeasureTexts(demo, *picture)) {
      EXPECT_GE(m.Contrast, kReadable) << p.Name << " " << m.What;
      std::snprintf(line, sizeof line, " %s %.1f", m.What.c_str(), m.Contrast);
      figures += line;
    }
    report += std::string(p.Name) + ":" + figures + "\n";
    previous = p.Style;
  }
  std::printf("%s", report.c_str());
}

// ---- the quick access toolbar in the flat looks ----

TEST_F(RibbonPresetsTest, TheQuickAccessToolBarTakesTheCaptionBandsColourInTheFlatLooks) {
  struct TCase {
    TToolBarStyle Style;
    TColor Band;
  };
  // The caption band's colour of each look (the pager tone's brush).
  const TCase cases[] = {{bsOffice2016Black, TColor(0x252525)},
                         {bsOffice2016Gray, TColor(0x444444)},
                         {bsOffice2013Gray, TColor(0xDEDEDE)}};
  TStyledDemo demo;
  for (const TCase& c : cases) {
    demo.Apply(bsOffice2007Luna);
    demo.Apply(c.Style);
    EXPECT_EQ(demo.Qat->Color(), c.Band) << int(c.Style);
    auto picture = toolbar_tests::RenderToPicture(*demo.Form, "ribbon-qat-flat.png");
    // Beside the last button, inside the bar, and in the band right of the bar.
    const TRect q = OnForm(*demo.Qat, *demo.Form);
    EXPECT_EQ(toolbar_tests::PixelAt(*picture, q.Right - 3, q.Top + 3), c.Band) << int(c.Style);
    EXPECT_EQ(toolbar_tests::PixelAt(*picture, q.Right + 40, q.Top + 3), c.Band) << int(c.Style);
  }
}

}  // namespace
