// Floating a toolbar in a window of its own, closing it, and the timer that
// hides the window while the form it came from is hidden.
#include <cstdint>
#include <utility>

#include "platform/classes/Filer.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

constexpr UINT_PTR kFloatingTimer = 500;
constexpr UINT kFloatingTimerInterval = 40;

}  // namespace

void StyleFloatingWindow(TFloatingWindow& window, TCustomVadToolBarStyler& styler) {
  window.SetBorderWidth(styler.FloatingWindowBorderWidth());
  window.SetBorderColor(styler.FloatingWindowBorderColor());
  const TColor to = styler.Color()->ColorTo();
  window.SetColor(to == clNone ? styler.Color()->Color() : to);
  window.Invalidate();
}

void TVadCustomToolBar::CreateFloatingWindow(int x, int y, bool usePoint) {
  if (OnRibbonPage() || InCompactWindow() || FData->FFloatingWindow || FData->FToolBarState == tsFloating) return;
  // Taken before the toolbar leaves: a toolbar never docked floats from its own form.
  FData->FParentForm = GetToolBarForm();
  auto* window = new TFloatingWindow(FData->FOwner);
  window->SetBorderStyle(bsNone);
  window->SetFormStyle(fsStayOnTop);
  window->SetPosition(poDesigned);
  StyleFloatingWindow(*window, *FData->FCurrentToolBarStyler);
  POINT at{x, y};
  if (!usePoint) GetCursorPos(at);
  FData->FFloatingWindow = window;
  window->FreeNotification(this);
  if (FData->FParentForm) FData->FParentForm->FreeNotification(this);
  FData->FSizeAtDock = GetSizeAtDock(true);
  RestoreHiddenControls();
  const TGuard<TVadCustomToolBar> self(this);
  SetParent(window);
  // OnUnDocked may have freed the toolbar or put it elsewhere, which freed the window.
  if (!self || FData->FFloatingWindow != window || Parent() != window) return;
  window->SetVadCustomToolBar(this);
  window->SetWindowSize();
  window->SetBounds(at.x, at.y, window->Width(), window->Height());
  // A toolbar closed (read so from a text) floats with its window closed: the window comes back
  // with its form only once the toolbar shows.
  if ((FData->FParentForm && !FData->FParentForm->Visible()) || window->Visible() || !Visible()) {
    window->Hide();
    FData->FAutoHiding = Visible();
  } else {
    window->Show();
  }
  FData->FTimerID = SetTimer(Handle(), kFloatingTimer, kFloatingTimerInterval, nullptr);
}

void TVadCustomToolBar::SetToolBarFloating(TPoint point) {
  if (FData->FToolBarState == tsFloating || FData->FFloatingWindow) {
    if (FData->FFloatingWindow)
      FData->FFloatingWindow->SetBounds(point.X, point.Y, FData->FFloatingWindow->Width(),
                                        FData->FFloatingWindow->Height());
    return;
  }
  CreateFloatingWindow(point.X, point.Y, true);
}

void TVadCustomToolBar::CloseFloating() {
  if (FData->FToolBarState != tsFloating) return;
  if (FData->FAutoDockOnClose && FData->FLastDockControl) {
    const TGuard<TVadCustomToolBar> self(this);
    TWinControl* dock = FData->FLastDockControl;
    SetParent(dock);
    if (self && Parent() == dock) FreeFloatingWindow(*this, *FData);
    return;
  }
  if (FData->FFloatingWindow) FData->FFloatingWindow->Hide();
  SetVisible(false);
  Fire(OnClose, this);
}

// The window goes once the message being handled is done: it may be the
// window whose message is running.
void FreeFloatingWindow(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FTimerID && toolBar.HandleAllocated()) KillTimer(toolBar.Handle(), f.FTimerID);
  f.FTimerID = 0;
  f.FAutoHiding = false;
  if (!f.FFloatingWindow) return;
  TFloatingWindow* window = f.FFloatingWindow;
  f.FFloatingWindow = nullptr;
  window->RemoveFreeNotification(&toolBar);
  window->SetVadCustomToolBar(nullptr);
  window->Hide();
  window->Release();
}

// The window shows and hides with its toolbar; a shown one follows its form again.
void FloatingVisibilityChanged(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FToolBarState != tsFloating || !f.FFloatingWindow) return;
  f.FAutoHiding = toolBar.Visible();
  f.FFloatingWindow->SetVisible(toolBar.Visible());
}

void FloatingTimer(TVadCustomToolBar& toolBar, TToolBarFields& f, const TMessage& message) {
  if (message.Msg == WM_DESTROY) {
    if (f.FTimerID) KillTimer(toolBar.Handle(), f.FTimerID);
    f.FTimerID = 0;
    return;
  }
  if (message.Msg != WM_TIMER || message.WParam != kFloatingTimer || !f.FParentForm || !f.FFloatingWindow) return;
  if (!f.FParentForm->Visible() && f.FFloatingWindow->Visible()) {
    f.FFloatingWindow->Hide();
    f.FAutoHiding = true;
  } else if (f.FParentForm->Visible() && !f.FFloatingWindow->Visible() && f.FAutoHiding) {
    f.FAutoHiding = false;
    f.FFloatingWindow->Show();
  }
}

namespace {

// A toolbar floating that no dock panel writes is its owner's to write, as a component standing
// on no control: its window is no part of any text.
bool FloatsWithoutDock(const TToolBarFields& f) {
  return f.FToolBarState == tsFloating && f.FFloatingWindow && !f.FLastDock;
}

}  // namespace

TComponent* TVadCustomToolBar::GetParentComponent() const {
  return FloatsWithoutDock(*FData) ? nullptr : Inherited::GetParentComponent();
}

namespace {

int64_t ReadInt32(TReader& reader) {
  const int64_t value = reader.ReadInteger();
  if (value < INT32_MIN || value > INT32_MAX) throw EReadError(u"Invalid property value");
  return value;
}

}  // namespace

// Where its window stands and in how many rows, so the toolbar read back floats there again as
// it floated, whether written by its dock panel or by its owner.
void TVadCustomToolBar::DefineProperties(TFiler& filer) {
  Inherited::DefineProperties(filer);
  const bool floats = FData->FToolBarState == tsFloating && FData->FFloatingWindow;
  const auto readPlace = [this](TReader& reader, LONG TPoint::*axis) {
    const int64_t value = ReadInt32(reader);
    TPoint place = FData->FStreamedFloatingPlace.value_or(TPoint(0, 0));
    place.*axis = static_cast<LONG>(value);
    FData->FStreamedFloatingPlace = place;
  };
  filer.DefineProperty(
      u"FloatingLeft", [readPlace](TReader& reader) { readPlace(reader, &TPoint::X); },
      [this](TWriter& writer) { writer.WriteInteger(FData->FFloatingWindow->Left()); }, floats);
  filer.DefineProperty(
      u"FloatingTop", [readPlace](TReader& reader) { readPlace(reader, &TPoint::Y); },
      [this](TWriter& writer) { writer.WriteInteger(FData->FFloatingWindow->Top()); }, floats);
  filer.DefineProperty(
      u"FloatingRows", [this](TReader& reader) { FData->FStreamedFloatingRows = static_cast<int>(ReadInt32(reader)); },
      [this](TWriter& writer) { writer.WriteInteger(FData->FFloatingRows); }, floats && FData->FFloatingRows != 1);
}

void FloatAsRead(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const int rows = std::exchange(f.FStreamedFloatingRows, 1);
  if (!f.FStreamedFloatingPlace) return;
  const TPoint place = *std::exchange(f.FStreamedFloatingPlace, std::nullopt);
  // One read into the panel it floated from leaves the panel as a layout store read does.
  toolBar.SetToolBarFloating(place);
  // Rows are counted over the controls, read only now.
  toolBar.SetFloatingRows(rows);
}

}  // namespace vad_toolbar
