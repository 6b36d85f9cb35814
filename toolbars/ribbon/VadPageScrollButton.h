#pragma once
// The small arrow button that scrolls the ribbon's tab row (and a page's
// toolbars): a face in its glow appearance with a triangle; a click scrolls.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

enum TScrollArrow : uint8_t { saLeft, saTop, saRight, saBottom, saNone };

class TVadPageScrollButton : public TCustomControl {
  KES_CLASS(TVadPageScrollButton, TCustomControl)

 public:
  explicit TVadPageScrollButton(TComponent* AOwner);
  ~TVadPageScrollButton() override;

  TGlowButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGlowButtonAppearance* Value) { FAppearance->Assign(*Value); }
  TButtonPosition ButtonPosition() const { return FButtonPosition; }
  void SetButtonPosition(TButtonPosition Value) { FButtonPosition = Value; }
  TScrollArrow ScrollArrow() const { return FScrollArrow; }
  void SetScrollArrow(TScrollArrow Value);
  bool RepeatClick() const { return FRepeatClick; }
  void SetRepeatClick(bool Value) { FRepeatClick = Value; }
  bool MouseInside() const { return FMouseEnter; }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  // A held button clicks after 400 ms, then every 100 ms, and once more on release.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  void RepeatTimerTick();
  // A small triangle in the middle, three columns wide.
  void DrawArrow(TColor Color);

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
