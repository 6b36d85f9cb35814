#include "platform/vcl/controls/SyntheticInput.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/win/InputQueue.h"

namespace {

Qt::MouseButtons gButtons;

// The running message loop takes the input from the queue, as it takes real
// input; with none running, it is taken at once as a loop would take it.
void TakeUnlessLoopRunning() {
  if (!MessageLoopRunning()) DispatchQueuedInput();
}

Qt::MouseButton QtButton(TMouseButton button) {
  switch (button) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers QtModifiers(TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
  return modifiers;
}

TWinControl& TopLevelOf(TControl& control) {
  TWinControl* top = control.Parent() ? control.Parent() : dynamic_cast<TWinControl*>(&control);
  while (top && top->Parent()) top = top->Parent();
  if (!top) throw EInvalidOperation(u"Control '" + control.Name() + u"' has no parent window");
  return *top;
}

// The top-level widget and its window, created when needed.
QWidget& TopWidget(TControl& control) {
  TWinControl& top = TopLevelOf(control);
  QWidget* widget = WidgetOf(top.Handle());
  if (!widget) throw EInvalidOperation(u"Control '" + control.Name() + u"' has no window");
  widget->winId();
  return *widget;
}

// Where input for a control's point goes, found before any of it is given: a handler of
// the first event may free the control, its parent or its window.
struct TInputSpot {
  QPointer<QWidget> Top;
  QPointF Global;
};

TInputSpot SpotOf(TControl& control, TPoint point) {
  QWidget& top = TopWidget(control);
  TPoint screen = control.ClientToScreen(point);
  return {&top, QPointF(screen.X, screen.Y)};
}

void SendMouseAt(const TInputSpot& spot, QEvent::Type type, Qt::MouseButton button, TShiftState shift) {
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) gButtons |= button;
  if (type == QEvent::MouseButtonRelease) gButtons &= ~button;
  if (!spot.Top) return;
  QPointF local = spot.Top->mapFromGlobal(spot.Global.toPoint());
  QMouseEvent event(type, local, local, spot.Global, button, gButtons, QtModifiers(shift));
  QCoreApplication::sendEvent(spot.Top->windowHandle(), &event);
  TakeUnlessLoopRunning();
}

void SendMouse(TControl& control, QEvent::Type type, Qt::MouseButton button, TPoint point, TShiftState shift) {
  SendMouseAt(SpotOf(control, point), type, button, shift);
}

void ClickAt(const TInputSpot& spot, Qt::MouseButton button) {
  SendMouseAt(spot, QEvent::MouseMove, Qt::NoButton, {});
  SendMouseAt(spot, QEvent::MouseButtonPress, button, {});
  SendMouseAt(spot, QEvent::MouseButtonRelease, button, {});
}

String KeyText(WORD virtualKey, TShiftState shift) {
  if (shift.Contains(ssCtrl)) return {};
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return String(1, static_cast<char16_t>(shift.Contains(ssShift) ? virtualKey : virtualKey + 32));
  if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE)
    return String(1, static_cast<char16_t>(virtualKey));
  switch (virtualKey) {
    case VK_RETURN: return u"\r";
    case VK_TAB: return u"\t";
    case VK_ESCAPE: return u"\x1b";
    case VK_BACK: return u"\b";
    default: return {};
  }
}

}  // namespace

void InputMouseMove(TControl& control, TPoint point, TShiftState shift) {
  SendMouse(control, QEvent::MouseMove, Qt::NoButton, point, shift);
}

void InputMouseDown(TControl& control, TMouseButton button, TPoint point, TShiftState shift) {
  SendMouse(control, QEvent::MouseButtonPress, QtButton(button), point, shift);
}

void InputMouseUp(TControl& control, TMouseButton button, TPoint point, TShiftState shift) {
  SendMouse(control, QEvent::MouseButtonRelease, QtButton(button), point, shift);
}

void InputClick(TControl& control, TPoint point, TMouseButton button) {
  ClickAt(SpotOf(control, point), QtButton(button));
}

void InputDoubleClick(TControl& control, TPoint point) {
  const TInputSpot spot = SpotOf(control, point);
  ClickAt(spot, Qt::LeftButton);
  // Real input reaches the window as a second press, which gives the widget
  // under it the release; a double click event alone does not, so the
  // release goes straight to that widget. It is found first, as the double
  // click's handler may free the control, the widget or the window.
  if (!spot.Top) return;
  QPoint global = spot.Global.toPoint();
  QWidget* under = spot.Top->childAt(spot.Top->mapFromGlobal(global));
  QPointer<QWidget> receiver = under ? under : spot.Top.data();
  SendMouseAt(spot, QEvent::MouseButtonDblClick, Qt::LeftButton, {});
  // A person who let go while the double click's handler ran (over a box it showed) gave the release then.
  if (!(gButtons & Qt::LeftButton)) return;
  gButtons &= ~Qt::LeftButton;
  if (!receiver) return;
  QPointF local = receiver->mapFromGlobal(global);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, QPointF(global), Qt::LeftButton, gButtons,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(receiver, &release);
  TakeUnlessLoopRunning();
}

void InputMouseLeave(TControl& control) {
  QWidget& top = TopWidget(control);
  QEvent event(QEvent::Leave);
  QCoreApplication::sendEvent(&top, &event);
}

void InputMouseWheel(TControl& control, TPoint point, int delta) {
  QWidget& top = TopWidget(control);
  TPoint screen = control.ClientToScreen(point);
  QPointF global(screen.X, screen.Y);
  QPointF local = top.mapFromGlobal(global.toPoint());
  QWheelEvent event(local, global, QPoint(), QPoint(0, delta), gButtons, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(top.windowHandle(), &event);
  TakeUnlessLoopRunning();
}

namespace {

// Keys go where the window system sends them: to an open popup (a combo
// box's list) first, else to the focused window.
QWidget* KeyReceiver(HWND target) {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  return WidgetOf(target);
}

struct TModifierKey {
  Qt::KeyboardModifier Modifier;
  int Key;
};
constexpr TModifierKey kModifierKeys[] = {
    {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};

// The presses or releases of the modifier keys held with a key.
void SendModifierKeys(QWidget& widget, Qt::KeyboardModifiers modifiers, bool down) {
  Qt::KeyboardModifiers held = down ? Qt::KeyboardModifiers() : modifiers;
  for (const auto& [modifier, key] : kModifierKeys) {
    if (!(modifiers & modifier)) continue;
    held = down ? held | modifier : held & ~modifier;
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, held);
    QCoreApplication::sendEvent(&widget, &event);
  }
}

// A press and a release at the focused window, as the keyboard sends them.
// A running loop learns the key state from the key messages as it takes them,
// so the modifier keys are pressed around the key then; with none running the
// key state follows each event as it is given.
void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  QWidget* widget = KeyReceiver(target);
  if (!widget) return;
  const bool pressModifiers = MessageLoopRunning();
  if (pressModifiers) SendModifierKeys(*widget, modifiers, true);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QPointer<QWidget> receiver = widget;
  QCoreApplication::sendEvent(widget, &press);
  if (!receiver || !WidgetOf(target)) return;
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(receiver, &release);
  if (pressModifiers) SendModifierKeys(*receiver, modifiers, false);
  TakeUnlessLoopRunning();
}

// The key a character is typed with: Latin-1 characters have their own key
// codes (upper case, Shift giving the capital); others come as text alone.
int KeyOfCharacter(QChar ch) {
  QChar upper = ch.toUpper();
  if (upper.unicode() < 0x20 || upper.unicode() >= 0x100) return Qt::Key_unknown;
  return upper.unicode();
}

}  // namespace

void InputKey(WORD virtualKey, TShiftState shift) {
  SendKey(QtKeyFromVirtualKey(virtualKey), QtModifiers(shift), QString::fromStdU16String(KeyText(virtualKey, shift)));
}

void InputText(const String& text) {
  for (QChar ch : QString::fromStdU16String(text)) {
    Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    SendKey(KeyOfCharacter(ch), modifiers, QString(ch));
  }
}

// The input method hands its text to the object with the focus, past the key events.
void InputComposedText(const String& text) {
  const QString composed = QString::fromStdU16String(text);
  if (QObject* focus = QGuiApplication::focusObject()) {
    QInputMethodEvent preedit(composed, {});
    QCoreApplication::sendEvent(focus, &preedit);
  }
  if (QObject* focus = QGuiApplication::focusObject()) {
    QInputMethodEvent commit;
    commit.setCommitString(composed);
    QCoreApplication::sendEvent(focus, &commit);
  }
  TakeUnlessLoopRunning();
}

bool InputDropFiles(TWinControl& control, TPoint point, const std::vector<String>& files) {
  QWidget* widget = WidgetOf(control.Handle());
  if (!widget) return false;
  QMimeData data;
  QList<QUrl> urls;
  for (const String& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdU16String(file)));
  data.setUrls(urls);
  QPointF local(point.X, point.Y);
  QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

namespace {

QPointer<QWidget> gPressWindow;  // takes the mouse while a button is down, as a device grab does
Qt::KeyboardModifiers gHeldModifiers;

Qt::KeyboardModifier ModifierOfKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: return Qt::ControlModifier;
    case VK_MENU: return Qt::AltModifier;
    default: return Qt::NoModifier;
  }
}

TShiftState HeldShift() {
  TShiftState shift;
  if (gHeldModifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (gHeldModifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (gHeldModifiers & Qt::AltModifier) shift.Include(ssAlt);
  return shift;
}

QPoint DevicePoint(const MOUSEINPUT& input) {
  if (!(input.dwFlags & MOUSEEVENTF_ABSOLUTE)) {
    POINT cursor;
    GetCursorPos(cursor);
    return QPoint(cursor.x + input.dx, cursor.y + input.dy);
  }
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  return QPoint(screen.left() + input.dx * screen.width() / 65536, screen.top() + input.dy * screen.height() / 65536);
}

// The press or release a mouse input's flags carry (the first only).
std::pair<QEvent::Type, Qt::MouseButton> ButtonChange(DWORD flags) {
  if (flags & MOUSEEVENTF_LEFTDOWN) return {QEvent::MouseButtonPress, Qt::LeftButton};
  if (flags & MOUSEEVENTF_LEFTUP) return {QEvent::MouseButtonRelease, Qt::LeftButton};
  if (flags & MOUSEEVENTF_RIGHTDOWN) return {QEvent::MouseButtonPress, Qt::RightButton};
  if (flags & MOUSEEVENTF_RIGHTUP) return {QEvent::MouseButtonRelease, Qt::RightButton};
  if (flags & MOUSEEVENTF_MIDDLEDOWN) return {QEvent::MouseButtonPress, Qt::MiddleButton};
  if (flags & MOUSEEVENTF_MIDDLEUP) return {QEvent::MouseButtonRelease, Qt::MiddleButton};
  return {QEvent::MouseMove, Qt::NoButton};
}

void DeviceMouse(const MOUSEINPUT& input) {
  QPoint global = DevicePoint(input);
  SetCursorPos(global.x(), global.y());
  QWidget* top = gButtons != Qt::NoButton && gPressWindow ? gPressWindow.data() : QApplication::topLevelAt(global);
  if (!top || !top->windowHandle()) return;
  QPointF local = top->mapFromGlobal(global);
  if (input.dwFlags & MOUSEEVENTF_WHEEL) {
    QWheelEvent wheel(local, QPointF(global), QPoint(), QPoint(0, static_cast<int16_t>(input.mouseData)), gButtons,
                      gHeldModifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(top->windowHandle(), &wheel);
    return;
  }
  auto [type, button] = ButtonChange(input.dwFlags);
  if (type == QEvent::MouseButtonPress) {
    if (gButtons == Qt::NoButton) gPressWindow = top;
    gButtons |= button;
  }
  if (type == QEvent::MouseButtonRelease) gButtons &= ~button;
  QMouseEvent event(type, local, local, QPointF(global), button, gButtons, gHeldModifiers);
  QCoreApplication::sendEvent(top->windowHandle(), &event);
}

void DeviceKey(const KEYBDINPUT& input) {
  bool up = (input.dwFlags & KEYEVENTF_KEYUP) != 0;
  Qt::KeyboardModifier modifier = ModifierOfKey(input.wVk);
  // A modifier key's own press and release both carry it, as the desktop reports them.
  if (!up) gHeldModifiers |= modifier;
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  QWidget* widget = KeyReceiver(target);
  if (!widget) return;
  QString text = up ? QString() : QString::fromStdU16String(KeyText(input.wVk, HeldShift()));
  QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, QtKeyFromVirtualKey(input.wVk), gHeldModifiers, text);
  if (up) gHeldModifiers &= ~modifier;
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

UINT SendInput(UINT count, const INPUT* inputs, int size) {
  if (size != static_cast<int>(sizeof(INPUT))) return 0;
  SetDeviceInputGiven(true);
  for (UINT i = 0; i < count; ++i) {
    if (inputs[i].type == INPUT_MOUSE) DeviceMouse(inputs[i].mi);
    else DeviceKey(inputs[i].ki);
  }
  SetDeviceInputGiven(false);
  return count;
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  INPUT input;
  input.mi = MOUSEINPUT{static_cast<LONG>(dx), static_cast<LONG>(dy), data, flags, 0, extraInfo};
  SendInput(1, &input, sizeof(INPUT));
}

void keybd_event(BYTE virtualKey, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  INPUT input;
  input.type = INPUT_KEYBOARD;
  input.ki = KEYBDINPUT{virtualKey, scan, flags, 0, extraInfo};
  SendInput(1, &input, sizeof(INPUT));
}
