/*
 * Holds toolbar controls as its own children while tying them to a separate toolbar, so that the
 * toolbar's styler and key handling reach them. SetVadToolBar relinks the children and binds their
 * keys; ReadState calls it during loading, and Loaded then hands the styler's looks to the
 * buttons. Controls inserted later arrive through WndProc, which passes them to ControlInserted.
 * FitChildren follows each alignment pass and accepted margin change and pushes children back
 * inside the margins.
 */
#include "toolbars/ribbon/VadToolBarContainer.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadToolBarContainer::TVadToolBarContainer(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColor(std::make_unique<TGradientBackground>()),
      FOfficeHint(std::make_unique<TVadHintInfo>()) {
  // Dropping csOpaque marks the container as not covering its whole area, which fits Paint, where
  // the parent shows through. Double buffering keeps the several painting passes from flickering.
  TControlStyle Style = ControlStyle();
  Style.Include(csAcceptsControls);
  Style.Exclude(csOpaque);
  SetControlStyle(Style);
  SetDoubleBuffered(true);
  FColor->OnChange = [this](TPersistent*) {
    // The qualified call reaches the inherited colour setter; the class's own SetColor takes a
    // TGradientBackground instead.
    TControl::SetColor(FColor->Color());
    Invalidate();
  };
}

TVadToolBarContainer::~TVadToolBarContainer() = default;

// The order of steps matters. LinkChildren needs the old toolbar to unregister the children from,
// so it runs before the field changes, while BindKeys does nothing until the field holds the new
// toolbar. Null is accepted and just unlinks.
void TVadToolBarContainer::SetVadToolBar(TVadCustomToolBar* Value) {
  if (Value == FVadToolBar) return;
  if (FVadToolBar) FVadToolBar->RemoveFreeNotification(this);
  LinkChildren(FVadToolBar, Value);
  FVadToolBar = Value;
  // The container does not own the toolbar. This request makes Notification run when the toolbar
  // is freed first, so that the pointer can be cleared.
  if (Value) Value->FreeNotification(this);
  for (int I = 0; I < ControlCount(); ++I) BindKeys(Controls(I));
  Invalidate();
}

// The toolbar controls stay children of the container: they are only linked
// to the toolbar, as setting their toolbar would move them onto it.
void TVadToolBarContainer::LinkChildren(TVadCustomToolBar* Old, TVadCustomToolBar* New) {
  for (int I = 0; I < ControlCount(); ++I) {
    auto* Control = dynamic_cast<TVadCustomToolBarControl*>(Controls(I));
    if (!Control) continue;
    // On the first link Old is still null and is passed on as such; only New is tested.
    Control->UnregisteredFrom(Old);
    if (New) Control->RegisteredWith(New);
  }
}

void TVadToolBarContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FVadToolBar) {
    LinkChildren(FVadToolBar, nullptr);
    FVadToolBar = nullptr;
  }
}

// Keys typed in a glow button go to the toolbar, which moves between its
// buttons; without a toolbar the button keeps its own handling. The handler
// finds the toolbar through the button's container at each key, so a button
// moved away or a freed toolbar is never reached.
void TVadToolBarContainer::BindKeys(TControl* Control) {
  auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Control);
  if (!Glow || !FVadToolBar) return;
  // The lambda captures nothing, so it holds no pointer that could outlive the container or the
  // toolbar.
  Glow->OnInternalKeyDown = [](TPersistent* Sender, WORD& Key, TShiftState) {
    auto* Container = dynamic_cast<TVadToolBarContainer*>(static_cast<TControl*>(Sender)->Parent());
    if (Container && Container->VadToolBar()) Container->VadToolBar()->Perform(WM_KEYDOWN, Key, 0);
  };
}

#define KES_CONTAINER_SETTER(Type, Name)          \
  void TVadToolBarContainer::Set##Name(Type Value) { \
    F##Name = Value;                              \
    Invalidate();                                 \
  }
// These setters do not compare with the old value, so assigning an equal one still repaints.
KES_CONTAINER_SETTER(bool, ParentStyler)
KES_CONTAINER_SETTER(bool, Line3D)
KES_CONTAINER_SETTER(const String&, Caption)
KES_CONTAINER_SETTER(TColor, LineColor)
#undef KES_CONTAINER_SETTER

void TVadToolBarContainer::SetColor(TGradientBackground* Value) {
  // The settings are copied into the container's own object and Value stays with the caller. It is
  // dereferenced, so it must not be null.
  FColor->Assign(*Value);
  Invalidate();
}

void TVadToolBarContainer::SetMargins(int Value) {
  // Accepts 0 to 14. Anything else is ignored without an error: after 4, setting 15 leaves 4.
  if (Value == FMargins || Value < 0 || Value >= 15) return;
  FMargins = Value;
  FitChildren();
}

void TVadToolBarContainer::ReadState(TReader& Reader) {
  TCustomControl::ReadState(Reader);
  // With any other kind of parent the present toolbar link stays as it is.
  if (auto* ToolBar = dynamic_cast<TVadToolBar*>(Reader.Parent())) SetVadToolBar(ToolBar);
}

void TVadToolBarContainer::Loaded() {
  TCustomControl::Loaded();
  ApplyStylerToButtons();
  Invalidate();
}

void TVadToolBarContainer::ApplyStylerToButtons() {
  TCustomVadToolBarStyler* S = FVadToolBar ? FVadToolBar->CurrentToolBarStyler() : nullptr;
  if (!S) return;
  // A styler set to tsCustom has no named style to pass on, so children then get only the glow
  // appearance.
  const bool Styled = dynamic_cast<IVadStyle*>(S) && S->VadStyle() != tsCustom;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* Child = Controls(I);
    if (auto* Glow = dynamic_cast<TVadGlowButton*>(Child)) Glow->SetAppearance(S->GlowButtonAppearance());
    if (auto* Style = dynamic_cast<IVadStyle*>(Child); Style && Styled) Style->SetComponentStyle(S->VadStyle());
  }
}

void TVadToolBarContainer::WndProc(TMessage& Message) {
  TCustomControl::WndProc(Message);
  // A nonzero LParam means the control in WParam is being inserted, zero that it is being removed.
  // The base class handles the message first.
  if (Message.Msg == CM_CONTROLCHANGE && Message.LParam)
    ControlInserted(reinterpret_cast<TControl*>(Message.WParam));
}

void TVadToolBarContainer::ControlInserted(TControl* Control) {
  BindKeys(Control);
  // Placement is a help for the designer only; at run time a new control keeps the position it was
  // given.
  if (!ComponentState().Contains(csDesigning)) return;
  int Right = 0;
  for (int I = 0; I < ControlCount(); ++I)
    if (TControl* Other = Controls(I); Other != Control) Right = std::max(Right, Other->Left() + Other->Width());
  // The new control goes after the rightmost sibling: with siblings ending at 40 and 65 in a
  // container 200 wide, it gets Left 65. An empty container or a full row leaves it where it is.
  if (Right > 0 && Right < Width()) Control->SetLeft(Right);
}

void TVadToolBarContainer::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Rect = TRect(Rect.Left + FMargins, Rect.Top + FMargins, Rect.Right - FMargins, Rect.Bottom - FMargins);
}

void TVadToolBarContainer::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomControl::AlignControls(AControl, Rect);
  FitChildren();
}

void TVadToolBarContainer::FitChildren() {
  // SetBounds below can start another alignment, which comes back here through AlignControls. The
  // flag ends that recursion.
  if (FInternalUpdating) return;
  FInternalUpdating = true;
  const int M = FMargins;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    int L = std::max(C->Left(), M);
    int T = std::max(C->Top(), M);
    // The right and bottom limits are applied last and therefore win. With width 100 and margin 5,
    // a child 30 wide at 80 moves to 65, while one 110 wide ends at -15, beyond the left margin.
    if (L + C->Width() > Width() - M) L = Width() - C->Width() - M;
    if (T + C->Height() > Height() - M) T = Height() - C->Height() - M;
    if (L != C->Left() || T != C->Top()) C->SetBounds(L, T, C->Width(), C->Height());
  }
  FInternalUpdating = false;
}

void TVadToolBarContainer::WMEraseBkgnd(TMessage& Message) {
  Message.Result = 1;
  TCustomControl::WMEraseBkgnd(Message);
}

void TVadToolBarContainer::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  Invalidate();
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadToolBarContainer) {
  using T = TVadToolBarContainer;
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  b.Property(u"LineColor", &T::LineColor, &T::SetLineColor).AsNamedInteger(ColorTypeInfo()).Default(clBtnShadow);
  b.Property(u"Line3D", &T::Line3D, &T::SetLine3D).Default(true);
  b.Property(u"ParentStyler", &T::ParentStyler, &T::SetParentStyler).Default(true);
  b.Property(u"Margins", &T::Margins, &T::SetMargins).Default(0);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
}
