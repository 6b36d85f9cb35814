// The family's controls fire the program's handlers in the middle of their own work: the office
// status bar paints its panels in turn, an owner-drawn one through OnDrawPanel; the smooth tab
// pager and the smooth label lay themselves out after their OnResize. The handler may free the
// next panel, the control or the form, and the work goes on with what is left. Run under ASan: a
// read of what the handler freed is the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "controls/VadSmoothLabel.h"
#include "controls/VadSmoothTabPager.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FormText.h"

namespace family_handlers_free {

// The window whose text binds the bar's OnDrawPanel; the handler runs the test's step.
class TStatusForm : public TForm {
  KES_CLASS(TStatusForm, TForm)

 public:
  using TForm::TForm;
  void PanelDraw(TVadOfficeStatusBar*, TVadOfficeStatusPanel*, const TRect&) {
    if (Step) Step();
  }
  void PartResize(TPersistent*) {
    if (Step) Step();
  }
  std::function<void()> Step;
};

KES_PUBLISHED(TStatusForm) {
  b.Method(u"PanelDraw", &TStatusForm::PanelDraw);
  b.Method(u"PartResize", &TStatusForm::PartResize);
}

// A bar of three panels, the first drawn by the program.
const char16_t* const kStatusForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 400
  ClientHeight = 120
  Caption = 'Status'
  object sbMain: TVadOfficeStatusBar
    Left = 0
    Top = 100
    Width = 400
    Height = 20
    OnDrawPanel = PanelDraw
    Panels = <
      item
        Style = psOwnerDraw
        Width = 100
      end
      item
        Style = psText
        Text = 'ready'
        Width = 100
      end
      item
        Style = psText
        Text = 'idle'
        Width = 100
      end>
  end
end
)";

struct TFreeCase {
  const char* Name;
  int Panel;  // the panel the handler frees, or -1 for the bar, -2 for the form
};

void PrintTo(const TFreeCase& c, std::ostream* out) { *out << c.Name; }

std::string CaseName(const testing::TestParamInfo<TFreeCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

class AnOwnerDrawnPanel : public testing::TestWithParam<TFreeCase> {};

// The window system has the bar painted again; the first panel's handler frees its victim once.
TEST_P(AnOwnerDrawnPanel, MayFreeTheNextPanelTheBarOrTheForm) {
  RegisterClasses<TVadOfficeStatusBar, TStatusForm>();
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, kStatusForm);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  auto* bar = dynamic_cast<TVadOfficeStatusBar*>(form->FindComponent(u"sbMain"));
  ASSERT_NE(bar, nullptr);
  const TGuard<TVadOfficeStatusBar> barLeft(bar);
  const int freed = GetParam().Panel;
  TVadOfficeStatusPanel* panel = freed >= 0 ? bar->Panels()->Items(freed) : nullptr;
  int runs = 0;
  form->Step = [&] {
    if (runs++) return;
    if (freed == -2) delete form;
    else if (freed == -1) delete bar;
    else delete panel;
  };
  bar->Repaint();
  Pump();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(static_cast<bool>(barLeft), freed >= 0);
  if (barLeft) {
    EXPECT_EQ(bar->Panels()->Count(), 2);
    bar->Repaint();
    Pump();
  }
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FamilyHandlersFree, AnOwnerDrawnPanel,
                         testing::Values(TFreeCase{"frees the next panel", 1}, TFreeCase{"frees the bar", -1},
                                         TFreeCase{"frees the form", -2}),
                         CaseName);

// A splitter beside a panel holding a smooth label along its top and a smooth tab pager of two
// pages below; the part named in the case has its OnResize bound.
const char16_t* const kResizeForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 260
  Caption = 'Parts'
  object pnlSide: TPanel
    Align = alLeft
    Width = 100
  end
  object splSide: TSplitter
    Left = 100
    Width = 5
    Align = alLeft
  end
  object pnlParts: TPanel
    Align = alClient
    object lblTitle: TVadSmoothLabel
      Align = alTop
      Height = 30
      Caption.Text = 'Title'
    end
    object tpPages: TVadSmoothTabPager
      Align = alClient
      object tpOne: TVadSmoothTabPage
        Caption = 'One'
      end
      object tpTwo: TVadSmoothTabPage
        Caption = 'Two'
      end
    end
  end
end
)";

struct TResizeCase {
  const char* Name;
  const char16_t* Bound;  // the part whose OnResize is bound
  const char16_t* Freed;  // what it frees; StatusForm for the form
};

void PrintTo(const TResizeCase& c, std::ostream* out) { *out << c.Name; }

class AFamilyPartsOnResize : public testing::TestWithParam<TResizeCase> {};

// The splitter is dragged as a person would: the panel narrows, and the bound part's OnResize
// frees its victim once.
TEST_P(AFamilyPartsOnResize, MayFreeThePartItsPanelOrTheForm) {
  RegisterSmoothLabelClasses();
  RegisterClasses<TPanel, TSplitter, TVadSmoothTabPager, TVadSmoothTabPage, TStatusForm>();
  const TResizeCase& c = GetParam();
  std::u16string text = kResizeForm;
  const std::u16string object = std::u16string(u"object ") + c.Bound + u": ";
  const size_t line = text.find(u"\n", text.find(object));
  const size_t indent = text.find(object) - text.rfind(u"\n", text.find(object)) - 1;
  text.insert(line + 1, std::u16string(indent + 2, u' ') + u"OnResize = PartResize\n");
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  TComponent* victim = std::u16string(c.Freed) == u"StatusForm" ? form : form->FindComponent(c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  form->Step = [&] {
    if (runs++ || !freed) return;
    delete freed.Get();
  };
  TControl& splitter = *dynamic_cast<TControl*>(form->FindComponent(u"splSide"));
  const TGuard<TControl> splitterLeft(&splitter);
  InputMouseDown(splitter, mbLeft, TPoint(2, 100));
  InputMouseMove(splitter, TPoint(60, 100), TShiftState{ssLeft});
  // A handler the move fired may have freed the form, and the splitter with it.
  if (splitterLeft) InputMouseUp(splitter, mbLeft, TPoint(60, 100));
  Pump();
  EXPECT_GT(runs, 0) << "the OnResize did not run";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

std::string ResizeCaseName(const testing::TestParamInfo<TResizeCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

INSTANTIATE_TEST_SUITE_P(FamilyHandlersFree, AFamilyPartsOnResize,
                         testing::Values(TResizeCase{"pager frees itself", u"tpPages", u"tpPages"},
                                         TResizeCase{"pager frees its panel", u"tpPages", u"pnlParts"},
                                         TResizeCase{"pager frees the form", u"tpPages", u"StatusForm"},
                                         TResizeCase{"page frees the pager", u"tpOne", u"tpPages"},
                                         TResizeCase{"page frees the next page", u"tpOne", u"tpTwo"},
                                         TResizeCase{"label frees itself", u"lblTitle", u"lblTitle"},
                                         TResizeCase{"label frees the form", u"lblTitle", u"StatusForm"}),
                         ResizeCaseName);

}  // namespace family_handlers_free
