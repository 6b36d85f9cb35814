#include "controls/VOBXPVS.h"

namespace {

// Positions in the shared binding's entry table.
constexpr int kOpenThemeData = 0;
constexpr int kCloseThemeData = 1;
constexpr int kDrawThemeBackground = 2;
constexpr int kIsThemeActive = 34;

bool gAttempted = false;

TVisualStylesEntries& Entries() {
  static TVisualStylesEntries entries;
  return entries;
}

template <class F>
void Take(int index, F& entry) {
  entry = reinterpret_cast<F>(vad_toolbar::ThemeEntry(index));
}

void RefreshEntries() {
  TVisualStylesEntries& entries = Entries();
  Take(kIsThemeActive, entries.IsThemeActive);
  Take(kOpenThemeData, entries.OpenThemeData);
  Take(kDrawThemeBackground, entries.DrawThemeBackground);
  Take(kCloseThemeData, entries.CloseThemeData);
}

}  // namespace

void BindVisualStylesLibrary() {
  gAttempted = true;
  vad_toolbar::InitThemeLibrary();
  RefreshEntries();
}

void UnbindVisualStylesLibrary() {
  gAttempted = false;
  vad_toolbar::ReleaseThemeLibrary();
  RefreshEntries();
}

// Bound on first use, before any box paints, rather than in a static
// initializer whose order against the platform's tables is not fixed.
bool VisualStylesBound() {
  if (!gAttempted) BindVisualStylesLibrary();
  RefreshEntries();
  const TVisualStylesEntries& entries = Entries();
  return vad_toolbar::ThemeLibraryLoaded() && entries.IsThemeActive && entries.OpenThemeData &&
         entries.DrawThemeBackground && entries.CloseThemeData;
}

const TVisualStylesEntries& VisualStyles() { return Entries(); }
