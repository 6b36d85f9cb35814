#pragma once
// The engine's fixed texts along a job (its steps, each writer of several, the names it had to
// change, the outcomes it names by its codes) and the entries an add left out, said in the
// program's language; a text it does not know passes unchanged.
#include <functional>
#include <optional>

#include "platform/rtl/RtlTypes.h"

// text gives the program's text of an identifier of the main window's table.
using TProgramText = std::function<String(const String&)>;

String ProgramInfoText(const String& infoText, const TProgramText& text);

// The engine's words for its codes, and for the causes it adds to them, in the program's words
// wherever they stand in the text (a writer's outcome, a job's error).
String ProgramCodeTexts(const String& engineText, const TProgramText& text);

// An entry an add left out of the tree (or took in under another name), as the engine warns of it.
struct TAddWarning {
  String Line;  // the cause and the entry's path, in the program's language
  String Path;  // the entry's path on the PC
  bool LeftOut = true;
};
std::optional<TAddWarning> AddWarning(const String& infoText, const TProgramText& text);
