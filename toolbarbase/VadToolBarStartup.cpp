/*
 * Runs the toolbar family's start-up steps in a fixed order, and at exit stops the theme unit
 * before restoring the menu animation.
 */
#include "toolbarbase/VadToolBarStartup.h"

#include "toolbarbase/VadDWM.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbarbase/VadTBXPVS.h"
#include "toolbarbase/VadToolBarRecords.h"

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
