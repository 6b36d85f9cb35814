/*
 * Implements the ribbon window's properties and passes its window events on to TRibbonFormFrame,
 * which does the frame work. Creation, client inset, messages, loading and painting mostly go
 * through the base form first and then the frame helper. Property setters store their value and
 * then repaint, change the border style or nudge the width so that the layout is computed anew.
 */
#include "toolbars/ribbon/form/VadToolBarForm.h"

#include "graphics/VadStyleIF.h"
#include "platform/classes/Published.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "platform/win/Environment.h"
#include "toolbars/ribbon/form/VadToolBarFormFrame.h"

namespace vad_toolbar {

namespace {

bool IsWin7OrLater() {
  const EnvironmentProfile e = Environment();
  // Version 6.0 is Vista and does not count, while 6.1 and 10.0 do.
  return e.MajorVersion > 6 || (e.MajorVersion == 6 && e.MinorVersion != 0);
}

}  // namespace

TVadToolBarForm::TVadToolBarForm(TComponent* owner) : TForm(owner), FIsWin7(IsWin7OrLater()) {
  TRibbonFormFrame::Created(*this);
}

TVadToolBarPager* TVadToolBarForm::Pager() const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* pager = dynamic_cast<TVadToolBarPager*>(Controls(i))) return pager;
  return nullptr;
}

void TVadToolBarForm::FitPagerToWidth() { TRibbonFormFrame::FitPagerToWidth(*this); }

// Changes the width and puts it back, for instance 800, 801, 800, so that the window goes through
// its sizing and alignment code again without a lasting change.
void TVadToolBarForm::BumpWidth(int by) {
  const int w = Width();
  SetWidth(w + by);
  SetWidth(w);
}

void TVadToolBarForm::SetSubclassAsRibbon(bool value) {
  FSubClassAsRibbon = value;
  // The glass evaluation is dormant: without composition a ribbon window never has glass.
  if (!value) FIsAeroVista = false;
  BumpWidth(1);
}

bool TVadToolBarForm::IsSingleBorderMode() const {
  return FSingleBorder && !FIsAeroVista && !(IsWinXPOrLater() && !IsVistaOrLater() && !FIsWin7);
}

void TVadToolBarForm::UpdateBorderStyle(bool flag) {
  if (Designing()) return;
  // Glass needs the sizeable frame, whatever the flag says. Without glass a false flag changes
  // nothing, so the present border style stays.
  if (FIsAeroVista) SetBorderStyle(bsSizeable);
  else if (flag && (!IsWinXPOrLater() || IsVistaOrLater() || FIsWin7)) SetBorderStyle(bsNone);
}

void TVadToolBarForm::SetSingleBorder(bool value) {
  FSingleBorder = value;
  UpdateBorderStyle(value);
}

void TVadToolBarForm::SetThickBorder(bool value) {
  if (value == FThickBorder) return;
  FThickBorder = value;
  Invalidate();
}

void TVadToolBarForm::SetSizeGrip(bool value) {
  if (value == FSizeGrip) return;
  FSizeGrip = value;
  Invalidate();
  // Under tones the grip changes the bottom inset in the frame's AdjustClientRect, so the children
  // must be aligned again; a repaint alone would not move them.
  BumpWidth(-1);
}

void TVadToolBarForm::SetSizeGripColor(TColor value) {
  if (value == FSizeGripColor) return;
  FSizeGripColor = value;
  Invalidate();
}

void TVadToolBarForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  TRibbonFormFrame::CreateParams(*this, params);
}

void TVadToolBarForm::AdjustClientRect(TRect& rect) {
  TForm::AdjustClientRect(rect);
  TRibbonFormFrame::AdjustClientRect(*this, rect);
}

void TVadToolBarForm::WndProc(TMessage& message) {
  // A true result would end the message here. AfterMessage runs last because it replaces results
  // of the default handling, such as the hit code.
  if (TRibbonFormFrame::BeforeMessage(*this, message)) return;
  TForm::WndProc(message);
  TRibbonFormFrame::AfterMessage(*this, message);
}

void TVadToolBarForm::SetColorTones(const TColorTones& tones) { TRibbonFormFrame::SetColorTones(*this, tones); }

void TVadToolBarForm::Loaded() {
  TForm::Loaded();
  TRibbonFormFrame::Loaded(*this);
}

// A form made at another screen density is brought to the screen's.
void TVadToolBarForm::SetAutoScale(bool value) {
  if (value == FAutoScale) return;
  FAutoScale = value;
  const TComponentState state = ComponentState();
  // While designing or loading, the value is only stored and nothing is scaled.
  if (!value || state.Contains(csDesigning) || state.Contains(csLoading) || state.Contains(csReading)) return;
  // Turns off the form's own scaling so that the size is not adapted twice.
  SetScaled(false);
  const int screenPPI = Screen ? Screen->PixelsPerInch() : 96;
  // A form made at 96 on a screen at 144 is scaled by 144/96, so a width of 400 becomes 600. The
  // test for a positive density keeps zero out of the divisor.
  if (PixelsPerInch() > 0 && PixelsPerInch() != screenPPI) ScaleBy(screenPPI, PixelsPerInch());
}

void TVadToolBarForm::Paint() {
  TForm::Paint();
  TRibbonFormFrame::Paint(*this);
}

}  // namespace vad_toolbar

KES_PUBLISHED_CPP(TVadToolBarForm) {
  using T = TVadToolBarForm;
  // The defaults given here repeat the fields' initial values in the class, so the two must be
  // changed together.
  b.Property(u"SubclassAsRibbon", &T::SubclassAsRibbon, &T::SetSubclassAsRibbon).Default(true);
  b.Property(u"NoDropShadow", &T::NoDropShadow, &T::SetNoDropShadow).Default(false);
  b.Property(u"SingleBorder", &T::SingleBorder, &T::SetSingleBorder).Default(false);
  b.Property(u"ThickBorder", &T::ThickBorder, &T::SetThickBorder).Default(false);
  b.Property(u"SizeGrip", &T::SizeGrip, &T::SetSizeGrip).Default(false);
  b.Property(u"SizeGripColor", &T::SizeGripColor, &T::SetSizeGripColor).AsNamedInteger(ColorTypeInfo());
  b.Property(u"AutoScale", &T::AutoScale, &T::SetAutoScale).Default(false);
}
