// The MDI client window: it holds the frame's fsMDIChild forms, activates,
// maximises, tiles and cascades them, and lists them in the window menu.
#include "platform/vcl/forms/FormsMDI.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Window.h"

namespace {

constexpr size_t kListedChildren = 9;

int FrameX() { return GetSystemMetrics(SM_CXFRAME); }
int FrameY() { return GetSystemMetrics(SM_CYFRAME); }
int CaptionY() { return GetSystemMetrics(SM_CYCAPTION); }
int IconHeight() { return CaptionY() + 2 * FrameY(); }
constexpr int kIconWidth = 160;

void BringToTop(TCustomForm& child) {
  SetWindowPos(child.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void TMDIClient::WMSize(TMessage& message) {
  TWinControl::WMSize(message);
  FFrame.FitMaximised();
}

TMDIFrame::TMDIFrame(TCustomForm& frame) : FFrame(frame), FClient(std::make_unique<TMDIClient>(*this)) {
  FClient->SetAlign(alClient);
  FClient->SetParent(&frame);
}

TMDIFrame::~TMDIFrame() {
  for (TCustomForm* child : FChildren) {
    child->FMDIFrameForm = nullptr;
    if (child->HandleAllocated()) child->DestroyHandle();
  }
}

TCustomForm* TMDIFrame::FormOf(HWND window) const {
  for (TCustomForm* child : FChildren)
    if (child->HandleAllocated() && child->Handle() == window) return child;
  return nullptr;
}

std::vector<TCustomForm*> TMDIFrame::Shown(bool withMinimised) const {
  std::vector<TCustomForm*> shown;
  for (TCustomForm* child : FOrder)
    if (child->Visible() && child->HandleAllocated() && (withMinimised || child->FWindowState != wsMinimized))
      shown.push_back(child);
  return shown;
}

TRect TMDIFrame::ClientArea() const { return FClient->ClientRect(); }

bool TMDIFrame::Handle(TMessage& message) {
  TCustomForm* named = FormOf(reinterpret_cast<HWND>(message.WParam));
  switch (message.Msg) {
    case WM_MDIACTIVATE: Activate(named); return true;
    case WM_MDIGETACTIVE:
      if (message.LParam) *reinterpret_cast<BOOL*>(message.LParam) = FActive && FActive->FWindowState == wsMaximized;
      message.Result = FActive ? reinterpret_cast<LRESULT>(FActive->Handle()) : 0;
      return true;
    case WM_MDINEXT: Next(named, message.LParam != 0); return true;
    case WM_MDIMAXIMIZE:
      if (named) SetState(*named, wsMaximized);
      return true;
    case WM_MDIRESTORE:
      if (named) SetState(*named, wsNormal);
      return true;
    case WM_MDICASCADE: Cascade(); return true;
    case WM_MDITILE: Tile(message.WParam); return true;
    case WM_MDIICONARRANGE: ArrangeIcons(); return true;
    case WM_MDIREFRESHMENU: ListChildren(); return true;
    default: return false;
  }
}

void TMDIFrame::Add(TCustomForm& child) {
  FChildren.push_back(&child);
  FOrder.push_back(&child);
}

void TMDIFrame::Remove(TCustomForm& child) {
  std::erase(FChildren, &child);
  std::erase(FOrder, &child);
  if (FActive == &child) {
    FActive = nullptr;
    const std::vector<TCustomForm*> shown = Shown(true);
    TGuard<TCustomForm> frame(&FFrame);
    if (!shown.empty()) Activate(shown.front());
    if (!frame) return;
  }
  RefreshMenu();
  if (FFrame.FMenuBar) FFrame.FMenuBar->Invalidate();
}

// The new child comes to the front; a maximised child hands its state over, as
// the desktop's MDI does. Both children hear WM_MDIACTIVATE (old, new). The
// children's handlers (OnResize, OnDeactivate) may free either child or the frame,
// or activate another child: what they chose stays.
void TMDIFrame::Activate(TCustomForm* child) {
  if (!child || child == FActive || !child->HandleAllocated()) return;
  TGuard<TCustomForm> frame(&FFrame);
  TGuard<TCustomForm> alive(child);
  TGuard<TCustomForm> old(FActive);
  FActive = child;
  std::erase(FOrder, child);
  FOrder.insert(FOrder.begin(), child);
  const auto still = [&] { return frame && alive && FActive == child; };
  if (old && old->FWindowState == wsMaximized) {
    SetState(*old.Get(), wsNormal);
    if (!still()) return;
    SetState(*child, wsMaximized);
    if (!still()) return;
  }
  BringToTop(*child);
  HWND oldWindow = old && old->HandleAllocated() ? old->Handle() : nullptr;
  const auto oldParam = reinterpret_cast<WPARAM>(oldWindow);
  const auto newParam = reinterpret_cast<LPARAM>(child->Handle());
  if (oldWindow) SendMessage(oldWindow, WM_MDIACTIVATE, oldParam, newParam);
  if (still()) SendMessage(child->Handle(), WM_MDIACTIVATE, oldParam, newParam);
  if (!frame) return;
  RefreshMenu();
  if (frame && FFrame.FMenuBar) FFrame.FMenuBar->Invalidate();
}

// The child's OnResize may free it or the frame, or set another state.
void TMDIFrame::SetState(TCustomForm& child, TWindowState state) {
  if (child.FWindowState == state) return;
  if (child.FWindowState == wsNormal) child.FMDIRestore = child.BoundsRect();
  child.FWindowState = state;
  if (!child.HandleAllocated() || !child.Visible()) return;
  TGuard<TCustomForm> frame(&FFrame);
  TGuard<TCustomForm> alive(&child);
  Place(child);
  if (!frame || !alive || child.FWindowState != state) return;
  if (state == wsMaximized) Activate(&child);
  if (!frame) return;
  if (state == wsMinimized) ArrangeIcons();
  if (frame && FFrame.FMenuBar) FFrame.FMenuBar->Invalidate();
}

// A maximised child's frame lies outside the client window, so its client area fills it.
void TMDIFrame::Place(TCustomForm& child) {
  const TRect area = ClientArea();
  switch (child.FWindowState) {
    case wsMaximized:
      child.SetBounds(area.Left - FrameX(), area.Top - FrameY() - CaptionY(), area.Width() + 2 * FrameX(),
                      area.Height() + 2 * FrameY() + CaptionY());
      break;
    case wsNormal: child.SetBoundsRect(child.FMDIRestore); break;
    case wsMinimized: break;
  }
}

void TMDIFrame::FitMaximised() {
  if (FActive && FActive->FWindowState == wsMaximized) Place(*FActive);
}

// Next: the child behind the active one comes forward and the active one goes to the back;
// previous: the backmost child comes forward.
void TMDIFrame::Next(TCustomForm* from, bool previous) {
  const std::vector<TCustomForm*> shown = Shown(true);
  TCustomForm* current = from ? from : FActive;
  if (shown.size() < 2 || !current) return;
  if (previous) {
    Activate(shown.back());
    return;
  }
  const auto at = std::find(shown.begin(), shown.end(), current);
  TCustomForm* target = at == shown.end() || at + 1 == shown.end() ? shown.front() : *(at + 1);
  TGuard<TCustomForm> frame(&FFrame);
  TGuard<TCustomForm> sent(current);
  Activate(target);
  if (!frame || !sent) return;
  std::erase(FOrder, current);
  FOrder.push_back(current);
  SetWindowPos(current->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Sets each child's bounds, passing over those a handler freed meanwhile; false once the
// frame is gone. An OnResize may free any child or the frame.
bool TMDIFrame::PlaceEach(const std::vector<TCustomForm*>& children, const std::function<TRect(size_t index)>& place,
                          bool toTop) {
  TGuard<TCustomForm> frame(&FFrame);
  const std::vector<TGuard<TCustomForm>> guarded(children.begin(), children.end());
  for (size_t i = 0; i < guarded.size(); ++i) {
    if (!frame) return false;
    TCustomForm* child = guarded[i].Get();
    if (!child || !child->HandleAllocated()) continue;
    const TRect bounds = place(i);
    child->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    if (toTop && guarded[i] && frame) BringToTop(*child);
  }
  return static_cast<bool>(frame);
}

// The active child leaves its maximised state first; false once that freed the frame.
bool TMDIFrame::RestoreActive() {
  if (!FActive || FActive->FWindowState != wsMaximized) return true;
  TGuard<TCustomForm> frame(&FFrame);
  SetState(*FActive, wsNormal);
  return static_cast<bool>(frame);
}

// Each window a caption lower and to the right, the active one last and on top.
void TMDIFrame::Cascade() {
  if (!RestoreActive()) return;
  std::vector<TCustomForm*> shown = Shown(false);
  std::reverse(shown.begin(), shown.end());
  const TRect area = ClientArea();
  const int step = CaptionY() + FrameY();
  const int count = static_cast<int>(shown.size());
  const int width = std::max(area.Width() - step * (count - 1), area.Width() / 2);
  const int height = std::max(area.Height() - step * (count - 1), area.Height() / 2);
  PlaceEach(
      shown,
      [&](size_t i) {
        const int offset = static_cast<int>(i) * step;
        return Rect(area.Left + offset, area.Top + offset, area.Left + offset + width, area.Top + offset + height);
      },
      true);
}

// A grid: MDITILE_HORIZONTAL stacks wide windows in columns of rows, vertical
// puts tall ones side by side in rows; the row of minimised children stays free.
void TMDIFrame::Tile(WPARAM how) {
  if (!RestoreActive()) return;
  std::vector<TCustomForm*> shown = Shown(false);
  if (how & MDITILE_SKIPDISABLED) std::erase_if(shown, [](TCustomForm* child) { return !child->Enabled(); });
  if (shown.empty()) return;
  TRect area = ClientArea();
  if (Shown(true).size() > Shown(false).size()) area.Bottom -= IconHeight();
  const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  const int count = static_cast<int>(shown.size());
  const int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
  const int across = horizontal ? area.Width() : area.Height();
  const int along = horizontal ? area.Height() : area.Width();
  std::vector<TRect> places;
  for (int line = 0; line < lines; ++line) {
    const int inLine = count / lines + (line >= lines - count % lines ? 1 : 0);
    for (int i = 0; i < inLine; ++i) {
      const int a0 = across * line / lines, a1 = across * (line + 1) / lines;
      const int b0 = along * i / inLine, b1 = along * (i + 1) / inLine;
      places.push_back(horizontal ? Rect(area.Left + a0, area.Top + b0, area.Left + a1, area.Top + b1)
                                  : Rect(area.Left + b0, area.Top + a0, area.Left + b1, area.Top + a1));
    }
  }
  PlaceEach(
      shown, [&](size_t i) { return places[i]; }, false);
}

// Minimised children in a row along the bottom of the client window, in the order they came.
void TMDIFrame::ArrangeIcons() {
  const TRect area = ClientArea();
  const int perRow = std::max(1, area.Width() / kIconWidth);
  std::vector<TCustomForm*> icons;
  for (TCustomForm* child : FChildren)
    if (child->FWindowState == wsMinimized && child->Visible() && child->HandleAllocated()) icons.push_back(child);
  PlaceEach(
      icons,
      [&](size_t i) {
        const int index = static_cast<int>(i);
        const int left = area.Left + (index % perRow) * kIconWidth;
        const int top = area.Bottom - (index / perRow + 1) * IconHeight();
        return Rect(left, top, left + kIconWidth, top + IconHeight());
      },
      false);
}

// The window menu lists the shown children after a line, numbered, the active one checked.
void TMDIFrame::ClearMenu() {
  TMenuItem* menu = FFrame.FWindowMenu;
  for (TMenuItem* item : FListItems)
    if (menu && menu->IndexOf(item) >= 0) menu->Delete(menu->IndexOf(item));
  FListItems.clear();
}

void TMDIFrame::RefreshMenu() {
  if (FClient && FClient->HandleAllocated()) SendMessage(FClient->Handle(), WM_MDIREFRESHMENU, 0, 0);
  else ListChildren();
}

void TMDIFrame::ListChildren() {
  ClearMenu();
  TMenuItem* menu = FFrame.FWindowMenu;
  if (!menu) return;
  std::vector<TCustomForm*> shown;
  for (TCustomForm* child : FChildren)
    if (child->Visible() && child->HandleAllocated()) shown.push_back(child);
  if (shown.empty()) return;
  if (menu->Count() > 0) {
    FListItems.push_back(new TMenuItem(nullptr));
    FListItems.back()->SetCaption(cLineCaption);
    menu->Add(FListItems.back());
  }
  for (size_t i = 0; i < std::min(shown.size(), kListedChildren); ++i) {
    TCustomForm* child = shown[i];
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(u"&" + IntToStr(static_cast<int>(i + 1)) + u" " + child->Caption());
    item->SetChecked(child == FActive);
    item->OnClick = [this, child](TPersistent*) {
      TGuard<TCustomForm> frame(&FFrame);
      TGuard<TCustomForm> alive(child);
      if (child->FWindowState == wsMinimized) SetState(*child, wsNormal);
      if (frame && alive) Activate(child);
    };
    FListItems.push_back(item);
    menu->Add(item);
  }
}
