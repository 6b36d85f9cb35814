#pragma once
// A form with a real dock panel across its top, for toolbars that the
// panel's rows place.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Forms.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace toolbar_tests {

class DockPanelFormTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientWidth(400);
    Form.SetClientHeight(100);
    Panel.SetName(u"Panel");
    Panel.SetParent(&Form);
  }
  // A named toolbar (the styler tells named toolbars only) in its own row.
  vad_toolbar::TVadToolBar& Docked(const char16_t* name) {
    auto& toolBar = *new vad_toolbar::TVadToolBar(&Form);
    toolBar.SetName(name);
    toolBar.SetParent(&Panel);
    return toolBar;
  }

  TForm Form{nullptr};
  vad_toolbar::TVadDockPanel& Panel = *new vad_toolbar::TVadDockPanel(&Form);
};

}  // namespace toolbar_tests
