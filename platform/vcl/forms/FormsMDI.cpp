// The MDI client window: it holds the frame's fsMDIChild forms, activates,
// maximises, tiles and cascades them, and lists them in the window menu.
#include "platform/vcl/forms/FormsMDI.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Conversions.h"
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
    if (!shown.empty()) Activate(shown.front());
  }
  RefreshMenu();
  if (FFrame.FMenuBar) FFrame.FMenuBar->Invalidate();
}

// The new child comes to the front; a maximised child hands its state over, as
// the desktop's MDI does. Both children hear WM_MDIACTIVATE (old, new).
void TMDIFrame::Activate(TCustomForm* child) {
  if (!child || child == FActive || !child->HandleAllocated()) return;
  TCustomForm* old = FActive;
  FActive = child;
  std::erase(FOrder, child);
  FOrder.insert(FOrder.begin(), child);
  if (old && old->FWindowState == wsMaximized) {
    SetState(*old, wsNormal);
    SetState(*child, wsMaximized);
  }
  BringToTop(*child);
  HWND oldWindow = old && old->HandleAllocated() ? old->Handle() : nullptr;
  const auto oldParam = reinterpret_cast<WPARAM>(oldWindow);
  const auto newParam = reinterpret_cast<LPARAM>(child->Handle());
  // The old child's OnDeactivate may free the new one.
  TGuard<TCustomForm> alive(child);
  if (oldWindow) SendMessage(oldWindow, WM_MDIACTIVATE, oldParam, newParam);
  if (alive) SendMessage(child->Handle(), WM_MDIACTIVATE, oldParam, newParam);
  RefreshMenu();
  if (FFrame.FMenuBar) FFrame.FMenuBar->Invalidate();
}

void TMDIFrame::SetState(TCustomForm& child, TWindowState state) {
  if (child.FWindowState == state) return;
  if (child.FWindowState == wsNormal) child.FMDIRestore = child.BoundsRect();
  child.FWindowState = state;
  if (!child.HandleAllocated() || !child.Visible()) return;
  Place(child);
  if (state == wsMaximized) Activate(&child);
  if (state == wsMinimized) ArrangeIcons();
  if (FFrame.FMenuBar) FFrame.FMenuBar->Invalidate();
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
  Activate(target);
  std::erase(FOrder, current);
  FOrder.push_back(current);
  SetWindowPos(current->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Each window a caption lower and to the right, the active one last and on top.
void TMDIFrame::Cascade() {
  if (FActive && FActive->FWindowState == wsMaximized) SetState(*FActive, wsNormal);
  std::vector<TCustomForm*> shown = Shown(false);
  std::reverse(shown.begin(), shown.end());
  const TRect area = ClientArea();
  const int step = CaptionY() + FrameY();
  const int count = static_cast<int>(shown.size());
  const int width = std::max(area.Width() - step * (count - 1), area.Width() / 2);
  const int height = std::max(area.Height() - step * (count - 1), area.Height() / 2);
  for (int i = 0; i < count; ++i) {
    shown[static_cast<size_t>(i)]->SetBounds(area.Left + i * step, area.Top + i * step, width, height);
    BringToTop(*shown[static_cast<size_t>(i)]);
  }
}

// A grid: MDITILE_HORIZONTAL stacks wide windows in columns of rows, vertical
// puts tall ones side by side in rows; the row of minimised children stays free.
void TMDIFrame::Tile(WPARAM how) {
  if (FActive && FActive->FWindowState == wsMaximized) SetState(*FActive, wsNormal);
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
  size_t next = 0;
  for (int line = 0; line < lines; ++line) {
    const int inLine = count / lines + (line >= lines - count % lines ? 1 : 0);
    for (int i = 0; i < inLine; ++i) {
      const int a0 = across * line / lines, a1 = across * (line + 1) / lines;
      const int b0 = along * i / inLine, b1 = along * (i + 1) / inLine;
      TCustomForm& child = *shown[next++];
      if (horizontal) child.SetBounds(area.Left + a0, area.Top + b0, a1 - a0, b1 - b0);
      else child.SetBounds(area.Left + b0, area.Top + a0, b1 - b0, a1 - a0);
    }
  }
}

// Minimised children in a row along the bottom of the client window, in the order they came.
void TMDIFrame::ArrangeIcons() {
  const TRect area = ClientArea();
  const int perRow = std::max(1, area.Width() / kIconWidth);
  int index = 0;
  for (TCustomForm* child : FChildren) {
    if (child->FWindowState != wsMinimized || !child->Visible() || !child->HandleAllocated()) continue;
    child->SetBounds(area.Left + (index % perRow) * kIconWidth, area.Bottom - (index / perRow + 1) * IconHeight(),
                     kIconWidth, IconHeight());
    ++index;
  }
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
      if (child->FWindowState == wsMinimized) SetState(*child, wsNormal);
      Activate(child);
    };
    FListItems.push_back(item);
    menu->Add(item);
  }
}
