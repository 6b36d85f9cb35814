#pragma once
// The small arrow button that scrolls the ribbon's tab row (and a page's
// toolbars): a face in its glow appearance with a triangle; a click scrolls.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButtonTypes.h"
#include "toolbars/ribbon/parts/VadSmallButtonFace.h"

namespace vad_toolbar {

class TVadPageScrollButton : public TCustomControl {
  KES_CLASS(TVadPageScrollButton, TCustomControl)

 public:
  explicit TVadPageScrollButton(TComponent* owner);
  ~TVadPageScrollButton() override;

  TGlowButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGlowButtonAppearance* value) { FAppearance->Assign(*value); }
  TButtonPosition ButtonPosition() const { return FButtonPosition; }
  void SetButtonPosition(TButtonPosition value) { FButtonPosition = value; }
  TScrollArrow ScrollArrow() const { return FScrollArrow; }
  void SetScrollArrow(TScrollArrow value);
  bool RepeatClick() const { return FRepeatClick; }
  void SetRepeatClick(bool value) { FRepeatClick = value; }
  bool MouseInside() const { return FMouseEnter; }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  // A held button clicks after 400 ms, then every 100 ms, and once more on release.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;

 private:
  void RepeatTimerTick();
  // A small triangle in the middle, three columns wide.
  void DrawArrow(TColor color);

  std::unique_ptr<TGlowButtonAppearance> FAppearance;
  std::unique_ptr<TTimer> FRepeatTimer;
  bool FMouseEnter = false;
  bool FMouseDown = false;
  bool FRepeatClick = true;
  int FInitRepeatPause = 400;
  int FRepeatPause = 100;
  TButtonPosition FButtonPosition = bpStandalone;
  TScrollArrow FScrollArrow = saNone;
};

}  // namespace vad_toolbar
