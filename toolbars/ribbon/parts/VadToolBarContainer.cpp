/*
 * Holds controls inside a toolbar, linking them to that toolbar while they remain children of the
 * container. SetVadToolBar makes the link, either directly or from ReadState, and Notification
 * undoes it when the toolbar is freed. Alignment first sizes the container to its children if
 * AutoSize is on, then pushes the children inside the margins. Both steps share FInternalUpdating,
 * which keeps the alignments they set off from starting them again.
 */
#include "toolbars/ribbon/parts/VadToolBarContainer.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadToolBarContainer::TVadToolBarContainer(TComponent* owner)
    : TCustomControl(owner),
      FColor(std::make_unique<TGradientBackground>()),
      FOfficeHint(std::make_unique<TVadHintInfo>()) {
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  style.Exclude(csOpaque);
  SetControlStyle(style);
  SetDoubleBuffered(true);
  // Only the first gradient colour is passed on as the control's plain colour. The call is
  // qualified because this class's own SetColor takes a gradient record.
  FColor->OnChange = [this](TPersistent*) {
    TControl::SetColor(FColor->Color());
    Invalidate();
  };
}

TVadToolBarContainer::~TVadToolBarContainer() = default;

void TVadToolBarContainer::SetVadToolBar(TVadCustomToolBar* value) {
  if (value == FVadToolBar) return;
  if (FVadToolBar) FVadToolBar->RemoveFreeNotification(this);
  // The children are moved over while FVadToolBar still holds the old toolbar; BindKeys runs after
  // the assignment, since it does nothing without a toolbar.
  LinkChildren(FVadToolBar, value);
  FVadToolBar = value;
  if (value) value->FreeNotification(this);
  for (int i = 0; i < ControlCount(); ++i) BindKeys(Controls(i));
  Invalidate();
}

// The toolbar controls stay children of the container: they are only linked
// to the toolbar, as setting their toolbar would move them onto it.
void TVadToolBarContainer::LinkChildren(TVadCustomToolBar* old, TVadCustomToolBar* theNew) {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* control = dynamic_cast<TVadCustomToolBarControl*>(Controls(i));
    if (!control) continue;
    // The old toolbar is null when the container had none, and is passed on as it is.
    control->UnregisteredFrom(old);
    if (theNew) control->RegisteredWith(theNew);
  }
}

void TVadToolBarContainer::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FVadToolBar) {
    // The pointer is dropped only after the children have left the toolbar, so neither they nor
    // the key handlers reach it once it is gone.
    LinkChildren(FVadToolBar, nullptr);
    FVadToolBar = nullptr;
  }
}

// Keys typed in a glow button go to the toolbar, which moves between its
// buttons; without a toolbar the button keeps its own handling. The handler
// finds the toolbar through the button's container at each key, so a button
// moved away or a freed toolbar is never reached.
void TVadToolBarContainer::BindKeys(TControl* control) {
  auto* glow = dynamic_cast<TVadCustomGlowButton*>(control);
  if (!glow || !FVadToolBar) return;
  glow->OnInternalKeyDown = [](TPersistent* sender, WORD& key, TShiftState) {
    auto* container = dynamic_cast<TVadToolBarContainer*>(static_cast<TControl*>(sender)->Parent());
    if (container && container->VadToolBar()) container->VadToolBar()->Perform(WM_KEYDOWN, key, 0);
  };
}

// These setters store and repaint even when the value is unchanged.
#define KES_CONTAINER_SETTER(Type, Name)             \
  void TVadToolBarContainer::Set##Name(Type value) { \
    F##Name = value;                                 \
    Invalidate();                                    \
  }
KES_CONTAINER_SETTER(bool, ParentStyler)
KES_CONTAINER_SETTER(bool, Line3D)
KES_CONTAINER_SETTER(const String&, Caption)
KES_CONTAINER_SETTER(TColor, LineColor)
#undef KES_CONTAINER_SETTER

void TVadToolBarContainer::SetColor(TGradientBackground* value) {
  FColor->Assign(*value);
  Invalidate();
}

// Accepts 0 to 14 and ignores the rest, so a value of 15 leaves the old margins in place. Children
// that now stand in the margin are moved at once.
void TVadToolBarContainer::SetMargins(int value) {
  if (value == FMargins || value < 0 || value >= 15) return;
  FMargins = value;
  FitChildren();
}

void TVadToolBarContainer::ReadState(TReader& reader) {
  TCustomControl::ReadState(reader);
  // This comes after the inherited call, which reads the children, so that they are already there
  // to be linked.
  if (auto* toolBar = dynamic_cast<TVadToolBar*>(reader.Parent())) SetVadToolBar(toolBar);
}

void TVadToolBarContainer::Loaded() {
  TCustomControl::Loaded();
  ApplyStylerToButtons();
  Invalidate();
}

void TVadToolBarContainer::ApplyStylerToButtons() {
  TCustomVadToolBarStyler* s = FVadToolBar ? FVadToolBar->CurrentToolBarStyler() : nullptr;
  if (!s) return;
  // A styler set to tsCustom has no style to hand down: glow buttons still get its appearance, but
  // SetComponentStyle is not called.
  const bool styled = dynamic_cast<IVadStyle*>(s) && s->VadStyle() != tsCustom;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (auto* glow = dynamic_cast<TVadGlowButton*>(child)) glow->SetAppearance(s->GlowButtonAppearance());
    if (auto* style = dynamic_cast<IVadStyle*>(child); style && styled) style->SetComponentStyle(s->VadStyle());
  }
}

void TVadToolBarContainer::WndProc(TMessage& message) {
  TCustomControl::WndProc(message);
  // A non-zero LParam means the control was inserted, zero that it is being removed.
  if (message.Msg == CM_CONTROLCHANGE && message.LParam) ControlInserted(reinterpret_cast<TControl*>(message.WParam));
}

void TVadToolBarContainer::ControlInserted(TControl* control) {
  BindKeys(control);
  if (!ComponentState().Contains(csDesigning)) return;
  int right = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (TControl* other = Controls(i); other != control) right = std::max(right, other->Left() + other->Width());
  // At design time a new control lands right of the others: with neighbours ending at 40 and 75 in
  // a container 200 wide, its left becomes 75. The first control, or one with no room left, stays
  // where it was put.
  if (right > 0 && right < Width()) control->SetLeft(right);
}

void TVadToolBarContainer::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  rect = TRect(rect.Left + FMargins, rect.Top + FMargins, rect.Right - FMargins, rect.Bottom - FMargins);
}

void TVadToolBarContainer::AlignControls(TControl* control, TRect& rect) {
  // Aligned children must have their places before the container is measured from them, and the
  // clamping needs the final size.
  TCustomControl::AlignControls(control, rect);
  SizeToChildren();
  FitChildren();
}

void TVadToolBarContainer::SetAutoSize(bool value) {
  FAutoSize = value;
  SizeToChildren();
}

void TVadToolBarContainer::SizeToChildren() {
  if (!FAutoSize || FInternalUpdating) return;
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  // With no visible child there is nothing to measure, and the size stays instead of shrinking to
  // the margins.
  if (right == 0 && bottom == 0) return;
  FInternalUpdating = true;
  // Children reaching to 90 and 30 with margins of 2 give a size of 92 by 32. The left and top
  // margins are not added, as the children's positions already contain them.
  SetBounds(Left(), Top(), right + FMargins, bottom + FMargins);
  FInternalUpdating = false;
}

void TVadToolBarContainer::FitChildren() {
  if (FInternalUpdating) return;
  FInternalUpdating = true;
  const int m = FMargins;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    int l = std::max(c->Left(), m);
    int t = std::max(c->Top(), m);
    // The right and bottom limits are applied last and win. In a width of 100 with margin 2, a
    // child 20 wide at 90 moves to 78, while one 120 wide goes to -22 and sticks out on the left.
    if (l + c->Width() > Width() - m) l = Width() - c->Width() - m;
    if (t + c->Height() > Height() - m) t = Height() - c->Height() - m;
    if (l != c->Left() || t != c->Top()) c->SetBounds(l, t, c->Width(), c->Height());
  }
  FInternalUpdating = false;
}

void TVadToolBarContainer::WMEraseBkgnd(TMessage& message) {
  message.Result = 1;
  TCustomControl::WMEraseBkgnd(message);
}

void TVadToolBarContainer::CMMouseEnter(TMessage& message) {
  const TGuard<TVadToolBarContainer> self(this);
  TCustomControl::CMMouseEnter(message);
  // The inherited handler can end with the container freed, so the guard is asked before the
  // repaint.
  if (!self) return;
  Invalidate();
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadToolBarContainer) {
  using T = TVadToolBarContainer;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).Default(true);
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  // Each default has to match what a new container starts with, or a text that leaves the property
  // out would load as something else.
  b.Property(u"LineColor", &T::LineColor, &T::SetLineColor).AsNamedInteger(ColorTypeInfo()).Default(clBtnShadow);
  b.Property(u"Line3D", &T::Line3D, &T::SetLine3D).Default(true);
  b.Property(u"ParentStyler", &T::ParentStyler, &T::SetParentStyler).Default(true);
  b.Property(u"Margins", &T::Margins, &T::SetMargins).Default(0);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  b.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
}
