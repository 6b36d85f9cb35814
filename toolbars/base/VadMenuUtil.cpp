/*
 * Looks up the layered-window functions of user32 at run time and keeps them in one shared record.
 * StartMenuUtilUnit must run before LayeredWindowEntries returns anything useful.
 */
#include "toolbars/base/VadMenuUtil.h"

namespace vad_toolbar {

namespace {

TLayeredWindowEntries& Entries() {
  static TLayeredWindowEntries entries;
  return entries;
}

}  // namespace

void StartMenuUtilUnit() {
  TLayeredWindowEntries& entries = Entries();
  // Cleared first so that a failed load reports the attributes as unavailable.
  entries.AttributesAvailable = false;
  HMODULE user32 = LoadLibrary(u"user32.dll");
  if (!user32) return;
  entries.UpdateLayeredWindow = GetProcAddress(user32, "UpdateLayeredWindow");
  entries.SetLayeredWindowAttributes = GetProcAddress(user32, "SetLayeredWindowAttributes");
  FreeLibrary(user32);
  entries.AttributesAvailable = entries.SetLayeredWindowAttributes != nullptr;
}

const TLayeredWindowEntries& LayeredWindowEntries() { return Entries(); }

}  // namespace vad_toolbar
