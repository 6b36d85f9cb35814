// The areas a preset colours, rendered and sampled: the free part of a ribbon
// page beside its groups in a classic preset's page colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/styling/OfficeStyler.h"

using namespace vad_toolbar;

namespace {

// The demonstration ribbon with an office styler.
struct TStyledRibbon : ribbon_demo::TRibbonDemo {
  TStyledRibbon()
      : TRibbonDemo(ribbon_demo::kEnglish, "    ToolBarStyler = Styler\n",
                    "  object Styler: TVadToolBarOfficeStyler\n  end\n") {}
  void Apply(TToolBarStyle style) {
    Find<TVadToolBarOfficeStyler>("Styler")->SetStyle(style);
    Ribbon->Update();
    Application->ProcessMessages();
  }
};

TRect OnForm(TControl& control, TForm& form) {
  const TPoint at = form.ScreenToClient(control.ClientToScreen(TPoint(0, 0)));
  return TRect(at.X, at.Y, at.X + control.Width(), at.Y + control.Height());
}

std::string Hex(TColor c) {
  char text[16];
  std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(c) & 0xFFFFFF);
  return text;
}

// Each classic preset's page colour.
struct TClassicPage {
  TToolBarStyle Style;
  const char* Name;
  TColor Page;
};
const TClassicPage kClassicPages[] = {
    {bsOffice2003Blue, "Office2003Blue", TColor(0xFADAC4)},
    {bsOffice2003Silver, "Office2003Silver", TColor(0xEBDEDE)},
    {bsOffice2003Olive, "Office2003Olive", TColor(0xB9EAE1)},
    {bsOffice2003Classic, "Office2003Classic", TColor(0xDFE3E6)},
    {bsOffice2007Obsidian, "Office2007Obsidian", TColor(0xE0DBD7)},
    {bsWhidbeyStyle, "Whidbey", TColor(0xD2E6E8)},
    {bsOffice2007Silver, "Office2007Silver", TColor(0xF8F4F1)},
    {bsWindowsVista, "WindowsVista", TColor(0xFEF9F0)},
    {bsOffice2010Blue, "Office2010Blue", TColor(0xFFFAF5)},
    {bsOffice2010Silver, "Office2010Silver", TColor(0xFFFFFE)},
    {bsOffice2010Black, "Office2010Black", TColor(0xCFCFCF)},
};

// Right of the last group, from just below the page's top edge to just above
// its bottom one, the page has its preset's colour: no fade to another tone.
TEST(PresetAreas, TheFreePartOfAClassicPageHasThePagesColour) {
  RegisterClasses<TVadToolBarOfficeStyler>();
  TStyledRibbon demo;
  for (const TClassicPage& c : kClassicPages) {
    SCOPED_TRACE(c.Name);
    demo.Apply(bsOffice2016Black);
    demo.Apply(c.Style);
    const std::string file = std::string("preset-page-") + c.Name + ".png";
    auto picture = toolbar_tests::RenderToPicture(*demo.Form, file.c_str());
    const TRect page = OnForm(*demo.Ribbon->ActivePage(), *demo.Form);
    const TRect last = OnForm(*demo.Find<TControl>("Page1Bar2"), *demo.Form);
    for (int x : {last.Right + 20, (last.Right + page.Right) / 2, page.Right - 20})
      for (int y = page.Top + 3; y < page.Bottom - 3; y += 6)
        EXPECT_EQ(Hex(toolbar_tests::PixelAt(*picture, x, y)), Hex(c.Page)) << x << ", " << y;
  }
}

}  // namespace
