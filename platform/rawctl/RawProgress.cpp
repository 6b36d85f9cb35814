// The "msctls_progress32" class: a bar filled in proportion to its position in its range.
#include <algorithm>
#include <utility>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// Position is kept between Low and High by SetPosition, which the position, step and range
// messages go through. When High is below Low, Position is held at Low.
struct TProgressState : TRawState {
  int Low = 0;
  int High = 100;
  int Position = 0;
  int Step = 10;
  COLORREF Bar = CLR_DEFAULT_COLOUR;
  COLORREF Back = CLR_DEFAULT_COLOUR;
};

TProgressState& State(HWND window) { return *RawStateOf<TProgressState>(window); }

// The default colour is looked up at each paint, so it follows the system colours. The brush is
// made for this one fill and has to be deleted, or each repaint would leak one.
void FillWith(HDC dc, const RECT& rect, COLORREF colour, int defaultColour) {
  HBRUSH brush = CreateSolidBrush(colour == CLR_DEFAULT_COLOUR ? GetSysColor(defaultColour) : colour);
  FillRect(dc, &rect, brush);
  DeleteObject(AsObject(brush));
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const TProgressState& state = State(window);
  RECT area;
  GetClientRect(window, &area);
  FillWith(dc, area, state.Back, COLOR_BTNFACE);
  RECT edge = area;
  DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
  InflateBy(area, -1, -1);
  // At least 1, so an empty or reversed range does not divide by zero.
  const long long span = std::max(1, state.High - state.Low);
  RECT bar = area;
  // Multiplied before dividing, and in long long so that a wide range does not overflow. An inner
  // width of 200 with range 0 to 100 and position 25 gives a bar of 50 pixels.
  bar.right = area.left +
              static_cast<int>((area.right - area.left) * static_cast<long long>(state.Position - state.Low) / span);
  if (bar.right > bar.left) FillWith(dc, bar, state.Bar, COLOR_HIGHLIGHT);
  EndPaint(window, &paint);
}

LRESULT SetPosition(HWND window, int position) {
  TProgressState& state = State(window);
  const int old = state.Position;
  // std::clamp needs its upper bound to be no lower than its lower one, which the inner max
  // guarantees for a reversed range.
  state.Position = std::clamp(position, state.Low, std::max(state.Low, state.High));
  if (state.Position != old) Repaint(window);
  return old;
}

LRESULT SetRange(HWND window, int low, int high) {
  TProgressState& state = State(window);
  // Packed into two 16-bit halves, so bounds outside 16 bits come back cut short; PBM_GETRANGE
  // returns them whole.
  LRESULT old = MAKELPARAM(state.Low, state.High);
  state.Low = low;
  state.High = high;
  // Called after both bounds are stored, so the position is fitted to the new range.
  SetPosition(window, state.Position);
  // Needed even when the position did not move: 50 is half of 0 to 100 but a quarter of 0 to 200.
  Repaint(window);
  return old;
}

LRESULT StepIt(HWND window) {
  TProgressState& state = State(window);
  int next = state.Position + state.Step;
  // Passing the end carries the excess over to the start: in 0 to 100 with step 10, position 95
  // becomes 105 and then 5. Landing exactly on High does not wrap.
  if (next > state.High) next = state.Low + (next - state.High);
  return SetPosition(window, next);
}

// The colour is a reference to a field of the window's state, so the assignment takes effect at
// the next paint.
LRESULT SetColour(HWND window, COLORREF& colour, LPARAM value) {
  COLORREF old = colour;
  colour = static_cast<COLORREF>(value);
  Repaint(window);
  return static_cast<LRESULT>(old);
}

LRESULT ProgressMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TProgressState& state = State(window);
  switch (message) {
    case PBM_SETRANGE:
      return SetRange(window, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
    case PBM_SETRANGE32: return SetRange(window, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: return wParam ? state.Low : state.High;
    case PBM_SETPOS: return SetPosition(window, static_cast<int>(wParam));
    case PBM_DELTAPOS: return SetPosition(window, state.Position + static_cast<int>(wParam));
    case PBM_GETPOS: return state.Position;
    case PBM_SETSTEP: return std::exchange(state.Step, static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt(window);
    case PBM_SETBARCOLOR: return SetColour(window, state.Bar, lParam);
    // ProgressProc lets just this one message through besides those with a case above, so a newly
    // admitted message needs its own case or it would set the background colour.
    default: return SetColour(window, state.Back, lParam);  // PBM_SETBKCOLOR
  }
}

const TRawClass kClass{[]() -> TRawState* { return new TProgressState; }, &Paint};

LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RawCommonMessage(kClass, window, message, wParam, lParam, result)) return result;
  // PBM_SETBKCOLOR lies outside the run of the other messages and is tested by itself.
  if ((message >= PBM_SETRANGE && message <= PBM_SETBARCOLOR) || message == PBM_SETBKCOLOR)
    return ProgressMessage(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void RegisterRawProgressClass() { RegisterRawClass(kProgressClass, &ProgressProc); }
