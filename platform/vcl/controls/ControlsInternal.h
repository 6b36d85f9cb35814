#pragma once
#include <cstdint>
#include <functional>

// Private: the bookkeeping the control units share.
#include "platform/vcl/controls/Controls.h"

// The procedure every control window starts with: it hands the window to the
// control being created.
LRESULT InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Which control owns which window.
void RegisterControlWindow(HWND window, TWinControl* control);
void UnregisterControlWindow(HWND window);

// Sends CM_MOUSELEAVE to the control the mouse was over and CM_MOUSEENTER to control.
void SetMouseControl(TControl* control);
// Follows the cursor after it moved over a window: the deepest control under it.
void TrackMouseControl(TWinControl& receiver);

// The drag in progress takes the mouse messages of its capture window and
// the key presses (Escape cancels); true when it took the message.
bool DragInterceptsMessage(TWinControl& receiver, TMessage& message);
bool DragKeyMessage(const MSG& msg);
// A control going away stops being the drag's target, or ends the drag it is the source of.
void DragControlDestroyed(TControl* control);

// Frees control at the first loop pass once the handler frame numbered frame has returned (the
// rest as TControl::Release).
void ReleaseAfterFrame(TControl* control, uint64_t frame);
// The frame an object released in frames kept and then added waits for: released again by an
// outer handler, it waits for that one too (the outermost frame still running, else added).
uint64_t OutermostLiveFrame(uint64_t kept, uint64_t added);
// A form posted its own release (CM_RELEASE): it counts as released until it is freed.
void NoteReleasePosted(TControl* form);
// The control or one of its parents is released and waits to be freed: it takes no input.
bool ReleasePending(const TControl* control);
// Frees every control released and not freed yet, whatever runs: the program is ending.
void FreeAllReleasedControls();

// How many messages to the controls under the top-level control root are being handled.
int MessagesInProgress(const TWinControl* root);
// Posts CM_RELEASE to root again once none of those messages is left.
void DeferRelease(TWinControl* root);

// Whether a mouse button is held, as the last mouse event told: a handler a press ran may have
// shown a box that took the press's release.
bool MouseButtonHeld();

// Shows the control's popup menu through the menus unit; true when it showed.
bool ShowControlPopupMenu(TControl& control, TPoint screenPos);

// The application's hooks into every control: hint tracking on mouse moves.
using THintMouseHook = void (*)(TControl* control, TMessage& message);
void SetHintMouseHook(THintMouseHook hook);
void CallHintMouseHook(TControl* control, TMessage& message);

// Lends dc to canvas (owner's), with font, for the length of paint; the canvas is
// locked so that other threads keep off it meanwhile. Paint may free owner and canvas.
void PaintThroughCanvas(const TComponent& owner, TCanvas& canvas, HDC dc, const TFont& font,
                        const std::function<void()>& paint);

// The window a painting context was made for (WindowFromDC), kept until it is released.
void RememberWindowOfDC(HDC dc, HWND window);
void ForgetWindowOfDC(HDC dc);
void ReleaseDCsOfWindow(HWND window);
// The mouse left a window: its tracking (TrackMouseEvent) ends; true when TME_LEAVE was asked.
bool MouseLeftWindow(HWND window);
