// A form shows with its rows already in an owner-drawn list box of rows of their own heights:
// Qt lays the rows out as it paints the window, measuring each through OnMeasureItem, which may
// free the list, a sibling Qt paints after it, their panel or the form. Run under ASan: a read of
// a widget the handler freed is the failure.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FormText.h"

namespace measured_rows_as_shown {

class TRowsForm : public TForm {
  KES_CLASS(TRowsForm, TForm)

 public:
  using TForm::TForm;
  void RowMeasure(TPersistent*, int, int& height) {
    height = 18;
    if (Step) std::exchange(Step, nullptr)();
  }
  std::function<void()> Step;
};

KES_PUBLISHED(TRowsForm) { b.Method(u"RowMeasure", &TRowsForm::RowMeasure); }

const char16_t* const kRowsForm =
    uR"(object RowsForm: TRowsForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 260
  Caption = 'Rows'
  object pnlRows: TPanel
    Left = 8
    Top = 8
    Width = 400
    Height = 200
    object lbTracks: TListBox
      Left = 8
      Top = 8
      Width = 180
      Height = 150
      Style = lbOwnerDrawVariable
      Items.Strings = (
        'Intro'
        'Theme')
      OnMeasureItem = RowMeasure
    end
    object cbTracks: TComboBox
      Left = 200
      Top = 8
      Width = 180
      Height = 24
      Style = csDropDownList
    end
    object edTitle: TEdit
      Left = 200
      Top = 60
      Width = 180
      Height = 24
    end
  end
end
)";

void Pump() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class ARowsOnMeasureAsTheFormShows : public testing::TestWithParam<const char16_t*> {};

TEST_P(ARowsOnMeasureAsTheFormShows, MayFreeTheListASiblingItsPanelOrTheForm) {
  RegisterClasses<TPanel, TListBox, TComboBox, TEdit, TRowsForm>();
  auto* form = new TRowsForm(nullptr);
  test_support::ReadFormText(*form, kRowsForm);
  const std::u16string freed = GetParam();
  const TGuard<TComponent> victim(freed == u"RowsForm" ? form : form->FindComponent(freed));
  ASSERT_TRUE(victim);
  bool measured = false;
  form->Step = [&] {
    measured = true;
    delete victim.Get();
  };
  const TGuard<TRowsForm> formLeft(form);
  form->Show();
  Pump();
  if (formLeft) form->Repaint();
  Pump();
  EXPECT_TRUE(measured) << "no row was measured";
  EXPECT_FALSE(victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(MeasuredRowsAsShown, ARowsOnMeasureAsTheFormShows,
                         testing::Values(u"lbTracks", u"cbTracks", u"edTitle", u"pnlRows", u"RowsForm"),
                         [](const testing::TestParamInfo<const char16_t*>& info) {
                           std::string name;
                           for (const char16_t* at = info.param; *at; ++at) name += static_cast<char>(*at);
                           return name;
                         });

}  // namespace measured_rows_as_shown
