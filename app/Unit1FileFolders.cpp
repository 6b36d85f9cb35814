// The program's file dialogs open in the folder last used for their kind of file (project,
// ISO image, BIN image), in this run and the next, as the system's dialogs remember the last
// folder per file type; the Open and the Save dialog of a kind share it.
#include "app/Unit1.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/win/Registry.h"

bool TFrmMain::ExecuteFileDialog(TOpenDialog& dialog, const String& kind) {
  const String value = u"folder " + kind;
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKeyReadOnly(kSettingsKey) && registry.ValueExists(value))
      dialog.SetInitialDir(registry.ReadString(value));
  }
  if (!dialog.Execute()) return false;
  // The box telling the folder was not kept may serve the freeing of this window and its dialogs.
  const TGuard<TFrmMain> self(this);
  SaveSettings([&](TRegistry& registry) { registry.WriteString(value, ExtractFileDir(dialog.FileName())); });
  return static_cast<bool>(self);
}
