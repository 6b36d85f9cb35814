// A modal form freed (deleted or released) by a handler its own modal run fires: its OnShow, its
// OnActivate, or one of its buttons' OnClick. ShowModal returns the result set before the form
// went, else mrCancel, and leaves the freed form alone. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace {

using freeing_fixture::PumpAll;

struct TModalCase {
  const char* Name;
  // Hooks the handler that frees the form; free() deletes or releases it.
  std::function<void(TForm*, TButton*, std::function<void()> free)> Hook;
  bool ClickButton;
  TModalResult Expected;
};

const TModalCase kModalCases[] = {
    {"OnShow", [](TForm* form, TButton*, auto free) { form->OnShow = [free](TPersistent*) { free(); }; }, false,
     mrCancel},
    {"OnActivate", [](TForm* form, TButton*, auto free) { form->OnActivate = [free](TPersistent*) { free(); }; }, false,
     mrCancel},
    {"ButtonOnClick", [](TForm*, TButton* button, auto free) { button->OnClick = [free](TPersistent*) { free(); }; },
     true, mrCancel},
    {"ButtonOnClickAfterSettingOk",
     [](TForm* form, TButton* button, auto free) {
       button->OnClick = [form, free](TPersistent*) {
         form->SetModalResult(mrOk);
         free();
       };
     },
     true, mrOk},
};

class FreeWhileModal : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(FreeWhileModal, ShowModalReturnsWithoutTheForm) {
  const TModalCase& modal = kModalCases[std::get<0>(GetParam())];
  const bool release = std::get<1>(GetParam());
  auto* form = new TForm(nullptr);
  form->SetBounds(50, 50, 300, 200);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 80, 24);
  TGuard<TForm> guard(form);
  int fired = 0;
  modal.Hook(form, button, [&] {
    if (fired++ || !guard) return;
    freeing_fixture::DeleteOrRelease(guard.Get(), release);
  });
  if (modal.ClickButton)
    WhileModal([&] { return guard && guard->Visible(); }, [&] { InputClick(*button, TPoint(5, 5)); });
  TModalResult result = form->ShowModal();
  PumpAll();
  EXPECT_EQ(fired, 1) << modal.Name;
  EXPECT_EQ(result, modal.Expected) << modal.Name;
  EXPECT_FALSE(guard) << modal.Name;
  if (guard) delete guard.Get();
}

INSTANTIATE_TEST_SUITE_P(Handlers, FreeWhileModal,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kModalCases))), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kModalCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "Release" : "Delete");
                         });

}  // namespace
