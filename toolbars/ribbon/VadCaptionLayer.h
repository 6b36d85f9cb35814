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

using TTextPaintEvent = std::function<void(TPersistent* Sender, String& Text, TRect& TxtR, TAlignment& Algn)>;
using TDblClickEvent = std::function<void(TPersistent* Sender, int X, int Y)>;

class TCaptionLayer : public TCustomControl {
  KES_CLASS(TCaptionLayer, TCustomControl)

 public:
  explicit TCaptionLayer(TComponent* AOwner);

  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor Value) { FBackColor = Value; }
  bool Resizing() const { return FResizing; }
  TVadGlowButton* RefGlowButton() const { return FRefGlowButton; }

  TTextPaintEvent OnTextPaint;
  TDblClickEvent OnDoubleClick;
  // The layer's own press event: not raised for a press that starts sizing from the top edge.
  TMouseEvent OnMouseDown;

 protected:
  void Loaded() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMLButtonDblClk(TMessage& Message) override;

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
