#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/ControlsInternal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <map>
#include <utility>

#include "platform/gdi/DcInternal.h"
#include "platform/vcl/controls/NonClient.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/graphics/Types.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "platform/win/WindowText.h"

namespace {

std::map<HWND, QPointer<TBackingWidget>> gWidgets;
// Paints of widgets running: a widget freed meanwhile stays with its parent until Qt is done.
thread_local int tPaints = 0;
// Mouse events running (a leave among them): Qt still holds the widget it sent one to, and sends
// it the event's follow-up (the right button's context menu after its press, the move after a
// leave) once the handlers are done.
thread_local int tMouseEvents = 0;

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// WM_LBUTTONDOWN and its siblings: the first of three numbers per button.
UINT ButtonMessageBase(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return WM_LBUTTONDOWN;
  }
}

UINT MouseMessage(const QMouseEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress: return ButtonMessageBase(event.button());
    case QEvent::MouseButtonRelease: return ButtonMessageBase(event.button()) + 1;
    case QEvent::MouseButtonDblClick: return ButtonMessageBase(event.button()) + 2;
    default: return WM_MOUSEMOVE;
  }
}

// The local files a drop carries; none when it carries anything else as well.
std::vector<String> DroppedFiles(const QMimeData* data) {
  std::vector<String> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files.push_back(url.toLocalFile().toStdU16String());
  }
  return files;
}

LPARAM KeyData(const QKeyEvent& event, bool up) {
  LPARAM data = 1;
  if (event.modifiers() & Qt::AltModifier) data |= KF_ALTDOWN_LPARAM;
  if (up) data |= static_cast<LPARAM>(0xC0000000u);
  return data;
}

bool IsMouseButtonOrMove(QEvent::Type type) {
  return type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick;
}

bool IsPointerInput(QEvent::Type type) {
  return IsMouseButtonOrMove(type) || type == QEvent::Wheel || type == QEvent::ContextMenu;
}

}  // namespace

// Windows keeps the capture on a window hidden while it has it (a tile whose
// press hides its page still gets the release); Qt sends hidden widgets nothing,
// so their input is taken where it reaches the top window.
class THiddenCaptureRoute : public QObject {
 public:
  static void Install() {
    static QPointer<THiddenCaptureRoute> route;
    if (route) return;
    route = new THiddenCaptureRoute;
    route->setParent(qApp);
    qApp->installEventFilter(route);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType() || !IsMouseButtonOrMove(event->type())) return false;
    TBackingWidget* captured = WidgetOf(GetCapture());
    if (!captured || captured->isVisible()) return false;
    return captured->MouseEvent(static_cast<QMouseEvent&>(*event));
  }
};

TBackingWidget::TBackingWidget(HWND window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), FHandle(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_OpaquePaintEvent);
  THiddenCaptureRoute::Install();
}

bool TBackingWidget::event(QEvent* event) {
  // A widget whose window went waits hidden for Qt to delete it: it takes no more input.
  if (IsPointerInput(event->type()) && WidgetOf(FHandle) != this) return true;
  // A disabled window (and every window of a form a modal one disabled) takes no mouse: Qt
  // hands the click on to an enabled parent, as the desktop gives a disabled child's to its
  // parent. The capture still takes what comes its way.
  if (!isEnabled() && !GetCapture() && IsPointerInput(event->type())) return QWidget::event(event);
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return MouseEvent(static_cast<QMouseEvent&>(*event));
    case QEvent::Wheel: return WheelEvent(static_cast<QWheelEvent&>(*event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return KeyEvent(static_cast<QKeyEvent&>(*event));
    case QEvent::Leave: {
      // Qt goes on to the move that brought it: a window its handler frees waits for Qt.
      const QScopedValueRollback handling(tMouseEvents, tMouseEvents + 1);
      // Top-level windows always hear it; child windows when they track the mouse.
      if (MouseLeftWindow(FHandle) || isWindow()) SendMessage(FHandle, WM_MOUSELEAVE, 0, 0);
      return true;
    }
    case QEvent::Resize:
      // A window that changes size is painted anew, as windows of classes
      // with CS_HREDRAW and CS_VREDRAW are.
      Invalidate(rect(), true);
      GeometryEvent();
      return true;
    case QEvent::Move: GeometryEvent(); return true;
    case QEvent::Close: CloseEvent(static_cast<QCloseEvent&>(*event)); return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: return ActivationEvent(event->type() == QEvent::WindowActivate);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return DropEvent(static_cast<QDropEvent&>(*event));
    case QEvent::ContextMenu: {
      // Queued behind the button's messages, as the button's release gives it.
      QPoint global = static_cast<QContextMenuEvent&>(*event).globalPos();
      PostInputMessage(MSG{FHandle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(FHandle),
                           MAKELPARAM(global.x(), global.y()), GetTickCount(), POINT{global.x(), global.y()}});
      return true;
    }
    default: return QWidget::event(event);
  }
}

void TBackingWidget::SetLayeredContent(const QImage& image) {
  FLayeredContent = true;
  FBuffer = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  FInvalid = QRegion();
  FFresh = QRegion();
  setAttribute(Qt::WA_TranslucentBackground);
  update();
}

QImage& TBackingWidget::Buffer() {
  if (FPaintTarget) return *FPaintTarget;
  if (QImage* store = StoreImage()) return *store;
  if (FBuffer.size() != size() && !FLayeredContent) {
    FBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FBuffer.fill(Qt::white);
  }
  return FBuffer;
}

void TBackingWidget::Invalidate(const QRect& area, bool erase) {
  if (FLayeredContent) return update(area);
  if (erase) FEraseRequested = true;
  FInvalid += area;
  FFresh -= area;
  update(area);
}

void TBackingWidget::ShowMoved(const QRect& area) {
  FFresh += area;
  update(area);
}

void TBackingWidget::SetRedraw(bool on) {
  FRedrawHeld = !on;
  setUpdatesEnabled(on);
}

void TBackingWidget::PaintPending() {
  if (FInvalid.isEmpty() || FRedrawHeld) return;
  // In the backing store children's pixels lie beside and under the invalid area: only what
  // the window itself shows of it is painted.
  const QRegion area = StoreImage() ? FInvalid & visibleRegion() : QRegion(FInvalid.boundingRect());
  if (area.isEmpty()) return;
  PaintNow(area);
  FFresh += area;
}

bool TBackingWidget::PaintNow(const QRegion& region) {
  FInvalid -= region;
  FPaintArea = region.boundingRect();
  FPaintRegion = region.rectCount() > 1 ? region : QRegion();
  {
    // A painting handler may free this window: Qt deletes it once the paint is done.
    const QScopedValueRollback painting(tPaints, tPaints + 1);
    SendMessage(FHandle, WM_PAINT, 0, 0);
  }
  if (WidgetOf(FHandle) != this) return false;
  FPaintArea = rect();
  FPaintRegion = QRegion();
  return true;
}

void TBackingWidget::paintEvent(QPaintEvent* event) {
  if (QImage* store = StoreImage()) return PaintWithStore(*store, event->region());
  QRegion stale = event->region() - FFresh;
  FFresh = QRegion();
  if (!stale.isEmpty() && !FLayeredContent && !PaintNow(stale.boundingRect())) return;
  QPainter painter(this);
  if (FLayeredContent) painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, Buffer());
}

bool TBackingWidget::MouseEvent(QMouseEvent& event) {
  const QScopedValueRollback handling(tMouseEvents, tMouseEvents + 1);
  QPoint global = event.globalPosition().toPoint();
  NoteCursorPos(global);
  NoteModifiers(event.modifiers(), event.buttons());
  const HWND capture = GetCapture();
  HWND target = capture ? capture : FHandle;
  // Without the capture, the window is asked which part is under the mouse;
  // its answer picks the window and the kind of message.
  LRESULT hit = capture ? HTCLIENT : RouteHitTest(target, POINT{global.x(), global.y()});
  // A held button keeps the mouse with the window it went down in, off every window too: queued
  // there as nowhere, it reaches a capture taken before it is read (a move or size loop's).
  const bool held = event.buttons() != Qt::NoButton || event.type() == QEvent::MouseButtonRelease;
  if (!target && held) {
    target = FHandle;
    hit = HTNOWHERE;
  }
  TBackingWidget* targetWidget = WidgetOf(target);
  if (!targetWidget) return true;
  QPoint local = targetWidget->mapFromGlobal(global);
  UINT message = MouseMessage(event);
  if (message == WM_MOUSEMOVE && !capture && hit != HTNOWHERE)
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                MAKELPARAM(static_cast<int>(hit), static_cast<int>(WM_MOUSEMOVE)));
  MSG msg{target,
          message,
          MouseKeyFlags(event.buttons(), event.modifiers()),
          MAKELPARAM(local.x(), local.y()),
          GetTickCount(),
          POINT{global.x(), global.y()}};
  if (hit != HTCLIENT) {
    msg.message = NonClientMouseMessage(message);
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MAKELPARAM(global.x(), global.y());
  }
  DeliverInput(msg);
  return true;
}

bool TBackingWidget::WheelEvent(QWheelEvent& event) {
  const QScopedValueRollback handling(tMouseEvents, tMouseEvents + 1);
  QPoint global = event.globalPosition().toPoint();
  NoteCursorPos(global);
  HWND target = GetFocus() ? GetFocus() : FHandle;
  int delta = event.angleDelta().y();
  WPARAM wParam =
      (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | MouseKeyFlags(event.buttons(), event.modifiers());
  MSG msg{
      target, WM_MOUSEWHEEL, wParam, MAKELPARAM(global.x(), global.y()), GetTickCount(), POINT{global.x(), global.y()}};
  DeliverInput(msg, irKeyFocus);
  return true;
}

bool TBackingWidget::KeyEvent(QKeyEvent& event) {
  bool down = event.type() == QEvent::KeyPress;
  WORD key = VirtualKeyFromQt(event.key());
  // Keys left for a running loop set the key state as that loop takes them: the desktop may
  // already have reported Ctrl's release when Ctrl+Tab's Tab is taken.
  if (!MessageLoopRunning()) {
    NoteModifiers(event.modifiers(), Qt::NoButton);
    if (key) NoteKey(key, down);
  }
  HWND target = GetFocus() ? GetFocus() : FHandle;
  // Alt itself and F10 are system keys, as they open the keyboard menu.
  bool alt = (event.modifiers() & Qt::AltModifier) != 0 || key == VK_MENU || key == VK_F10;
  POINT cursor;
  GetCursorPos(cursor);
  DWORD time = GetTickCount();
  if (key) {
    MSG msg{target, down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP),
            key,    KeyData(event, !down),
            time,   cursor};
    DeliverInput(msg, irKeyFocus);
  }
  if (!down) return true;
  for (char16_t ch : event.text().toStdU16String()) {
    MSG msg{target, alt ? WM_SYSCHAR : WM_CHAR, ch, KeyData(event, false), time, cursor};
    DeliverInput(msg, key ? irWithKey : irKeyFocus);
  }
  return true;
}

// The desktop reports activations late: a window a modal box has disabled
// meanwhile, or one hidden again before the answer came (a popup closed by the
// click that opens a dialog), is not activated (as on Windows); the activation
// goes back to the active window.
bool TBackingWidget::ActivationEvent(bool active) {
  if (active && (!isEnabled() || isHidden())) {
    TBackingWidget* current = WidgetOf(GetActiveWindow());
    if (current && current != this) current->activateWindow();
    return true;
  }
  SendMessage(FHandle, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
  SendMessage(FHandle, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
  return true;
}

bool TBackingWidget::DropEvent(QDropEvent& event) {
  std::vector<String> files = DroppedFiles(event.mimeData());
  if (!acceptDrops() || files.empty()) {
    event.ignore();
    return true;
  }
  event.acceptProposedAction();
  if (event.type() != QEvent::Drop) return true;
  QPoint local = event.position().toPoint();
  HDROP drop = MakeDropHandle(FHandle, std::move(files), POINT{local.x(), local.y()});
  PostMessage(FHandle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  return true;
}

void TBackingWidget::GeometryEvent() {
  if (FPlacing || !testAttribute(Qt::WA_WState_Created)) return;
  const WPARAM kind = IsZoomed(FHandle) ? SIZE_MAXIMIZED : isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
  ReportGeometry(SWP_NOZORDER | SWP_NOACTIVATE, kind);
}

void TBackingWidget::ReportGeometry(UINT flags, WPARAM sizeKind) {
  const QRect now = geometry();
  const QRect before = std::exchange(FReported, now);
  if (now == before) return;
  // A handler may free the window: the messages go to its handle.
  const HWND window = FHandle;
  WINDOWPOS position{window, nullptr, now.x(), now.y(), now.width(), now.height(), flags};
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (now.topLeft() != before.topLeft()) SendMessage(window, WM_MOVE, 0, MAKELPARAM(now.x(), now.y()));
  if (now.size() != before.size()) SendMessage(window, WM_SIZE, sizeKind, MAKELPARAM(now.width(), now.height()));
}

void TBackingWidget::PlaceUnreported(const QRect& geometry) {
  const QScopedValueRollback placing(FPlacing, true);
  setGeometry(geometry);
}

void TBackingWidget::CloseEvent(QCloseEvent& event) {
  // The window decides itself whether and how it closes.
  event.ignore();
  if (event.spontaneous()) PostMessage(FHandle, WM_CLOSE, 0, 0);
}

TBackingWidget* WidgetOf(HWND window) {
  auto found = gWidgets.find(window);
  return found == gWidgets.end() ? nullptr : found->second.data();
}

// A region given to a window (SetWindowRgn) shapes its widget: painting and hit testing.
void FollowWindowRegions() {
  static bool following = false;
  if (std::exchange(following, true)) return;
  SetWindowRegionListener([](HWND window, const QRegion* region) {
    TBackingWidget* widget = WidgetOf(window);
    if (!widget) return;
    if (region) widget->setMask(*region);
    else widget->clearMask();
  });
}

namespace {

WPARAM MouseKeyFlagsNow() {
  WPARAM flags = 0;
  for (auto [key, flag] :
       {std::pair{VK_LBUTTON, MK_LBUTTON}, std::pair{VK_RBUTTON, MK_RBUTTON}, std::pair{VK_MBUTTON, MK_MBUTTON},
        std::pair{VK_SHIFT, MK_SHIFT}, std::pair{VK_CONTROL, MK_CONTROL}})
    if (GetKeyState(key) < 0) flags |= flag;
  return flags;
}

// Mouse queued off every window for the window a button went down in reaches
// no window when nothing holds the capture as it is read, as on the desktop.
void DropMouseOffItsWindow(MSG& msg) {
  if (msg.message >= WM_MOUSEFIRST || msg.wParam != static_cast<WPARAM>(HTNOWHERE)) return;
  RECT rect;
  if (GetWindowRect(msg.hwnd, &rect) && !PtInRect(rect, msg.pt)) msg.hwnd = nullptr;
}

// A double click counts in the window its first click went to: in another window it is a press.
UINT PressUnlessDoubleClick(UINT clientMessage) {
  const bool doubleClick =
      clientMessage == WM_LBUTTONDBLCLK || clientMessage == WM_RBUTTONDBLCLK || clientMessage == WM_MBUTTONDBLCLK;
  return doubleClick ? clientMessage - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN) : clientMessage;
}

// Mouse whose window went before a loop read it (a drag loop's window freed by a call the loop
// served) goes to the window beneath the pointer, in the part the pointer is over.
void RouteMouseBeneath(MSG& msg) {
  if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) return;
  HWND beneath = WindowFromPoint(msg.pt);
  if (!beneath) return;
  const LRESULT hit = RouteHitTest(beneath, msg.pt);
  const bool queuedAsClient = msg.message >= WM_MOUSEFIRST;
  const UINT clientMessage =
      PressUnlessDoubleClick(queuedAsClient ? msg.message : msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE);
  msg.hwnd = beneath;
  if (hit != HTCLIENT) {
    msg.message = NonClientMouseMessage(clientMessage);
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
    return;
  }
  if (!queuedAsClient) msg.wParam = MouseKeyFlagsNow();
  msg.message = clientMessage;
  POINT local = msg.pt;
  ScreenToClient(beneath, local);
  msg.lParam = MAKELPARAM(local.x, local.y);
}

// While a window holds the capture, the mouse messages go to it as client
// messages, in its client coordinates, whichever window and part they were
// queued for.
void RouteMouseToCapture(MSG& msg) {
  HWND capture = GetCapture();
  if (!capture && !msg.hwnd) return RouteMouseBeneath(msg);
  if (!capture) return DropMouseOffItsWindow(msg);
  if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) return;
  if (msg.message < WM_MOUSEFIRST) {
    msg.message = msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    msg.wParam = MouseKeyFlagsNow();
  } else if (capture == msg.hwnd) {
    return;
  }
  POINT local = msg.pt;
  ScreenToClient(capture, local);
  msg.hwnd = capture;
  msg.lParam = MAKELPARAM(local.x, local.y);
}

// Input queued for a window disabled since (the second click of a double click that
// opened a modal window) reaches no window.
void DropInputOfDisabledWindow(MSG& msg) {
  if (msg.hwnd == GetCapture()) return;
  if (TBackingWidget* widget = WidgetOf(msg.hwnd); widget && !widget->isEnabled()) msg.hwnd = nullptr;
}

thread_local HWND tLastKeyTarget = nullptr;  // where the last key a device gave went

// A device's key and wheel go to the window focused as a loop takes them; the
// characters a key typed follow it there, though its handler moved the focus
// meanwhile.
void RouteKeyToFocus(MSG& msg, TInputRoute route) {
  if (route == irAsQueued) return;
  HWND target = route == irWithKey && IsWindow(tLastKeyTarget) ? tLastKeyTarget : GetFocus();
  if (target && GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId()) msg.hwnd = target;
  if (route == irKeyFocus && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) tLastKeyTarget = msg.hwnd;
}

// As input is taken from the queue: keys and the wheel follow the focus, the
// key state follows the keys taken, the mouse follows the capture.
void TakeQueuedInput(MSG& msg, TInputRoute route) {
  RouteKeyToFocus(msg, route);
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: NoteKeyTaken(static_cast<WORD>(msg.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: NoteKeyTaken(static_cast<WORD>(msg.wParam), false); break;
    default:
      if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) RouteMouseToCapture(msg);
  }
  DropInputOfDisabledWindow(msg);
}

// The text the default procedure keeps is the title the desktop shows.
void ShowWindowTitle(HWND window, const String& text) {
  if (TBackingWidget* widget = WidgetOf(window)) widget->setWindowTitle(QString::fromStdU16String(text));
}

}  // namespace

void BindWidget(HWND window, HWND parent, DWORD style, DWORD exStyle, UINT classStyle) {
  FollowWindowRegions();
  SetInputRetrieveHook(&TakeQueuedInput);
  SetWindowTextHook(&ShowWindowTitle);
  TBackingWidget* parentWidget = parent ? WidgetOf(parent) : nullptr;
  Qt::WindowFlags flags = Qt::Widget;
  if (!(style & WS_CHILD) || !parentWidget) {
    flags = Qt::Window;
    if (style & WS_POPUP) {
      flags = Qt::ToolTip | Qt::FramelessWindowHint;
      // Only a window class with CS_DROPSHADOW casts the desktop's shadow.
      if (!(classStyle & CS_DROPSHADOW)) flags |= Qt::NoDropShadowWindowHint;
    } else if (exStyle & WS_EX_TOOLWINDOW) {
      flags = Qt::Tool;
    }
    if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    if (!(style & WS_CHILD)) parentWidget = nullptr;
  }
  auto* widget = new TBackingWidget(window, parentWidget, flags);
  // A window is hidden until it is made visible; Qt would show a child never
  // hidden on purpose together with its parent.
  widget->setVisible(style & WS_VISIBLE);
  gWidgets[window] = widget;
}

namespace {
thread_local int tWidgetCalls = 0;
}  // namespace

TWidgetCallMark::TWidgetCallMark() { ++tWidgetCalls; }

TWidgetCallMark::~TWidgetCallMark() { --tWidgetCalls; }

TWidgetPaintMark::TWidgetPaintMark() { ++tPaints; }

TWidgetPaintMark::~TWidgetPaintMark() { --tPaints; }

bool WidgetPaintRunning() { return tPaints > 0; }

void ReleaseWidget(HWND window) {
  auto found = gWidgets.find(window);
  if (found == gWidgets.end()) return;
  QPointer<TBackingWidget> widget = found->second;
  gWidgets.erase(found);
  ReleaseDCsOfWindow(window);
  if (!widget) return;
  widget->hide();
  // A window freed inside a Qt event (its activation giving a control the focus, whose
  // handler frees the form) is still Qt's until the event is done: Qt's loop deletes it.
  // A child freed inside a Qt call on it or a sibling (an OnResize its parent's new size fired)
  // leaves its parent first, so a parent deleted meanwhile does not take it along.
  // Qt is walking the widgets it paints, or holds the one its mouse event went to: none leaves
  // its parent until the paint or the event is done.
  if (tPaints > 0 || tMouseEvents > 0 || (widget->isWindow() && (ServingQtEvents() || tWidgetCalls > 0))) {
    widget->deleteLater();
  } else if (tWidgetCalls > 0) {
    widget->setParent(nullptr);
    widget->deleteLater();
  } else {
    delete widget.data();
  }
}

void SetInputFilter(TInputFilter filter) { SetInputDispatchFilter(std::move(filter)); }

namespace {
bool gDeviceInputGiven = false;
}  // namespace

void SetDeviceInputGiven(bool given) { gDeviceInputGiven = given; }

void DeliverInput(MSG& msg, TInputRoute route) {
  PostInputMessage(msg, route);
  if (!GetCapture() && !gDeviceInputGiven && !MessageLoopRunning()) DispatchQueuedInput();
}
