#pragma once
// The toolbar family's stylers: for now only what the status bar reads of
// them, the caption text colour of a styler's caption appearance.
#include <memory>

#include "platform/classes/Component.h"
#include "platform/vcl/graphics/GraphicsColors.h"

class TCaptionAppearance : public TPersistent {
  KES_CLASS(TCaptionAppearance, TPersistent)

 public:
  TColor CaptionTextColor() const { return FCaptionTextColor; }
  void SetCaptionTextColor(TColor Value) { FCaptionTextColor = Value; }

 private:
  TColor FCaptionTextColor = clBlack;
};

class TCustomVadToolBarStyler : public TComponent {
  KES_CLASS(TCustomVadToolBarStyler, TComponent)

 public:
  explicit TCustomVadToolBarStyler(TComponent* AOwner);
  ~TCustomVadToolBarStyler() override;

  TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.get(); }

 private:
  std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
};
