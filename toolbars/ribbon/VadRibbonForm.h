#pragma once
// The ribbon library's side of the ribbon-style window (TVadToolBarForm):
// frame, limits, region and painting without composition.
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/FrameMessages.h"
#include "toolbarbase/VadToolBar.h"

namespace vad_toolbar {

class TRibbonFormBehaviourImpl : public TRibbonFormBehaviour {
 public:
  void CreateParams(TVadToolBarForm& form, TCreateParams& params) override;
  void AdjustClientRect(TVadToolBarForm& form, TRect& rect) override;
  bool BeforeMessage(TVadToolBarForm& form, TMessage& message) override;
  void AfterMessage(TVadToolBarForm& form, TMessage& message) override;
  // VadRibbonFormPaint.cpp.
  void Paint(TVadToolBarForm& form) override;
  // VadRibbonFormTones.cpp.
  void Created(TVadToolBarForm& form) override;
  void SetColorTones(TVadToolBarForm& form, const TColorTones& tones) override;
  void Loaded(TVadToolBarForm& form) override;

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

// The resizing hit code of a point in a window of W x H, 0 when it is none
// (a later test replacing an earlier one); Vista's border is 12 px wide.
LRESULT RibbonHitCode(TPoint p, int w, int h, int borderWidth, bool vista);

// The pager's tones reach a ribbon form parent, and that form's own tone setting
// holds the pager back (VadRibbonFormTones.cpp).
void WireRibbonFormTones(TVadToolBarPager& pager);

}  // namespace vad_toolbar
