#pragma once
// The "Customize" entry a toolbar's option window shows beside its "Options"
// item: a click hides the option window and opens the toolbar's customizer.
#include "toolbars/popup/VadOptionSelector.h"

namespace vad_toolbar {

class TCustomizeOption : public TOptionSelectorPanel {
  KES_CLASS(TCustomizeOption, TOptionSelectorPanel)

 public:
  explicit TCustomizeOption(TComponent* owner);
  const String& CustomizeText() const { return FCustomizeText; }
  void SetCustomizeText(const String& value) { FCustomizeText = value; }
  // Height 25, the text's width and the margins.
  void SizeToText();
  TRect ButtonRect() const;
  bool Hot() const { return FCustomizeBtnHot; }
  bool Down() const { return FCustomizeBtnDown; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseLeave(TMessage& message) override;

 private:
  void SetState(bool hot, bool down);

  bool FCustomizeBtnHot = false;
  bool FCustomizeBtnDown = false;
  String FCustomizeText = u"Customize";
};

}  // namespace vad_toolbar
