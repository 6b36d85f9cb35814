#pragma once
// What the toolbar family's tests share: change recorders, pictures painted
// on a bitmap and saved as PNG for looking at, and the environment restored.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/Environment.h"
#include "toolbarbase/VadToolBarRecords.h"

namespace toolbar_tests {

// Counts the OnChange calls of a record.
struct TChangeCounter {
  int Count = 0;
  vad_toolbar::TNotifyEvent Event() {
    return [this](TPersistent*) { ++Count; };
  }
};

// A white bitmap of the given size to paint on.
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height);
// Saves the bitmap as a PNG under the test picture folder and returns its path.
String SavePng(TBitmap& bitmap, const char* fileName);
// Reads a form from its text form (its classes registered) and shows it.
std::unique_ptr<TForm> ShowTextForm(const char16_t* text);
// Renders a control (a window with its children) to a PNG under the test
// picture folder and reads it back.
std::unique_ptr<TBitmap> RenderToPicture(TControl& control, const char* fileName);
// Presses and releases each key in turn through the synthetic input queue.
void PressKeys(std::initializer_list<WORD> keys);
// What a menu item's measure handler answers, from 10 x 22 on a bitmap's canvas.
TSize MeasuredMenuItem(TMenuItem& item);
// RGB of a pixel (system colours resolved).
TColor PixelAt(TBitmap& bitmap, int x, int y);
// Every control the window owns with its place and whether it shows, "Name x,y wxh;", in name
// order.
std::string ControlPlaces(TComponent& window);

// Restores the environment profile a test changes.
class EnvironmentTest : public testing::Test {
 protected:
  void SetUp() override { FSaved = Environment(); }
  void TearDown() override { SetEnvironment(FSaved); }

 private:
  EnvironmentProfile FSaved;
};

// A temporary folder removed with the fixture.
class TempFolderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  String PathOf(const char* name) const;

 private:
  std::string FFolder;
};

}  // namespace toolbar_tests
