// Widget-drawn controls: the widget inside the window, input replayed to it.
#include <algorithm>
#include <cmath>
#include <vector>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>

#include "platform/classes/Published.h"
#include "platform/gdi/DcInternal.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

namespace {

const char* const kInnerName = "kesInner";

// The window whose widget an event of ours is being handed to. Only its widgets are held back:
// a modal form the widget's own handler opens meanwhile takes its input as usual.
QPointer<QWidget> gReplayWindow;
// The widget a replayed press went to; moves and the release follow it.
QPointer<QWidget> gPressTarget;
// The inner widgets in the middle of their own code (an event, a signal), innermost last: a
// handler it reaches may free their control while that code is still running.
std::vector<QPointer<QWidget>> gBusyInners;

TBackingWidget* HostOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->objectName() == QLatin1String(kInnerName)) return dynamic_cast<TBackingWidget*>(w->parentWidget());
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

bool IsMouse(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove || type == QEvent::Wheel;
}

bool IsKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

// Hands the inner widgets' own input to their host window, which turns it
// into messages; the messages come back through ReplayInput.
class TInputRedirect : public QObject {
 public:
  explicit TInputRedirect(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu) return RedirectContextMenu(*static_cast<QWidget*>(watched), *event);
    if (!IsMouse(type) && !IsKey(type)) return false;
    // What the widget leaves of a replayed event would climb to the host
    // window and come back as a message again.
    if (gReplayWindow && static_cast<QWidget*>(watched)->window() == gReplayWindow)
      return dynamic_cast<TBackingWidget*>(watched) != nullptr;
    TBackingWidget* host = HostOf(static_cast<QWidget*>(watched));
    if (!host) return false;
    if (IsKey(type)) return QApplication::sendEvent(host, event), true;
    return Redirect(*host, *event);
  }

 private:
  // The inner widgets keep the mouse to themselves (WA_NoMousePropagation), so
  // the request for a context menu is handed to the window, as WM_CONTEXTMENU.
  static bool RedirectContextMenu(QWidget& watched, QEvent& event) {
    TBackingWidget* host = HostOf(&watched);
    if (!host) return false;
    QApplication::sendEvent(host, &event);
    return true;
  }

  // An inner widget gets the window system's second press of a double click as a press; as on
  // Windows, a press soon after and near the last one on the same window is the double click.
  // Only input with a time (from the window system) counts.
  static QEvent::Type SecondPressIsDoubleClick(const TBackingWidget& host, const QMouseEvent& mouse) {
    static QPointer<const QWidget> lastHost;
    static quint64 lastTime = 0;
    static QPointF lastPoint;
    static Qt::MouseButton lastButton = Qt::NoButton;
    if (mouse.type() != QEvent::MouseButtonPress || mouse.timestamp() == 0) return mouse.type();
    const QPointF moved = mouse.globalPosition() - lastPoint;
    const bool second =
        lastHost == &host && lastButton == mouse.button() &&
        mouse.timestamp() - lastTime <= quint64(QApplication::styleHints()->mouseDoubleClickInterval()) &&
        std::abs(moved.x()) <= 2 && std::abs(moved.y()) <= 2;
    lastHost = second ? nullptr : &host;
    lastTime = mouse.timestamp();
    lastPoint = mouse.globalPosition();
    lastButton = mouse.button();
    return second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
  }

  static bool Redirect(TBackingWidget& host, QEvent& event) {
    if (event.type() == QEvent::Wheel) {
      auto& wheel = static_cast<QWheelEvent&>(event);
      QWheelEvent copy(host.mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                       wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted());
      QApplication::sendEvent(&host, &copy);
      return true;
    }
    auto& mouse = static_cast<QMouseEvent&>(event);
    QPointF local = host.mapFromGlobal(mouse.globalPosition());
    QMouseEvent copy(SecondPressIsDoubleClick(host, mouse), local, mouse.scenePosition(), mouse.globalPosition(),
                     mouse.button(), mouse.buttons(), mouse.modifiers());
    QApplication::sendEvent(&host, &copy);
    return true;
  }
};

// One filter for the application, freed with it.
void InstallRedirect() {
  static QPointer<TInputRedirect> redirect;
  if (redirect) return;
  redirect = new TInputRedirect(qApp);
  qApp->installEventFilter(redirect);
}

void SendReplayed(QWidget& inner, QWidget* target, QEvent& event) {
  QPointer<QWidget> outer = std::exchange(gReplayWindow, target->window());
  TWidgetBusy busy(inner);
  QApplication::sendEvent(target, &event);
  gReplayWindow = outer;
}

// A widget whose control goes while it is busy with an event ends that event alone: hidden,
// out of the window, telling no one, and it goes itself once the loop is back.
void LetGoOfBusyInner(QWidget* inner) {
  if (!inner || std::find(gBusyInners.begin(), gBusyInners.end(), inner) == gBusyInners.end()) return;
  inner->blockSignals(true);
  for (QObject* part : inner->findChildren<QObject*>()) part->blockSignals(true);
  // The window remembers which of its widgets had the focus, and would give it back to this one.
  inner->clearFocus();
  for (QWidget* part : inner->findChildren<QWidget*>()) part->clearFocus();
  inner->hide();
  // Qt is walking the widgets it paints: one painted now goes with its parent once Qt is done.
  if (!WidgetPaintRunning()) inner->setParent(nullptr);
  inner->deleteLater();
}

Qt::MouseButtons ButtonsOf(WPARAM keys) {
  Qt::MouseButtons buttons;
  if (keys & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (keys & MK_RBUTTON) buttons |= Qt::RightButton;
  if (keys & MK_MBUTTON) buttons |= Qt::MiddleButton;
  return buttons;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
  return modifiers;
}

struct TMouseKind {
  QEvent::Type Type;
  Qt::MouseButton Button;
};

bool MouseKindOf(UINT msg, TMouseKind& kind) {
  switch (msg) {
    case WM_MOUSEMOVE: kind = {QEvent::MouseMove, Qt::NoButton}; return true;
    case WM_LBUTTONDOWN: kind = {QEvent::MouseButtonPress, Qt::LeftButton}; return true;
    case WM_LBUTTONUP: kind = {QEvent::MouseButtonRelease, Qt::LeftButton}; return true;
    case WM_LBUTTONDBLCLK: kind = {QEvent::MouseButtonDblClick, Qt::LeftButton}; return true;
    case WM_RBUTTONDOWN: kind = {QEvent::MouseButtonPress, Qt::RightButton}; return true;
    case WM_RBUTTONUP: kind = {QEvent::MouseButtonRelease, Qt::RightButton}; return true;
    case WM_RBUTTONDBLCLK: kind = {QEvent::MouseButtonDblClick, Qt::RightButton}; return true;
    default: return false;
  }
}

// The deepest widget under a point of the host, within the inner widget.
QWidget* TargetAt(QWidget& inner, QPoint hostPoint) {
  QPoint local = inner.mapFromParent(hostPoint);
  QWidget* child = inner.childAt(local);
  return child ? child : &inner;
}

void ReplayMouse(QWidget& inner, const TMessage& message, const TMouseKind& kind) {
  QPoint hostPoint(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam)));
  bool tracking = gPressTarget && inner.isAncestorOf(gPressTarget);
  if (!tracking && !inner.geometry().contains(hostPoint)) return;
  QWidget* target = TargetAt(inner, hostPoint);
  if (kind.Type != QEvent::MouseButtonPress && kind.Type != QEvent::MouseButtonDblClick && tracking)
    target = gPressTarget;
  if (kind.Type == QEvent::MouseButtonPress) gPressTarget = target;
  QPoint global = inner.parentWidget()->mapToGlobal(hostPoint);
  QPointF local = target->mapFromGlobal(QPointF(global));
  Qt::MouseButtons buttons = ButtonsOf(message.WParam);
  if (kind.Type == QEvent::MouseButtonPress || kind.Type == QEvent::MouseButtonDblClick) buttons |= kind.Button;
  QMouseEvent event(kind.Type, local, local, QPointF(global), kind.Button, buttons,
                    ModifiersOf(KeysToShiftState(message.WParam)));
  SendReplayed(inner, target, event);
  if (kind.Type == QEvent::MouseButtonRelease && !(buttons & Qt::LeftButton)) gPressTarget = nullptr;
}

// Keys go to the widget, or to the part of it that holds the focus (the
// editor of a list's label).
QWidget* KeyTarget(QWidget& inner) {
  QWidget* focus = QApplication::focusWidget();
  return focus && inner.isAncestorOf(focus) ? focus : &inner;
}

void ReplayKey(QWidget& inner, const TMessage& message) {
  Qt::KeyboardModifiers modifiers = ModifiersOf(KeyboardStateToShiftState());
  bool down = message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN || message.Msg == WM_CHAR;
  QEvent::Type type = down ? QEvent::KeyPress : QEvent::KeyRelease;
  int key = Qt::Key_unknown;
  QString text;
  if (message.Msg == WM_CHAR) {
    char16_t ch = static_cast<char16_t>(message.WParam);
    if (ch < 0x20 || ch == 0x7F) return;  // control characters act through their key
    text = QString(QChar(ch));
  } else {
    key = QtKeyFromVirtualKey(static_cast<WORD>(message.WParam));
    if (key == 0 || (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(modifiers & Qt::ControlModifier)))
      return;  // printable keys act through WM_CHAR
  }
  QKeyEvent event(type, key, modifiers, text);
  SendReplayed(inner, KeyTarget(inner), event);
}

}  // namespace

QColor ToQColor(TColor color) {
  COLORREF rgb = ColorToRGB(color);
  return QColor::fromRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QWidget* InnerWidgetOf(const TWinControl& control) {
  if (!control.HandleAllocated()) return nullptr;
  TBackingWidget* host = WidgetOf(const_cast<TWinControl&>(control).Handle());
  if (!host) return nullptr;
  return host->findChild<QWidget*>(QLatin1String(kInnerName), Qt::FindDirectChildrenOnly);
}

namespace {

// Keeps the inner widget over the whole host, or along its top.
class TFillHost : public QObject {
 public:
  TFillHost(QWidget* host, QWidget* inner, bool fill) : QObject(inner), FInner(inner), FFill(fill) {
    host->installEventFilter(this);
    Place(*host);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) Place(*static_cast<QWidget*>(watched));
    return false;
  }

 private:
  void Place(const QWidget& host) {
    int height = FFill ? host.height() : FInner->sizeHint().height();
    FInner->setGeometry(0, 0, host.width(), height);
  }

  QWidget* FInner;
  bool FFill;
};

void NoFocusAnywhere(QWidget& widget) {
  widget.setFocusPolicy(Qt::NoFocus);
  for (QWidget* child : widget.findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

void DrawFocusDots(QPainter& painter, const QRect& rect, const QColor& colour) {
  QPen dots(colour, 1, Qt::CustomDashLine);
  dots.setDashPattern({1, 1});
  painter.setPen(dots);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void EmbedWidget(TWinControl& control, QWidget* widget, bool fill) {
  InstallRedirect();
  TBackingWidget* host = WidgetOf(control.Handle());
  widget->setObjectName(QLatin1String(kInnerName));
  widget->setParent(host);
  new TFillHost(host, widget, fill);
  NoFocusAnywhere(*widget);
  widget->setAttribute(Qt::WA_NoMousePropagation);
  widget->show();
}

TWidgetBusy::TWidgetBusy(QWidget& inner) { gBusyInners.emplace_back(&inner); }

TWidgetBusy::~TWidgetBusy() { gBusyInners.pop_back(); }

// ---- TWidgetControl ----

TWidgetControl::TWidgetControl(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  SetTabStop(true);
}

TWidgetControl::~TWidgetControl() { LetGoOfBusyInner(InnerWidgetOf(*this)); }

bool TWidgetControl::HasWidget() const { return InnerWidgetOf(*this) != nullptr; }

void TWidgetControl::CreateWnd() {
  TWinControl::CreateWnd();
  BuildWidget();
  ApplyLook();
  RefreshWidget();
}

void TWidgetControl::RefreshWidget() {
  if (!HasWidget()) return;
  Quietly([this] { UpdateWidget(); });
}

// Selection colours come from the system colour table, as owner-drawn rows
// take them, and depend on the focus rather than on the active window.
void TWidgetControl::ApplyLook() {
  QWidget* inner = InnerWidgetOf(*this);
  if (!inner) return;
  inner->setEnabled(Enabled());
  inner->setFont(FontOfHandle(Font()->Handle()));
  QPalette palette = inner->palette();
  palette.setColor(QPalette::Text, ToQColor(Font()->Color()));
  palette.setColor(QPalette::Base, ToQColor(Color()));
  TColor highlight = clHighlight;
  TColor highlightText = clHighlightText;
  if (!Focused() && UnfocusedSelection() == usButtonFace) {
    highlight = clBtnFace;
    highlightText = clBtnText;
  } else if (!Focused() && UnfocusedSelection() == usHidden) {
    highlight = Color();
    highlightText = Font()->Color();
  }
  palette.setColor(QPalette::Highlight, ToQColor(highlight));
  palette.setColor(QPalette::HighlightedText, ToQColor(highlightText));
  inner->setPalette(palette);
}

void TWidgetControl::Dispatch(TMessage& message) {
  // The inner widget never takes the focus itself, so the press gives it first; an
  // OnEnter, OnExit or the press's own handlers may free the control.
  TGuard<TWidgetControl> self(this);
  if (TakesFocusOnPress()) FocusOnPress(message);
  if (!self) return;
  TWinControl::Dispatch(message);
  if (!self) return;
  bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
  if (press && HasWidget() && QApplication::activePopupWidget()) PopupOpened();
}

void TWidgetControl::FocusOnPress(const TMessage& message) {
  const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK ||
                     message.Msg == WM_RBUTTONDOWN || message.Msg == WM_RBUTTONDBLCLK;
  if (!press || !CanFocus() || Focused()) return;
  TGuard<TWidgetControl> self(this);
  FFocusingByPress = true;
  SetFocus();
  if (self) FFocusingByPress = false;
}

// A press that opened a popup (a combo box's list) gets its release in the
// popup, so the control must not keep the mouse waiting for it.
void TWidgetControl::PopupOpened() {
  gPressTarget = nullptr;
  FControlState.Exclude(csLButtonDown);
  if (MouseCapture()) SetMouseCapture(false);
}

// The widget holds the window system's focus while the control has it, so
// it draws its caret, focus rectangle or focused selection.
void TWidgetControl::FocusChanged(bool focused) {
  QWidget* inner = InnerWidgetOf(*this);
  if (!inner) return;
  // A name edited in place is handed on as the focus leaves it; its handler may free the control.
  TGuard<TWidgetControl> self(this);
  // Focus from a press chooses nothing of itself (a tree's first row): the press chooses.
  if (focused) inner->setFocus(FFocusingByPress ? Qt::MouseFocusReason : Qt::OtherFocusReason);
  else if (inner->hasFocus() || inner->isAncestorOf(QApplication::focusWidget()))
    inner->parentWidget()->setFocus(Qt::OtherFocusReason);
  if (self) ApplyLook();
}

void TWidgetControl::EndWidgetPress(TPoint point) {
  TMessage release{WM_LBUTTONUP, 0, MAKELPARAM(point.X, point.Y), 0};
  DefaultHandler(release);
}

void TWidgetControl::DefaultHandler(TMessage& message) {
  QWidget* inner = InnerWidgetOf(*this);
  if (inner) {
    TMouseKind kind{};
    if (MouseKindOf(message.Msg, kind)) {
      ReplayMouse(*inner, message, kind);
      return;
    }
    switch (message.Msg) {
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        TWinControl::DefaultHandler(message);
        FocusChanged(message.Msg == WM_SETFOCUS);
        return;
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_CHAR: ReplayKey(*inner, message); return;
      case WM_SYSKEYUP:
        // The window's default still sees it: Alt alone opens the keyboard menu.
        ReplayKey(*inner, message);
        break;
      case WM_DESTROY: LetGoOfBusyInner(inner); break;
      default: break;
    }
  }
  TWinControl::DefaultHandler(message);
}

void TWidgetControl::CMEnabledChanged(TMessage& message) {
  TGuard<TWidgetControl> self(this);
  TWinControl::CMEnabledChanged(message);
  if (self) ApplyLook();  // a child's handler the change fired may free this control
}

void TWidgetControl::CMFontChanged(TMessage& message) {
  TGuard<TWidgetControl> self(this);
  TWinControl::CMFontChanged(message);
  if (self) ApplyLook();  // a child's handler the change fired may free this control
}

void TWidgetControl::CMColorChanged(TMessage& message) {
  TGuard<TWidgetControl> self(this);
  TWinControl::CMColorChanged(message);
  if (self) ApplyLook();  // a child's handler the change fired may free this control
}

KES_PUBLISHED_CPP(TWidgetControl) {
  // Published with the value the constructor sets, so a text that sets False keeps it.
  b.Property(u"TabStop", &TWidgetControl::TabStop, &TWidgetControl::SetTabStop).Default(true);
}
