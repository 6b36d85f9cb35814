#pragma once
// The base of the controls drawn by a ready-made widget (edit, list, tree,
// progress bar, ...). The widget lives inside the control's window and takes
// no input of its own: mouse and keys arrive as window messages, pass the
// control's handlers and hooks, and only what reaches DefaultHandler is
// handed on to the widget, as a native control's window procedure would.
#include "platform/vcl/controls/Controls.h"

// How a widget-drawn control shows its selection while it lacks the focus.
enum TUnfocusedSelection : uint8_t { usHighlight, usButtonFace, usHidden };

class TWidgetControl : public TWinControl {
  KES_CLASS(TWidgetControl, TWinControl)

 public:
  explicit TWidgetControl(TComponent* owner);
  ~TWidgetControl() override;
  void DefaultHandler(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  // Makes the widget inside the freshly made window.
  virtual void BuildWidget() = 0;
  // Hands the control's state to the widget; called after BuildWidget and
  // whenever the state changes while the window exists.
  virtual void UpdateWidget() {}
  // True while the control writes to its widget, so the widget's signals
  // are not taken for the user's doing.
  bool Updating() const { return FUpdating > 0; }
  // Runs change with the widget's notifications held back.
  template <class F>
  void Quietly(F change) {
    ++FUpdating;
    change();
    --FUpdating;
  }
  // UpdateWidget, quietly, when the widget exists.
  void RefreshWidget();
  // The selection shows in clHighlight with the focus; without it, as this says.
  virtual TUnfocusedSelection UnfocusedSelection() const { return usHighlight; }
  // Applies colours, font and the focus look to the widget again.
  void ApplyLook();
  bool HasWidget() const;
  // A drag takes over the press at point: the widget gets its release now, or
  // it would go on selecting from that press.
  void EndWidgetPress(TPoint point);
  // A press of a button takes the focus, as the desktop's list views do
  // themselves (before any drag the press starts).
  void FocusOnPress(const TMessage& message);
  // Whether a press takes the focus, as it does for the desktop's edits, lists and boxes.
  virtual bool TakesFocusOnPress() const { return true; }
  void CMEnabledChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void CMColorChanged(TMessage& message) override;

 private:
  void FocusChanged(bool focused);
  void PopupOpened();

  int FUpdating = 0;
  bool FFocusingByPress = false;
};
