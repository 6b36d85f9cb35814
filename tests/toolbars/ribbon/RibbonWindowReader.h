#pragma once
// A ribbon-style window read from its text form and shown, for the tests of
// its frame, painting and colour tones.
#include <memory>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/pager/VadPage.h"

namespace toolbar_tests {

inline void Pump() { Application->ProcessMessages(); }

// Form is the class read into (a test may read into a subclass).
template <class Form = vad_toolbar::TVadToolBarForm>
std::unique_ptr<Form> ReadRibbonWindow(const char16_t* text) {
  vad_toolbar::RegisterRibbonClasses();
  RegisterClasses<vad_toolbar::TVadToolBarForm>();
  // A ribbon form takes the family's tones when made; earlier tests may have left them set.
  ClearColorTones(vad_toolbar::MetroTones());
  auto window = std::make_unique<Form>(nullptr);
  TMemoryStream stream(ObjectTextToBinary(text));
  TReader(stream).ReadRootComponent(window.get());
  window->Show();
  Pump();
  return window;
}

}  // namespace toolbar_tests
