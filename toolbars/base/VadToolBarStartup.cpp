#include "toolbars/base/VadToolBarStartup.h"

#include "toolbars/base/VadDWM.h"
#include "toolbars/base/VadMenuUtil.h"
#include "toolbars/base/VadTBXPVS.h"
#include "toolbars/base/VadToolBarRecords.h"

namespace vad_toolbar {

// The desktop's menu animation is never changed: the platform's menus never animate,
// so the family's own menus show without it all the same.
void StartToolBarFamily() {
  StartMenuUtilUnit();
  StartThemeUnit();
  InitToolBarUnit();
}

void StopToolBarFamily() {
  StopThemeUnit();
  FreeDwmLibrary();
}

}  // namespace vad_toolbar
