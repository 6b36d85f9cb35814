#pragma once
// A form held by the caller and shown modally: its owner closing while it shows frees it too,
// and then the caller's hold is let go rather than freeing it twice.
#include <memory>

#include "platform/rtl/Fire.h"
#include "platform/vcl/forms/Forms.h"

// Shows `form` modally; its modal result, kept even when a handler freed the form meanwhile,
// which leaves `form` empty.
template <class TOwnedForm>
TModalResult ShowModalOwned(std::unique_ptr<TOwnedForm>& form) {
  TModalResult result = mrNone;
  if (!Serve([&] { result = form->ShowModal(); }, form.get())) static_cast<void>(form.release());
  return result;
}
