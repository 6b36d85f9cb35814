/*
 * Builds forms from their text, sends them synthetic keys and turns what they draw into bitmaps,
 * PNG files and strings a test can compare. The free functions keep no state between calls, and
 * the forms and bitmaps they return belong to the caller. The temporary folder is the one piece of
 * state: SetUp makes it, PathOf builds names inside it and TearDown deletes it.
 */
#include "tests/toolbars/support/ToolBarsFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "tests/support/RenderedPicture.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace toolbar_tests {

std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(TRect(0, 0, width, height));
  return bitmap;
}

String SavePng(TBitmap& bitmap, const char* fileName) {
  const char* dir = std::getenv("TMPDIR");
  // getenv gives null when TMPDIR is unset, and a std::string cannot be built from null, hence the
  // fallback to /tmp.
  const String path = Utf8ToString(std::string(dir ? dir : "/tmp") + "/" + fileName);
  TPngImage png;
  png.Assign(bitmap);
  png.SaveToFile(path);
  return path;
}

std::unique_ptr<TForm> ShowTextForm(const char16_t* text) {
  TMemoryStream stream(ObjectTextToBinary(text));
  auto form = std::make_unique<TForm>(nullptr);
  TReader reader(stream);
  // The reader creates components by class name, so the caller must have registered the classes
  // the text names.
  reader.ReadRootComponent(form.get());
  form->Show();
  Application->ProcessMessages();
  return form;
}

std::unique_ptr<TBitmap> RenderToPicture(TControl& control, const char* fileName) {
  const char* dir = std::getenv("TMPDIR");
  return test_support::RenderAndReadBack(control, std::string(dir ? dir : "/tmp") + "/" + fileName);
}

void PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys)
    for (bool up : {false, true}) {
      // Each key goes down and up before the next, so {VK_DOWN, VK_RETURN} makes four events and
      // keys are never held together.
      INPUT input;
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      inputs.push_back(input);
    }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TSize MeasuredMenuItem(TMenuItem& item) {
  auto canvas = WhiteBitmap(10, 10);
  int width = 10, height = 22;
  item.MeasureItem(canvas->Canvas(), width, height);
  return TSize{width, height};
}

TColor PixelAt(TBitmap& bitmap, int x, int y) { return static_cast<TColor>(ColorToRGB(bitmap.Canvas()->Pixels(x, y))); }

std::string ControlPlaces(TComponent& window) {
  std::vector<std::string> places;
  for (int i = 0; i < window.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(window.Components(i));
    // Menus, menu items and other components without a place on screen are left out.
    if (!c) continue;
    places.push_back(StringToUtf8(c->Name()) + " " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
                     std::to_string(c->Width()) + "x" + std::to_string(c->Height()) + (c->Visible() ? "" : " hidden") +
                     ";");
  }
  std::sort(places.begin(), places.end());
  return std::accumulate(places.begin(), places.end(), std::string());
}

void TempFolderTest::SetUp() {
  char pattern[] = "/tmp/kes-toolbars-XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
  FFolder = mkdtemp(pattern);
}

void TempFolderTest::TearDown() { std::filesystem::remove_all(FFolder); }

String TempFolderTest::PathOf(const char* name) const { return Utf8ToString(FFolder + "/" + name); }

}  // namespace toolbar_tests
