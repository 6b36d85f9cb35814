// A ribbon page settling at every width it is narrowed or widened to: a
// toolbar whose expanded width does not fit stays compact, and fitting the
// page again changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace ribbon_compact_settling {

// Two toolbars of fixed-size buttons: each has one expanded and one compact width.
const char16_t* const kFixedButtons =
    uR"(object RibbonForm: TForm
  ClientWidth = 400
  ClientHeight = 190
  object Ribbon: TVadToolBarPager
    object Home: TVadPage
      Caption = 'Home'
      object Clipboard: TVadToolBar
        Left = 3
        Caption = 'Clipboard'
        CompactCaption = 'Clipboard'
        object Paste: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Paste'
        end
        object Cut: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Cut'
        end
      end
      object Editing: TVadToolBar
        Left = 300
        Caption = 'Editing'
        CompactCaption = 'Editing'
        object Find: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Find'
        end
        object Replace: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Replace'
        end
      end
    end
  end
end
)";

struct TRibbonCase {
  const char* Name;
  const char16_t* Text;
  int Widest, Narrowest;
};

const TRibbonCase kRibbons[] = {
    {"fixed-size buttons", kFixedButtons, 400, 60},
};

// Trying an expansion resizes a toolbar a few times; a page that never settles
// resizes them a thousand times and more.
constexpr int kMostResizesPerToolBar = 40;

class TRibbon {
 public:
  explicit TRibbon(const char16_t* text) {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    FForm = toolbar_tests::ShowTextForm(text);
    FPager = static_cast<TVadToolBarPager*>(FForm->FindComponent(u"Ribbon"));
    FPager->SetActivePageIndex(0);
    Application->ProcessMessages();
    FPage = FPager->VadPages(0);
    for (int t = 0; t < FPage->VadToolBarCount(); ++t)
      FPage->VadToolBars(t)->OnResize = [this](TPersistent*) { ++FToolBarResizes; };
  }
  // The toolbars as placed: C for a compact one, else its left edge and width.
  std::string Layout() const {
    std::string layout;
    for (int t = 0; t < FPage->VadToolBarCount(); ++t) {
      const TVadToolBar& bar = *FPage->VadToolBars(t);
      layout +=
          bar.IsCompact() ? std::string("C ") : std::to_string(bar.Left()) + "+" + std::to_string(bar.Width()) + " ";
    }
    return layout;
  }
  // How often the toolbars changed their width while the form took the width.
  int Resize(int clientWidth) {
    FToolBarResizes = 0;
    FForm->SetClientWidth(clientWidth);
    Application->ProcessMessages();
    return FToolBarResizes;
  }
  int FitAgain() {
    FToolBarResizes = 0;
    FPage->UpdateAllToolBars();
    return FToolBarResizes;
  }
  int ToolBarCount() const { return FPage->VadToolBarCount(); }

 private:
  std::unique_ptr<TForm> FForm;
  TVadToolBarPager* FPager = nullptr;
  TVadPage* FPage = nullptr;
  int FToolBarResizes = 0;
};

class RibbonCompactSettlingTest : public testing::TestWithParam<TRibbonCase> {};

TEST_P(RibbonCompactSettlingTest, EachWidthSettlesInAFewStepsAndStaysPut) {
  const TRibbonCase& c = GetParam();
  TRibbon ribbon(c.Text);
  const int most = kMostResizesPerToolBar * ribbon.ToolBarCount();
  std::map<int, std::string> shrunk;
  for (int w = c.Widest; w >= c.Narrowest; --w) {
    ASSERT_LE(ribbon.Resize(w), most) << "narrowed to " << w << ": " << ribbon.Layout();
    shrunk[w] = ribbon.Layout();
    ASSERT_LE(ribbon.FitAgain(), most) << "fitted again at " << w;
    ASSERT_EQ(ribbon.Layout(), shrunk[w]) << "fitted again at " << w;
  }
  for (int w = c.Narrowest; w <= c.Widest; ++w) {
    ASSERT_LE(ribbon.Resize(w), most) << "widened to " << w << ": " << ribbon.Layout();
    const std::string grown = ribbon.Layout();
    ASSERT_LE(ribbon.FitAgain(), most) << "fitted again at " << w;
    ASSERT_EQ(ribbon.Layout(), grown) << "fitted again at " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Ribbons, RibbonCompactSettlingTest, testing::ValuesIn(kRibbons),
                         [](const testing::TestParamInfo<TRibbonCase>& info) {
                           return std::string(info.index == 0 ? "FixedButtons" : "Ribbon" + std::to_string(info.index));
                         });

}  // namespace ribbon_compact_settling
