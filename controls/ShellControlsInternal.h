#pragma once
// Private: what the tree, the list and the combo box share.
#include "controls/ShellControls.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"

// The hourglass cursor while a folder is read.
class THourGlass {
 public:
  THourGlass() : FSaved(Screen ? Screen->Cursor() : crDefault) {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~THourGlass() {
    if (Screen) Screen->SetCursor(FSaved);
  }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursor FSaved;
};

// id with oldPrefix, whole items of it, replaced by newPrefix: a new list; nullptr when id does not
// begin with oldPrefix.
LPITEMIDLIST RebasedItemIDList(LPCITEMIDLIST id, LPCITEMIDLIST oldPrefix, LPCITEMIDLIST newPrefix);
// A new list of the last count items of id.
LPITEMIDLIST LastItemIDsCopy(LPCITEMIDLIST id, int count);

// A folder was renamed from oldID to newID through one of the linked controls: the tree, the list
// and the combo box linked to them follow it with everything they hold at or below it.
void TellFolderRenamed(TCustomShellTreeView* tree, TCustomShellListView* list, TCustomShellComboBox* combo,
                       LPCITEMIDLIST oldID, LPCITEMIDLIST newID);

// Whether two Root texts name one root: a root name in any letter case is that name, while paths
// differ by any letter, as the file system tells them apart.
bool SameRoot(const String& first, const String& second);
// A path at or below a folder renamed from oldPath to newPath, under the new path; any other text,
// and a root name, as it is.
String PathAfterRename(const String& path, const String& oldPath, const String& newPath);

// A root path gone from the disk (renamed or removed by another program): the nearest folder above
// it that is still there; a root name, and a path still there, as they are.
String RootStillThere(const String& root);

// The current directory, saved around the "open" verb.
// "Error setting path" for a path that names nothing, in the program's language.
String PathErrorText(const String& path);
// A root a window's text gives is refused as it is read, so the reader names the control and its
// Root; the control makes its folder only once the window is loaded.
void CheckRootWhileLoading(const TComponent& control, String& root);

String CurrentDirectory();
void ChangeDirectory(const String& directory);

// Links a shell control to a partner both ways: the old partner lets go of it,
// the new one takes its root and links back. The handlers the new partner fires as it takes the
// root may free either of them, which ends the linking.
template <class TSelf, class TPartner>
void LinkShellPartner(TSelf* self, TPartner*& partner, TPartner* value, const String& root,
                      void (TPartner::*linkBack)(TSelf*)) {
  if (value == partner) return;
  TPartner* old = partner;
  partner = value;
  if (old) {
    old->RemoveFreeNotification(self);
    (old->*linkBack)(nullptr);
  }
  if (!value) return;
  value->FreeNotification(self);
  const TGuard<TSelf> selfLives(self);
  const TGuard<TPartner> partnerLives(value);
  value->SetRoot(String(root));
  if (selfLives && partnerLives) (value->*linkBack)(self);
}
