#pragma once
// The session-import window: the sessions of the disc in the drive, of which a data project
// may continue one.
#include <cstdint>

#include "platform/vcl/forms/Forms.h"

class TListView;
class TVadMetroTile;
class TlxLang;

class TFrmImportSession : public TForm {
  KES_CLASS(TFrmImportSession, TForm)

 public:
  explicit TFrmImportSession(TComponent* owner) : TForm(owner) {}

  void FormShow(TPersistent* sender);
  void lstSessionClick(TPersistent* sender);
  void cmdOKClick(TPersistent* sender);
  void VadMetroTile1Click(TPersistent* sender);
  String Text(const String& id) const;

  // Whether the user confirmed.
  bool OK() const { return FOK; }
  // -1 none, 0 the last session, n the session n.
  int32_t SessionNumber() const { return FSessionNumber; }

  TListView* lstSession = nullptr;
  TVadMetroTile *btnBurn = nullptr, *VadMetroTile1 = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;

 private:
  bool FOK = false;
  int32_t FSessionNumber = -1;
};

// A session-import window owned by owner, read from its window description.
TFrmImportSession* CreateImportSessionForm(TComponent* owner);
