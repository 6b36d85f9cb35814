#pragma once
// A window of smooth tab pagers whose first pager's shown page runs, when hidden, the one step a
// test set; each test adds the other controls its case needs.
#include <functional>
#include <string>
#include <utility>

#include "platform/classes/Published.h"
#include "platform/vcl/forms/Forms.h"

namespace page_hide_form {

class TPageHideForm : public TForm {
  KES_CLASS(TPageHideForm, TForm)

 public:
  using TForm::TForm;
  void PageHide(TPersistent*) {
    if (Step) std::exchange(Step, nullptr)();
  }
  std::function<void()> Step;
};

KES_PUBLISHED(TPageHideForm) { b.Method(u"PageHide", &TPageHideForm::PageHide); }

// The form's text: tpPages with tpOne (whose OnHide is PageHide) and tpTwo, then the others given.
inline std::u16string PageHideFormText(const char16_t* others) {
  return std::u16string(
             uR"(object PageHideForm: TPageHideForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 300
  Caption = 'Job'
  object tpPages: TVadSmoothTabPager
    Align = alClient
    object tpOne: TVadSmoothTabPage
      Caption = '&One'
      OnHide = PageHide
    end
    object tpTwo: TVadSmoothTabPage
      Caption = '&Two'
    end
  end
)") + others +
         u"end\n";
}

}  // namespace page_hide_form
