/*
 * Keeps the windows of the process in tables keyed by invented handles, together with their
 * classes, stacking order, icons and object procedures. CreateWindowEx enters a window and sends
 * its creation messages; InvokeWindowProcedure and CallWindowProc find and run its procedure;
 * DefWindowProc supplies the default answers; DestroyWindow takes everything out again. Functions
 * ending in Locked need gTableLock held by the caller. The lock isn't recursive, so messages and
 * hooks are sent only after it is released.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/QueueInternal.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/TextFold.h"
#include "platform/win/Threads.h"
#include "platform/win/UIState.h"
#include "platform/win/WindowInternal.h"
#include "platform/win/WindowText.h"

namespace {

struct WindowEntry {
  // Shared with the class table, so the class record lives on for this window after
  // UnregisterClass.
  std::shared_ptr<WNDCLASS> windowClass;
  // The window's own copy, taken from the class at creation; replacing it affects this window
  // alone.
  LONG_PTR procedure = 0;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  // The parent of a WS_CHILD window; for other windows the same field is the owner (see GetWindow
  // with GW_OWNER).
  HWND parent = nullptr;
  HINSTANCE instance = nullptr;
  // The thread that created the window, and the one allowed to destroy it.
  DWORD ownerThread = 0;
  // The class's cbWndExtra bytes, kept as whole pointer-sized slots.
  std::vector<LONG_PTR> extraSlots;
  String text;
  // Set once destruction has begun, so a nested DestroyWindow from a handler does nothing more.
  bool destroying = false;
};

// A method posing as a window procedure. The object's address is the WNDPROC value handed out, so
// it is a key to look up and not code to jump to.
struct ProcInstance {
  TWndMethod method;
};

// The handle table and the class table share one lock; procedures never run
// while it is held.
// They are made on first use, so they are there for a library that a static
// object starts before this file's objects are made, and still there when it
// stops after they are gone.
std::mutex gTableLock;
std::map<HWND, WindowEntry>& Windows() {
  static std::map<HWND, WindowEntry> windows;
  return windows;
}
// Every window, the top one first; siblings keep their order.
std::vector<HWND>& Stacking() {
  static std::vector<HWND> stacking;
  return stacking;
}
// Keyed by the case-folded name; the record keeps the name as registered.
std::map<String, std::shared_ptr<WNDCLASS>>& Classes() {
  static std::map<String, std::shared_ptr<WNDCLASS>> classes;
  return classes;
}
// Handles go up by 4 (0x10000, 0x10004, ...) and are not reused, so a stale handle doesn't come to
// mean a newer window.
uintptr_t gNextHandle = 0x10000;
std::map<uintptr_t, std::shared_ptr<ProcInstance>>& Instances() {
  static std::map<uintptr_t, std::shared_ptr<ProcInstance>> instances;
  return instances;
}
ATOM gNextAtom = 0xC000;

// The pointer holds while the lock is held; after releasing it, look the window up again, as
// another thread or a handler may have destroyed it.
WindowEntry* FindLocked(HWND window) {
  auto found = Windows().find(window);
  return found == Windows().end() ? nullptr : &found->second;
}

bool IsTopMostLocked(HWND window) {
  const WindowEntry* entry = FindLocked(window);
  return entry && (entry->exStyle & WS_EX_TOPMOST);
}

// Puts window at the top of its siblings, or of those outside the top-most band.
void StackOnTopLocked(HWND window) {
  // Taken out first, so the window is never listed twice. Windows() and Stacking() must hold the
  // same handles: the [] below would create an empty entry for one found only in the stacking.
  std::erase(Stacking(), window);
  const HWND parent = Windows()[window].parent;
  const bool topMost = IsTopMostLocked(window);
  // A normal window lands just below its top-most siblings. With T top-most and the order T, A, B,
  // raising B gives T, B, A. When no sibling qualifies, the window goes to the end of the list.
  auto place = std::find_if(Stacking().begin(), Stacking().end(), [&](HWND other) {
    return Windows()[other].parent == parent && (topMost || !IsTopMostLocked(other));
  });
  Stacking().insert(place, window);
}

// If above is not in the list, the window goes to the very end.
void StackBelowLocked(HWND window, HWND above) {
  std::erase(Stacking(), window);
  auto place = std::find(Stacking().begin(), Stacking().end(), above);
  Stacking().insert(place == Stacking().end() ? place : place + 1, window);
}

// The end of the whole list is also below all its siblings, as only the order among siblings
// counts.
void StackAtBottomLocked(HWND window) {
  std::erase(Stacking(), window);
  Stacking().push_back(window);
}

// The siblings of window (window included), the top one first.
std::vector<HWND> SiblingsLocked(HWND parent) {
  std::vector<HWND> siblings;
  for (HWND other : Stacking())
    if (Windows()[other].parent == parent) siblings.push_back(other);
  return siblings;
}

// Returns a copy, so DestroyWindow can go through it while the table shrinks. It is in handle
// order, not stacking order, and includes owned windows, since they use the same parent field.
std::vector<HWND> ChildrenOf(HWND window) {
  std::lock_guard lock(gTableLock);
  std::vector<HWND> children;
  for (const auto& [handle, entry] : Windows())
    if (entry.parent == window) children.push_back(handle);
  return children;
}

// Maps an index to the stored field, or null when there is none.
LONG_PTR* FieldLocked(WindowEntry& entry, int index) {
  switch (index) {
    case GWLP_WNDPROC: return &entry.procedure;
    case GWLP_USERDATA: return &entry.userData;
    case GWLP_ID: return &entry.id;
    default: break;
  }
  // Other indexes are byte offsets into the extra slots. With 8-byte slots, offset 8 is slot 1,
  // while offset 4 is refused because it would straddle a slot.
  if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return nullptr;
  size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
  return slot < entry.extraSlots.size() ? &entry.extraSlots[slot] : nullptr;
}

}  // namespace

// Names are compared ignoring case. A second registration under the same name fails and leaves the
// first as it was.
ATOM RegisterClass(const WNDCLASS& windowClass) {
  if (windowClass.lpszClassName.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(gTableLock);
  auto [it, inserted] =
      Classes().try_emplace(FoldCase(windowClass.lpszClassName), std::make_shared<WNDCLASS>(windowClass));
  if (!inserted) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  return gNextAtom++;
}

// Removes the class from the table alone: existing windows keep working with their shared record,
// but no new ones can be created from it.
BOOL UnregisterClass(const String& className, HINSTANCE) {
  std::lock_guard lock(gTableLock);
  if (Classes().erase(FoldCase(className)) == 0) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const String& className, WNDCLASS& windowClass) {
  std::lock_guard lock(gTableLock);
  auto found = Classes().find(FoldCase(className));
  if (found == Classes().end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  windowClass = *found->second;
  return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT_PTR menuOrId, HINSTANCE instance, LPARAM createParam) {
  // Done before the window exists, so its thread has a queue for the messages that follow.
  EnsureMessageQueue();
  HWND window = nullptr;
  {
    std::lock_guard lock(gTableLock);
    auto found = Classes().find(FoldCase(className));
    if (found == Classes().end()) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (parent && !FindLocked(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    window = reinterpret_cast<HWND>(gNextHandle);
    gNextHandle += 4;
    WindowEntry& entry = Windows()[window];
    entry.windowClass = found->second;
    entry.procedure = reinterpret_cast<LONG_PTR>(found->second->lpfnWndProc);
    entry.id = static_cast<LONG_PTR>(menuOrId);
    entry.style = style;
    entry.exStyle = exStyle;
    entry.parent = parent;
    entry.instance = instance;
    entry.ownerThread = GetCurrentThreadId();
    size_t extraBytes = static_cast<size_t>(std::max(0, found->second->cbWndExtra));
    // Rounded up to whole slots: 12 extra bytes with 8-byte slots give (12 + 7) / 8 = 2 slots, all
    // zero.
    entry.extraSlots.assign((extraBytes + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    StackOnTopLocked(window);
  }
  // The initialiser follows the structure's field order, where height comes before width and y
  // before x.
  CREATESTRUCT create{createParam, instance, parent, height, width, y, x, style, windowName, className, exStyle};
  LPARAM createArg = reinterpret_cast<LPARAM>(&create);
  // The window is already in the table here, so its procedure can use the handle. A zero from
  // WM_NCCREATE or -1 from WM_CREATE refuses the window; it is then destroyed in the normal way,
  // so the procedure also gets WM_DESTROY and WM_NCDESTROY.
  if (SendMessage(window, WM_NCCREATE, 0, createArg) == 0 || SendMessage(window, WM_CREATE, 0, createArg) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

namespace {

// The icons WM_SETICON gave each window: small and big.
std::map<HWND, std::pair<HICON, HICON>>& Icons() {
  static std::map<HWND, std::pair<HICON, HICON>> icons;
  return icons;
}

// Returns the icon that was set before, or null. Any size other than ICON_BIG goes to the small
// slot.
HICON SetWindowIcon(HWND window, WPARAM size, HICON icon) {
  std::lock_guard lock(gTableLock);
  auto& [small, big] = Icons()[window];
  return std::exchange(size == ICON_BIG ? big : small, icon);
}

// ICON_SMALL2 falls back to the big icon when no small one is set; ICON_SMALL does not.
HICON WindowIcon(HWND window, WPARAM size) {
  std::lock_guard lock(gTableLock);
  auto found = Icons().find(window);
  if (found == Icons().end()) return nullptr;
  const auto [small, big] = found->second;
  if (size == ICON_BIG) return big;
  return size == ICON_SMALL2 && !small ? big : small;
}

}  // namespace

// The order matters: WM_DESTROY reaches the window while its children still exist, then the
// children go, then it gets WM_NCDESTROY as its last message. The entry is erased only after that,
// since the procedure is found through it.
BOOL DestroyWindow(HWND window) {
  {
    std::lock_guard lock(gTableLock);
    WindowEntry* entry = FindLocked(window);
    if (!entry) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (entry->ownerThread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A handler called below may destroy the same window again; that counts as success and sends
    // nothing twice.
    if (entry->destroying) return TRUE;
    entry->destroying = true;
  }
  SendMessage(window, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(window)) DestroyWindow(child);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  {
    std::lock_guard lock(gTableLock);
    Windows().erase(window);
    std::erase(Stacking(), window);
    Icons().erase(window);
  }
  // Called with the lock released, once the handle no longer names a window.
  ForgetWindowInQueues(window);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  std::lock_guard lock(gTableLock);
  return FindLocked(window) ? TRUE : FALSE;
}

// Also gives the owner of a window without WS_CHILD, as both share one field.
HWND GetParent(HWND window) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  return entry ? entry->parent : nullptr;
}

// Puts the window on top of its new siblings. Null is returned on failure but also when there was
// no parent before, so the result alone doesn't tell the two apart.
HWND SetParent(HWND window, HWND newParent) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  if (!entry || (newParent && !FindLocked(newParent)) || newParent == window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = std::exchange(entry->parent, newParent);
  StackOnTopLocked(window);
  return old;
}

// Climbs from window through its parents, so grandchildren count as well. A window is not its own
// child.
BOOL IsChild(HWND parent, HWND window) {
  std::lock_guard lock(gTableLock);
  for (const WindowEntry* entry = FindLocked(window); entry && entry->parent; entry = FindLocked(entry->parent))
    if (entry->parent == parent) return TRUE;
  return FALSE;
}

HWND GetWindow(HWND window, UINT command) {
  std::lock_guard lock(gTableLock);
  const WindowEntry* entry = FindLocked(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The parent field means owner only for a window without WS_CHILD.
  if (command == GW_OWNER) return (entry->style & WS_CHILD) ? nullptr : entry->parent;
  if (command == GW_CHILD) {
    std::vector<HWND> children = SiblingsLocked(window);
    return children.empty() ? nullptr : children.front();
  }
  // The list includes window itself, so it is never empty and self always points into it.
  std::vector<HWND> siblings = SiblingsLocked(entry->parent);
  auto self = std::find(siblings.begin(), siblings.end(), window);
  switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return self + 1 == siblings.end() ? nullptr : *(self + 1);
    case GW_HWNDPREV: return self == siblings.begin() ? nullptr : *(self - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

BOOL SetWindowZOrder(HWND window, HWND insertAfter) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  if (!entry || insertAfter == window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The style bit is changed before stacking, because StackOnTopLocked reads it to choose the
  // band. With T and U top-most in the order T, U, A, HWND_NOTOPMOST for T gives U, T, A.
  if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    if (insertAfter == HWND_TOPMOST) entry->exStyle |= WS_EX_TOPMOST;
    else entry->exStyle &= ~WS_EX_TOPMOST;
    StackOnTopLocked(window);
  } else if (insertAfter == HWND_TOP) {
    StackOnTopLocked(window);
  } else if (insertAfter == HWND_BOTTOM) {
    // A top-most window sent to the bottom leaves the band, or it would lie beneath normal windows
    // while still marked top-most.
    entry->exStyle &= ~WS_EX_TOPMOST;
    StackAtBottomLocked(window);
  } else {
    const WindowEntry* above = FindLocked(insertAfter);
    // Only a sibling can serve as the place, since the stacking has a meaning among siblings
    // alone.
    if (!above || above->parent != entry->parent) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Going below a normal window ends being top-most for the same reason as at the bottom.
    if (!(above->exStyle & WS_EX_TOPMOST)) entry->exStyle &= ~WS_EX_TOPMOST;
    StackBelowLocked(window, insertAfter);
  }
  return TRUE;
}

String GetClassName(HWND window) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  return entry ? entry->windowClass->lpszClassName : String();
}

LONG_PTR GetClassLongPtr(HWND window, int index) {
  std::lock_guard lock(gTableLock);
  const WindowEntry* entry = FindLocked(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const WNDCLASS& windowClass = *entry->windowClass;
  switch (index) {
    case GCL_STYLE: return windowClass.style;
    case GCL_CBWNDEXTRA: return windowClass.cbWndExtra;
    case GCLP_WNDPROC: return reinterpret_cast<LONG_PTR>(windowClass.lpfnWndProc);
    case GCLP_HICON: return reinterpret_cast<LONG_PTR>(windowClass.hIcon);
    // Without a small icon the class's big one is given. SetClassLongPtr, in contrast, returns the
    // small icon exactly as stored, possibly null.
    case GCLP_HICONSM: return reinterpret_cast<LONG_PTR>(windowClass.hIconSm ? windowClass.hIconSm : windowClass.hIcon);
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

// Changes the record shared by all windows of the class. A new icon is seen by all of them, but a
// new procedure takes effect only for windows created later, as each existing one holds its own
// copy.
LONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WNDCLASS& windowClass = *entry->windowClass;
  switch (index) {
    case GCLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(std::exchange(windowClass.lpfnWndProc, reinterpret_cast<WNDPROC>(value)));
    case GCLP_HICON:
      return reinterpret_cast<LONG_PTR>(std::exchange(windowClass.hIcon, reinterpret_cast<HICON>(value)));
    case GCLP_HICONSM:
      return reinterpret_cast<LONG_PTR>(std::exchange(windowClass.hIconSm, reinterpret_cast<HICON>(value)));
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

// For an unknown window the result is 0 and *processId is left unchanged.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  DWORD owner = WindowOwnerThread(window);
  if (processId && owner != 0) *processId = static_cast<DWORD>(getpid());
  return owner;
}

DWORD WindowOwnerThread(HWND window) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  return entry ? entry->ownerThread : 0;
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return entry->style;
    case GWL_EXSTYLE: return entry->exStyle;
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(entry->parent);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(entry->instance);
    default: break;
  }
  LONG_PTR* field = FieldLocked(*entry, index);
  if (!field) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return *field;
}

namespace {

// A style change: the window is told before (and may change the new style) and after.
LONG_PTR SetStyle(HWND window, int index, DWORD value) {
  const DWORD old = static_cast<DWORD>(GetWindowLongPtr(window, index));
  // Setting the same style again sends no messages.
  if (old == value) return old;
  STYLESTRUCT styles{old, value};
  // The handler gets the address of styles and may alter styleNew; what it leaves there is stored
  // below and reported by WM_STYLECHANGED.
  SendMessage(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
  {
    std::lock_guard lock(gTableLock);
    // Looked up afresh, as the handler may have destroyed the window.
    WindowEntry* entry = FindLocked(window);
    if (!entry) return 0;
    (index == GWL_STYLE ? entry->style : entry->exStyle) = styles.styleNew;
  }
  SendMessage(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
  return old;
}

}  // namespace

// Returns the previous value, which may rightly be 0. Styles are handled before the lock is taken
// because SetStyle sends messages.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  if ((index == GWL_STYLE || index == GWL_EXSTYLE) && IsWindow(window))
    return SetStyle(window, index, static_cast<DWORD>(value));
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return std::exchange(entry->style, static_cast<DWORD>(value));
    case GWL_EXSTYLE: return std::exchange(entry->exStyle, static_cast<DWORD>(value));
    default: break;
  }
  LONG_PTR* field = FieldLocked(*entry, index);
  if (!field) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(*field, value);
}

// The procedure is copied under the lock and called after its release, so it can create, change or
// destroy windows itself. A message to a window that is gone gives 0.
LRESULT InvokeWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LONG_PTR procedure = 0;
  {
    std::lock_guard lock(gTableLock);
    WindowEntry* entry = FindLocked(window);
    if (!entry) return 0;
    procedure = entry->procedure;
  }
  return CallWindowProc(reinterpret_cast<WNDPROC>(procedure), window, message, wParam, lParam);
}

// Every WNDPROC that may come from MakeObjectInstance has to be called through here, as its value
// is not a function's address.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ProcInstance> instance;
  {
    std::lock_guard lock(gTableLock);
    auto found = Instances().find(reinterpret_cast<uintptr_t>(procedure));
    // This reference keeps the method alive if the call itself frees the instance.
    if (found != Instances().end()) instance = found->second;
  }
  if (instance) {
    TMessage msg{message, wParam, lParam, 0};
    instance->method(msg);
    return msg.Result;
  }
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

namespace {

TWindowTextHook gWindowTextHook = nullptr;

// Stores the text, then tells the hook with the lock released. An unknown window gives FALSE and
// no hook call.
LRESULT KeepWindowText(HWND window, const String& text) {
  {
    std::lock_guard lock(gTableLock);
    WindowEntry* entry = FindLocked(window);
    if (!entry) return FALSE;
    entry->text = text;
  }
  if (gWindowTextHook) gWindowTextHook(window, text);
  return TRUE;
}

String KeptWindowText(HWND window) {
  std::lock_guard lock(gTableLock);
  WindowEntry* entry = FindLocked(window);
  return entry ? entry->text : String();
}

// Copies at most size - 1 characters and the terminating zero; answers the characters copied.
LRESULT CopyWindowText(HWND window, WPARAM size, LPARAM buffer) {
  if (size == 0 || !buffer) return 0;
  const String text = KeptWindowText(window);
  // With size 4, "Hello" is copied as "Hel" plus the zero, and the answer is 3.
  const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
  auto* target = reinterpret_cast<char16_t*>(buffer);
  std::copy_n(text.begin(), count, target);
  target[count] = 0;
  return static_cast<LRESULT>(count);
}

String TextOf(LPARAM text) { return text ? String(reinterpret_cast<const char16_t*>(text)) : String(); }

constexpr WPARAM kMenuKey = 0x12;  // Alt
constexpr WPARAM kF10Key = 0x79;

// Climbs while the window is a WS_CHILD with a parent, so it stops at an owned window and doesn't
// go on to its owner.
HWND RootOf(HWND window) {
  while (window && (GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) window = GetParent(window);
  return window;
}

}  // namespace

// The keyboard menu: Alt or F10 pressed and released alone, or Alt with a
// character no one took, becomes SC_KEYMENU for the top-level window.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Key presses are looked at there too but come back as false, so they still reach the switch.
  if (LRESULT cues = 0; DefaultUIStateMessage(window, message, wParam, cues)) return cues;
  switch (message) {
    case WM_SETICON: return reinterpret_cast<LRESULT>(SetWindowIcon(window, wParam, reinterpret_cast<HICON>(lParam)));
    case WM_GETICON: return reinterpret_cast<LRESULT>(WindowIcon(window, wParam));
    // The title becomes the window's text here. A procedure that handles WM_NCCREATE without
    // passing it on has to return nonzero itself, or creation fails.
    case WM_NCCREATE:
      return lParam ? KeepWindowText(window, reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName) : TRUE;
    case WM_SETTEXT: return KeepWindowText(window, TextOf(lParam));
    case WM_GETTEXT: return CopyWindowText(window, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(KeptWindowText(window).size());
    case WM_NCHITTEST: return 1;  // HTCLIENT: a window here has no frame of its own
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSKEYUP:
      // The key being released must also be the last one pressed. Alt+X followed by releasing Alt
      // therefore opens no menu, since X was pressed last.
      if ((wParam == kMenuKey || wParam == kF10Key) && LastKeyDownTaken() == wParam)
        SendMessage(RootOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    // The character travels in lParam, where releasing Alt or F10 alone sends 0.
    case WM_SYSCHAR: SendMessage(RootOf(window), WM_SYSCOMMAND, SC_KEYMENU, wParam); return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off before comparing, so SC_CLOSE + 2 still closes. It sends
      // WM_CLOSE rather than destroying at once, which lets the window refuse.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    default: return 0;
  }
}

void SetWindowTextHook(TWindowTextHook hook) { gWindowTextHook = hook; }

// The result stays valid until it is given to FreeObjectInstance; nothing else removes it from the
// table.
WNDPROC MakeObjectInstance(TWndMethod method) {
  auto instance = std::make_shared<ProcInstance>(ProcInstance{std::move(method)});
  // Read before the pointer is moved into the table; moving a shared_ptr doesn't move the object,
  // so the address stays right.
  uintptr_t key = reinterpret_cast<uintptr_t>(instance.get());
  std::lock_guard lock(gTableLock);
  Instances().emplace(key, std::move(instance));
  return reinterpret_cast<WNDPROC>(key);
}

// A call in progress holds its own reference and finishes normally. A value that isn't in the
// table is ignored.
void FreeObjectInstance(WNDPROC procedure) {
  std::lock_guard lock(gTableLock);
  Instances().erase(reinterpret_cast<uintptr_t>(procedure));
}
