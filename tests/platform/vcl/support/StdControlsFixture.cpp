/*
 * Gives a test an empty shown form to place controls on, or a form read from text. The fixture
 * owns its form, and controls placed on it are owned by that form, so TearDown frees both with one
 * reset.
 */
#include "tests/platform/vcl/support/StdControlsFixture.h"

#include <cstdlib>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

void StdControls::SetUp() {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(0, 0, 400, 300);
  Form->Show();
  Pump();
}

void StdControls::TearDown() { Form.reset(); }

void StdControls::Focus(TWinControl& control) {
  control.SetFocus();
  Pump();
}

void StdControls::Pump() { Application->ProcessMessages(); }

std::unique_ptr<TForm> ReadTextForm(const String& text) {
  RegisterStdControls();
  RegisterComControls();
  RegisterExtControls();
  // The text is converted to the binary form TReader takes. The form comes back not yet shown;
  // showing it is the caller's step.
  TMemoryStream stream(ObjectTextToBinary(text));
  auto form = std::make_unique<TForm>(nullptr);
  TReader reader(stream);
  reader.ReadRootComponent(form.get());
  return form;
}

String PicturePath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
  return String(path.begin(), path.end());
}
