/*
 * Binds the menu frame's panels and tiles to fields once the frame has been read, and switches
 * panels by moving them sideways. ShowPanel uses all four panel pointers, so Loaded must have run
 * before it.
 */
#include "app/UnitMainMenu.h"

#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace {

template <class T>
T* Named(TComponent& owner, const char16_t* name) {
  // The cast gives null for a part of the wrong type as well as for a missing one, so both raise
  // the same exception.
  auto* part = dynamic_cast<T*>(owner.FindComponent(name));
  if (!part) throw Exception(u"The menu frame lacks " + String(name));
  return part;
}

}  // namespace

void TFrameMainMenu::Loaded() {
  TFrame::Loaded();
  pnlFile = Named<TPanel>(*this, u"pnlFile");
  pnlEdit = Named<TPanel>(*this, u"pnlEdit");
  pnlRecorder = Named<TPanel>(*this, u"pnlRecorder");
  pnlAbout = Named<TPanel>(*this, u"pnlAbout");
  mnuNew = Named<TVadMetroTile>(*this, u"mnuNew");
  mnuOpen = Named<TVadMetroTile>(*this, u"mnuOpen");
  mnuSave = Named<TVadMetroTile>(*this, u"mnuSave");
  mnuSaveAs = Named<TVadMetroTile>(*this, u"mnuSaveAs");
  mnuClearProject = Named<TVadMetroTile>(*this, u"mnuClearProject");
  mnuExit = Named<TVadMetroTile>(*this, u"mnuExit");
  mnuCreateFolder = Named<TVadMetroTile>(*this, u"mnuCreateFolder");
  mnuDeleteSelected = Named<TVadMetroTile>(*this, u"mnuDeleteSelected");
  mnuRenameSelected = Named<TVadMetroTile>(*this, u"mnuRenameSelected");
  mnuDiskInformation = Named<TVadMetroTile>(*this, u"mnuDiskInformation");
  mnuChooseRecorder = Named<TVadMetroTile>(*this, u"mnuChooseRecorder");
  mnuAbout = Named<TVadMetroTile>(*this, u"mnuAbout");
  mnuWWW = Named<TVadMetroTile>(*this, u"mnuWWW");
  lxLang1 = Named<TlxLang>(*this, u"lxLang1");
}

void TFrameMainMenu::ShowPanel(TPanel* panel) {
  // Panels are moved, not hidden: given pnlEdit, that one goes to 0 and the other three to -200. A
  // pointer that is none of the four sends them all to -200.
  for (TPanel* each : {pnlFile, pnlEdit, pnlRecorder, pnlAbout}) each->SetLeft(each == panel ? 0 : -200);
}

KES_PUBLISHED_CPP(TFrameMainMenu) {}
