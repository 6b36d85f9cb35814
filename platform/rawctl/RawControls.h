#pragma once
// The system's own window classes for windows made with CreateWindowEx rather than by the
// controls: "Button", "Static", "Edit" and the dialog class "#32770". They draw through the
// device contexts, tell their parent what happens (WM_COMMAND notifications, WM_DRAWITEM,
// WM_CTLCOLOR*) and ask it for their colours, as the desktop's own classes do. A window of
// these classes gets its widget when made (and its parent too, when it has none yet), so a
// dialog of raw windows shows and takes input like any other window.
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Window.h"

// Registers the classes once; later calls do nothing.
void RegisterRawControlClasses();

constexpr char16_t kDialogClass[] = u"#32770";

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

// Button styles, messages and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_NOTIFY = 0x4000;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODS_FOCUS = 0x0010;

// Static styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;

// Edit styles, messages and notifications.
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;

constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr UINT DM_GETDEFID = 0x0400;
constexpr UINT DM_SETDEFID = 0x0401;
constexpr LRESULT DC_HASDEFID = 0x534B;

// Text of any window through WM_GETTEXT / WM_GETTEXTLENGTH.
int GetWindowText(HWND window, char16_t* buffer, int size);
int GetWindowTextLength(HWND window);
int GetDlgCtrlID(HWND window);
// The next (or previous) window with WS_TABSTOP among the dialog's visible, enabled
// descendants, in creation order, wrapping round.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The dialog keys for a message taken from the queue: Tab and Shift+Tab move the focus among
// the tab stops, Enter clicks the focused push button or the default one (IDOK without one),
// Escape sends IDCANCEL; a control keeps the keys its WM_GETDLGCODE asks for. Any other
// message for the dialog or its controls is dispatched. FALSE for messages of other windows.
BOOL IsDialogMessage(HWND dialog, MSG& msg);
