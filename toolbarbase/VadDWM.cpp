/*
 * Calls the window-composition library through entries looked up at run time, so the program also
 * starts where the library is absent. Each wrapper asks Bound for its entry, which loads the
 * library if needed and caches the address in one shared binding. FreeDwmLibrary empties that
 * binding, and a later call loads the library again.
 */
#include "toolbarbase/VadDWM.h"

#include "platform/win/Environment.h"

namespace vad_toolbar {

namespace {

struct TDwmBinding {
  HMODULE Library = nullptr;
  FARPROC DefWindowProc = nullptr;
  FARPROC ExtendFrame = nullptr;
  FARPROC IsCompositionEnabled = nullptr;
};

TDwmBinding& Binding() {
  static TDwmBinding binding;
  return binding;
}

// The cached entry, looked up when the library has loaded; nullptr when missing.
template <class F>
F Bound(FARPROC& cache, const char* name) {
  if (!cache) {
    LoadDwmLibrary();
    if (!Binding().Library) return nullptr;
    cache = GetProcAddress(Binding().Library, name);
  }
  return reinterpret_cast<F>(cache);
}

}  // namespace

void LoadDwmLibrary() {
  if (!Binding().Library) Binding().Library = LoadLibrary(u"DWMAPI.DLL");
}

void FreeDwmLibrary() {
  TDwmBinding& binding = Binding();
  if (binding.Library) FreeLibrary(binding.Library);
  // The cached addresses point into the library just freed, so they are dropped together with its
  // handle.
  binding = TDwmBinding{};
}

bool DwmDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto entry = Bound<BOOL (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(Binding().DefWindowProc, "DwmDefWindowProc");
  // When the entry is missing, result is left unwritten, so callers may read it only after true.
  return entry && entry(window, message, wParam, lParam, result) != 0;
}

HRESULT DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins) {
  auto entry = Bound<HRESULT (*)(HWND, const MARGINS*)>(Binding().ExtendFrame, "DwmExtendFrameIntoClientArea");
  return entry ? entry(window, margins) : E_NOTIMPL;
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
  auto entry = Bound<HRESULT (*)(BOOL*)>(Binding().IsCompositionEnabled, "DwmIsCompositionEnabled");
  return entry ? entry(enabled) : E_NOTIMPL;
}

bool IsAeroActive() {
  if (Environment().MajorVersion < 6) return false;
  BOOL enabled = 0;
  // A missing entry returns E_NOTIMPL, which counts as switched off here.
  return DwmIsCompositionEnabled(&enabled) == S_OK && enabled != 0;
}

}  // namespace vad_toolbar
