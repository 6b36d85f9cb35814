#pragma once
// The ribbon library's side of the ribbon-style window (TVadToolBarForm):
// frame, limits, region and painting without composition.
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/FrameMessages.h"
#include "toolbarbase/VadToolBar.h"

namespace vad_toolbar {

class TRibbonFormBehaviourImpl : public TRibbonFormBehaviour {
 public:
  void CreateParams(TVadToolBarForm& Form, TCreateParams& Params) override;
  void AdjustClientRect(TVadToolBarForm& Form, TRect& Rect) override;
  bool BeforeMessage(TVadToolBarForm& Form, TMessage& Message) override;
  void AfterMessage(TVadToolBarForm& Form, TMessage& Message) override;
  // VadRibbonFormPaint.cpp.
  void Paint(TVadToolBarForm& Form) override;
  // VadRibbonFormTones.cpp.
  void Created(TVadToolBarForm& Form) override;
  void SetColorTones(TVadToolBarForm& Form, const TColorTones& Tones) override;
  void Loaded(TVadToolBarForm& Form) override;

  // Maximised, with a size limit, and within 10 x 30 px of the work area.
  static bool FillsWorkArea(TVadToolBarForm& Form);

 private:
  static void HitTest(TVadToolBarForm& Form, TMessage& Message);
  static void MinMaxInfo(TVadToolBarForm& Form, MINMAXINFO& Info);
  static void Sized(TVadToolBarForm& Form);
  static void PaintFrame(TVadToolBarForm& Form);
  static void PaintSingleBorder(TVadToolBarForm& Form, TColor Border);
  static void PaintSizeGrip(TVadToolBarForm& Form);
  static void ToneMessage(TVadToolBarForm& Form, const TMessage& Message);
  static void ToneAfterMessage(TVadToolBarForm& Form, const TMessage& Message);
};

// The resizing hit code of a point in a window of W x H, 0 when it is none
// (a later test replacing an earlier one); Vista's border is 12 px wide.
LRESULT RibbonHitCode(TPoint P, int W, int H, int BorderWidth, bool Vista);

// The pager's tones reach a ribbon form parent, and that form's own tone setting
// holds the pager back (VadRibbonFormTones.cpp).
void WireRibbonFormTones(TVadToolBarPager& Pager);

}  // namespace vad_toolbar
