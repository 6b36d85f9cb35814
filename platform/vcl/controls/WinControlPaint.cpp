// Painting of windowed controls and their non-windowed children.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ChildWalk.h"
#include "platform/vcl/controls/ControlsInternal.h"

namespace {

void MoveWindowOrg(HDC dc, int dx, int dy) {
  POINT origin;
  GetWindowOrgEx(dc, &origin);
  SetWindowOrgEx(dc, origin.x - dx, origin.y - dy, nullptr);
}

// Paints into a memory context and copies the result in one block.
template <class PaintFn>
void PaintBuffered(HDC target, int width, int height, PaintFn paint) {
  HDC memory = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1, width), std::max(1, height));
  HGDIOBJ old = SelectObject(memory, AsObject(bitmap));
  paint(memory);
  BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(AsObject(bitmap));
  DeleteDC(memory);
}

// Leaves out of dc's clip what the opaque children cover; true when they cover it all.
bool OpaqueChildrenCover(HDC dc, const std::vector<TControl*>& children) {
  for (const TControl* child : children) {
    if (!child->Visible() || !child->ControlStyle().Contains(csOpaque)) continue;
    if (ExcludeClipRect(dc, child->Left(), child->Top(), child->Left() + child->Width(),
                        child->Top() + child->Height()) == NULLREGION)
      return true;
  }
  return false;
}

}  // namespace

void TWinControl::WMPaint(TMessage& message) {
  if (!FDoubleBuffered || message.WParam != 0) {
    PaintHandler(message);
    return;
  }
  // A painting handler may free this control: the paint is ended on the window it began on.
  const HWND window = Handle();
  const TGuard<TWinControl> self(this);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  PaintBuffered(dc, FWidth, FHeight, [&](HDC memory) {
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), reinterpret_cast<LPARAM>(memory));
    message.WParam = reinterpret_cast<WPARAM>(memory);
    if (self) PaintHandler(message);
    message.WParam = 0;
  });
  EndPaint(window, &paint);
}

void TWinControl::PaintHandler(TMessage& message) {
  const bool ownPaint = message.WParam == 0;
  // A painting handler (this control's or a child's) may free this control: the paint is
  // ended on the window it began on, and no child is painted once it is gone.
  const HWND window = ownPaint ? Handle() : nullptr;
  const TGuard<TWinControl> self(this);
  PAINTSTRUCT paint;
  HDC dc = ownPaint ? BeginPaint(window, &paint) : reinterpret_cast<HDC>(message.WParam);
  int saved = SaveDC(dc);
  if (!OpaqueChildrenCover(dc, FControls)) PaintWindow(dc);
  RestoreDC(dc, saved);
  if (self) PaintControls(dc, nullptr);
  if (ownPaint) EndPaint(window, &paint);
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(message);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
  auto start = FControls.begin();
  if (first) {
    auto found = std::find(FControls.begin(), FControls.end(), first);
    if (found != FControls.end()) start = found;
  }
  // A child's OnPaint may free a sibling, this control or the child.
  ForEachChildLeft(this, std::vector<TControl*>(start, FControls.end()), [dc](TControl* child) {
    if (!child->Visible()) return;
    RECT area = child->BoundsRect();
    if (!RectVisible(dc, &area)) return;
    int saved = SaveDC(dc);
    MoveWindowOrg(dc, child->Left(), child->Top());
    IntersectClipRect(dc, 0, 0, child->Width(), child->Height());
    child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  });
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
  FControlState.Include(csPaintCopy);
  int saved = SaveDC(dc);
  MoveWindowOrg(dc, x, y);
  IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  // A painting handler may free a child or this control.
  TGuard<TWinControl> self(this);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (self) Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  if (self)
    ForEachChildLeft(this, FWinControls, [dc](TWinControl* child) {
      if (child->Visible()) child->PaintTo(dc, child->Left(), child->Top());
    });
  RestoreDC(dc, saved);
  if (self) FControlState.Exclude(csPaintCopy);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  RECT area = ClientRect();
  FillRect(dc, &area, brush);
  DeleteObject(AsObject(brush));
  message.Result = 1;
}

// ---- TGraphicControl and TCustomControl ----

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& message) {
  if (message.Msg != WM_PAINT) {
    TControl::Dispatch(message);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (!dc || ComponentState().Contains(csDestroying)) return;
  PaintThroughCanvas(*this, *FCanvas, dc, *Font(), [this] { Paint(); });
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void PaintThroughCanvas(const TComponent& owner, TCanvas& canvas, HDC dc, const TFont& font,
                        const std::function<void()>& paint) {
  canvas.Lock();
  // A painting handler may free the owner, and its canvas with it.
  TScopeExit release([&canvas, left = TGuard<const TComponent>(&owner)] {
    if (!left) return;
    canvas.SetHandle(nullptr);
    canvas.Unlock();
  });
  canvas.SetHandle(dc);
  canvas.Font()->Assign(font);
  paint();
}

void TCustomControl::PaintWindow(HDC dc) {
  PaintThroughCanvas(*this, *FCanvas, dc, *Font(), [this] { Paint(); });
}
