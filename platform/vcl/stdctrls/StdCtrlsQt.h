#pragma once
// Private: how the widget-drawn controls reach their widget.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "platform/vcl/stdctrls/StdCtrlsWidget.h"
#include "platform/vcl/controls/WidgetBacking.h"

inline QString ToQ(const String& text) { return QString::fromStdU16String(text); }
inline String FromQ(const QString& text) { return text.toStdU16String(); }
QColor ToQColor(TColor color);

// The widget of the control's window; nullptr before the window exists.
QWidget* InnerWidgetOf(const TWinControl& control);

template <class W>
W* InnerOf(const TWinControl& control) {
  return dynamic_cast<W*>(InnerWidgetOf(control));
}

// Puts widget into the control's window, filling it (or along its top edge,
// at the widget's own height); it takes no focus and its mouse and key events
// become window messages of the control.
void EmbedWidget(TWinControl& control, QWidget* widget, bool fill = true);

// While it lives, the control's inner widget is busy with its own code: an event, or a signal the
// control answers. A handler that frees the control then leaves the widget to end that code
// alone, out of the window; it goes once the loop is back.
class TWidgetBusy {
 public:
  explicit TWidgetBusy(QWidget& inner);
  ~TWidgetBusy();
  TWidgetBusy(const TWidgetBusy&) = delete;
  TWidgetBusy& operator=(const TWidgetBusy&) = delete;
};

// The desktop's focus rectangle on an embedded widget: a dotted line one pixel inside rect's edge.
void DrawFocusDots(QPainter& painter, const QRect& rect, const QColor& colour);
