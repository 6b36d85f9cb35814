#pragma once
// The burn-options dialog read from its window description and shown, with
// what its tests share: finding parts, letting events run, reading pixels.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Forms.h"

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

KES_PUBLISHED(TBurnOptionsForm) {}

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

// The colour at a point of a window's back buffer (client coordinates).
TColor PixelAt(TWinControl& control, int x, int y);
// Where tests write their pictures.
String PicturePath(const char* name);
