#pragma once
// Private: the widget behind a window made by the controls. Qt's events on it
// become window messages for the window's procedure.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/vcl/controls/DropFiles.h"
#include "platform/win/InputQueue.h"
#include "platform/win/Messages.h"

class TBackingWidget : public QWidget {
 public:
  TBackingWidget(HWND window, QWidget* parent, Qt::WindowFlags flags);
  HWND Handle() const { return FHandle; }
  // The geometry last reported through messages; events that repeat it are echoes.
  QRect ReportedGeometry() const { return FReported; }
  void SetReportedGeometry(const QRect& geometry) { FReported = geometry; }
  // Tells the window what changed since the last report, as the platform does: WM_WINDOWPOSCHANGED
  // with flags, WM_MOVE when it moved, WM_SIZE (of sizeKind) when its size changed; nothing else.
  void ReportGeometry(UINT flags, WPARAM sizeKind);
  // Sets the geometry, leaving the report of it to the caller (SetWindowPos, with its flags).
  void PlaceUnreported(const QRect& geometry);
  // The surface painting goes to, sized to the widget. A shown top-level window paints
  // straight into Qt's backing store, so its pixels are held once; other windows (and a
  // top-level one while hidden) paint into a buffer of their own, shown by the paint event.
  QImage& Buffer();
  // The area of the paint event in progress (the whole widget outside one).
  QRect PaintArea() const { return FPaintArea; }
  // The exact region of the paint in progress when it is narrower than the area (in the
  // backing store the rest of the area may hold children's pixels); empty otherwise.
  const QRegion& PaintRegion() const { return FPaintRegion; }
  bool TakeEraseRequest() { return std::exchange(FEraseRequested, false); }
  // Marks an area for repainting: painted into the buffer by PaintPending or
  // by the next paint event, whichever comes first.
  void Invalidate(const QRect& area, bool erase);
  // Paints the invalid area into the buffer now (UpdateWindow); shown later.
  void PaintPending();
  // Pixels moved within the buffer (ScrollWindowEx): shown as they are, not painted again.
  void ShowMoved(const QRect& area);
  // A layered window's contents given whole (UpdateLayeredWindow): shown as
  // they are, alpha included, and never painted through WM_PAINT again.
  void SetLayeredContent(const QImage& image);
  bool HasLayeredContent() const { return FLayeredContent; }
  // WM_SETREDRAW: while held, nothing is painted or shown; resumed, the invalid area paints again.
  void SetRedraw(bool on);
  bool RedrawHeld() const { return FRedrawHeld; }
  // The cursor value (a TCursor) the window shows.
  int16_t CursorShape() const { return FCursorShape; }
  void SetCursorShape(int16_t value) { FCursorShape = value; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class THiddenCaptureRoute;
  bool MouseEvent(class QMouseEvent& event);
  bool WheelEvent(class QWheelEvent& event);
  bool KeyEvent(class QKeyEvent& event);
  void GeometryEvent();
  void CloseEvent(class QCloseEvent& event);
  bool DropEvent(class QDropEvent& event);
  bool ActivationEvent(bool active);
  // The backing store's pixels, when this window paints there (WidgetBackingStore.cpp).
  QImage* StoreImage();
  void PaintWithStore(QImage& store, const QRegion& region);
  void RenderOverStore(const QImage& store, const QRegion& region);
  void CarryBufferIntoStore(QImage& store);

  HWND FHandle;
  QRect FReported;
  bool FPlacing = false;
  QImage FBuffer;
  QImage FStoreView;               // the backing store's memory, seen as the buffer's format
  QImage* FPaintTarget = nullptr;  // set while a rendering elsewhere (grab) paints
  // False once a painting handler freed this window.
  bool PaintNow(const QRegion& region);

  QRect FPaintArea;
  QRegion FPaintRegion;
  QRegion FInvalid;  // to be painted into the buffer
  QRegion FFresh;    // painted into the buffer, not shown yet
  bool FEraseRequested = true;
  bool FLayeredContent = false;
  bool FRedrawHeld = false;
  int16_t FCursorShape = 0;
};

// The widget of a window, nullptr when it has none (or it is gone).
TBackingWidget* WidgetOf(HWND window);
// Sets a region object to a Qt region.
void SetRegionFrom(HRGN target, const QRegion& region);

// Gives a window its widget, under the parent's widget, or top-level without one.
void BindWidget(HWND window, HWND parent, DWORD style, DWORD exStyle, UINT classStyle = 0);
// Forgets the window's widget; called as the window is destroyed.
void ReleaseWidget(HWND window);
// Marks a Qt call on a window (hiding it) running while it lives: a handler the call fires may
// free the window, whose widget Qt then deletes once the call is done.
class TWidgetCallMark {
 public:
  TWidgetCallMark();
  ~TWidgetCallMark();
  TWidgetCallMark(const TWidgetCallMark&) = delete;
  TWidgetCallMark& operator=(const TWidgetCallMark&) = delete;
};
// Marks a paint of a widget that is no window's own (a control's inner widget) running while it
// lives: a window freed meanwhile stays with its parent until Qt is done, as in a window's paint.
class TWidgetPaintMark {
 public:
  TWidgetPaintMark();
  ~TWidgetPaintMark();
  TWidgetPaintMark(const TWidgetPaintMark&) = delete;
  TWidgetPaintMark& operator=(const TWidgetPaintMark&) = delete;
};
// Whether Qt is painting: a widget freed now must not leave its parent.
bool WidgetPaintRunning();

// Mouse and key messages go through the filter as they are dispatched, before
// the window sees them; it answers true when it has handled the message (the
// class library's key preview and dialog keys).
using TInputFilter = std::function<bool(MSG&)>;
void SetInputFilter(TInputFilter filter);
// Puts an input message into its window's thread's queue. With no message
// loop running and no window holding the capture, nothing would take it, so
// it is dispatched at once; with a loop running, the capture, or while device
// input is being given (SendInput), it waits for a loop. The route says how
// it finds its window as it is taken (keys and the wheel: the focus then).
void DeliverInput(MSG& msg, TInputRoute route = irAsQueued);
void SetDeviceInputGiven(bool given);

// The handle of a drop of files at point (client coordinates) on window.
HDROP MakeDropHandle(HWND window, std::vector<String> files, POINT point);

// Input state kept as events arrive.
void NoteCursorPos(const QPoint& global);
// Windows show on a window system (not offscreen): it has a pointer, fades and composition.
bool OnWindowSystem();
void NoteModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
void NoteKey(WORD virtualKey, bool down);
// A key message taken from the queue: the key state follows the messages a
// loop takes (a later key's release already seen by the desktop waits).
void NoteKeyTaken(WORD virtualKey, bool down);

// Qt key codes and virtual keys, both ways.
WORD VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(WORD virtualKey);
