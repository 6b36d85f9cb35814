#include "toolbars/painting/VadToolBarStyleServices.h"

namespace vad_toolbar {

const TQvStyleServices& GetActiveStyleServices() { return StyleServices(); }

bool IsStyleServicesEnabled() { return GetActiveStyleServices().Enabled; }

// Only the system style exists here; its edit text part is EP_EDITTEXT, ETS_NORMAL.
TThemedPartState EditTextNormalPart() { return TThemedPartState{1, 1}; }

}  // namespace vad_toolbar
