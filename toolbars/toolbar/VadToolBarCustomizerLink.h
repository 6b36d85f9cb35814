#pragma once
// What a toolbar asks of the customizer attached to it. The customizer
// implements it and hands itself to the toolbar when it attaches, so the
// toolbar needs no knowledge of the customizer's folder above it.
#include "platform/rtl/RtlTypes.h"

namespace vad_toolbar {

class IVadToolBarCustomizerLink {
 public:
  virtual void ShowDialog() = 0;
  // The word of the "Customize" entry in the toolbar's option window.
  virtual String CustomizeWord() const = 0;
  // The toolbar has loaded: the layout as designed is saved, the customised one laid over it.
  virtual void ToolBarLoaded() = 0;

 protected:
  ~IVadToolBarCustomizerLink() = default;
};

}  // namespace vad_toolbar
