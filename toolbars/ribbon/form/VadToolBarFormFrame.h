#pragma once
// Private: the frame of the ribbon-style window (TVadToolBarForm): its limits,
// region and painting without composition.
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/FrameMessages.h"

namespace vad_toolbar {

class TVadToolBarForm;

class TRibbonFormFrame {
 public:
  static void CreateParams(TVadToolBarForm& form, TCreateParams& params);
  static void AdjustClientRect(TVadToolBarForm& form, TRect& rect);
  static bool BeforeMessage(TVadToolBarForm& form, TMessage& message);
  static void AfterMessage(TVadToolBarForm& form, TMessage& message);
  // VadToolBarFormPaint.cpp.
  static void Paint(TVadToolBarForm& form);
  // VadToolBarFormTones.cpp.
  static void Created(TVadToolBarForm& form);
  static void SetColorTones(TVadToolBarForm& form, const TColorTones& tones);
  static void Loaded(TVadToolBarForm& form);

  // A ribbon window narrower than 300 px shows its pager's caption only; wider, the whole pager.
  static void FitPagerToWidth(TVadToolBarForm& form);
  // Maximised, with a size limit, and within 10 x 30 px of the work area.
  static bool FillsWorkArea(TVadToolBarForm& form);

 private:
  static void HitTest(TVadToolBarForm& form, TMessage& message);
  static void MinMaxInfo(TVadToolBarForm& form, MINMAXINFO& info);
  static void Sized(TVadToolBarForm& form);
  static void PaintFrame(TVadToolBarForm& form);
  static void PaintSingleBorder(TVadToolBarForm& form, TColor border);
  static void PaintSizeGrip(TVadToolBarForm& form);
  static void ToneMessage(TVadToolBarForm& form, const TMessage& message);
  static void ToneAfterMessage(TVadToolBarForm& form, const TMessage& message);
};

// The resizing hit code of a point in a window of `w` x `h`, 0 when it is none
// (a later test replacing an earlier one); with `vista` the border is 12 px wide.
LRESULT RibbonHitCode(TPoint p, int w, int h, int borderWidth, bool vista);

}  // namespace vad_toolbar
