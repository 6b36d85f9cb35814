#include "toolbars/toolbar/VadCustomToolBar.h"

#include <cmath>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/win/Messages.h"
#include "toolbars/base/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarControl.h"

namespace vad_toolbar {

TVadCustomToolBar::TVadCustomToolBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FVTBControls(std::make_unique<TDbgList>()),
      FRUControls(std::make_unique<TDbgList>()),
      FLUHidedControls(std::make_unique<TDbgList>()),
      FSeqControlList(std::make_unique<TDbgList>()) {
  TControlStyle Style = ControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls).Exclude(csOpaque));
  SetBounds(Left(), Top(), Width(), 26);
  FCaptionHeight = static_cast<int>(std::nearbyint(16.0 * GetDPIScale(nullptr)));
}

TVadCustomToolBar::~TVadCustomToolBar() = default;

const IVadToolBarHost* TVadCustomToolBar::Host() const { return dynamic_cast<const IVadToolBarHost*>(Parent()); }

bool TVadCustomToolBar::OnRibbonPage() const {
  const IVadToolBarHost* H = Host();
  return H && H->ToolBarHostKind() == hkRibbonPage;
}

bool TVadCustomToolBar::InCompactWindow() const {
  const IVadToolBarHost* H = Host();
  return H && H->ToolBarHostKind() == hkCompactWindow;
}

void TVadCustomToolBar::SetCaptionHeight(int Value) {
  if (Value == FCaptionHeight) return;
  FCaptionHeight = Value;
  if (FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::SetShowCaption(bool Value) {
  if (Value == FShowCaption) return;
  FShowCaption = Value;
  PositionControls(true);
  Invalidate();
}

void TVadCustomToolBar::SetCaptionPosition(TCaptionPosition Value) {
  if (Value == FCaptionPosition) return;
  FCaptionPosition = Value;
  if (FShowCaption) PositionControls(false);
  Invalidate();
}

void TVadCustomToolBar::WndProc(TMessage& Message) {
  Inherited::WndProc(Message);
  if (Message.Msg == CM_CONTROLCHANGE) CMControlChange(Message);
}

void TVadCustomToolBar::CMControlChange(TMessage& Message) {
  if (FInternalControlUpdation) return;
  auto* Control = reinterpret_cast<TControl*>(Message.WParam);
  if (Message.LParam) ControlInserted(Control);
  else ControlRemoved(Control);
}

void RegisterToolBarClasses() { RegisterClasses<TVadToolBar>(); }

}  // namespace vad_toolbar

using vad_toolbar::TVadCustomToolBar;
using vad_toolbar::TVadToolBar;

KES_PUBLISHED_CPP(TVadCustomToolBar) {}

KES_PUBLISHED_CPP(TVadToolBar) {
  using T = TVadToolBar;
  b.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(false);
  b.Property(u"CaptionPosition", &T::CaptionPosition, &T::SetCaptionPosition).Default(vad_toolbar::cpTop);
}
