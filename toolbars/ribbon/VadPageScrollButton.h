#pragma once
// The small arrow button that scrolls the ribbon's tab row (and a page's
// toolbars): a face in its glow appearance with a triangle; a click scrolls.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "toolbars/base/GlowButtonAppearance.h"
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

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TGlowButtonAppearance> FAppearance;
  TButtonPosition FButtonPosition = bpStandalone;
  TScrollArrow FScrollArrow = saNone;
};

}  // namespace vad_toolbar
