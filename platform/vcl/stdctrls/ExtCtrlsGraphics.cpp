// Images, shapes, splitters and timers.
#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"

// ---- TImage ----

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 105, 105);
  FPicture->OnChange = [this](TPersistent*) { PictureChanged(); };
}

// The picture outlives this body as a member, and its callback holds a bare pointer to the image,
// so the callback is cleared first and a late change can't reach a half-destroyed object.
TImage::~TImage() { FPicture->OnChange = nullptr; }

// Growing to the picture fires OnResize, which may free the image.
void TImage::PictureChanged() {
  const TGuard<TImage> self(this);
  // A picture with no width leaves the bounds alone, so an auto-sized image doesn't collapse when
  // its picture is cleared.
  if (FAutoSize && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  if (!self) return;
  // The flag is handed over on every change because the graphic may be a new object that has not
  // been told of it.
  if (TGraphic* graphic = FPicture->Graphic()) graphic->SetTransparent(FTransparent);
  Invalidate();
}

// Starts from the picture's own size, scales it if asked, then places it. A 200x100 picture in a
// 105x105 client area with Proportional on becomes 105 wide and 100 * 105 / 200 = 52 high; Center
// then puts its top at (105 - 52) / 2 = 26.
TRect TImage::DestRect() const {
  int pictureWidth = FPicture->Width();
  int pictureHeight = FPicture->Height();
  int width = pictureWidth;
  int height = pictureHeight;
  // Proportional without Stretch scales only a picture that exceeds the client area; a smaller one
  // keeps its size.
  bool shrink = FProportional && (width > ClientWidth() || height > ClientHeight());
  if ((FStretch || shrink) && width > 0 && height > 0) {
    if (FProportional) {
      // The largest size with the picture's proportions that fits.
      if (static_cast<int64_t>(ClientWidth()) * height > static_cast<int64_t>(ClientHeight()) * width) {
        height = ClientHeight();
        width = pictureWidth * height / pictureHeight;
      } else {
        width = ClientWidth();
        height = pictureHeight * width / pictureWidth;
      }
      if (!FStretch && (width > pictureWidth || height > pictureHeight)) {
        width = pictureWidth;
        height = pictureHeight;
      }
    } else {
      width = ClientWidth();
      height = ClientHeight();
    }
  }
  // A picture larger than the client area gets a negative offset here, so both sides are cut
  // equally.
  int left = FCenter ? (ClientWidth() - width) / 2 : 0;
  int top = FCenter ? (ClientHeight() - height) / 2 : 0;
  return Bounds(left, top, width, height);
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  Canvas()->StretchDraw(DestRect(), graphic);
}

void TImage::SetStretch(bool value) {
  FStretch = value;
  Invalidate();
}

void TImage::SetProportional(bool value) {
  FProportional = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  FCenter = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  FTransparent = value;
  if (value) FControlStyle.Exclude(csOpaque);
  PictureChanged();
}

void TImage::SetAutoSize(bool value) {
  FAutoSize = value;
  // Kept last, since the resize may free the image. Switching AutoSize off leaves the bounds as
  // they are.
  PictureChanged();
}

// ---- TShape ----

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 65, 65);
  FPen->OnChange = [this](TPersistent*) { Invalidate(); };
  FBrush->OnChange = [this](TPersistent*) { Invalidate(); };
}

TShape::~TShape() {
  FPen->OnChange = nullptr;
  FBrush->OnChange = nullptr;
}

void TShape::SetShape(TShapeType value) {
  FShape = value;
  Invalidate();
}

void TShape::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Pen()->Assign(*FPen);
  canvas.Brush()->Assign(*FBrush);
  // The pen's width stays inside the bounds.
  int inset = FPen->Width() / 2;
  int x = inset;
  int y = inset;
  // With a pen 3 wide and bounds of 65, inset is 1 and width is 65 - 2 - 1 + 1 = 63, so the
  // outline runs from 1 to 64 and the stroke's outer half has room.
  int width = Width() - inset * 2 - (FPen->Width() == 0 ? 0 : 1) + 1;
  int height = Height() - inset * 2 - (FPen->Width() == 0 ? 0 : 1) + 1;
  bool square = FShape == stSquare || FShape == stRoundSquare || FShape == stCircle;
  if (square) {
    int side = std::min(width, height);
    // The square is centred along the longer direction: in a 100x60 area the side is 60 and x
    // moves by 20.
    x += (width - side) / 2;
    y += (height - side) / 2;
    width = height = side;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: canvas.Rectangle(x, y, x + width, y + height); break;
    case stRoundRect:
    case stRoundSquare: {
      int corner = std::min(width, height) / 4;
      canvas.RoundRect(x, y, x + width, y + height, corner, corner);
      break;
    }
    case stEllipse:
    case stCircle: canvas.Ellipse(x, y, x + width, y + height); break;
  }
}

// ---- TSplitter ----

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  // Capture keeps the moves coming once the pointer leaves the thin bar, which a drag does at
  // once.
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque};
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

void TSplitter::SetParent(TWinControl* parent) {
  TGraphicControl::SetParent(parent);
  SetCursor(Vertical() ? crHSplit : crVSplit);
}

void TSplitter::RequestAlign() {
  TGraphicControl::RequestAlign();
  TurnCursorAlongTheDrag();
}

// A splitter standing at a side shows the two-headed arrow of its drag; a cursor other than the
// split arrows is the author's and stays.
void TSplitter::TurnCursorAlongTheDrag() {
  const bool split = Cursor() == crHSplit || Cursor() == crVSplit;
  if (!split || Align() == alNone || Align() == alClient || Align() == alCustom) return;
  SetCursor(Vertical() ? crHSplit : crVSplit);
}

// A splitter at a side takes the arrow of its drag as it is read; only another cursor is written.
bool TSplitter::IsCursorStored() const {
  const bool atSide = Vertical() || Align() == alTop || Align() == alBottom;
  // Away from a side there is no implied arrow, so any cursor is stored.
  return !atSide || Cursor() != (Vertical() ? crHSplit : crVSplit);
}

void TSplitter::SetBeveled(bool value) {
  FBeveled = value;
  Invalidate();
}

// Probes a point just outside the splitter: at alLeft with Left 100 it tests x = 99, the last
// column of a neighbour spanning 0 to 100. The first match in the parent's order wins.
TControl* TSplitter::FindControl() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  // The neighbour touches the splitter's near edge and has the same alignment.
  TPoint edge;
  switch (Align()) {
    case alLeft: edge = Point(Left() - 1, Top()); break;
    case alRight: edge = Point(Left() + Width(), Top()); break;
    case alTop: edge = Point(Left(), Top() - 1); break;
    case alBottom: edge = Point(Left(), Top() + Height()); break;
    default: return nullptr;
  }
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (control != this && control->Visible() && control->Align() == Align() && control->BoundsRect().Contains(edge))
      return control;
  }
  return nullptr;
}

void TSplitter::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  FillWith(canvas, rect, Color());
  if (FBeveled) DrawEdgeAround(canvas, rect, EDGE_RAISED);
}

// The mouse handlers may free the splitter: the drag goes on only while it is there.
void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TSplitter> self(this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft) return;
  FControl = TGuard<TControl>(FindControl());
  // Kept in screen coordinates because the splitter itself shifts as its neighbour is resized,
  // which would skew client coordinates.
  FDownPos = ClientToScreen(Point(x, y));
  if (FControl) FStartSize = Vertical() ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGuard<TSplitter> self(this);
  TGraphicControl::MouseMove(shift, x, y);
  if (!self || !FControl) return;
  TPoint now = ClientToScreen(Point(x, y));
  int delta = Vertical() ? now.X - FDownPos.X : now.Y - FDownPos.Y;
  // At the right or bottom the control lies beyond the splitter, so moving towards it must shrink
  // it.
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  // Measured from the size at the start, not the last move, so clamping loses nothing: from 100
  // with MinSize 30, a drag of -90 gives 30 and returning to -50 gives 50.
  int size = std::max(FMinSize, FStartSize + delta);
  if (Vertical()) FControl->SetWidth(size);
  else FControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TSplitter> self(this);
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!self || !FControl) return;
  // The drag ends before the event fires, so a handler finds it over and may free the splitter.
  FControl = TGuard<TControl>();
  Fire(OnMoved, this);
}

// ---- TTimer ----

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // The window must exist before UpdateTimer, which ties the timer to it.
  FWindow = AllocateHWnd([this](TMessage& message) { WndProc(message); });
  UpdateTimer();
}

TTimer::~TTimer() {
  KillTimer(FWindow, 1);
  DeallocateHWnd(FWindow);
}

void TTimer::UpdateTimer() {
  // Stopping first makes each change of Enabled or Interval begin a full new interval. An interval
  // of 0 leaves the timer stopped.
  KillTimer(FWindow, 1);
  if (FEnabled && FInterval > 0 && !ComponentState().Contains(csLoading)) SetTimer(FWindow, 1, FInterval, nullptr);
}

void TTimer::WndProc(TMessage& message) {
  if (message.Msg != WM_TIMER) {
    message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
    return;
  }
  // KillTimer doesn't remove a WM_TIMER already queued, so Enabled is tested again here.
  if (FEnabled) Fire(OnTimer, this);
}

void TTimer::SetEnabled(bool value) {
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t value) {
  FInterval = value;
  UpdateTimer();
}

void TTimer::Loaded() {
  // The base goes first to end the loading state, during which UpdateTimer won't start the timer.
  TComponent::Loaded();
  UpdateTimer();
}

void RegisterExtControls() { RegisterClasses<TPanel, TImage, TShape, TSplitter, TScrollBox, TTimer>(); }
