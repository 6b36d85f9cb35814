#pragma once
// The About window: the program's name, version and notice with its web and mail links.
#include "platform/vcl/forms/Forms.h"

class TImage;
class TLabel;
class TVadMetroTile;
class TlxLang;

class TFrmAbout : public TForm {
  KES_CLASS(TFrmAbout, TForm)

 public:
  explicit TFrmAbout(TComponent* owner) : TForm(owner) {}
  ~TFrmAbout() override;

  void btnCloseClick(TPersistent* sender);
  void txWWWClick(TPersistent* sender);
  void txMailClick(TPersistent* sender);
  // The web page of the language shown, marked as reached from this program.
  String WebPageUrl() const;

  TImage* Image1 = nullptr;
  TLabel *txTresiloKestrune = nullptr, *txVer = nullptr, *txCopyr = nullptr, *Label6 = nullptr, *txWWW = nullptr,
         *Label7 = nullptr, *txMail = nullptr;
  TVadMetroTile* btnClose = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;
};

extern TFrmAbout* FrmAbout;
