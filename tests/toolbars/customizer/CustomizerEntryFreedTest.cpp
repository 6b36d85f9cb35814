// The customizer's dialog opened as a person opens it, from the "Customize"
// entry of the toolbar's option window, and used by keys, while a handler frees
// the toolbar, the customizer or their form. The entry the click came from
// belongs to the toolbar: nothing freed is touched after the dialog. Run under
// ASan.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vclsvc/WhileModal.h"
#include "tests/toolbars/customizer/CustomizerScene.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/popup/VadCustomizeOption.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"

using namespace vad_toolbar;

namespace customizer_entry_freed {

TCustomForm* ModalForm() {
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

TCustomizerForm* Dialog() { return dynamic_cast<TCustomizerForm*>(ModalForm()); }

TPoint Middle(TControl& c) { return TPoint(c.Width() / 2, c.Height() / 2); }

class CustomizerEntryFreedTest : public customizer_tests::CustomizerScene {
 protected:
  void TearDown() override {
    KillTimer(nullptr, while_modal::Timer);
    while_modal::Step = nullptr;
    CustomizerScene::TearDown();
  }
  // Options, then the "Customize" entry clicked.
  void ClickCustomizeEntry() {
    Bar->SetAutoOptionMenu(true);
    Bar->ShowOptionWindow(0, 0, false);
    popup_tests::PumpPopups();
    auto& panel = *static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
    InputMouseMove(panel, popup_tests::MiddleOf(panel.OptionsBtn().FBRect));
    popup_tests::PumpPopupsUntil(
        [&] { return panel.CustomizeOptionWindow() && panel.CustomizeOptionWindow()->Visible(); });
    ASSERT_NE(panel.CustomizeOptionPanel(), nullptr);
    TCustomizeOption& entry = *panel.CustomizeOptionPanel();
    InputMouseMove(entry, Middle(entry));
    InputClick(entry, Middle(entry));
  }
};

struct TMoment {
  const char* Name;
  // Arms the handler (or the step of the running dialog) that calls free.
  std::function<void(TVadToolBarCustomizer&, std::function<void()> free)> Arm;
};

TEST_F(CustomizerEntryFreedTest, AHandlerFreeingTheToolBarItsCustomizerOrFormAfterTheEntryLeavesNothingDangling) {
  const std::vector<TMoment> moments{
      {"OnCanShow",
       [](TVadToolBarCustomizer& c, auto free) { c.OnCanShow = [free](TPersistent*, int&, int&, bool&) { free(); }; }},
      {"OnBeforeDisplay",
       [](TVadToolBarCustomizer& c, auto free) { c.OnBeforeDisplay = [free](TPersistent*) { free(); }; }},
      {"while the dialog shows, then Escape",
       [](TVadToolBarCustomizer&, auto free) {
         WhileModalSteps([] { return Dialog() != nullptr; }, {free, [] { toolbar_tests::PressKeys({VK_ESCAPE}); }});
       }},
      // A separator added by the mouse, then OK by Enter: the dialog posts its changes.
      {"OnAfterPost after Enter",
       [](TVadToolBarCustomizer& c, auto free) {
         c.OnAfterPost = [free](TPersistent*) { free(); };
         WhileModalSteps([] { return Dialog() != nullptr; },
                         {[] { InputClick(*Dialog()->SeparatorButton, Middle(*Dialog()->SeparatorButton)); },
                          [] { Dialog()->BtnOk->SetFocus(); }, [] { toolbar_tests::PressKeys({VK_RETURN}); }});
       }},
  };
  const std::vector<std::pair<const char*, std::function<void()>>> victims{
      {"toolbar", [this] { delete Bar; }},
      {"customizer", [this] { delete Cust; }},
      {"form", [this] { Form.reset(); }},
  };
  for (const TMoment& moment : moments) {
    for (const auto& [victimName, freeVictim] : victims) {
      SCOPED_TRACE(std::string(moment.Name) + ", frees the " + victimName);
      Load();
      bool freed = false;
      moment.Arm(*Cust, [&freed, free = freeVictim] {
        if (freed) return;
        freed = true;
        free();
      });
      ClickCustomizeEntry();
      for (int i = 0; i < 20; ++i) popup_tests::PumpPopups();
      KillTimer(nullptr, while_modal::Timer);
      EXPECT_TRUE(freed);
      EXPECT_EQ(ModalForm(), nullptr);
      Form.reset();
      popup_tests::PumpPopups();
    }
  }
}

}  // namespace customizer_entry_freed
