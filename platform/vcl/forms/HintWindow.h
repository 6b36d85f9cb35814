#pragma once
// The small frameless window that shows a control's hint near the cursor.
#include "platform/vcl/controls/Controls.h"

class THintWindow : public TCustomControl {
  KES_CLASS(THintWindow, TCustomControl)

 public:
  explicit THintWindow(TComponent* owner);
  // The rectangle the hint needs at the origin, its text wrapped at maxWidth.
  virtual TRect CalcHintRect(int maxWidth, const String& hint, void* data);
  // Places the window at rect (screen coordinates) with the hint as its text and shows it.
  virtual void ActivateHint(TRect rect, const String& hint);
  // Hides the window and frees its handle.
  void ReleaseHandle();
  bool IsHintShowing() const { return FShowingHint; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  bool FShowingHint = false;
};
