#pragma once
// The class library's style services as the toolbar family asks for them.
#include "controls/QvSysUtils.h"

namespace vad_toolbar {

const TQvStyleServices& GetActiveStyleServices();
bool IsStyleServicesEnabled();

// Part and state of an edit box's normal text under the active style: (1, 1) for the system style.
struct TThemedPartState {
  int Part = 1;
  int State = 1;
};
TThemedPartState EditTextNormalPart();

}  // namespace vad_toolbar
