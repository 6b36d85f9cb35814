#pragma once
// Walks a window as a person reads it: every caption shown must fit its control whole,
// measured with the control's own font, and stand out from what it is painted on.
#include <string>
#include <vector>

class TCustomForm;

namespace e2e {

// One line per caption that is cut or hard to read: "name: why". With rowTexts the rows of its
// report lists are the window's own texts, read whole too (file names and paths in a list are
// cut as the list cuts them).
std::vector<std::string> CaptionFaults(TCustomForm& window, bool rowTexts = false);

}  // namespace e2e
