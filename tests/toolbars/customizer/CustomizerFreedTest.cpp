// The customizer's dialog while a handler frees the toolbar, the customizer or
// their form: before the dialog shows, while it (or the button dialog opened from
// it) shows, and after OK. The dialog closes by itself and nothing freed is
// touched afterwards. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/customizer/CustomizerScene.h"
#include "toolbars/customizer/CustomizerForm.h"

using namespace vad_toolbar;

namespace customizer_freed {

// Gives the active form only while it is modal and null otherwise, so it serves both as the wait
// condition of a step and as the check that no dialog is left.
TCustomForm* ModalForm() {
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

TPoint Middle(TControl& c) { return TPoint(c.Width() / 2, c.Height() / 2); }

void Click(TControl& c) { InputClick(c, Middle(c)); }

// Cancels each modal window still open a turn after the free, counting them.
void CancelWhatStaysOpen(int& stayed) {
  // The condition always holds, so the step does not wait for a particular dialog.
  WhileModal([] { return true; },
             [&stayed] {
               if (TCustomForm* open = ModalForm()) {
                 ++stayed;
                 open->SetModalResult(mrCancel);
               }
               // Arms itself again whether or not a window was found, so a dialog uncovered by
               // cancelling another is counted too. The chain has no end of its own: killing
               // while_modal::Timer stops it, and that must happen before stayed goes out of
               // scope.
               CancelWhatStaysOpen(stayed);
             });
}

class CustomizerFreedTest : public customizer_tests::CustomizerScene {
 protected:
  void SetUp() override { CustomizerScene::SetUp(); }
  // Hides the base Load and passes it no ini text, so a case starts from the designed layout plus
  // one command.
  void Load() {
    CustomizerScene::Load();
    Cust->Commands()->Add()->SetCaption(u"Print");
  }
  void TearDown() override {
    // The timer must stop before the base class frees the form, or a pending step could run on
    // controls that are gone.
    KillTimer(nullptr, while_modal::Timer);
    CustomizerScene::TearDown();
  }
};

// Free takes the form's owning pointer by reference because two victims empty it. The toolbar and
// customizer are plain pointers to components the form owns.
struct TVictim {
  const char* Name;
  std::function<void(std::unique_ptr<TForm>& form, TVadCustomToolBar*, TVadToolBarCustomizer*)> Free;
};

struct TMoment {
  const char* Name;
  // Arms the handler (or the step of the running dialog) that calls free.
  std::function<void(TVadToolBarCustomizer&, std::function<void()> free, int& stayed)> Arm;
};

// A step of the running dialog that frees, then cancels what stays open.
std::function<void()> FreeThenWatch(std::function<void()> free, int& stayed) {
  // Watching starts after the free. Armed earlier, it would cancel and count the dialog that is
  // supposed to be open at this moment.
  return [free, &stayed] {
    free();
    CancelWhatStaysOpen(stayed);
  };
}

const std::vector<TMoment>& Moments() {
  static const std::vector<TMoment> moments{
      {"OnCanShow",
       [](TVadToolBarCustomizer& c, auto free, int& stayed) {
         c.OnCanShow = [free](TPersistent*, int&, int&, bool&) { free(); };
         // No step of a running dialog does the freeing here, so the watch is armed before
         // ShowDialog.
         CancelWhatStaysOpen(stayed);
       }},
      {"OnBeforeDisplay",
       [](TVadToolBarCustomizer& c, auto free, int& stayed) {
         c.OnBeforeDisplay = [free](TPersistent*) { free(); };
         CancelWhatStaysOpen(stayed);
       }},
      {"while the dialog shows",
       [](TVadToolBarCustomizer&, auto free, int& stayed) {
         WhileModal([] { return dynamic_cast<TCustomizerForm*>(ModalForm()) != nullptr; }, FreeThenWatch(free, stayed));
       }},
      {"while the button dialog shows",
       [](TVadToolBarCustomizer&, auto free, int& stayed) {
         // Two waits are chained: the customizer's dialog gets the click on its edit button, then
         // the button dialog must become the active modal form. The free thus happens with one
         // dialog open over the other.
         WhileModal([] { return dynamic_cast<TCustomizerForm*>(ModalForm()) != nullptr; },
                    [free, &stayed] {
                      Click(*static_cast<TCustomizerForm*>(ModalForm())->BtnEdit);
                      WhileModal([] { return dynamic_cast<TCusBtnForm*>(ModalForm()) != nullptr; },
                                 FreeThenWatch(free, stayed));
                    });
       }},
      {"OnAfterPost after OK",
       [](TVadToolBarCustomizer& c, auto free, int&) {
         c.OnAfterPost = [free](TPersistent*) { free(); };
         // The separator gives the dialog a change to post before OK. No watch is armed, so stayed
         // remains 0 and the later ModalForm check tells whether the dialog closed.
         WhileModalSteps([] { return dynamic_cast<TCustomizerForm*>(ModalForm()) != nullptr; },
                         {[] { Click(*static_cast<TCustomizerForm*>(ModalForm())->SeparatorButton); },
                          [] { Click(*static_cast<TCustomizerForm*>(ModalForm())->BtnOk); }});
       }},
  };
  return moments;
}

TEST_F(CustomizerFreedTest, AHandlerFreeingTheToolBarCustomizerOrFormEndsTheDialogCleanly) {
  // The last victim differs in timing: Release posts the destruction, so the form dies when
  // messages are processed. The unique_ptr gives up ownership first, which prevents a second
  // delete.
  const std::vector<TVictim> victims{
      {"toolbar", [](std::unique_ptr<TForm>&, TVadCustomToolBar* bar, TVadToolBarCustomizer*) { delete bar; }},
      {"customizer", [](std::unique_ptr<TForm>&, TVadCustomToolBar*, TVadToolBarCustomizer* c) { delete c; }},
      {"form", [](std::unique_ptr<TForm>& form, TVadCustomToolBar*, TVadToolBarCustomizer*) { form.reset(); }},
      {"form released",
       [](std::unique_ptr<TForm>& form, TVadCustomToolBar*, TVadToolBarCustomizer*) { form.release()->Release(); }},
  };
  for (const TMoment& moment : Moments()) {
    for (const TVictim& victim : victims) {
      SCOPED_TRACE(std::string(moment.Name) + ", frees the " + victim.Name);
      Load();
      // Cust keeps its old value when the customizer is freed. The guard is what tells afterwards
      // whether the object may still be used.
      TGuard<TComponent> customizer(Cust);
      TVadCustomToolBar* bar = Bar;
      int stayed = 0;
      // The handler holds its own copies of both pointers, while Form is reached through the
      // fixture so that the form victims can empty it.
      moment.Arm(
          *Cust, [this, &victim, bar, c = Cust] { victim.Free(Form, bar, c); }, stayed);
      Cust->ShowDialog();
      KillTimer(nullptr, while_modal::Timer);
      // Lets posted work run before the checks, such as the delayed destruction of a released
      // form.
      for (int i = 0; i < 3; ++i) Application->ProcessMessages();
      EXPECT_EQ(stayed, 0) << "a dialog stayed open after what it edits was freed";
      EXPECT_EQ(ModalForm(), nullptr);
      // Of the four victims, only the toolbar leaves the customizer alive; it must then have
      // forgotten its closed dialog.
      if (auto* c = static_cast<TVadToolBarCustomizer*>(customizer.Get())) {
        EXPECT_EQ(c->Dialog(), nullptr);
      }
      // Load builds the new form before its assignment drops the old one, so the old form is
      // cleared here to keep two from existing at once.
      Form.reset();
    }
  }
}

}  // namespace customizer_freed
