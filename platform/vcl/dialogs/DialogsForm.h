#pragma once
// Private: the form every dialog of the library is made of. Controls are
// registered with their dialog IDs, so code can retitle them by ID while
// the dialog runs (CDM_SETCONTROLTEXT, SetDlgItemText).
#include <map>

#include "platform/vcl/dialogs/Dialogs.h"

class TDialogForm : public TForm {
 public:
  explicit TDialogForm(TComponent* owner);
  // Adds a control to the form under a name and, when id is not 0, an ID.
  template <class C>
  C* Add(const String& name, int id, const TRect& bounds, const String& caption) {
    auto* control = new C(this);
    Place(*control, name, id, bounds, caption);
    return control;
  }
  TControl* Item(int id) const;
  // Texts set before the controls exist are kept and applied as they are added.
  void SetItemText(int id, const String& text);
  // The control that has the focus once the dialog shows.
  void SetInitialControl(TWinControl* control) { FInitialControl = control; }
  void WndProc(TMessage& message) override;

  // The average width and the height of the form font's letters.
  TSize AverageCharSize();
  // The size of text wrapped to maxWidth in the form's font.
  TSize WrappedTextSize(const String& text, int maxWidth);

 protected:
  void DoShow() override;

 private:
  void Place(TControl& control, const String& name, int id, const TRect& bounds, const String& caption);
  std::map<int, TControl*> FItems;
  std::map<int, String> FPendingTexts;
  TWinControl* FInitialControl = nullptr;
};
