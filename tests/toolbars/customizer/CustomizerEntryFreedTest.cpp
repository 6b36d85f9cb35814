// The customizer's dialog opened as a person opens it, from the "Customize"
// entry of the toolbar's option window, and used by keys, while a handler frees
// the toolbar, the customizer or their form. The entry the click came from
// belongs to the toolbar: nothing freed is touched after the dialog. Run under
// ASan.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/WhileModal.h"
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

class CustomizerEntryFreedTest : public customizer_tests::CustomizerScene,
                                 public testing::WithParamInterface<std::tuple<size_t, int>> {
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

const std::vector<TMoment>& Moments() {
  static const std::vector<TMoment> moments{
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
  return moments;
}

enum TVictim : uint8_t { vToolBar, vCustomizer, vForm };

TEST_P(CustomizerEntryFreedTest, AHandlerFreeingTheToolBarItsCustomizerOrFormAfterTheEntryLeavesNothingDangling) {
  const TMoment& moment = Moments()[std::get<0>(GetParam())];
  const auto victim = static_cast<TVictim>(std::get<1>(GetParam()));
  SCOPED_TRACE(std::string(moment.Name) + ", frees the " +
               (victim == vToolBar      ? "toolbar"
                : victim == vCustomizer ? "customizer"
                                        : "form"));
  Load();
  bool freed = false;
  moment.Arm(*Cust, [this, &freed, victim] {
    if (freed) return;
    freed = true;
    if (victim == vToolBar) delete Bar;
    else if (victim == vCustomizer) delete Cust;
    else Form.reset();
  });
  ClickCustomizeEntry();
  for (int i = 0; i < 20; ++i) popup_tests::PumpPopups();
  KillTimer(nullptr, while_modal::Timer);
  EXPECT_TRUE(freed);
  EXPECT_EQ(ModalForm(), nullptr);
  Form.reset();
  popup_tests::PumpPopups();
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomizerEntryFreedTest,
                         testing::Combine(testing::Range<size_t>(0, Moments().size()), testing::Range(0, 3)));

}  // namespace customizer_entry_freed
