#pragma once
// A shown form to put controls on, and reading a form from its text form.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/forms/Forms.h"

class StdControls : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A control of class C on the shown form, at the given bounds, with the focus.
  template <class C>
  C* Place(int left, int top, int width, int height) {
    auto* control = new C(Form.get());
    control->SetParent(Form.get());
    control->SetBounds(left, top, width, height);
    return control;
  }
  void Focus(TWinControl& control);
  // Lets queued events and painting run.
  static void Pump();

  std::unique_ptr<TForm> Form;
};

// Reads a window from its text form into a new form.
std::unique_ptr<TForm> ReadTextForm(const String& text);
// Where tests write their pictures.
String PicturePath(const char* name);
