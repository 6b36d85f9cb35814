#pragma once
// A person's click whose press closes a modal box lying over spot (screen coordinates): the
// release is left to whatever lies beneath once the box is gone.
#include <memory>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/platform/vcl/support/WhileModal.h"

inline void ClickClosingABoxOver(TPoint spot) {
  auto box = std::make_unique<TForm>(nullptr);
  box->SetBounds(spot.X - 60, spot.Y - 40, 120, 80);
  box->OnMouseDown = [&box](TPersistent*, TMouseButton, TShiftState, int, int) { box->SetModalResult(mrOk); };
  WhileModal([&box] { return box->Showing(); }, [&box, spot] { InputClick(*box, box->ScreenToClient(spot)); });
  box->ShowModal();
  box.reset();
  Application->ProcessMessages();
}
