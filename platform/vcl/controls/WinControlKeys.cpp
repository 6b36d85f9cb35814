// TWinControl: focus, tab order and the keyboard.
#include <algorithm>
#include <vector>

#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/ParentForm.h"

// A released control, or one inside a released control, is gone for the user.
bool TWinControl::CanFocus() const {
  // ReleasePending walks up the parents as well, so a control inside a released panel is refused
  // here before its own state is looked at.
  if (ReleasePending(this)) return false;
  IParentForm* form = ParentFormOf(this);
  const TControl* top = form ? form->FormControl() : nullptr;
  for (const TControl* control = this; control; control = control->Parent()) {
    if (!control->Visible() || !control->Enabled()) return false;
    // The break comes after the test, so the form's own Visible and Enabled count while those of a
    // parent the form is embedded in do not. Without a form, top is null and the walk runs up to
    // the outermost parent.
    if (control == top) break;
  }
  return true;
}

// The handle is tested first because GetFocus gives null when no window has the focus, and a
// control without a window would then compare equal to it.
bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (IParentForm* form = ParentFormOf(this)) {
    form->FocusControl(this);
  } else if (FParentWindow) {
    ::SetFocus(Handle());
  } else {
    RaiseNoParentWindow(*this);
  }
}

void TWinControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The answer is the place in the parent's list, which can differ from the stored FTabOrder, for
// instance when that was out of range.
int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& list = FParent->FTabList;
  auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  FTabOrder = value;
  // While loading, the value is just kept: siblings may still be missing, and FixupTabList places
  // the children from the stored values once reading is done.
  if (!FParent || ComponentState().Contains(csLoading)) return;
  auto& list = FParent->FTabList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The range is taken after the removal, so it covers the siblings alone. With A, B, C and A
  // moved to 2, the list is B, C, its size is 2, and inserting at 2 gives B, C, A.
  int position = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + position, this);
}

// After reading, each child a text placed takes its stored tab order; the
// children no text placed (ones the parent made for itself) fill the places
// left, keeping their order.
void TWinControl::FixupTabList() {
  std::vector<TWinControl*> stored, made;
  // A negative FTabOrder marks a child that no text placed.
  for (TWinControl* child : FTabList) (child->FTabOrder < 0 ? made : stored).push_back(child);
  std::stable_sort(stored.begin(), stored.end(),
                   [](TWinControl* a, TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
  auto nextStored = stored.begin();
  auto nextMade = made.begin();
  // Stored A(0) and B(2) with a made M give A, M, B: at place 1 B's order is still too high, so M
  // fills the gap. Once the made ones run out, stored children follow on even if their orders lie
  // beyond the list. Both groups together are as long as the list, so neither iterator is read
  // past its end.
  for (size_t place = 0; place < FTabList.size(); ++place) {
    const bool takeStored =
        nextStored != stored.end() && (nextMade == made.end() || (*nextStored)->FTabOrder <= static_cast<int>(place));
    FTabList[place] = takeStored ? *nextStored++ : *nextMade++;
  }
}

// Depth first: a child comes directly before its own descendants. Controls that cannot take the
// focus are listed too; FindNextControl filters them out.
std::vector<TWinControl*> TWinControl::GetTabOrderList() const {
  std::vector<TWinControl*> list;
  for (TWinControl* child : FTabList) {
    list.push_back(child);
    std::vector<TWinControl*> nested = child->GetTabOrderList();
    list.insert(list.end(), nested.begin(), nested.end());
  }
  return list;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list = GetTabOrderList();
  if (list.empty()) return nullptr;
  int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), current);
  // When current is null or not in the list, the start is chosen so that the first step lands on
  // the first entry going forward, or on the last going back.
  int start = found != list.end() ? static_cast<int>(found - list.begin()) : (goForward ? count - 1 : 0);
  int index = start;
  do {
    // Adding count - 1 steps back without going negative: from index 0 of 3, (0 + 2) % 3 is 2.
    index = goForward ? (index + 1) % count : (index + count - 1) % count;
    TWinControl* candidate = list[static_cast<size_t>(index)];
    if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
        (!checkParent || candidate->Parent() == this))
      return candidate;
  } while (index != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // With tab stops checked, the search covers nested controls as well; without, it stays among
  // this control's direct children and ignores TabStop.
  TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop);
  if (next) next->SetFocus();
}

void TWinControl::WMSetFocus(TMessage& message) {
  DefaultHandler(message);
  if (FControlState.Contains(csFocusing)) return;
  if (IParentForm* form = ParentFormOf(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& message) { DefaultHandler(message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() { Fire(OnEnter, this); }

void TWinControl::DoExit() { Fire(OnExit, this); }

void TWinControl::CMFocusChanged(TMessage& message) { Broadcast(message); }

void TWinControl::CMDialogKey(TMessage& message) { Broadcast(message); }

void TWinControl::CMDialogChar(TMessage& message) { Broadcast(message); }

// The same message travels up, so LParam still names the control that got the key and an
// ancestor's Result comes back to CNKeyDown.
void TWinControl::CMChildKey(TMessage& message) {
  if (FParent) FParent->WindowProc()(message);
}

void TWinControl::CMWantSpecialKey(TMessage& message) { message.Result = 0; }

// No flags means the control claims no keys: CNKeyDown may turn Tab, arrows, Enter and Escape into
// dialog keys, and CNChar offers characters as accelerators first. A control that needs them must
// answer with its DLGC flags.
void TWinControl::WMGetDlgCode(TMessage& message) { message.Result = 0; }

// ---- keys ----

void TWinControl::KeyDown(WORD& key, TShiftState shift) { Fire(OnKeyDown, this, key, shift); }

void TWinControl::KeyUp(WORD& key, TShiftState shift) { Fire(OnKeyUp, this, key, shift); }

void TWinControl::KeyPress(char16_t& key) { Fire(OnKeyPress, this, key); }

bool TWinControl::DoKeyDown(TMessage& message) {
  const TGuard<TWinControl> self(this);
  IParentForm* form = ParentFormOf(this);
  // The form sees the key first, even for a control with csNoStdEvents. Comparing FormControl with
  // this ends the recursion when the form handles its own key.
  if (form && form->FormControl() != this && form->KeyPreview() && form->FormControl()->DoKeyDown(message)) return true;
  if (!self) return true;  // the form's preview freed the control: the key is spent
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(message.WParam);
  KeyDown(key, KeyDataToShiftState(message.LParam));
  // Written back so that a key changed by the handler is what DefaultHandler receives; a change
  // made in the form's preview reaches this control's handler the same way.
  message.WParam = key;
  // True also when the handler freed the control, since the caller would otherwise run
  // DefaultHandler on a deleted object.
  return key == 0 || !self;
}

bool TWinControl::DoKeyUp(TMessage& message) {
  const TGuard<TWinControl> self(this);
  IParentForm* form = ParentFormOf(this);
  if (form && form->FormControl() != this && form->KeyPreview() && form->FormControl()->DoKeyUp(message)) return true;
  if (!self) return true;  // the form's preview freed the control: the key is spent
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(message.WParam);
  KeyUp(key, KeyDataToShiftState(message.LParam));
  message.WParam = key;
  return key == 0 || !self;
}

bool TWinControl::DoKeyPress(TMessage& message) {
  const TGuard<TWinControl> self(this);
  IParentForm* form = ParentFormOf(this);
  if (form && form->FormControl() != this && form->KeyPreview() && form->FormControl()->DoKeyPress(message))
    return true;
  if (!self) return true;  // the form's preview freed the control: the key is spent
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  char16_t ch = static_cast<char16_t>(message.WParam);
  KeyPress(ch);
  // A handler turning 'a' into 'A' makes the default handling receive 'A'; setting the character
  // to 0 drops it.
  message.WParam = ch;
  return ch == 0 || !self;
}

void TWinControl::WMKeyDown(TMessage& message) {
  if (!DoKeyDown(message)) DefaultHandler(message);
}

void TWinControl::WMSysKeyDown(TMessage& message) {
  if (!DoKeyDown(message)) DefaultHandler(message);
}

void TWinControl::WMKeyUp(TMessage& message) {
  if (!DoKeyUp(message)) DefaultHandler(message);
}

void TWinControl::WMChar(TMessage& message) {
  if (!DoKeyPress(message)) DefaultHandler(message);
}

// Characters typed with Alt do not fire OnKeyPress, although WMSysKeyDown does fire OnKeyDown.
void TWinControl::WMSysChar(TMessage& message) { DefaultHandler(message); }

// Before a key reaches the focused window: Tab, arrows, Enter and Escape the
// control does not want become dialog keys of its form.
void TWinControl::CNKeyDown(TMessage& message) {
  // Set ahead so that each early return below reports the key as used; reaching the end resets it
  // to 0 and the key goes on to the window.
  message.Result = 1;
  if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
  LRESULT mask = 0;
  switch (message.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  // The control can keep the key through either answer: a nonzero CM_WANTSPECIALKEY for this one
  // key, or the matching flag for its whole group. Keys outside the switch have mask 0 and skip
  // the dialog step.
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, message.WParam, 0) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
    IParentForm* form = ParentFormOf(this);
    // Without a form the control itself gets the dialog key and, by default, broadcasts it to its
    // children.
    TControl* target = form ? form->FormControl() : this;
    if (target->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0) return;
  }
  message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& message) { message.Result = 0; }

// A character the control does not take is offered to the form's controls as
// an accelerator.
void TWinControl::CNChar(TMessage& message) {
  message.Result = 1;
  // A control that takes text reports DLGC_WANTCHARS; otherwise each typed character is offered as
  // an accelerator before it arrives.
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    IParentForm* form = ParentFormOf(this);
    TControl* target = form ? form->FormControl() : this;
    if (target->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) return;
  }
  message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage& message) { message.Result = 0; }

// Alt with a character: always an accelerator of the form.
void TWinControl::CNSysChar(TMessage& message) {
  IParentForm* form = ParentFormOf(this);
  TControl* target = form ? form->FormControl() : this;
  message.Result = target->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
}

// A wheel whose handler freed the control is spent: a subclass must not go on to scroll.
bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  // Fire gives false once the control is gone, and handled is a local, so nothing of the freed
  // object is read here.
  return !Fire(OnMouseWheel, this, shift, wheelDelta, mousePos, handled) || handled;
}
