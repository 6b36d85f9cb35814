#pragma once
// Small system services of the balloon hints: hidden utility windows that
// deliver to a method, replacing a component reference with free notification,
// the version check and the style services.
#include "platform/classes/Component.h"
#include "platform/win/Messages.h"

// A hidden popup tool window whose messages go to `method` (none: the default
// procedure answers). The class is "TVUtilWindowEx" unless `className` names one.
HWND AllocateHWndEx(const TWndMethod& method, const String& className = String());
void DeallocateHWndEx(HWND wnd);

// Points `varReference` at `newReference`, moving `theThis`'s free notification along.
// False (and nothing changes) when the reference is the same or `theThis` is none.
bool ReplaceComponentReference(TComponent* theThis, TComponent* newReference, TComponent*& varReference);

bool QvCheckWin32Version(int theAMajor, int theAMinor = 0);

// The class library's style services: visual styles are absent here, so the
// system style is active and no theme handles exist.
struct TQvStyleServices {
  bool Enabled = false;
  bool IsSystemStyle = true;
};
const TQvStyleServices& StyleServices();
