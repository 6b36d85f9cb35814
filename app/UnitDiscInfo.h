#pragma once
// The disc-information window: the drive's speeds and two capabilities, the medium's type,
// status and sizes, and a tree of its sessions and tracks.
#include "engine/DiscBurnerSDKTypes.h"
#include "platform/vcl/forms/Forms.h"

class TDiscBurnerSDK;
class TLabel;
class TTreeView;
class TVadMetroTile;
class TlxLang;

class TFrmDiscInfo : public TForm {
  KES_CLASS(TFrmDiscInfo, TForm)

 public:
  explicit TFrmDiscInfo(TComponent* owner) : TForm(owner) {}
  ~TFrmDiscInfo() override;

  void FormShow(TPersistent* sender);
  void btnCloseClick(TPersistent* sender);

  // "Session #1 @0 (4,482.63 MB)".
  String SessionNodeText(int32_t session, const TSessionInfo& info) const;
  // "Track #1 @0 (650.00 MB) ISO9660/Joliet Mode 1"; an audio track has no file systems.
  String TrackNodeText(int32_t track, const TTrackInfo& info) const;
  // The file systems of a data track: "ISO9660/Joliet", "ISO9660/UDF", "UDF/Bootable", ...
  String FileSystemsText(TFileSystemTypes fileSystems) const;
  String Text(const String& id) const;

  TLabel *lblDiscType = nullptr, *lblMaxBurnSpeed = nullptr, *lblMaxReadSpeed = nullptr, *lblUnderrun = nullptr,
         *lblTestWrite = nullptr, *lblMedium = nullptr, *lblSize = nullptr, *lblStatus = nullptr,
         *lblUsedSpace = nullptr, *lblFreeSpace = nullptr, *lblLastSession = nullptr, *lblSessionCount = nullptr,
         *lblTrackCount = nullptr, *lblUPCEAN = nullptr;
  TTreeView* treTracks = nullptr;
  TVadMetroTile* btnClose = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;

 private:
  void ShowDrive(TDiscBurnerSDK& burner);
  void ShowMedium(const TMediumInfo& medium);
  void FillTree(TDiscBurnerSDK& burner, const TMediumInfo& medium);
};

extern TFrmDiscInfo* FrmDiscInfo;
