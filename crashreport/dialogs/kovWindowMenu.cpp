/*
 * Deletes the sizing commands from the window's own copy of the system menu; moving and closing
 * stay.
 */
#include "crashreport/dialogs/kovWindowMenu.h"

#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/FrameMessages.h"

void RemoveSizingFromWindowMenu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  for (UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_SIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
}
