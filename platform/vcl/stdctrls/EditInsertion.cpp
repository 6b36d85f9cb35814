/*
 * Helps edits cut down pasted and composed text before their widget takes it, with a few small
 * functions and an event filter that rewrites what an input method commits.
 */
#include "platform/vcl/stdctrls/EditInsertion.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <utility>

#include "platform/vcl/stdctrls/StdCtrlsQt.h"

namespace {

// Changes the text an input method commits to its widget; the preedit it showed goes as usual.
class TComposedTextCut : public QObject {
 public:
  // The widget is the parent, so it deletes the filter along with itself.
  TComposedTextCut(QWidget& widget, std::function<String(const String&)> cut) : QObject(&widget), FCut(std::move(cut)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::InputMethod) return false;
    auto& composed = static_cast<QInputMethodEvent&>(*event);
    if (composed.commitString().isEmpty()) return false;
    const QString kept = ToQ(FCut(FromQ(composed.commitString())));
    if (kept != composed.commitString())
      composed.setCommitString(kept, composed.replacementStart(), composed.replacementLength());
    // False here too: the widget still has to handle the event, with whatever text was kept.
    return false;
  }

 private:
  std::function<String(const String&)> FCut;
};

}  // namespace

bool IsPasteKey(const TMessage& message) {
  if (message.Msg != WM_KEYDOWN) return false;
  const TShiftState shift = KeyboardStateToShiftState();
  return (message.WParam == 'V' && shift == TShiftState{ssCtrl}) ||
         (message.WParam == VK_INSERT && shift == TShiftState{ssShift});
}

String ClipboardText() { return FromQ(QApplication::clipboard()->text()); }

// Without a line break find_first_of gives npos and the whole text comes back; "ab\r\ncd" gives
// "ab".
String FirstLine(const String& text) { return text.substr(0, text.find_first_of(u"\r\n")); }

void CutComposedText(QWidget& widget, std::function<String(const String&)> cut) {
  new TComposedTextCut(widget, std::move(cut));
}
