/*
 * Registers the four shell control classes together in one call.
 */
#include "controls/ShellControls.h"
#include "platform/classes/ClassRegistry.h"

void RegisterShellControlsClasses() {
  RegisterClasses<TShellTreeView, TShellListView, TShellChangeNotifier, TShellComboBox>();
}
