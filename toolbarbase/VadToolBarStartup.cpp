#include "toolbarbase/VadToolBarStartup.h"

#include "toolbarbase/VadDWM.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbarbase/VadTBXPVS.h"
#include "toolbarbase/VadToolBarRecords.h"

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
