#pragma once
// The toolbar family's form and ribbon pager, with what the office status bar
// and the base styler use of them: the pager's styler in force, its tab
// settings and the switches the styler's named styles set.
#include "platform/vcl/forms/Forms.h"
#include "toolbars/base/VadToolBarPager.h"

namespace vad_toolbar {

class TVadToolBarForm : public TForm {
  KES_CLASS(TVadToolBarForm, TForm)

 public:
  using TForm::TForm;
};

}  // namespace vad_toolbar

// The status bar tests for these two by class.
using vad_toolbar::TVadToolBarForm;
using vad_toolbar::TVadToolBarPager;
