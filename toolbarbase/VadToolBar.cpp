/*
 * Gives a form its ribbon look by routing construction, window creation, client area, messages,
 * colour tones and painting to one shared behaviour object set through SetRibbonFormBehaviour.
 * With none set, the form works as an ordinary TForm that still keeps its own border, size grip
 * and scaling settings. The overrides run TForm first and the behaviour after it, except that
 * WndProc also asks the behaviour beforehand and may stop there. A form built before the behaviour
 * is set gets no Created call.
 */
#include "toolbarbase/VadToolBar.h"

#include "graphics/VadStyleIF.h"
#include "platform/classes/Published.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Environment.h"

namespace vad_toolbar {

namespace {

TRibbonFormBehaviour* GFormBehaviour = nullptr;

// Windows 7 reports itself as 6.1 and Vista as 6.0, so 6.1 passes, 6.0 fails and 10.0 passes on
// its major number alone.
bool IsWin7OrLater() {
  const EnvironmentProfile E = Environment();
  return E.MajorVersion > 6 || (E.MajorVersion == 6 && E.MinorVersion != 0);
}

}  // namespace

// Only the pointer is kept and nothing here deletes it, so the object must outlive the forms that
// call it or be replaced by null first.
void SetRibbonFormBehaviour(TRibbonFormBehaviour* Behaviour) { GFormBehaviour = Behaviour; }

TVadToolBarForm::TVadToolBarForm(TComponent* AOwner) : TForm(AOwner), FIsWin7(IsWin7OrLater()) {
  if (GFormBehaviour) GFormBehaviour->Created(*this);
}

// Looks at direct children only, in control order; the first pager wins and a form without one
// gives null.
TVadToolBarPager* TVadToolBarForm::Pager() const {
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* Pager = dynamic_cast<TVadToolBarPager*>(Controls(I))) return Pager;
  return nullptr;
}

// Going out and back puts the form through two size changes: 800 with By = -1 goes to 799 and
// returns to 800.
void TVadToolBarForm::BumpWidth(int By) {
  const int W = Width();
  SetWidth(W + By);
  SetWidth(W);
}

void TVadToolBarForm::SetSubclassAsRibbon(bool Value) {
  FSubClassAsRibbon = Value;
  // The glass evaluation is dormant: without composition a ribbon window never has glass.
  if (!Value) FIsAeroVista = false;
  BumpWidth(1);
}

bool TVadToolBarForm::IsSingleBorderMode() const {
  return FSingleBorder && !FIsAeroVista && !(IsWinXPOrLater() && !IsVistaOrLater() && !FIsWin7);
}

void TVadToolBarForm::UpdateBorderStyle(bool Flag) {
  if (Designing()) return;
  if (FIsAeroVista) SetBorderStyle(bsSizeable);
  else if (Flag && (!IsWinXPOrLater() || IsVistaOrLater() || FIsWin7)) SetBorderStyle(bsNone);
}

void TVadToolBarForm::SetSingleBorder(bool Value) {
  FSingleBorder = Value;
  UpdateBorderStyle(Value);
}

void TVadToolBarForm::SetThickBorder(bool Value) {
  if (Value == FThickBorder) return;
  FThickBorder = Value;
  Invalidate();
}

void TVadToolBarForm::SetSizeGrip(bool Value) {
  if (Value == FSizeGrip) return;
  FSizeGrip = Value;
  Invalidate();
  BumpWidth(-1);
}

void TVadToolBarForm::SetSizeGripColor(TColor Value) {
  if (Value == FSizeGripColor) return;
  FSizeGripColor = Value;
  Invalidate();
}

void TVadToolBarForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  if (GFormBehaviour) GFormBehaviour->CreateParams(*this, Params);
}

void TVadToolBarForm::AdjustClientRect(TRect& Rect) {
  TForm::AdjustClientRect(Rect);
  if (GFormBehaviour) GFormBehaviour->AdjustClientRect(*this, Rect);
}

void TVadToolBarForm::WndProc(TMessage& Message) {
  // True means the message is finished: neither TForm nor AfterMessage sees it, and Message.Result
  // stays as the behaviour left it.
  if (GFormBehaviour && GFormBehaviour->BeforeMessage(*this, Message)) return;
  TForm::WndProc(Message);
  if (GFormBehaviour) GFormBehaviour->AfterMessage(*this, Message);
}

void TVadToolBarForm::SetColorTones(const TColorTones& Tones) {
  if (GFormBehaviour) GFormBehaviour->SetColorTones(*this, Tones);
}

void TVadToolBarForm::Loaded() {
  TForm::Loaded();
  if (GFormBehaviour) GFormBehaviour->Loaded(*this);
}

// A form made at another screen density is brought to the screen's.
void TVadToolBarForm::SetAutoScale(bool Value) {
  if (Value == FAutoScale) return;
  FAutoScale = Value;
  const TComponentState State = ComponentState();
  // In these states only the flag is stored, and no scaling is done here.
  if (!Value || State.Contains(csDesigning) || State.Contains(csLoading) || State.Contains(csReading)) return;
  SetScaled(false);
  const int ScreenPPI = Screen ? Screen->PixelsPerInch() : 96;
  // A form made at 96 on a 144 screen is scaled by 144/96, or 1.5; the test above zero keeps the
  // divisor valid.
  if (PixelsPerInch() > 0 && PixelsPerInch() != ScreenPPI) ScaleBy(ScreenPPI, PixelsPerInch());
}

void TVadToolBarForm::Paint() {
  TForm::Paint();
  if (GFormBehaviour) GFormBehaviour->Paint(*this);
}

}  // namespace vad_toolbar

KES_PUBLISHED_CPP(TVadToolBarForm) {
  using T = TVadToolBarForm;
  b.Property(u"SubclassAsRibbon", &T::SubclassAsRibbon, &T::SetSubclassAsRibbon).Default(true);
  b.Property(u"NoDropShadow", &T::NoDropShadow, &T::SetNoDropShadow).Default(false);
  b.Property(u"SingleBorder", &T::SingleBorder, &T::SetSingleBorder).Default(false);
  b.Property(u"ThickBorder", &T::ThickBorder, &T::SetThickBorder).Default(false);
  b.Property(u"SizeGrip", &T::SizeGrip, &T::SetSizeGrip).Default(false);
  b.Property(u"SizeGripColor", &T::SizeGripColor, &T::SetSizeGripColor);
  b.Property(u"AutoScale", &T::AutoScale, &T::SetAutoScale).Default(false);
}
