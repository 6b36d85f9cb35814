#pragma once
// The "Customize" entry a toolbar's option window shows beside its "Options"
// item: a click hides the option window and opens the toolbar's customizer.
#include "toolbars/popup/VadOptionSelector.h"

namespace vad_toolbar {

class TCustomizeOption : public TOptionSelectorPanel {
  KES_CLASS(TCustomizeOption, TOptionSelectorPanel)

 public:
  explicit TCustomizeOption(TComponent* AOwner);
  const String& CustomizeText() const { return FCustomizeText; }
  void SetCustomizeText(const String& Value) { FCustomizeText = Value; }
  // Height 25, the text's width and the margins.
  void SizeToText();
  TRect ButtonRect() const;
  bool Hot() const { return FCustomizeBtnHot; }
  bool Down() const { return FCustomizeBtnDown; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  void SetState(bool Hot, bool Down);

  bool FCustomizeBtnHot = false;
  bool FCustomizeBtnDown = false;
  String FCustomizeText = u"Customize";
};

}  // namespace vad_toolbar
