#include "controls/VOBXPVS.h"

namespace {

struct TBinding {
  HMODULE Module = nullptr;
  bool Attempted = false;
  bool Bound = false;
  TVisualStylesEntries Entries;
};

TBinding& Binding() {
  static TBinding binding;
  return binding;
}

template <class F>
bool Lookup(HMODULE module, const char* name, F& entry) {
  entry = reinterpret_cast<F>(GetProcAddress(module, name));
  return entry != nullptr;
}

}  // namespace

void BindVisualStylesLibrary() {
  TBinding& binding = Binding();
  if (binding.Bound) return;
  binding.Attempted = true;
  HMODULE module = LoadLibrary(u"UXTHEME.DLL");
  if (!module) return;
  TVisualStylesEntries entries;
  // A missing entry makes the whole library unusable rather than failing the start.
  const bool complete = Lookup(module, "IsThemeActive", entries.IsThemeActive) &&
                        Lookup(module, "OpenThemeData", entries.OpenThemeData) &&
                        Lookup(module, "DrawThemeBackground", entries.DrawThemeBackground) &&
                        Lookup(module, "CloseThemeData", entries.CloseThemeData);
  if (!complete) {
    FreeLibrary(module);
    return;
  }
  binding.Module = module;
  binding.Entries = entries;
  binding.Bound = true;
}

void UnbindVisualStylesLibrary() {
  TBinding& binding = Binding();
  if (!binding.Bound) return;
  FreeLibrary(binding.Module);
  binding = TBinding{};
}

// Bound on first use, before any box paints, rather than in a static
// initializer whose order against the platform's tables is not fixed.
bool VisualStylesBound() {
  if (!Binding().Attempted) BindVisualStylesLibrary();
  return Binding().Bound;
}

const TVisualStylesEntries& VisualStyles() { return Binding().Entries; }
