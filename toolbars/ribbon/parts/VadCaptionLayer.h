#pragma once
// A small window the ribbon lays over its caption band when its form draws on
// glass: it paints the caption text through its owner's handler, moves or
// maximises the form by the caption, sizes it from the top edge, and passes
// presses and double clicks on to the ribbon.
#include <functional>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadResizingClip.h"

namespace vad_toolbar {

class TVadGlowButton;

using TTextPaintEvent = std::function<void(TPersistent* sender, String& text, TRect& txtR, TAlignment& algn)>;
using TDblClickEvent = std::function<void(TPersistent* sender, int x, int y)>;

class TCaptionLayer : public TCustomControl {
  KES_CLASS(TCaptionLayer, TCustomControl)

 public:
  explicit TCaptionLayer(TComponent* owner);

  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value) { FBackColor = value; }
  bool Resizing() const { return FResizing; }
  TVadGlowButton* RefGlowButton() const { return FRefGlowButton; }

  TTextPaintEvent OnTextPaint;
  TDblClickEvent OnDoubleClick;
  // The layer's own press event: not raised for a press that starts sizing from the top edge.
  TMouseEvent OnMouseDown;

 protected:
  void Loaded() override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void WMEraseBkgnd(TMessage& message) override;
  void WMLButtonDblClk(TMessage& message) override;

 private:
  bool CanSizeForm() const;

  TColor FBackColor = clNone;
  TVadGlowButton* FRefGlowButton = nullptr;
  bool FRef = false;
  bool FResizing = false;
  int FMouseY = 0;
  int FResizingDir = 0;
  TResizingClip FResizingClip = rcTop;
  TCursor FOldCursor = crDefault;
};

}  // namespace vad_toolbar
