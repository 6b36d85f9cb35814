/*
 * Lists the sessions of the disc in the drive and turns the clicked row into the session number
 * the window's owner reads. FormShow adds one row per readable session and two fixed rows after
 * them; lstSessionClick tells those two by their place from the end, so both must change together.
 * Loaded has to run first, as it finds the controls the handlers use.
 */
#include "app/ImportSession.h"

#include "app/Unit1.h"
#include "app/WindowParts.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"

namespace {

void AddRow(TListView& list, const String& caption, const String& start, const String& size) {
  TListItem* row = list.Items()->Add();
  row->SetCaption(caption);
  row->SubItems()->Add(start);
  row->SubItems()->Add(size);
}

}  // namespace

void TFrmImportSession::Loaded() {
  TForm::Loaded();
  lstSession = WindowPart<TListView>(*this, u"lstSession");
  btnBurn = WindowPart<TVadMetroTile>(*this, u"btnBurn");
  VadMetroTile1 = WindowPart<TVadMetroTile>(*this, u"VadMetroTile1");
  lxLang1 = WindowPart<TlxLang>(*this, u"lxLang1");
}

String TFrmImportSession::Text(const String& id) const { return lxLang1->GetTextOrDefault(id); }

void TFrmImportSession::FormShow(TPersistent*) {
  TDiscBurnerSDK& burner = *FrmMain->Burner;
  lstSession->Items()->Clear();
  if (burner.GetMediumInformation(0)) {
    const TMediumInfo medium = burner.MediumInformation();
    if (medium.FirstSession > 0 && medium.LastSession > 0 && medium.LastSession >= medium.FirstSession)
      for (int32_t s = medium.FirstSession; s <= medium.LastSession; ++s) {
        // A session that cannot be read gets no row, so a row's index does not give its session
        // number.
        if (!burner.GetSessionInformation(0, s)) continue;
        const TSessionInfo& session = burner.SessionInformation();
        // Sectors of 2048 bytes, widened to 64 bits before multiplying so a large session does not
        // overflow: 307200 sectors give 600.00 MB.
        const double megabytes = static_cast<double>(static_cast<int64_t>(session.SessionSize) * 2048) / 1048576;
        AddRow(*lstSession, IntToStr(s), IntToStr(session.StartLBA), FormatFloat(u"###,###,##0.00\" MB\"", megabytes));
      }
  }
  // These two rows must stay last and in this order: the first stands for 0, the last session, the
  // second for -1, none. Without a readable disc they are the only rows.
  AddRow(*lstSession, Text(u"IDS_1"), Text(u"IDS_2"), String());
  AddRow(*lstSession, Text(u"IDS_3"), Text(u"IDS_4"), String());
  // Each showing starts unconfirmed and with no session, whatever was chosen before.
  FOK = false;
  FSessionNumber = -1;
}

void TFrmImportSession::lstSessionClick(TPersistent*) {
  const TListItem* row = lstSession->Selected();
  const int count = lstSession->Items()->Count();
  // No selection counts as none, like the last row.
  if (!row || row->Index() == count - 1) FSessionNumber = -1;
  else if (row->Index() == count - 2) FSessionNumber = 0;
  else FSessionNumber = StrToIntDef(row->Caption(), -1);
}

void TFrmImportSession::cmdOKClick(TPersistent*) {
  FOK = true;
  Close();
}

// Closes with FOK still false, so a row already clicked does not count as confirmed.
void TFrmImportSession::VadMetroTile1Click(TPersistent*) { Close(); }

TFrmImportSession* CreateImportSessionForm(TComponent* owner) { return CreateLinkedWindow<TFrmImportSession>(owner); }

KES_PUBLISHED_CPP(TFrmImportSession) {
  using F = TFrmImportSession;
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"lstSessionClick", &F::lstSessionClick);
  b.Method(u"cmdOKClick", &F::cmdOKClick);
  b.Method(u"VadMetroTile1Click", &F::VadMetroTile1Click);
}
