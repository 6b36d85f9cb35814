#pragma once
// Private: how an edit's length limit takes a person's change to its text.
#include "platform/rtl/RtlTypes.h"

// A change as kept: its text, the caret after what was kept of the insertion, and whether some
// of the insertion was refused.
struct TLimitedEdit {
  String Text;
  int Caret = 0;
  bool Refused = false;
};

// The change from before to after (the caret after it at caret) within limit (0: none). What
// was deleted stays deleted; what was inserted is kept as far as the text stays within the
// limit, or within its length before when that was longer: a text set longer by code is not cut.
// A character of two code units, and a CR LF, is kept whole or not at all.
TLimitedEdit LimitEdit(const String& before, const String& after, int caret, int limit);

// What of inserted, put over the length characters of text from start, LimitEdit keeps: Text
// is what goes in their place.
TLimitedEdit LimitInsertion(const String& text, int start, int length, const String& inserted, int limit);

// Whether a character typed over selected characters of text would lengthen it past limit (0:
// none). Refused before it reaches the widget, it leaves the widget's undo steps as they were.
bool RefusesTypedCharacter(char16_t typed, const String& text, int selected, int limit);
// Whether a line break (CR LF) typed over selected characters of text would, as above.
bool RefusesTypedLineBreak(const String& text, int selected, int limit);
