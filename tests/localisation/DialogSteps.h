#pragma once
// Driving modal dialogs from a test: a step runs once the dialog shows, then the call that
// runs the dialog's loop comes right after it.
#include <functional>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/SystemClock.h"
#include "tests/localisation/LxFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"

// The showing modal form, also when none of its controls has the focus.
inline TCustomForm* ModalForm() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (TCustomForm* form = Screen->Forms(i); form->FormState().Contains(fsModal) && form->Showing()) return form;
  return nullptr;
}

inline void OnDialog(std::function<void(TCustomForm&)> step) {
  WhileModal([] { return ModalForm() != nullptr; }, [step] { step(*ModalForm()); });
}

// A later step of the same dialog, once more than delayMs have passed.
inline void AfterDelay(DWORD delayMs, std::function<void(TCustomForm&)> step) {
  const DWORD start = GetTickCount();
  WhileModal([start, delayMs] { return GetTickCount() - start > delayMs && ModalForm(); },
             [step] { step(*ModalForm()); });
}

// A later step of the same dialog, once its state shows what the step waits
// for, or after ten seconds when it never does (the step then finds it wrong).
inline void OnceShown(std::function<bool(TCustomForm&)> shown, std::function<void(TCustomForm&)> step) {
  const DWORD start = GetTickCount();
  WhileModal(
      [start, shown] {
        TCustomForm* form = ModalForm();
        return form && (shown(*form) || GetTickCount() - start > 10000);
      },
      [step] { step(*ModalForm()); });
}

inline TButton* ButtonOf(TCustomForm& form, const String& name) {
  return dynamic_cast<TButton*>(form.FindComponent(name));
}

inline void Press(TCustomForm& form, const String& name) {
  TButton* button = ButtonOf(form, name);
  ASSERT_TRUE(button) << Utf8(name);
  InputClick(*button, Point(5, 5));
}
