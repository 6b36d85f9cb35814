#pragma once
// What the tests of handlers freeing forms and controls share: serving messages, forms read from
// their text forms (a shown host; an MDI frame and its children) and the freeing itself.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace freeing_fixture {

// Serves messages for a few turns with short waits between, so timers fire and released controls go.
inline void PumpAll() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Serves what is queued: three turns, no waiting.
inline void PumpQueued() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

// The component of root with that name, as a C; null when it is gone or of another class.
template <class C>
C* Part(TComponent& root, const char16_t* name) {
  return dynamic_cast<C*>(root.FindComponent(name));
}

// Reads a text form into a root made already: the main form, or a form another one owns.
inline void ReadInto(TComponent& root, const char16_t* text) {
  TMemoryStream stream(ObjectTextToBinary(text));
  TReader(stream).ReadRootComponent(&root);
}

// Frees a control as a handler does: deleted at once, or released to go once its messages are served.
inline void DeleteOrRelease(TControl* control, bool release) {
  if (release) control->Release();
  else delete control;
}

// ---- an MDI frame and its children ----

inline const char16_t* const kMDIFrameText =
    uR"(object Frame: TForm
  Left = 20
  Top = 20
  Width = 640
  Height = 420
  Caption = 'Discs'
  FormStyle = fsMDIForm
end
)";

inline const char16_t* const kMDIChildText =
    uR"(object Child: TForm
  Width = 300
  Height = 200
  Caption = 'Disc'
  FormStyle = fsMDIChild
end
)";

// The frame read from its text form and shown. It is made as the main form, which MDI children
// need; the first form made is the main form, so the frame an earlier call made must be gone.
inline std::unique_ptr<TForm> MakeMDIFrame() {
  TForm* frame = nullptr;
  Application->CreateForm(frame);
  std::unique_ptr<TForm> owned(frame);
  ReadInto(*owned, kMDIFrameText);
  owned->Show();
  return owned;
}

// A child of the frame read from its text form, not shown yet.
inline TForm* ReadMDIChild(TForm& frame) {
  auto* child = new TForm(&frame);
  ReadInto(*child, kMDIChildText);
  return child;
}

// That many children of the frame, named Child1, Child2 and so on, each shown.
inline std::vector<TForm*> ShowMDIChildren(TForm& frame, int count) {
  std::vector<TForm*> children;
  for (int i = 0; i < count; ++i) {
    TForm* child = ReadMDIChild(frame);
    child->SetName(u"Child" + String(1, static_cast<char16_t>(u'1' + i)));
    child->Show();
    children.push_back(child);
  }
  return children;
}

// Deletes the frame or one of its forms; the frame through the pointer that owns it.
inline void DeleteMDIForm(TCustomForm* form, std::unique_ptr<TForm>& frame) {
  if (form == frame.get()) frame.reset();
  else delete form;
}

// ---- a shown form read from its text form, whose handlers the test binds ----

class TextFormHost : public testing::Test {
 protected:
  // Reads the host from its text form, in place of the one before, and shows it.
  void ShowHost(const char16_t* text) {
    Host = ReadTextForm(text);
    Host->Show();
    Pump();
  }
  void TearDown() override { Host.reset(); }

  template <class C = TControl>
  C* Find(const char16_t* name) const {
    return Part<C>(*Host, name);
  }

  static void Pump() { PumpQueued(); }

  std::unique_ptr<TForm> Host;
};

}  // namespace freeing_fixture
