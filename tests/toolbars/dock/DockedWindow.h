#pragma once
// A window as a program ships it: read from its text form, with a menu bar and
// three toolbars of plain buttons docked in a panel along its top, the panel's
// layout kept where the given persistence lines say. Closing it frees it (which
// saves); reading it again gives a new window from the same text.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace toolbar_tests {

struct TDockedWindowOptions {
  // "Persistence.*" lines of the dock panel, each ending in a newline.
  std::u16string PersistenceLines = u"";
  int ClientWidth = 400;
  // Buttons on each of the three toolbars.
  int Buttons = 3;
  // More property lines of the toolbar Standard.
  std::u16string StandardLines = u"";
};

std::u16string DockedWindowText(const TDockedWindowOptions& options);

class TDockedWindow {
 public:
  explicit TDockedWindow(const TDockedWindowOptions& options);
  ~TDockedWindow() { Close(); }
  // Frees the window as closing the program's window does.
  void Close() { FForm.reset(); }
  TForm& Form() const { return *FForm; }
  vad_toolbar::TVadDockPanel& Dock() const;
  vad_toolbar::TVadToolBar& ToolBar(const char16_t* name) const;

 private:
  std::unique_ptr<TForm> FForm;
};

// What a person sees of one toolbar.
struct TToolBarLook {
  std::string Name;
  int Row, Left, Top, Width;
  bool Visible, Floating;
  TPoint FloatingAt;
  int HiddenButtons;
  bool operator==(const TToolBarLook&) const = default;
};
void PrintTo(const TToolBarLook& look, std::ostream* out);

// The four toolbars in the panel's row order, then the hidden and floating ones.
std::vector<TToolBarLook> LookOf(const TDockedWindow& window);

}  // namespace toolbar_tests
