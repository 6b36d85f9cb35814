// A page control laying out its hidden sheets, and an owner-drawn list or combo box painting its
// rows, run the program's handlers in the middle of their walks: a sheet's OnResize or a row's
// OnDrawItem may free a sibling, the control or the form. Run under ASan: a read of what a
// handler freed is the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FormText.h"

namespace free_while_walking_pages_and_rows {

// The window whose text binds its handlers; each handler runs the test's step.
class TLayoutForm : public TForm {
  KES_CLASS(TLayoutForm, TForm)

 public:
  using TForm::TForm;
  void SheetResize(TPersistent*) { Run(); }
  void RowDraw(TPersistent*, int, TRect, TOwnerDrawState) { Run(); }
  void GroupEvent(TPersistent*) { Run(); }
  void RowMeasure(TPersistent*, int, int&) { Run(); }
  void PagesChanging(TPersistent*, bool&) { Run(); }
  void LargerClick(TPersistent*) { Font()->SetSize(16); }
  void MenuItemDraw(TPersistent*, TCanvas*, TRect, bool) { Run(); }
  void MenuItemMeasure(TPersistent*, TCanvas*, int&, int&) { Run(); }
  void RenameClick(TPersistent*) { dynamic_cast<TMenuItem*>(FindComponent(u"miHelp"))->SetCaption(u"&Help!"); }
  void RetitleClick(TPersistent*) {
    dynamic_cast<TLabel*>(FindComponent(u"lblStatus"))->SetCaption(u"Writing the lead-in");
  }
  void ReframeClick(TPersistent*) {
    TBitmap cover;
    cover.SetSize(200, 120);
    dynamic_cast<TImage*>(FindComponent(u"imgCover"))->Picture()->Assign(cover);
  }
  // A transparent cover drawn into the image's own bitmap.
  void RedrawClick(TPersistent*) {
    TBitmap cover;
    cover.SetSize(200, 120);
    cover.SetTransparent(true);
    dynamic_cast<TImage*>(FindComponent(u"imgCover"))->Picture()->Bitmap()->Assign(cover);
  }
  void FillClick(TPersistent*) {
    for (const char16_t* name : {u"lbTracks", u"cbTracks"}) {
      if (auto* list = dynamic_cast<TListBox*>(FindComponent(name))) list->Items()->Add(u"Track");
      if (auto* combo = dynamic_cast<TComboBox*>(FindComponent(name))) {
        combo->Items()->Add(u"Track");
        combo->SetItemIndex(0);
      }
    }
  }

  std::function<void()> Step;

 private:
  void Run() {
    if (Step) Step();
  }
};

KES_PUBLISHED(TLayoutForm) {
  b.Method(u"SheetResize", &TLayoutForm::SheetResize);
  b.Method(u"RowDraw", &TLayoutForm::RowDraw);
  b.Method(u"GroupEvent", &TLayoutForm::GroupEvent);
  b.Method(u"RowMeasure", &TLayoutForm::RowMeasure);
  b.Method(u"PagesChanging", &TLayoutForm::PagesChanging);
  b.Method(u"LargerClick", &TLayoutForm::LargerClick);
  b.Method(u"FillClick", &TLayoutForm::FillClick);
  b.Method(u"MenuItemDraw", &TLayoutForm::MenuItemDraw);
  b.Method(u"MenuItemMeasure", &TLayoutForm::MenuItemMeasure);
  b.Method(u"RenameClick", &TLayoutForm::RenameClick);
  b.Method(u"RetitleClick", &TLayoutForm::RetitleClick);
  b.Method(u"ReframeClick", &TLayoutForm::ReframeClick);
  b.Method(u"RedrawClick", &TLayoutForm::RedrawClick);
}

// A side panel, a splitter, and a page control of three sheets; the two sheets hidden at first
// have an OnResize.
const char16_t* const kPagesForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 520
  ClientHeight = 300
  Caption = 'Pages'
  object pnlSide: TPanel
    Align = alLeft
    Width = 120
  end
  object splSide: TSplitter
    Left = 120
    Width = 5
    Align = alLeft
  end
  object pcPages: TPageControl
    Left = 125
    Top = 0
    Width = 395
    Height = 300
    Align = alClient
    object tsGeneral: TTabSheet
      Caption = 'General'
    end
    object tsMedium: TTabSheet
      Caption = 'Medium'
      OnResize = SheetResize
    end
    object tsWriter: TTabSheet
      Caption = 'Writer'
      OnResize = SheetResize
    end
  end
end
)";

// An owner-drawn list box and combo box, empty until Fill is clicked.
const char16_t* const kRowsForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 260
  Caption = 'Rows'
  object btnFill: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Fill'
    OnClick = FillClick
  end
  object pnlRows: TPanel
    Left = 8
    Top = 40
    Width = 400
    Height = 200
    object lbTracks: TListBox
      Left = 8
      Top = 8
      Width = 180
      Height = 150
      Style = STYLE_LIST
DRAW_LIST    end
    object cbTracks: TComboBox
      Left = 200
      Top = 8
      Width = 180
      Height = 24
      Style = STYLE_COMBO
DRAW_COMBO    end
  end
end
)";

// An owner-drawn main menu of three items; the first draws or measures itself through HANDLER.
const char16_t* const kMenuForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 200
  Caption = 'Menu'
  Menu = mmMain
  object btnRename: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Rename'
    OnClick = RenameClick
  end
  object mmMain: TMainMenu
    OwnerDraw = True
    object miFile: TMenuItem
      Caption = '&File'
      HANDLER
    end
    object miEdit: TMenuItem
      Caption = '&Edit'
    end
    object miHelp: TMenuItem
      Caption = '&Help'
    end
  end
end
)";

// A splitter beside a panel holding a radio group of three choices; the group's EVENT is bound.
const char16_t* const kGroupForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 240
  Caption = 'Choices'
  object pnlSide: TPanel
    Align = alLeft
    Width = 100
  end
  object splSide: TSplitter
    Left = 100
    Width = 5
    Align = alLeft
  end
  object pnlChoices: TPanel
    Align = alClient
    object rgSpeed: TRadioGroup
      Align = alClient
      Caption = 'Speed'
      Items.Strings = (
        'Slow'
        'Normal'
        'Fast')
      EVENT = GroupEvent
    end
  end
end
)";

// A page control of three sheets with access keys, whose EVENT is bound; an edit beside it.
const char16_t* const kTabsForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 240
  Caption = 'Tabs'
  object pnlTabs: TPanel
    Left = 0
    Top = 0
    Width = 420
    Height = 240
    object pcTabs: TPageControl
      Left = 8
      Top = 8
      Width = 400
      Height = 200
      EVENT
      object tsOne: TTabSheet
        Caption = '&One'
      end
      object tsTwo: TTabSheet
        Caption = '&Two'
      end
      object tsThree: TTabSheet
        Caption = 'T&hree'
      end
    end
  end
end
)";

// A page control whose first sheet holds a label sized to its text; Larger grows the form's font.
const char16_t* const kFontForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 260
  Caption = 'Font'
  object btnLarger: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Larger'
    OnClick = LargerClick
  end
  object pcFont: TPageControl
    Left = 8
    Top = 40
    Width = 400
    Height = 200
    object tsText: TTabSheet
      Caption = 'Text'
      object lblSample: TLabel
        Left = 8
        Top = 8
        Caption = 'Sample'
        OnResize = GroupEvent
      end
    end
    object tsMore: TTabSheet
      Caption = 'More'
    end
  end
end
)";

std::u16string Replaced(std::u16string text, const std::u16string& mark, const std::u16string& value) {
  for (size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark))
    text.replace(at, mark.size(), value);
  return text;
}

void Pump() {
  for (int i = 0; i < 4; ++i) Application->ProcessMessages();
}

struct TFreeCase {
  const char* Name;
  const char16_t* Freed;  // the component the handler frees, or LayoutForm for the form
  bool List = true;       // the list box draws, the menu item draws, the group is clicked; else the other
};

void PrintTo(const TFreeCase& c, std::ostream* out) { *out << c.Name; }

std::string CaseName(const testing::TestParamInfo<TFreeCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

class FreeWhileWalkingPagesAndRows : public testing::TestWithParam<TFreeCase> {
 protected:
  void SetUp() override {
    RegisterClasses<TButton, TLabel, TImage, TRadioGroup, TPanel, TSplitter, TPageControl, TTabSheet, TListBox,
                    TComboBox, TMainMenu, TMenuItem, TLayoutForm>();
  }

  // The form read from its text and shown; its handler frees the case's victim the first time it runs.
  TLayoutForm* Show(const std::u16string& text) {
    auto* form = new TLayoutForm(nullptr);
    test_support::ReadFormText(*form, text);
    form->Show();
    Pump();
    const TFreeCase& c = GetParam();
    Victim = TGuard<TComponent>(std::u16string(c.Freed) == u"LayoutForm" ? form : form->FindComponent(c.Freed));
    form->Step = [this] {
      if (Runs++ || !Victim) return;
      delete Victim.Get();
    };
    return form;
  }

  TGuard<TComponent> Victim;
  int Runs = 0;
};

using AHiddenSheetsOnResize = FreeWhileWalkingPagesAndRows;

// The splitter is dragged as a person would: the page control grows, and it sizes each hidden
// sheet to its new area. The first hidden sheet's OnResize frees the other hidden sheet, itself,
// the page control or the form; the sheets left fill the page control's area.
TEST_P(AHiddenSheetsOnResize, MayFreeWhatThePageControlSizes) {
  TLayoutForm* form = Show(kPagesForm);
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent(u"pcPages"));
  const TGuard<TPageControl> pagesLeft(pages);
  TControl& splitter = *dynamic_cast<TControl*>(form->FindComponent(u"splSide"));
  const TGuard<TControl> splitterLeft(&splitter);
  InputMouseDown(splitter, mbLeft, TPoint(2, 100));
  InputMouseMove(splitter, TPoint(-40, 100), TShiftState{ssLeft});
  // A handler the move fired may have freed the form, and the splitter with it.
  if (splitterLeft) InputMouseUp(splitter, mbLeft, TPoint(-40, 100));
  Pump();
  EXPECT_GT(Runs, 0) << "no hidden sheet was sized";
  EXPECT_FALSE(Victim);
  if (pagesLeft) {
    TRect area = pages->ClientRect();
    pages->AdjustClientRect(area);
    for (int i = 0; i < pages->PageCount(); ++i)
      EXPECT_EQ(pages->Pages(i)->Width(), area.Width()) << StringToUtf8(pages->Pages(i)->Name());
  }
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, AHiddenSheetsOnResize,
                         testing::Values(TFreeCase{"frees the next hidden sheet", u"tsWriter"},
                                         TFreeCase{"frees itself", u"tsMedium"},
                                         TFreeCase{"frees the page control", u"pcPages"},
                                         TFreeCase{"frees the form", u"LayoutForm"}),
                         CaseName);

using ARowsOnDrawItem = FreeWhileWalkingPagesAndRows;

// Fill is clicked: the list box or the combo box, owner drawn, paints its new row through
// OnDrawItem, which frees the control, its panel or the form.
TEST_P(ARowsOnDrawItem, MayFreeTheControlItsPanelOrTheForm) {
  const bool list = GetParam().List;
  std::u16string text = Replaced(kRowsForm, u"STYLE_LIST", list ? u"lbOwnerDrawFixed" : u"lbStandard");
  text = Replaced(text, u"STYLE_COMBO", list ? u"csDropDownList" : u"csOwnerDrawFixed");
  const std::u16string draws = u"      OnDrawItem = RowDraw\n";
  text = Replaced(text, u"DRAW_LIST", list ? draws : u"");
  text = Replaced(text, u"DRAW_COMBO", list ? u"" : draws);
  TLayoutForm* form = Show(text);
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnFill")), TPoint(10, 10));
  Pump();
  if (formLeft) form->Repaint();
  Pump();
  EXPECT_GT(Runs, 0) << "no row was drawn";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, ARowsOnDrawItem,
                         testing::Values(TFreeCase{"list frees the list", u"lbTracks", true},
                                         TFreeCase{"list frees its panel", u"pnlRows", true},
                                         TFreeCase{"list frees the form", u"LayoutForm", true},
                                         TFreeCase{"combo frees the combo", u"cbTracks", false},
                                         TFreeCase{"combo frees its panel", u"pnlRows", false},
                                         TFreeCase{"combo frees the form", u"LayoutForm", false}),
                         CaseName);

using ARowsDrawnAsTheFormShows = FreeWhileWalkingPagesAndRows;

// The form shows with its rows already in the list box: Qt paints the whole window, the list's rows
// through OnDrawItem, which frees the list, the combo box Qt paints after it, the panel or the form.
TEST_P(ARowsDrawnAsTheFormShows, MayFreeTheListASiblingItsPanelOrTheForm) {
  std::u16string text = Replaced(kRowsForm, u"STYLE_LIST", u"lbOwnerDrawFixed");
  text = Replaced(text, u"STYLE_COMBO", u"csDropDownList");
  text = Replaced(text, u"DRAW_LIST",
                  u"      Items.Strings = (\n        'Intro'\n        'Theme')\n      OnDrawItem = RowDraw\n");
  text = Replaced(text, u"DRAW_COMBO", u"");
  auto* form = new TLayoutForm(nullptr);
  test_support::ReadFormText(*form, text);
  const TFreeCase& c = GetParam();
  Victim = TGuard<TComponent>(std::u16string(c.Freed) == u"LayoutForm" ? form : form->FindComponent(c.Freed));
  form->Step = [this] {
    if (Runs++ || !Victim) return;
    delete Victim.Get();
  };
  const TGuard<TLayoutForm> formLeft(form);
  form->Show();
  Pump();
  EXPECT_GT(Runs, 0) << "no row was drawn";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, ARowsDrawnAsTheFormShows,
                         testing::Values(TFreeCase{"frees the list", u"lbTracks"},
                                         TFreeCase{"frees the combo box painted after it", u"cbTracks"},
                                         TFreeCase{"frees its panel", u"pnlRows"},
                                         TFreeCase{"frees the form", u"LayoutForm"}),
                         CaseName);

using AMenuItemsOwnerDrawing = FreeWhileWalkingPagesAndRows;

// Rename is clicked: the menu strip paints its items again, the first through its OnDrawItem
// (List) or its OnMeasureItem, which frees the next item, the menu or the form.
TEST_P(AMenuItemsOwnerDrawing, MayFreeTheNextItemTheMenuOrTheForm) {
  const std::u16string handler = GetParam().List ? u"OnDrawItem = MenuItemDraw" : u"OnMeasureItem = MenuItemMeasure";
  TLayoutForm* form = Show(Replaced(kMenuForm, u"HANDLER", handler));
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnRename")), TPoint(10, 10));
  Pump();
  // The window system has the window's parts painted again, as when the window is uncovered.
  std::vector<TGuard<TControl>> parts;
  for (int i = 0; formLeft && i < form->ControlCount(); ++i) parts.emplace_back(form->Controls(i));
  for (const TGuard<TControl>& part : parts)
    if (part) part->Repaint();
  Pump();
  EXPECT_GT(Runs, 0) << "no item was drawn";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, AMenuItemsOwnerDrawing,
                         testing::Values(TFreeCase{"draw frees the next item", u"miEdit", true},
                                         TFreeCase{"draw frees the menu", u"mmMain", true},
                                         TFreeCase{"draw frees the form", u"LayoutForm", true},
                                         TFreeCase{"measure frees the next item", u"miEdit", false},
                                         TFreeCase{"measure frees the menu", u"mmMain", false},
                                         TFreeCase{"measure frees the form", u"LayoutForm", false}),
                         CaseName);

class ARadioGroupsHandler : public FreeWhileWalkingPagesAndRows {};

// The second choice is clicked, or the splitter dragged so that the group grows, as a person
// would: the group's OnClick or OnResize frees the group, its panel or the form.
TEST_P(ARadioGroupsHandler, MayFreeTheGroupItsPanelOrTheForm) {
  const bool click = GetParam().List;
  TLayoutForm* form = Show(Replaced(kGroupForm, u"EVENT", click ? u"OnClick" : u"OnResize"));
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  auto* group = dynamic_cast<TRadioGroup*>(form->FindComponent(u"rgSpeed"));
  ASSERT_NE(group, nullptr);
  if (click) {
    ASSERT_EQ(group->ControlCount(), 3);
    InputClick(*group->Controls(1), TPoint(5, 5));
  } else {
    TControl& splitter = *dynamic_cast<TControl*>(form->FindComponent(u"splSide"));
    const TGuard<TControl> splitterLeft(&splitter);
    InputMouseDown(splitter, mbLeft, TPoint(2, 100));
    InputMouseMove(splitter, TPoint(-40, 100), TShiftState{ssLeft});
    // A handler the move fired may have freed the form, and the splitter with it.
    if (splitterLeft) InputMouseUp(splitter, mbLeft, TPoint(-40, 100));
  }
  Pump();
  EXPECT_GT(Runs, 0) << "the group's handler did not run";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, ARadioGroupsHandler,
                         testing::Values(TFreeCase{"click frees the group", u"rgSpeed", true},
                                         TFreeCase{"click frees its panel", u"pnlChoices", true},
                                         TFreeCase{"click frees the form", u"LayoutForm", true},
                                         TFreeCase{"resize frees the group", u"rgSpeed", false},
                                         TFreeCase{"resize frees its panel", u"pnlChoices", false},
                                         TFreeCase{"resize frees the form", u"LayoutForm", false}),
                         CaseName);

enum TTabInput { tiMouse, tiCtrlTab, tiAccessKey };

struct TTabCase {
  const char* Name;
  TTabInput Input;
  bool Changing;  // OnChanging, else OnChange
  const char16_t* Freed;
};

void PrintTo(const TTabCase& c, std::ostream* out) { *out << c.Name; }

class APageControlsTabHandler : public testing::TestWithParam<TTabCase> {};

// Another tab is chosen by a click on it, Ctrl+Tab or its access key, as a person would: the
// page control's OnChanging or OnChange frees the page control, its panel or the form.
TEST_P(APageControlsTabHandler, MayFreeThePageControlItsPanelOrTheForm) {
  RegisterClasses<TPanel, TPageControl, TTabSheet, TLayoutForm>();
  const TTabCase& c = GetParam();
  auto* form = new TLayoutForm(nullptr);
  test_support::ReadFormText(
      *form, Replaced(kTabsForm, u"EVENT", c.Changing ? u"OnChanging = PagesChanging" : u"OnChange = GroupEvent"));
  form->Show();
  Pump();
  const TGuard<TLayoutForm> formLeft(form);
  TComponent* victim = std::u16string(c.Freed) == u"LayoutForm" ? form : form->FindComponent(c.Freed);
  ASSERT_NE(victim, nullptr);
  const TGuard<TComponent> freed(victim);
  int runs = 0;
  form->Step = [&] {
    if (runs++ || !freed) return;
    delete freed.Get();
  };
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent(u"pcTabs"));
  pages->SetFocus();
  Pump();
  TGuard<TPageControl> pagesLeft(pages);
  if (c.Input == tiMouse) {
    // Along the tab row until a click lands on another tab.
    for (int x = 10; x < 300 && runs == 0 && pagesLeft; x += 12) {
      InputClick(*pages, TPoint(x, 8));
      Pump();
    }
  } else if (c.Input == tiCtrlTab) {
    InputKey(VK_TAB, TShiftState{ssCtrl});
  } else {
    InputKey('T', TShiftState{ssAlt});
  }
  Pump();
  EXPECT_GT(runs, 0) << "the handler did not run";
  EXPECT_FALSE(freed);
  if (formLeft) delete form;
}

std::string TabCaseName(const testing::TestParamInfo<TTabCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, APageControlsTabHandler,
                         testing::Values(TTabCase{"click changing frees pages", tiMouse, true, u"pcTabs"},
                                         TTabCase{"click changing frees the form", tiMouse, true, u"LayoutForm"},
                                         TTabCase{"click change frees pages", tiMouse, false, u"pcTabs"},
                                         TTabCase{"click change frees the panel", tiMouse, false, u"pnlTabs"},
                                         TTabCase{"ctrl tab changing frees pages", tiCtrlTab, true, u"pcTabs"},
                                         TTabCase{"ctrl tab change frees the form", tiCtrlTab, false, u"LayoutForm"},
                                         TTabCase{"access key changing frees pages", tiAccessKey, true, u"pcTabs"},
                                         TTabCase{"access key change frees the form", tiAccessKey, false,
                                                  u"LayoutForm"}),
                         TabCaseName);

using AFontHandedDownToASheetsLabel = FreeWhileWalkingPagesAndRows;

// Larger is clicked: the form's font goes down to the page control, its sheets and the label, whose
// OnResize as it grows frees the page control, its sheet or the form.
TEST_P(AFontHandedDownToASheetsLabel, MayHaveTheLabelFreeThePageControlItsSheetOrTheForm) {
  TLayoutForm* form = Show(kFontForm);
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnLarger")), TPoint(10, 10));
  Pump();
  EXPECT_GT(Runs, 0) << "the label's OnResize did not run";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, AFontHandedDownToASheetsLabel,
                         testing::Values(TFreeCase{"frees the page control", u"pcFont"},
                                         TFreeCase{"frees its sheet", u"tsText"},
                                         TFreeCase{"frees the form", u"LayoutForm"}),
                         CaseName);

using ARowsOnMeasureItem = FreeWhileWalkingPagesAndRows;

// Fill is clicked: the list box or the combo box, owner drawn with rows of their own heights,
// measures its new row through OnMeasureItem, which frees the control, its panel or the form.
TEST_P(ARowsOnMeasureItem, MayFreeTheControlItsPanelOrTheForm) {
  const bool list = GetParam().List;
  std::u16string text = Replaced(kRowsForm, u"STYLE_LIST", list ? u"lbOwnerDrawVariable" : u"lbStandard");
  text = Replaced(text, u"STYLE_COMBO", list ? u"csDropDownList" : u"csOwnerDrawVariable");
  const std::u16string measures = u"      OnMeasureItem = RowMeasure\n";
  text = Replaced(text, u"DRAW_LIST", list ? measures : u"");
  text = Replaced(text, u"DRAW_COMBO", list ? u"" : measures);
  TLayoutForm* form = Show(text);
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnFill")), TPoint(10, 10));
  Pump();
  if (formLeft) form->Repaint();
  Pump();
  if (Runs == 0 && formLeft && !list) {
    // The combo's list measures its rows as it drops down.
    auto* combo = dynamic_cast<TComboBox*>(form->FindComponent(u"cbTracks"));
    combo->SetFocus();
    InputKey(VK_F4);
    Pump();
    if (formLeft) InputKey(VK_ESCAPE);
    Pump();
  }
  EXPECT_GT(Runs, 0) << "no row was measured";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, ARowsOnMeasureItem,
                         testing::Values(TFreeCase{"list frees the list", u"lbTracks", true},
                                         TFreeCase{"list frees the form", u"LayoutForm", true},
                                         TFreeCase{"combo frees the combo", u"cbTracks", false},
                                         TFreeCase{"combo frees the form", u"LayoutForm", false}),
                         CaseName);

// A button, and a panel holding a label sized to its caption whose OnResize is bound.
const char16_t* const kCaptionForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 200
  Caption = 'Status'
  object btnRetitle: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Retitle'
    OnClick = RetitleClick
  end
  object pnlStatus: TPanel
    Left = 8
    Top = 40
    Width = 400
    Height = 150
    object lblStatus: TLabel
      Left = 8
      Top = 8
      Caption = 'Idle'
      OnResize = GroupEvent
    end
  end
end
)";

using ALabelSizedToItsCaption = FreeWhileWalkingPagesAndRows;

// Retitle is clicked: the label takes a longer caption and grows to it, and its OnResize frees
// the label, its panel or the form; nothing reads what went.
TEST_P(ALabelSizedToItsCaption, MayFreeTheLabelItsPanelOrTheFormAsItGrows) {
  TLayoutForm* form = Show(kCaptionForm);
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnRetitle")), TPoint(10, 10));
  Pump();
  EXPECT_GT(Runs, 0) << "the label's OnResize did not run";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, ALabelSizedToItsCaption,
                         testing::Values(TFreeCase{"frees itself", u"lblStatus"},
                                         TFreeCase{"frees its panel", u"pnlStatus"},
                                         TFreeCase{"frees the form", u"LayoutForm"}),
                         CaseName);

// A button, and a panel holding an image sized to its picture whose OnResize is bound.
const char16_t* const kPictureForm =
    uR"(object LayoutForm: TLayoutForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 200
  Caption = 'Cover'
  object btnReframe: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Reframe'
    OnClick = ReframeClick
  end
  object pnlStatus: TPanel
    Left = 8
    Top = 40
    Width = 400
    Height = 150
    object imgCover: TImage
      Left = 8
      Top = 8
      Width = 32
      Height = 32
      AutoSize = True
      OnResize = GroupEvent
    end
  end
end
)";

using AnImageSizedToItsPicture = FreeWhileWalkingPagesAndRows;

// Reframe is clicked: the image takes a larger picture and grows to it, and its OnResize frees
// the image, its panel or the form; nothing reads what went.
TEST_P(AnImageSizedToItsPicture, MayFreeTheImageItsPanelOrTheFormAsItGrows) {
  TLayoutForm* form = Show(kPictureForm);
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnReframe")), TPoint(10, 10));
  Pump();
  EXPECT_GT(Runs, 0) << "the image's OnResize did not run";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, AnImageSizedToItsPicture,
                         testing::Values(TFreeCase{"frees itself", u"imgCover"},
                                         TFreeCase{"frees its panel", u"pnlStatus"},
                                         TFreeCase{"frees the form", u"LayoutForm"}),
                         CaseName);

using AnImageWhoseBitmapTakesALargerPicture = FreeWhileWalkingPagesAndRows;

// Reframe is clicked and draws a larger, transparent cover into the image's own bitmap: the image
// grows to it, and its OnResize frees the image, its panel or the form; nothing reads what went.
TEST_P(AnImageWhoseBitmapTakesALargerPicture, MayFreeTheImageItsPanelOrTheFormAsItGrows) {
  TLayoutForm* form = Show(Replaced(kPictureForm, u"ReframeClick", u"RedrawClick"));
  ASSERT_TRUE(Victim);
  const TGuard<TLayoutForm> formLeft(form);
  InputClick(*dynamic_cast<TControl*>(form->FindComponent(u"btnReframe")), TPoint(10, 10));
  Pump();
  EXPECT_GT(Runs, 0) << "the image's OnResize did not run";
  EXPECT_FALSE(Victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(FreeWhileWalkingPagesAndRows, AnImageWhoseBitmapTakesALargerPicture,
                         testing::Values(TFreeCase{"frees itself", u"imgCover"},
                                         TFreeCase{"frees its panel", u"pnlStatus"},
                                         TFreeCase{"frees the form", u"LayoutForm"}),
                         CaseName);

}  // namespace free_while_walking_pages_and_rows
