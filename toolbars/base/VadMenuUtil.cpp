#include "toolbars/base/VadMenuUtil.h"

#include "platform/win/SystemParameters.h"

namespace vad_toolbar {

namespace {

TLayeredWindowEntries& Entries() {
  static TLayeredWindowEntries entries;
  return entries;
}

BOOL gSavedMenuAnimation = 0;

}  // namespace

void StartMenuUtilUnit() {
  TLayeredWindowEntries& entries = Entries();
  entries.AttributesAvailable = false;
  HMODULE user32 = LoadLibrary(u"user32.dll");
  if (!user32) return;
  entries.UpdateLayeredWindow = GetProcAddress(user32, "UpdateLayeredWindow");
  entries.SetLayeredWindowAttributes = GetProcAddress(user32, "SetLayeredWindowAttributes");
  FreeLibrary(user32);
  entries.AttributesAvailable = entries.SetLayeredWindowAttributes != nullptr;
}

const TLayeredWindowEntries& LayeredWindowEntries() { return Entries(); }

void SaveAndDisableMenuAnimation() {
  SystemParametersInfo(SPI_GETMENUANIMATION, 0, &gSavedMenuAnimation, 0);
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE);
}

void RestoreMenuAnimation() {
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(static_cast<intptr_t>(gSavedMenuAnimation)),
                       SPIF_SENDCHANGE);
}

}  // namespace vad_toolbar
