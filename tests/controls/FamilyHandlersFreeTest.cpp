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
#include <vector>

#include "controls/VadMetroButton.h"
#include "controls/VadOfficeButtons.h"
#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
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
  void PanelDraw(TVadOfficeStatusBar*, TVadOfficeStatusPanel* panel, const TRect&) {
    DrawnPanel = panel;
    if (Step) Step();
  }
  void PartResize(TPersistent*) {
    if (Step) Step();
  }
  void PanelClick(TPersistent*, int) {
    if (Step) Step();
  }
  void PageEvent(TPersistent*) {
    if (Step) Step();
  }
  void PressEvent(TPersistent*, TMouseButton, TShiftState, int, int) {
    if (Step) Step();
  }
  void LongerClick(TPersistent*) {
    dynamic_cast<TVadSmoothLabel*>(FindComponent(u"lblTitle"))->Caption()->SetText(u"A much longer title");
  }
  std::function<void()> Step;
  TVadOfficeStatusPanel* DrawnPanel = nullptr;
};

KES_PUBLISHED(TStatusForm) {
  b.Method(u"PanelDraw", &TStatusForm::PanelDraw);
  b.Method(u"PartResize", &TStatusForm::PartResize);
  b.Method(u"PanelClick", &TStatusForm::PanelClick);
  b.Method(u"PageEvent", &TStatusForm::PageEvent);
  b.Method(u"PressEvent", &TStatusForm::PressEvent);
  b.Method(u"LongerClick", &TStatusForm::LongerClick);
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

// A case's name as a test name: its letters and digits.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

// The form's handler frees `freed` the first time it runs; every run is counted.
void FreeAtFirstRun(TStatusForm& form, const TGuard<TComponent>& freed, int& runs) {
  form.Step = [&freed, &runs] {
    if (runs++ || !freed) return;
    delete freed.Get();
  };
}

// The form named, or the component of it.
TComponent* NamedIn(TStatusForm& form, const char16_t* name) {
  return std::u16string(name) == u"StatusForm" ? &form : form.FindComponent(name);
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
                         CaseName<TFreeCase>);

// A text panel, then two panels drawn by the program.
const char16_t* const kTwoDrawnForm =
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
        Style = psText
        Text = 'ready'
        Width = 100
      end
      item
        Style = psOwnerDraw
        Width = 100
      end
      item
        Style = psOwnerDraw
        Width = 100
      end>
  end
end
)";

// The first drawn panel frees the text panel before it as the bar paints: the panel after it is
// still painted in that pass.
TEST(FamilyHandlersFree, AnOwnerDrawnPanelFreeingAnEarlierOneLeavesTheNextPainted) {
  RegisterClasses<TVadOfficeStatusBar, TStatusForm>();
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, kTwoDrawnForm);
  form->Show();
  Pump();
  auto* bar = dynamic_cast<TVadOfficeStatusBar*>(form->FindComponent(u"sbMain"));
  ASSERT_NE(bar, nullptr);
  TVadOfficeStatusPanel* text = bar->Panels()->Items(0);
  TVadOfficeStatusPanel* first = bar->Panels()->Items(1);
  TVadOfficeStatusPanel* second = bar->Panels()->Items(2);
  std::vector<TVadOfficeStatusPanel*> drawn;
  form->Step = [&] {
    drawn.push_back(form->DrawnPanel);
    if (drawn.size() == 1) delete text;
  };
  bar->Repaint();
  Pump();
  ASSERT_GE(drawn.size(), 2U);
  EXPECT_EQ(drawn[0], first);
  EXPECT_EQ(drawn[1], second) << "the panel after the drawn one was skipped";
  EXPECT_EQ(bar->Panels()->Count(), 2);
  delete form;
}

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
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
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

INSTANTIATE_TEST_SUITE_P(FamilyHandlersFree, AFamilyPartsOnResize,
                         testing::Values(TResizeCase{"pager frees itself", u"tpPages", u"tpPages"},
                                         TResizeCase{"pager frees its panel", u"tpPages", u"pnlParts"},
                                         TResizeCase{"pager frees the form", u"tpPages", u"StatusForm"},
                                         TResizeCase{"page frees the pager", u"tpOne", u"tpPages"},
                                         TResizeCase{"page frees the next page", u"tpOne", u"tpTwo"},
                                         TResizeCase{"label frees itself", u"lblTitle", u"lblTitle"},
                                         TResizeCase{"label frees the form", u"lblTitle", u"StatusForm"}),
                         CaseName<TResizeCase>);

// A bar of three text panels, the second a button; the case's click event is bound.
const char16_t* const kClickForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 400
  ClientHeight = 120
  Caption = 'Status'
  object pnlBottom: TPanel
    Left = 0
    Top = 90
    Width = 400
    Height = 30
    object sbMain: TVadOfficeStatusBar
      Left = 0
      Top = 5
      Width = 400
      Height = 20
      EVENT = PanelClick
      Panels = <
        item
          Style = psText
          Text = 'ready'
          Width = 100
        end
        item
          Button = True
          Style = psText
          Text = 'Burn'
          Width = 100
        end
        item
          Style = psText
          Text = 'idle'
          Width = 100
        end>
    end
  end
end
)";

struct TClickCase {
  const char* Name;
  bool Right;                       // a right click and OnPanelRightClick, else a left click and OnPanelClick
  const char16_t* Freed;            // what the handler frees; StatusForm for the form
  const char16_t* Event = nullptr;  // the bar's bound event in place of the click's, when given
};

void PrintTo(const TClickCase& c, std::ostream* out) { *out << c.Name; }

class APanelClick : public testing::TestWithParam<TClickCase> {};

// The second panel is clicked as a person would: the bar's click handler, or its OnMouseDown or
// OnMouseUp, frees the bar, the panel holding it or the form (a panel that closes its window),
// and nothing reads what went.
TEST_P(APanelClick, MayFreeTheBarItsPanelOrTheForm) {
  RegisterClasses<TPanel, TVadOfficeStatusBar, TStatusForm>();
  const TClickCase& c = GetParam();
  std::u16string text = kClickForm;
  if (c.Event) text.replace(text.find(u"EVENT = PanelClick"), 18, c.Event);
  else text.replace(text.find(u"EVENT"), 5, c.Right ? u"OnPanelRightClick" : u"OnPanelClick");
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  auto* bar = dynamic_cast<TVadOfficeStatusBar*>(form->FindComponent(u"sbMain"));
  ASSERT_NE(bar, nullptr);
  InputClick(*bar, TPoint(150, 10), c.Right ? mbRight : mbLeft);
  Pump();
  EXPECT_EQ(runs, 1) << "the click handler ran once";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(
    FamilyHandlersFree, APanelClick,
    testing::Values(TClickCase{"click frees the bar", false, u"sbMain"},
                    TClickCase{"click frees its panel", false, u"pnlBottom"},
                    TClickCase{"click frees the form", false, u"StatusForm"},
                    TClickCase{"right click frees the bar", true, u"sbMain"},
                    TClickCase{"right click frees the form", true, u"StatusForm"},
                    TClickCase{"mouse down frees the bar", false, u"sbMain", u"OnMouseDown = PressEvent"},
                    TClickCase{"mouse up frees the bar", false, u"sbMain", u"OnMouseUp = PressEvent"},
                    TClickCase{"mouse up frees the form", false, u"StatusForm", u"OnMouseUp = PressEvent"}),
    CaseName<TClickCase>);

// A panel holding two office check boxes; the first's OnClick is bound.
const char16_t* const kCheckForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 400
  ClientHeight = 120
  Caption = 'Options'
  object pnlOptions: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 120
    object chkEject: TVadOfficeCheckBox
      Left = 8
      Top = 8
      Width = 200
      Height = 20
      Caption = '&Eject after burn'
      TabStop = True
      OnClick = PartResize
    end
    object chkVerify: TVadOfficeCheckBox
      Left = 8
      Top = 40
      Width = 200
      Height = 20
      Caption = '&Verify'
      TabStop = True
    end
  end
end
)";

enum TCheckInput { ciMouse, ciSpace, ciAccessKey };

struct TCheckCase {
  const char* Name;
  TCheckInput Input;
  const char16_t* Freed;            // what OnClick frees; StatusForm for the form
  const char16_t* Event = nullptr;  // the first box's bound event in place of OnClick, when given
};

void PrintTo(const TCheckCase& c, std::ostream* out) { *out << c.Name; }

class AnOfficeCheckBoxClick : public testing::TestWithParam<TCheckCase> {};

// The first box is ticked by a click, by Space once it has the focus or by its access key from
// the other box, as a person would: its OnClick frees the box, its panel or the form (a box that
// closes the window it asks about), and nothing reads what went.
TEST_P(AnOfficeCheckBoxClick, MayFreeTheBoxItsPanelOrTheForm) {
  RegisterOfficeButtonClasses();
  RegisterClasses<TPanel, TStatusForm>();
  const TCheckCase& c = GetParam();
  std::u16string text = kCheckForm;
  if (c.Event) text.replace(text.find(u"OnClick = PartResize"), 20, c.Event);
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  auto* eject = dynamic_cast<TVadOfficeCheckBox*>(form->FindComponent(u"chkEject"));
  auto* verify = dynamic_cast<TVadOfficeCheckBox*>(form->FindComponent(u"chkVerify"));
  ASSERT_NE(eject, nullptr);
  ASSERT_NE(verify, nullptr);
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  if (c.Input == ciMouse) {
    verify->SetFocus();
    Pump();
    InputClick(*eject, TPoint(40, 10));
  } else if (c.Input == ciSpace) {
    eject->SetFocus();
    Pump();
    InputKey(VK_SPACE);
  } else {
    verify->SetFocus();
    Pump();
    InputKey('E', TShiftState{ssAlt});
  }
  Pump();
  EXPECT_EQ(runs, 1) << "OnClick ran once";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(
    FamilyHandlersFree, AnOfficeCheckBoxClick,
    testing::Values(TCheckCase{"click frees the box", ciMouse, u"chkEject"},
                    TCheckCase{"click frees its panel", ciMouse, u"pnlOptions"},
                    TCheckCase{"click frees the form", ciMouse, u"StatusForm"},
                    TCheckCase{"space frees the box", ciSpace, u"chkEject"},
                    TCheckCase{"space frees the form", ciSpace, u"StatusForm"},
                    TCheckCase{"access key frees the box", ciAccessKey, u"chkEject"},
                    TCheckCase{"access key frees the form", ciAccessKey, u"StatusForm"},
                    TCheckCase{"click enter frees the box", ciMouse, u"chkEject", u"OnEnter = PartResize"},
                    TCheckCase{"click mouse down frees the form", ciMouse, u"StatusForm", u"OnMouseDown = PressEvent"}),
    CaseName<TCheckCase>);

// A panel holding a smooth tab pager of three pages; the case binds a page's OnShow or OnHide.
const char16_t* const kPagesForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 260
  Caption = 'Job'
  object pnlParts: TPanel
    Align = alClient
    object tpPages: TVadSmoothTabPager
      Align = alClient
      TabStop = True
      object tpOne: TVadSmoothTabPage
        Caption = '&One'
      end
      object tpTwo: TVadSmoothTabPage
        Caption = '&Two'
      end
      object tpThree: TVadSmoothTabPage
        Caption = 'T&hree'
      end
    end
  end
end
)";

struct TPageCase {
  const char* Name;
  bool ByKey;             // Right with the pager focused, else a click on the second tab
  const char16_t* Bound;  // tpOne's OnHide or tpTwo's OnShow
  const char16_t* Freed;  // what it frees; StatusForm for the form
};

void PrintTo(const TPageCase& c, std::ostream* out) { *out << c.Name; }

class ASmoothPagesShowOrHide : public testing::TestWithParam<TPageCase> {};

// The first page is shown; the second is chosen by a click on its tab or by Right, as a person
// would. The first page's OnHide or the second's OnShow frees the page, the pager, its panel or
// the form (a page that closes its window), and nothing reads what went.
TEST_P(ASmoothPagesShowOrHide, MayFreeThePageThePagerOrTheForm) {
  RegisterClasses<TPanel, TVadSmoothTabPager, TVadSmoothTabPage, TStatusForm>();
  const TPageCase& c = GetParam();
  const bool hide = std::u16string(c.Bound) == u"tpOne";
  std::u16string text = kPagesForm;
  const std::u16string object = std::u16string(u"object ") + c.Bound + u": TVadSmoothTabPage\n";
  text.insert(text.find(object) + object.size(),
              hide ? u"        OnHide = PageEvent\n" : u"        OnShow = PageEvent\n");
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  auto* pager = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  ASSERT_NE(pager, nullptr);
  pager->SetActivePageIndex(0);
  Pump();
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  if (c.ByKey) {
    pager->SetFocus();
    Pump();
    InputKey(VK_RIGHT);
  } else {
    const TRect tab = pager->GetTabRect(1);
    InputClick(*pager, TPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
  }
  Pump();
  EXPECT_EQ(runs, 1) << "the page's handler ran once";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FamilyHandlersFree, ASmoothPagesShowOrHide,
                         testing::Values(TPageCase{"hide frees its page", false, u"tpOne", u"tpOne"},
                                         TPageCase{"hide frees the pager", false, u"tpOne", u"tpPages"},
                                         TPageCase{"hide frees the form", false, u"tpOne", u"StatusForm"},
                                         TPageCase{"show frees its page", false, u"tpTwo", u"tpTwo"},
                                         TPageCase{"show frees the pager", false, u"tpTwo", u"tpPages"},
                                         TPageCase{"show frees the panel", false, u"tpTwo", u"pnlParts"},
                                         TPageCase{"right hide frees the pager", true, u"tpOne", u"tpPages"},
                                         TPageCase{"right show frees the form", true, u"tpTwo", u"StatusForm"}),
                         CaseName<TPageCase>);

// An edit above a smooth tab pager of two pages, both in a panel; the case binds one event.
const char16_t* const kPressForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 260
  Caption = 'Job'
  object pnlParts: TPanel
    Align = alClient
    object edName: TEdit
      Left = 8
      Top = 8
      Width = 200
      Height = 24
      EDIT_EVENT
    end
    object tpPages: TVadSmoothTabPager
      Left = 8
      Top = 40
      Width = 460
      Height = 200
      TabStop = True
      PAGER_EVENT
      object tpOne: TVadSmoothTabPage
        Caption = '&One'
      end
      object tpTwo: TVadSmoothTabPage
        Caption = '&Two'
      end
    end
  end
end
)";

struct TPressCase {
  const char* Name;
  const char16_t* EditEvent;   // the edit's line, or empty
  const char16_t* PagerEvent;  // the pager's line, or empty
  const char16_t* Freed;       // what the handler frees; StatusForm for the form
};

void PrintTo(const TPressCase& c, std::ostream* out) { *out << c.Name; }

class ASmoothPagerPress : public testing::TestWithParam<TPressCase> {};

// The edit has the focus and the second tab is clicked, as a person would: the edit's OnExit, the
// pager's OnEnter or its OnMouseDown frees the pager, its panel or the form, and nothing reads
// what went.
TEST_P(ASmoothPagerPress, MayFreeThePagerItsPanelOrTheForm) {
  RegisterClasses<TPanel, TEdit, TVadSmoothTabPager, TVadSmoothTabPage, TStatusForm>();
  const TPressCase& c = GetParam();
  std::u16string text = kPressForm;
  text.replace(text.find(u"EDIT_EVENT"), 10, c.EditEvent);
  text.replace(text.find(u"PAGER_EVENT"), 11, c.PagerEvent);
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  auto* pager = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  ASSERT_NE(pager, nullptr);
  pager->SetActivePageIndex(0);
  dynamic_cast<TWinControl*>(form->FindComponent(u"edName"))->SetFocus();
  Pump();
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  const TRect tab = pager->GetTabRect(1);
  InputClick(*pager, TPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
  Pump();
  EXPECT_EQ(runs, 1) << "the handler ran once";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(
    FamilyHandlersFree, ASmoothPagerPress,
    testing::Values(TPressCase{"edit exit frees the pager", u"OnExit = PageEvent", u"", u"tpPages"},
                    TPressCase{"edit exit frees the form", u"OnExit = PageEvent", u"", u"StatusForm"},
                    TPressCase{"pager enter frees the pager", u"", u"OnEnter = PageEvent", u"tpPages"},
                    TPressCase{"pager enter frees the panel", u"", u"OnEnter = PageEvent", u"pnlParts"},
                    TPressCase{"pager mouse down frees the pager", u"", u"OnMouseDown = PressEvent", u"tpPages"},
                    TPressCase{"pager mouse down frees the form", u"", u"OnMouseDown = PressEvent", u"StatusForm"}),
    CaseName<TPressCase>);

// A button, and a panel holding a smooth label sized to its text whose OnResize is bound.
const char16_t* const kSizedLabelForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 200
  Caption = 'Title'
  object btnLonger: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Longer'
    OnClick = LongerClick
  end
  object pnlParts: TPanel
    Left = 8
    Top = 40
    Width = 460
    Height = 150
    object lblTitle: TVadSmoothLabel
      Left = 8
      Top = 8
      AutoSize = True
      Caption.Text = 'Title'
      OnResize = PartResize
    end
  end
end
)";

class ASmoothLabelSizedToItsText : public testing::TestWithParam<TResizeCase> {};

// Longer is clicked: the label takes a longer text and grows to it, and its OnResize frees the
// label, its panel or the form; nothing reads what went.
TEST_P(ASmoothLabelSizedToItsText, MayFreeTheLabelItsPanelOrTheFormAsItGrows) {
  RegisterSmoothLabelClasses();
  RegisterClasses<TButton, TPanel, TStatusForm>();
  const TResizeCase& c = GetParam();
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, kSizedLabelForm);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnLonger")), TPoint(10, 10));
  Pump();
  EXPECT_GT(runs, 0) << "the label's OnResize did not run";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FamilyHandlersFree, ASmoothLabelSizedToItsText,
                         testing::Values(TResizeCase{"frees itself", u"lblTitle", u"lblTitle"},
                                         TResizeCase{"frees its panel", u"lblTitle", u"pnlParts"},
                                         TResizeCase{"frees the form", u"lblTitle", u"StatusForm"}),
                         CaseName<TResizeCase>);

// An edit beside a metro button, both in a panel; the case binds one event.
const char16_t* const kMetroForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 120
  Caption = 'Burn'
  object pnlParts: TPanel
    Align = alClient
    object edName: TEdit
      Left = 8
      Top = 8
      Width = 150
      Height = 24
      EDIT_EVENT
    end
    object btnStart: TVadMetroButton
      Left = 180
      Top = 8
      Width = 57
      Height = 49
      TabStop = True
      BUTTON_EVENT
    end
  end
end
)";

class AMetroButtonPress : public testing::TestWithParam<TPressCase> {};

// The edit has the focus and the metro button is clicked, as a person would: the edit's OnExit or
// the button's OnMouseDown or OnEnter frees the button, its panel or the form, and nothing reads
// what went.
TEST_P(AMetroButtonPress, MayFreeTheButtonItsPanelOrTheForm) {
  RegisterMetroButtonClasses();
  RegisterClasses<TPanel, TEdit, TStatusForm>();
  const TPressCase& c = GetParam();
  std::u16string text = kMetroForm;
  text.replace(text.find(u"EDIT_EVENT"), 10, c.EditEvent);
  text.replace(text.find(u"BUTTON_EVENT"), 12, c.PagerEvent);
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  dynamic_cast<TWinControl*>(form->FindComponent(u"edName"))->SetFocus();
  Pump();
  TComponent* victim = NamedIn(*form, c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnStart")), TPoint(20, 20));
  Pump();
  EXPECT_EQ(runs, 1) << "the handler ran once";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(
    FamilyHandlersFree, AMetroButtonPress,
    testing::Values(TPressCase{"edit exit frees the button", u"OnExit = PageEvent", u"", u"btnStart"},
                    TPressCase{"edit exit frees the form", u"OnExit = PageEvent", u"", u"StatusForm"},
                    TPressCase{"button enter frees the button", u"", u"OnEnter = PageEvent", u"btnStart"},
                    TPressCase{"button mouse down frees the panel", u"", u"OnMouseDown = PressEvent", u"pnlParts"},
                    TPressCase{"button click frees the form", u"", u"OnClick = PageEvent", u"StatusForm"}),
    CaseName<TPressCase>);

// A button whose hint the bar shows, and a panel holding a bar that shows the application's hint
// and whose OnHint is bound.
const char16_t* const kHintForm =
    uR"(object StatusForm: TStatusForm
  Left = 40
  Top = 40
  ClientWidth = 400
  ClientHeight = 120
  Caption = 'Status'
  object btnBurn: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Burn'
    Hint = 'Burn|Burns the disc'
  end
  object pnlBottom: TPanel
    Left = 0
    Top = 90
    Width = 400
    Height = 30
    object sbMain: TVadOfficeStatusBar
      Left = 0
      Top = 5
      Width = 400
      Height = 20
      AutoHint = True
      OnHint = PageEvent
      Panels = <
        item
          Style = psText
          Text = 'ready'
          Width = 100
        end>
    end
  end
end
)";

class AStatusBarHint : public testing::TestWithParam<TResizeCase> {};

// The mouse comes onto the button, as a person's would: the application's hint changes, and the
// bar's OnHint frees the bar, its panel, the form or the button the hint is about; nothing reads
// what went.
TEST_P(AStatusBarHint, MayFreeTheBarItsPanelTheFormOrTheHintedControl) {
  RegisterClasses<TButton, TPanel, TVadOfficeStatusBar, TStatusForm>();
  auto* form = new TStatusForm(nullptr);
  test_support::ReadFormText(*form, kHintForm);
  form->Show();
  SetFocus(form->Handle());
  // The mouse starts off every hint, so the hint changes as it comes onto the button.
  InputMouseMove(*form, TPoint(300, 50));
  Pump();
  const TGuard<TStatusForm> formLeft(form);
  TComponent* victim = NamedIn(*form, GetParam().Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  FreeAtFirstRun(*form, freed, runs);
  auto* button = dynamic_cast<TControl*>(form->FindComponent(u"btnBurn"));
  InputMouseMove(*button, TPoint(30, 10));
  Pump();
  EXPECT_EQ(runs, 1) << "the bar's OnHint ran once";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FamilyHandlersFree, AStatusBarHint,
                         testing::Values(TResizeCase{"frees the bar", u"sbMain", u"sbMain"},
                                         TResizeCase{"frees its panel", u"sbMain", u"pnlBottom"},
                                         TResizeCase{"frees the form", u"sbMain", u"StatusForm"},
                                         TResizeCase{"frees the hinted button", u"sbMain", u"btnBurn"}),
                         CaseName<TResizeCase>);

}  // namespace family_handlers_free
