#pragma once
// The key-tip badge a ribbon shows beside a glow button and its placement.
#include "platform/vcl/forms/HintWindow.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

class TShortCutHintWindow : public THintWindow {
  KES_CLASS(TShortCutHintWindow, THintWindow)

 public:
  explicit TShortCutHintWindow(TComponent* owner);
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor value) { FColorTo = value; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Resize() override;
  void WMEraseBkgnd(TMessage& message) override;

 private:
  TColor FColor = clWhite;
  TColor FColorTo = clWhite;
};

// Top-left of a key tip of `hintSize` for a button at `origin` (screen) of `buttonSize`; shpAuto as shpTop.
TPoint ShortCutHintOrigin(TShortCutHintPos pos, TPoint origin, TSize buttonSize, TSize hintSize);
// The narrowest a key tip may be in its font: "O" plus 8 pixels.
int MinShortCutHintWidth(TFont* font);

}  // namespace vad_toolbar
