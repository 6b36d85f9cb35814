/*
 * Turns mouse input on a caption strip into moving or sizing the form, and draws the strip's text.
 * A left press in the top few pixels sets FResizing, which MouseMove reads to drag the form's top
 * edge and MouseUp clears; other presses go on to OnMouseDown. Painting asks OnTextPaint first and
 * falls back to DrawGlassCaption when no handler is set.
 */
#include "toolbars/ribbon/VadCaptionLayer.h"

#include "platform/classes/Published.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaintGlass.h"

namespace vad_toolbar {

namespace {
// A press this close to the layer's top sizes the form from its top edge.
bool NearTop(int Y) { return Y >= 0 && Y <= 5; }
}  // namespace

TCaptionLayer::TCaptionLayer(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle Style = ControlStyle();
  Style.Exclude(csOpaque);
  Style.Include(csParentBackground);
  SetControlStyle(Style);
  SetText(u"");
  FRefGlowButton = new TVadGlowButton(this);
  FRefGlowButton->SetParent(this);
  FRefGlowButton->SetAlign(alNone);
  FRefGlowButton->SetTabStop(false);
  FRefGlowButton->SetTransparent(true);
  FRefGlowButton->SetBounds(1, 1, 1, 1);
}

void TCaptionLayer::Loaded() {
  TCustomControl::Loaded();
  // Taken once the streamed properties are in, so MouseMove can put the designed cursor back when
  // the mouse leaves the top strip.
  FOldCursor = Cursor();
}

void TCaptionLayer::Paint() {
  String Text = GetText();
  TRect R = ClientRect();
  TAlignment Alignment = taLeftJustify;
  if (OnTextPaint) OnTextPaint(this, Text, R, Alignment);
  else DrawGlassCaption(this, Text, R, false, TRect(), FBackColor, false);
  // Glass children are refreshed with every second paint.
  FRef = !FRef;
  if (!FRef) FRefGlowButton->Invalidate();
}

// A result of 1 tells Windows the background is dealt with, so nothing is filled in before Paint.
void TCaptionLayer::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TCaptionLayer::WMLButtonDblClk(TMessage& Message) {
  TCustomControl::WMLButtonDblClk(Message);
  // The coordinates are signed 16-bit halves of LParam: without the casts an x of -1 would arrive
  // as 65535.
  if (OnDoubleClick)
    OnDoubleClick(this, static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam)));
}

void TCaptionLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && NearTop(Y)) {
    FResizing = true;
    FResizingClip = rcTop;
    FResizingDir = 0;
    FMouseY = 0;
    return;
  }
  TCustomForm* Form = GetParentForm(this);
  if (Button == mbLeft && Form && Form->WindowState() == wsMaximized) {
    // The press gave this control the mouse capture; it must be let go before the form can run its
    // own caption drag from WM_NCLBUTTONDOWN.
    ReleaseCapture();
    SendMessage(Form->Handle(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

bool TCaptionLayer::CanSizeForm() const {
  TCustomForm* Form = GetParentForm(this);
  if (!Form || Form->WindowState() == wsMaximized) return false;
  const TFormBorderStyle Border = Form->BorderStyle();
  return Border != bsSingle && Border != bsDialog && Border != bsToolWindow;
}

void TCaptionLayer::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!CanSizeForm()) return;
  const TCursor Wanted = NearTop(Y) ? crSizeNS : FOldCursor;
  if (Cursor() != Wanted) SetCursor(Wanted);
  if (!FResizing || FResizingClip != rcTop || !Shift.Contains(ssLeft)) return;
  TCustomForm* Form = GetParentForm(this);
  // Top and height change by opposite amounts, so the bottom edge stays put: with FMouseY 0, a Y
  // of -4 raises the top by 4 and adds 4 to the height. The layer moves with its form, so the next
  // Y is measured from the new top.
  Form->SetBounds(Form->Left(), Form->Top() + Y - FMouseY, Form->Width(), Form->Height() + FMouseY - Y);
  FMouseY = 0;
  FResizingDir = 1;
}

void TCaptionLayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FResizing = false;
  FResizingDir = 0;
  FMouseY = 0;
}

}  // namespace vad_toolbar

using vad_toolbar::TCaptionLayer;

KES_PUBLISHED_CPP(TCaptionLayer) {
  using T = TCaptionLayer;
  b.Property(u"BackColor", &T::BackColor, &T::SetBackColor);
}
