#pragma once
// Measuring and painting an item of an owner-drawn menu in the look of its
// menu's current styler. Popup items are measured 17 pixels wider than they
// are painted; the popup window's region cuts that strip away.
#include <vector>

#include "platform/vcl/menus/Menus.h"

namespace vad_toolbar {

// The caption and its note lines, split at each backslash-n pair (only with notes shown).
std::vector<String> MenuCaptionParts(const String& caption, bool showNotes);
// A top-level item of a main menu.
bool IsMenuBarItem(const TMenuItem& item);
// No visible item at or before it starts a new column.
bool IsInFirstMenuColumn(const TMenuItem& item);

void MeasureMenuItem(TMenuItem& item, TCanvas& canvas, int& width, int& height);
void DrawMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, TOwnerDrawState state);

}  // namespace vad_toolbar
