#include "toolbars/base/VadToolBarStartup.h"

#include "toolbars/base/VadDWM.h"
#include "toolbars/base/VadMenuUtil.h"
#include "toolbars/base/VadTBXPVS.h"
#include "toolbars/base/VadToolBarRecords.h"

namespace vad_toolbar {

void StartToolBarFamily() {
  StartMenuUtilUnit();
  SaveAndDisableMenuAnimation();
  StartThemeUnit();
  InitToolBarUnit();
}

void StopToolBarFamily() {
  StopThemeUnit();
  FreeDwmLibrary();
  RestoreMenuAnimation();
}

}  // namespace vad_toolbar
