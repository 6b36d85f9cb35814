/*
 * Runs the burn-options dialog for tests that drive it by input: SetUp registers the control
 * classes, then creates and shows the form, and Key serves the queue after its input so the effect
 * can be checked at once.
 */
#include "tests/platform/vcldialog/DialogFixture.h"

#include <cstdlib>

#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"

void BurnDialog::SetUp() {
  RegisterStdControls();
  RegisterComControls();
  RegisterExtControls();
  Application->CreateForm(Form);
  Form->Show();
  Pump();
}

void BurnDialog::TearDown() {
  Form->BeforeDestruction();
  delete Form;
}

void BurnDialog::Pump() { Application->ProcessMessages(); }

void BurnDialog::Key(WORD virtualKey, TShiftState shift) {
  InputKey(virtualKey, shift);
  Pump();
}

TWinControl* BurnDialog::Focused() const { return FindControl(GetFocus()); }

TColor PixelAt(TWinControl& control, int x, int y) {
  HDC dc = GetDC(control.Handle());
  // Read before the DC is released, as the handle is not valid for drawing calls afterwards.
  COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(control.Handle(), dc);
  return static_cast<TColor>(color);
}

String PicturePath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
  return String(path.begin(), path.end());
}
