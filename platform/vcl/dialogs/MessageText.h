#pragma once
// The message of a box fits the screen's work area, as the desktop's boxes do: a word wider
// than the room (a long path) is broken where the room ends, and a message taller than the
// work area leaves for it is shown in a scrolling read-only text of that height, so the box's
// heading and buttons stay on the screen.
#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/RtlTypes.h"

class TControl;
class TForm;

struct TMessageLayout {
  String Shown;  // the message with its long words broken
  TSize Size;    // of the message's place on the box
  bool Scrolls;  // shown in a scrolling text, not a label
};

// Lays out text in the form's font, at most room pixels wide; its height is at most what the
// work area holds beside rest, the height of the box's margins and buttons, and the box's
// frames: its own and the one the desktop draws around it.
TMessageLayout LayOutMessage(TForm& form, const String& text, int room, int rest);

// Moves a placed box so that it lies on the work area of its monitor with the desktop's
// frame around it.
void KeepOnWorkArea(TForm& form);

// The control named "Message" showing the layout's text at bounds: a word-wrapped label, or
// the scrolling text.
TControl* AddMessageText(TForm& form, const TMessageLayout& layout, const TRect& bounds);
