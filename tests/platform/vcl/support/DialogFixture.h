#pragma once
// The burn-options dialog read from its window description and shown, with
// what its tests share: finding parts, letting events run, reading pixels.
#include <gtest/gtest.h>

#include <functional>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

class TBurnOptionsForm : public TForm {
  KES_CLASS(TBurnOptionsForm, TForm)

 public:
  explicit TBurnOptionsForm(TComponent* owner) : TForm(owner) {}

  template <class T>
  T& Part(const char16_t* name) {
    auto* part = dynamic_cast<T*>(FindComponent(name));
    if (!part) throw EInvalidOperation(String(u"No part ") + name);
    return *part;
  }
};

class BurnDialog : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  template <class T>
  T& Part(const char16_t* name) {
    return Form->Part<T>(name);
  }
  // Lets queued events and painting run.
  static void Pump();
  // Presses and releases a key at the focused window, then lets events run.
  static void Key(WORD virtualKey, TShiftState shift = {});
  TWinControl* Focused() const;

  TBurnOptionsForm* Form = nullptr;
};

// A picture file's pixels, read through the class library's own PNG support.
class TPngPixels {
 public:
  explicit TPngPixels(const String& fileName);
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  TColor At(int x, int y) { return FBitmap.Canvas()->Pixels(x, y); }

 private:
  TBitmap FBitmap;
};

// The colour at a point of a window's back buffer (client coordinates).
TColor PixelAt(TWinControl& control, int x, int y);
// Where tests write their pictures.
String PicturePath(const char* name);

// Checks a picture of the whole dialog, given by its pixels (0x00BBGGRR) at
// form coordinates, against the dialog's layout: the buttons anchored
// bottom-right with the default frame on OK, the pages' raised frame, the
// focused edit's selection and the status bar's size grip.
void ExpectDialogLayout(TBurnOptionsForm& form, const std::function<TColor(int x, int y)>& pixel);
