#pragma once
// The small arrow button of the quick access toolbar (its customize and
// overflow buttons): no face until hovered or pressed, then a glow face in
// its appearance's colours, and a drawn arrow.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButtonTypes.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/parts/VadSmallButtonFace.h"

namespace vad_toolbar {

enum TArrowStyle : uint8_t { asSingle, asDouble, asWithLine };

// A bar holding small buttons that may lie on glass (the quick access
// toolbar); a button on it paints on glass as the bar says.
class IVadGlassBar {
 public:
  virtual ~IVadGlassBar() = default;
  virtual bool IsAeroVista() const = 0;
  // Makes the glass area behind the bar repaint.
  virtual void InvalidateGlassReference() = 0;
};

class TVadVistaButton : public TGraphicControl {
  KES_CLASS(TVadVistaButton, TGraphicControl)

 public:
  explicit TVadVistaButton(TComponent* owner);
  ~TVadVistaButton() override;

  TGlowButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGlowButtonAppearance* value) { FAppearance->Assign(*value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { FTransparent = value; }
  TButtonPosition ButtonPosition() const { return FButtonPosition; }
  void SetButtonPosition(TButtonPosition value) { FButtonPosition = value; }
  TScrollArrow ScrollArrow() const { return FScrollArrow; }
  void SetScrollArrow(TScrollArrow value);
  TArrowStyle ArrowStyle() const { return FArrowStyle; }
  void SetArrowStyle(TArrowStyle value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool MouseInside() const { return FMouseEnter; }
  bool IsOnGlass() const;
  // Forgets the hover state (the menu it opened took the mouse).
  void ResetHover() { FMouseEnter = false; }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  void DrawArrow(TColor color);
  void DrawDoubleArrow();
  void DrawBottomArrow();

  bool FMouseEnter = false;
  std::unique_ptr<TGlowButtonAppearance> FAppearance;
  bool FTransparent = false;
  TButtonPosition FButtonPosition = bpStandalone;
  bool FMouseDown = false;
  TScrollArrow FScrollArrow = saNone;
  TArrowStyle FArrowStyle = asSingle;
  bool FDown = false;
};

}  // namespace vad_toolbar
