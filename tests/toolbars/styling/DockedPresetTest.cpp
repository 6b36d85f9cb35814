// A window read from its text with two toolbars docked in a panel that takes
// an office styler's tone preset, rendered and sampled: the toolbars take the
// panel's styler, so their face is the preset's toolbar colour inside its
// border, on the panel's dock colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/buttons/VadToolBarButton.h"

using namespace vad_toolbar;

namespace docked_preset_test {

std::u16string ToolBarText(const std::u16string& name, int top) {
  return u"    object " + name + u": TVadToolBar\n      Left = 3\n      Top = " + Utf8ToString(std::to_string(top)) +
         u"\n      object " + name + u"Button: TVadToolBarButton\n        Left = 10\n        AutoSize = False\n" +
         u"        Width = 23\n        Height = 22\n      end\n    end\n";
}

// The styler follows the panel in the text, so the panel's link to it is
// only settled once the whole form is read.
std::u16string WindowText(const std::string& style) {
  return u"object DockedStyleWindow: TForm\n  Left = 80\n  Top = 80\n  ClientWidth = 400\n  ClientHeight = 160\n"
         u"  object Dock: TVadDockPanel\n    ToolBarStyler = Styler\n" +
         ToolBarText(u"Standard", 1) + ToolBarText(u"Format", 28) +
         u"  end\n  object Styler: TVadToolBarOfficeStyler\n    Style = " + Utf8ToString(style) + u"\n  end\nend\n";
}

std::string Hex(TColor c) {
  char text[16];
  std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(c) & 0xFFFFFF);
  return text;
}

// Each tone preset's area colour (dock and toolbar) and its border without a ribbon.
struct TTonePreset {
  const char* Style;
  TColor Area, Border;
};
const TTonePreset kTonePresets[] = {
    {"bsOffice2016White", TColor(0xFFFFFF), TColor(0xD4D4D4)},
    {"bsOffice2016Gray", TColor(0xB2B2B2), TColor(0x444444)},
    {"bsOffice2016Black", TColor(0x363636), TColor(0x4E4E4E)},
};

TEST(DockedPreset, DockedToolBarsTakeThePanelsTonePreset) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  RegisterToolBarButtonClasses();
  RegisterClasses<TVadToolBarOfficeStyler>();
  for (const TTonePreset& p : kTonePresets) {
    SCOPED_TRACE(p.Style);
    std::unique_ptr<TForm> form = toolbar_tests::ShowTextForm(WindowText(p.Style).c_str());
    const std::string file = std::string("docked-preset-") + p.Style + ".png";
    auto picture = toolbar_tests::RenderToPicture(*form, file.c_str());
    const auto at = [&](int x, int y) { return Hex(toolbar_tests::PixelAt(*picture, x, y)); };
    const auto& dock = *static_cast<TControl*>(form->FindComponent(u"Dock"));
    EXPECT_EQ(at(dock.Width() - 20, dock.Height() / 2), Hex(p.Area)) << "panel";
    for (const char16_t* name : {u"Standard", u"Format"}) {
      const auto& bar = *static_cast<TControl*>(form->FindComponent(name));
      const int left = dock.Left() + bar.Left(), top = dock.Top() + bar.Top();
      for (int x = 12; x <= 30; x += 6) {
        EXPECT_EQ(at(left + x, top), Hex(p.Border)) << "top edge at " << x;
        for (int y = 3; y < bar.Height() - 2; y += 5) EXPECT_EQ(at(left + x, top + y), Hex(p.Area)) << x << ", " << y;
      }
      EXPECT_EQ(at(left, top + bar.Height() / 2), Hex(p.Border)) << "left edge";
    }
    form->Close();
  }
}

}  // namespace docked_preset_test
