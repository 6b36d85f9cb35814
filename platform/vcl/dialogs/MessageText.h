#pragma once
// The message of a box fits the screen's work area, as the desktop's boxes do: a word wider
// than the room (a long path) is broken where the room ends, and a message taller than the
// work area leaves for it is shown in a scrolling read-only text of that height, so the box's
// heading and buttons stay on the screen.
#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/RtlTypes.h"

class TControl;
class TFont;
class TForm;

struct TMessageLayout {
  String Shown;  // the message with its long words broken
  TSize Size;    // of the message's place on the box
  bool Scrolls;  // shown in a scrolling text, not a label
};

// Lays out text in font, at most room pixels wide; its height is at most what the work area
// holds beside rest, the height of the box's frame, margins and buttons.
TMessageLayout LayOutMessage(TFont* font, const String& text, int room, int rest);

// The control named "Message" showing the layout's text at bounds: a word-wrapped label, or
// the scrolling text.
TControl* AddMessageText(TForm& form, const TMessageLayout& layout, const TRect& bounds);
