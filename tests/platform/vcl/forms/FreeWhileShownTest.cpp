// A form frees itself from a handler that its own showing fires: the first control it focuses
// (OnChange, OnChanging, OnEnter), its OnShow and OnActivate, or the screen's OnActiveFormChange.
// Show, and the loop passes that deliver the form's activation afterwards, must leave the freed
// form alone. Run under ASan.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/rtl/Guard.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

void PumpAll() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TTreeView* MakeTree(TForm* form) {
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(5, 5, 200, 200);
  TTreeNode* a = tree->Items()->Add(nullptr, u"alpha");
  tree->Items()->AddChild(a, u"a1");
  tree->Items()->Add(nullptr, u"beta");
  return tree;
}

struct TShownCase {
  const char* Name;
  // Hooks the handler that fires as the form shows; it calls free().
  std::function<void(TForm*, std::function<void()> free)> Hook;
};

const TShownCase kShownCases[] = {
    {"TreeOnChange",
     [](TForm* form, std::function<void()> free) {
       MakeTree(form)->OnChange = [free](TPersistent*, TTreeNode*) { free(); };
     }},
    {"TreeOnChanging",
     [](TForm* form, std::function<void()> free) {
       MakeTree(form)->OnChanging = [free](TPersistent*, TTreeNode*, bool&) { free(); };
     }},
    {"EditOnEnter",
     [](TForm* form, std::function<void()> free) {
       auto* edit = new TEdit(form);
       edit->SetParent(form);
       edit->SetBounds(5, 5, 100, 24);
       edit->OnEnter = [free](TPersistent*) { free(); };
     }},
    {"FormOnShow", [](TForm* form, std::function<void()> free) { form->OnShow = [free](TPersistent*) { free(); }; }},
    {"FormOnActivate",
     [](TForm* form, std::function<void()> free) { form->OnActivate = [free](TPersistent*) { free(); }; }},
    {"ScreenOnActiveFormChange",
     [](TForm* form, std::function<void()> free) {
       auto* edit = new TEdit(form);
       edit->SetParent(form);
       edit->SetBounds(5, 5, 100, 24);
       Screen->OnActiveFormChange = [free](TPersistent*) {
         Screen->OnActiveFormChange = nullptr;
         free();
       };
     }},
};

class FreeWhileShown : public testing::TestWithParam<int> {};

TEST_P(FreeWhileShown, TheFormGoesQuietly) {
  const TShownCase& shown = kShownCases[GetParam()];
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 400, 300);
  TGuard<TForm> guard(form);
  int fired = 0;
  shown.Hook(form, [&] {
    if (!fired++ && guard) delete guard.Get();
  });
  form->Show();
  PumpAll();
  PumpAll();
  EXPECT_GE(fired, 1) << shown.Name;
  EXPECT_FALSE(guard) << shown.Name;
  if (guard) delete guard.Get();
  PumpAll();
}

INSTANTIATE_TEST_SUITE_P(Handlers, FreeWhileShown, testing::Range(0, static_cast<int>(std::size(kShownCases))),
                         [](const testing::TestParamInfo<int>& info) { return kShownCases[info.param].Name; });

}  // namespace
