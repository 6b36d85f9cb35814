/*
 * Makes the shown forms and the pictures that control tests compare. Form text is first turned
 * into the binary form and then read by the same reader that loads stored components. Pump goes
 * through the application object, so one must exist before a form is shown.
 */
#include "tests/controls/ControlsFixture.h"

#include <cstdlib>

#include "controls/VadMetroButton.h"
#include "controls/VadOfficeButtons.h"
#include "controls/VadMetroTile.h"
#include "controls/VadSmoothLabel.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "tests/support/RenderedPicture.h"

std::unique_ptr<TForm> ShowTextForm(const String& text) {
  // The reader finds classes by name, so a test whose form uses others must register them before
  // calling this.
  RegisterMetroTileClasses();
  RegisterMetroButtonClasses();
  RegisterSmoothLabelClasses();
  RegisterOfficeButtonClasses();
  TMemoryStream stream(ObjectTextToBinary(text));
  auto form = std::make_unique<TForm>(nullptr);
  TReader reader(stream);
  reader.ReadRootComponent(form.get());
  form->Show();
  // Handles the queued first events and painting before the caller gets the form.
  Pump();
  return form;
}

void Pump() { Application->ProcessMessages(); }

String PicturePath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
  return String(path.begin(), path.end());
}

std::unique_ptr<TBitmap> RenderAndRead(TControl& control, const char* fileName) {
  return test_support::RenderAndReadBack(control, StringToUtf8(PicturePath(fileName)));
}

TBytes SquarePng(int size, TColor color) {
  TBitmap bitmap;
  bitmap.SetSize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) bitmap.Canvas()->SetPixels(x, y, color);
  TPngImage png;
  png.Assign(bitmap);
  TMemoryStream stream;
  png.SaveToStream(stream);
  return stream.Bytes();
}

TColor Resolved(TColor color) { return ColorToRGB(color); }
