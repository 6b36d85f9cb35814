/*
 * Turns mouse input on a transparent strip into moving and sizing of the form that holds it, and
 * paints the caption text there. A left press in the top rows sets FResizing, later moves shift
 * the form's top edge, and the release clears the state. Other presses reach OnMouseDown, a left
 * one only after a maximised form has been handed it as a caption drag. Inherited calls and
 * handlers can free the layer, so the mouse methods hold a guard and ask it before going on.
 */
#include "toolbars/ribbon/parts/VadCaptionLayer.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaintGlass.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {
// A press this close to the layer's top sizes the form from its top edge.
bool NearTop(int y) { return y >= 0 && y <= 5; }
}  // namespace

TCaptionLayer::TCaptionLayer(TComponent* owner) : TCustomControl(owner) {
  TControlStyle style = ControlStyle();
  style.Exclude(csOpaque);
  style.Include(csParentBackground);
  SetControlStyle(style);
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
  FOldCursor = Cursor();
}

void TCaptionLayer::Paint() {
  String text = GetText();
  TRect r = ClientRect();
  TAlignment alignment = taLeftJustify;
  // A handler replaces the default drawing completely; whatever it writes into the text, rectangle
  // or alignment is not read back here.
  if (OnTextPaint) Fire(OnTextPaint, this, text, r, alignment);
  else DrawGlassCaption(this, text, r, false, TRect(), FBackColor, false);
  // Glass children are refreshed with every second paint.
  FRef = !FRef;
  // FRef starts false, so the first paint sets it and skips the button, the second clears it and
  // invalidates.
  if (!FRef) FRefGlowButton->Invalidate();
}

void TCaptionLayer::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

void TCaptionLayer::WMLButtonDblClk(TMessage& message) {
  TCustomControl::WMLButtonDblClk(message);
  // The casts keep the sign: a low word of 0xFFFF becomes -1, not 65535.
  Fire(OnDoubleClick, this, static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam)));
}

void TCaptionLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TCaptionLayer> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self) return;
  if (button == mbLeft && NearTop(y)) {
    FResizing = true;
    FResizingClip = rcTop;
    FResizingDir = 0;
    FMouseY = 0;
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (button == mbLeft && form && form->WindowState() == wsMaximized) {
    // The layer took the capture with the press and must give it up, or the form's own caption
    // drag would not get the mouse.
    ReleaseCapture();
    SendMessage(form->Handle(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);
  }
  if (self) Fire(OnMouseDown, this, button, shift, x, y);
}

bool TCaptionLayer::CanSizeForm() const {
  TCustomForm* form = GetParentForm(this);
  if (!form || form->WindowState() == wsMaximized) return false;
  const TFormBorderStyle border = form->BorderStyle();
  return border != bsSingle && border != bsDialog && border != bsToolWindow;
}

void TCaptionLayer::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TCaptionLayer> self(this);
  TCustomControl::MouseMove(shift, x, y);
  if (!self) return;
  if (!CanSizeForm()) return;
  const TCursor wanted = NearTop(y) ? crSizeNS : FOldCursor;
  if (Cursor() != wanted) SetCursor(wanted);
  if (!FResizing || FResizingClip != rcTop || !shift.Contains(ssLeft)) return;
  TCustomForm* form = GetParentForm(this);
  // Top and height change by opposite amounts, so the bottom edge stays put: with top 100, height
  // 300 and y -10 the form gets top 90 and height 310.
  form->SetBounds(form->Left(), form->Top() + y - FMouseY, form->Width(), form->Height() + FMouseY - y);
  // The layer moves along with the form, so the next y is again measured from the new top edge and
  // the reference stays 0.
  FMouseY = 0;
  FResizingDir = 1;
}

void TCaptionLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TCaptionLayer> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (!self) return;
  FResizing = false;
  FResizingDir = 0;
  FMouseY = 0;
}

}  // namespace vad_toolbar

using vad_toolbar::TCaptionLayer;

KES_PUBLISHED_CPP(TCaptionLayer) {
  using T = TCaptionLayer;
  b.Property(u"OnTextPaint", &T::OnTextPaint, &T::OnTextPaint);
  // The default equals the starting value of FBackColor.
  b.Property(u"BackColor", &T::BackColor, &T::SetBackColor)
      .AsNamedInteger(ColorTypeInfo())
      .Default(static_cast<int32_t>(clNone));
  b.Property(u"OnDoubleClick", &T::OnDoubleClick, &T::OnDoubleClick);
  b.Property(u"OnMouseDown", &T::OnMouseDown, &T::OnMouseDown);
}
