#pragma once
// Private: what a person puts into an edit other than by a key (a paste, text composed in an input
// method) is cut to its MaxLength before the widget takes it, so the widget keeps what went in as
// one step to undo.
#include <functional>

#include <QWidget>

#include "platform/vcl/controls/Controls.h"

// Whether a key message is one the edits paste with: Ctrl+V or Shift+Insert.
bool IsPasteKey(const TMessage& message);
// The clipboard's text, as a paste takes it.
String ClipboardText();
// What a one-line edit takes of a text pasted into it: the text up to its first line break.
String FirstLine(const String& text);
// Has cut see each text composed for widget in an input method before the widget takes it; cut
// returns what of it goes in.
void CutComposedText(QWidget& widget, std::function<String(const String&)> cut);
