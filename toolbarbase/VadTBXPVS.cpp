/*
 * Binds the visual-styles library at run time and forwards calls to it, so that a program still
 * starts where the library or one of its functions is absent. StartThemeUnit creates the lock and
 * loads the library, and InitThemeLibrary fills one table of addresses by position in
 * ThemeEntryNames. The wrappers fetch their address from that table on each call and answer with a
 * failure value when it is null. StopThemeUnit releases the binding first and drops the lock last.
 */
#include "toolbarbase/VadTBXPVS.h"

#include <array>
#include <memory>

#include "platform/win/SyncObjs.h"

namespace vad_toolbar {

// The position of a name is its index in the bound table. Inserting or moving a name shifts the
// entries after it, so the index constants below and the callers of ThemeEntry must change with
// it.
const char* const ThemeEntryNames[45] = {"OpenThemeData",
                                         "CloseThemeData",
                                         "DrawThemeBackground",
                                         "DrawThemeText",
                                         "GetThemeBackgroundContentRect",
                                         "GetThemeBackgroundExtent",
                                         "GetThemeTextExtent",
                                         "GetThemeTextMetrics",
                                         "GetThemeBackgroundRegion",
                                         "HitTestThemeBackground",
                                         "DrawThemeEdge",
                                         "DrawThemeIcon",
                                         "IsThemePartDefined",
                                         "IsThemeBackgroundPartiallyTransparent",
                                         "GetThemeColor",
                                         "GetThemeMetric",
                                         "GetThemeString",
                                         "GetThemeBool",
                                         "GetThemeInt",
                                         "GetThemeEnumValue",
                                         "GetThemePosition",
                                         "GetThemeFont",
                                         "GetThemeRect",
                                         "GetThemeMargins",
                                         "GetThemeIntList",
                                         "SetWindowTheme",
                                         "GetThemeFilename",
                                         "GetThemeSysColor",
                                         "GetThemeSysColorBrush",
                                         "GetThemeSysBool",
                                         "GetThemeSysSize",
                                         "GetThemeSysFont",
                                         "GetThemeSysString",
                                         "GetThemeSysInt",
                                         "IsThemeActive",
                                         "IsAppThemed",
                                         "GetWindowTheme",
                                         "EnableThemeDialogTexture",
                                         "IsThemeDialogTextureEnabled",
                                         "GetThemeAppProperties",
                                         "SetThemeAppProperties",
                                         "GetCurrentThemeName",
                                         "GetThemeDocumentationProperty",
                                         "DrawThemeParentBackground",
                                         "EnableTheming"};

namespace {

// Positions in ThemeEntryNames; a wrong one would call another function through the wrong
// signature.
constexpr int kOpenThemeData = 0;
constexpr int kCloseThemeData = 1;
constexpr int kGetThemeSysFont = 31;

// The one binding shared by the whole program. Library is non-null exactly while Loaded is set,
// apart from the moments inside loading and releasing. DrawTextEx stands outside Entries because
// it is looked up on demand and is not among the 45 names.
struct TThemeBinding {
  HMODULE Library = nullptr;
  int UseCount = 0;
  bool Loaded = false;
  std::unique_ptr<TCriticalSection> Lock;
  std::array<FARPROC, 45> Entries{};
  FARPROC DrawTextEx = nullptr;
};

TThemeBinding& Binding() {
  static TThemeBinding binding;
  return binding;
}

// Creates the lock on first use. That creation is not itself guarded, so the first call must not
// run on two threads at once; StartThemeUnit makes it up front.
TCriticalSection& Lock() {
  TThemeBinding& binding = Binding();
  if (!binding.Lock) binding.Lock = std::make_unique<TCriticalSection>();
  return *binding.Lock;
}

// F must match the real signature of the function at `index`, as the cast checks nothing. The
// index is not range-checked here, unlike in ThemeEntry. An unbound entry comes back as a null
// pointer, which the callers test.
template <class F>
F Entry(int index) {
  return reinterpret_cast<F>(Binding().Entries[index]);
}

}  // namespace

void InitThemeLibrary() {
  TThemeBinding& binding = Binding();
  // A repeated call leaves before the count is raised, so UseCount goes up once per load and not
  // once per caller; a single ReleaseThemeLibrary undoes it.
  if (binding.Loaded) return;
  TCriticalSection& lock = Lock();
  lock.Enter();
  binding.Library = LoadLibrary(u"UXTHEME.DLL");
  // When loading fails, Loaded and the count stay as they were, so a later call tries again and
  // StopThemeUnit has nothing to release.
  if (binding.Library) {
    ++binding.UseCount;
    binding.Loaded = true;
    // A missing entry stays unbound rather than failing the program's start.
    for (int i = 0; i < 45; ++i) binding.Entries[i] = GetProcAddress(binding.Library, ThemeEntryNames[i]);
  }
  lock.Leave();
}

void ReleaseThemeLibrary() {
  TThemeBinding& binding = Binding();
  TCriticalSection& lock = Lock();
  lock.Enter();
  if (binding.UseCount > 0) --binding.UseCount;
  if (binding.Loaded) {
    FreeLibrary(binding.Library);
    binding.Library = nullptr;
    binding.Loaded = false;
    // Cleared so that the wrappers return to their failure answers instead of jumping into an
    // unloaded library. DrawTextEx has to go too, since DrawThemeTextEx trusts any non-null
    // address it finds there.
    binding.Entries.fill(nullptr);
    binding.DrawTextEx = nullptr;
  }
  lock.Leave();
}

void StartThemeUnit() {
  Lock();
  InitThemeLibrary();
}

void StopThemeUnit() {
  while (Binding().UseCount > 0) ReleaseThemeLibrary();
  // Must follow the loop: ReleaseThemeLibrary asks for the lock and would create a new one if it
  // were already gone.
  Binding().Lock.reset();
}

int ThemeUseCount() { return Binding().UseCount; }
bool ThemeLibraryLoaded() { return Binding().Loaded; }

// An index outside 0 to 44 gives the same nullptr as an unbound entry, so a caller cannot tell the
// two apart.
FARPROC ThemeEntry(int index) {
  if (index < 0 || index >= 45) return nullptr;
  return Binding().Entries[index];
}

HTHEME OpenThemeData(HWND window, const char16_t* classList) {
  auto entry = Entry<HTHEME (*)(HWND, const char16_t*)>(kOpenThemeData);
  return entry ? entry(window, classList) : nullptr;
}

// E_NOTIMPL here means that nothing was bound; any other result comes from the library itself.
HRESULT CloseThemeData(HTHEME theme) {
  auto entry = Entry<HRESULT (*)(HTHEME)>(kCloseThemeData);
  return entry ? entry(theme) : E_NOTIMPL;
}

HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font) {
  auto entry = Entry<HRESULT (*)(HTHEME, int, LOGFONT*)>(kGetThemeSysFont);
  return entry ? entry(theme, fontId, font) : E_NOTIMPL;
}

HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char16_t* text, int count, uint32_t flags,
                        RECT* rect, const DTTOPTS* options) {
  using TDrawThemeTextExProc =
      HRESULT (*)(HTHEME, HDC, int, int, const char16_t*, int, uint32_t, RECT*, const DTTOPTS*);
  TThemeBinding& binding = Binding();
  // The address is kept after the first successful lookup. A failed lookup is not remembered, so
  // each later call searches again and returns E_NOTIMPL until the name is found.
  if (!binding.DrawTextEx) {
    if (!binding.Library) return E_NOTIMPL;
    binding.DrawTextEx = GetProcAddress(binding.Library, "DrawThemeTextEx");
    if (!binding.DrawTextEx) return E_NOTIMPL;
  }
  return reinterpret_cast<TDrawThemeTextExProc>(binding.DrawTextEx)(theme, dc, part, state, text, count, flags, rect,
                                                                    options);
}

}  // namespace vad_toolbar
