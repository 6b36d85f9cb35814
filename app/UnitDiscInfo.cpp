/*
 * Fills a window with facts about the chosen drive and its disc each time it is shown. FormShow
 * leads: it syncs the drive, clears the old contents, shows the drive's abilities and, if a disc
 * is ready, passes one copy of the medium's data to ShowMedium and FillTree. The engine belongs to
 * the main window and answers in steps, a Get call first and then the matching accessor, so that
 * order has to be kept. Loaded must have bound the labels before any of this runs.
 */
#include "app/UnitDiscInfo.h"

#include "app/Unit1.h"
#include "app/WindowParts.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

TFrmDiscInfo* FrmDiscInfo = nullptr;

namespace {

// Takes sectors of 2048 bytes: 332800 sectors are 681574400 bytes, shown as 650.00 MB.
String MegabytesText(int64_t sectors) {
  return FormatFloat(u"###,###,##0.00\" MB\"", static_cast<double>(sectors * 2048) / 1048576);
}

// Takes bytes, not sectors: 734003200 is shown as 700.00 MB.
String SizeText(double bytes) { return FormatFloat(u"#,##0.00\" MB\"", bytes / 1048576); }

}  // namespace

TFrmDiscInfo::~TFrmDiscInfo() {
  // Another instance may have taken over the global, so only its own pointer is cleared.
  if (FrmDiscInfo == this) FrmDiscInfo = nullptr;
}

void TFrmDiscInfo::Loaded() {
  TForm::Loaded();
  for (auto [label, name] : {std::pair{&lblDiscType, u"lblDiscType"},
                             {&lblMaxBurnSpeed, u"lblMaxBurnSpeed"},
                             {&lblMaxReadSpeed, u"lblMaxReadSpeed"},
                             {&lblUnderrun, u"lblUnderrun"},
                             {&lblTestWrite, u"lblTestWrite"},
                             {&lblMedium, u"lblMedium"},
                             {&lblSize, u"lblSize"},
                             {&lblStatus, u"lblStatus"},
                             {&lblUsedSpace, u"lblUsedSpace"},
                             {&lblFreeSpace, u"lblFreeSpace"},
                             {&lblLastSession, u"lblLastSession"},
                             {&lblSessionCount, u"lblSessionCount"},
                             {&lblTrackCount, u"lblTrackCount"},
                             {&lblUPCEAN, u"lblUPCEAN"}})
    *label = WindowPart<TLabel>(*this, name);
  treTracks = WindowPart<TTreeView>(*this, u"treTracks");
  btnClose = WindowPart<TVadMetroTile>(*this, u"btnClose");
  lxLang1 = WindowPart<TlxLang>(*this, u"lxLang1");
}

String TFrmDiscInfo::Text(const String& id) const { return lxLang1->GetTextOrDefault(id); }

void TFrmDiscInfo::FormShow(TPersistent*) {
  TDiscBurnerSDK& burner = *FrmMain->Burner;
  // The drive box may have no selection (a stored index that no longer exists): the engine's
  // burn device stays as it is then.
  if (FrmMain->cmbDrives->ItemIndex() >= 0) FrmMain->cmbDrivesChange(nullptr);
  treTracks->Items()->Clear();
  const bool ready = burner.DeviceReady(0);
  // When the medium cannot be read, ShowError decides: false ends the filling here, true goes on
  // with what the engine holds.
  if (ready && !burner.GetMediumInformation(0) && !FrmMain->ShowError()) return;
  lblDiscType->SetCaption(ready ? burner.MediumInformation().MediumType : Text(u"IDS_0"));
  ShowDrive(burner);
  // The dots replace the values of the disc shown before. Fields that ShowMedium has no value for
  // keep them.
  for (TLabel* label : {lblStatus, lblLastSession, lblSize, lblUsedSpace, lblFreeSpace, lblSessionCount, lblTrackCount})
    label->SetCaption(u"...");
  if (!ready) {
    lblMedium->SetCaption(Text(u"IDS_0"));
    return;
  }
  if (!burner.GetMediumInformation(0) && !FrmMain->ShowError()) return;
  // A copy, so the session and track queries in FillTree cannot alter the values while they are
  // being used.
  const TMediumInfo medium = burner.MediumInformation();
  ShowMedium(medium);
  FillTree(burner, medium);
}

void TFrmDiscInfo::ShowDrive(TDiscBurnerSDK& burner) {
  // Asks the engine to read the speeds before the lines below fetch them.
  burner.GetSpeeds(0);
  const String unit = Text(u"strsSpeedUnit");
  lblMaxBurnSpeed->SetCaption(
      Format(u"%d %s (%s)", {burner.MaxBurnSpeed(), unit, burner.SpeedToText(burner.MaxBurnSpeed())}));
  lblMaxReadSpeed->SetCaption(
      Format(u"%d %s (%s)", {burner.MaxReadSpeed(), unit, burner.SpeedToText(burner.MaxReadSpeed())}));
  const int32_t device = burner.BurnDevice();
  TDeviceCapabilities capabilities;
  // Devices are numbered from 1 here. With a number out of range DeviceInfo is not called, and the
  // capabilities stay as they were constructed.
  if (device >= 1 && device <= burner.DeviceCount()) capabilities = burner.DeviceInfo(device).Capabilities;
  lblUnderrun->SetCaption(Text(capabilities.UnderrunProtection ? u"IDS_3" : u"IDS_4"));
  lblTestWrite->SetCaption(Text(capabilities.WriteTest ? u"IDS_3" : u"IDS_4"));
}

void TFrmDiscInfo::ShowMedium(const TMediumInfo& medium) {
  lblMedium->SetCaption(medium.MediumType);
  lblSessionCount->SetCaption(IntToStr(medium.LastSession));
  lblTrackCount->SetCaption(IntToStr(medium.LastTrack));
  // The status is the index, so the order of these texts must follow the enum. mtOther has no text
  // here and is kept out by the test below; its status and size stay as dots.
  const char16_t* const statusIds[] = {u"IDS_8", u"IDS_10", u"IDS_14"};
  if (medium.MediumStatus != mtOther) {
    lblStatus->SetCaption(Text(statusIds[medium.MediumStatus]));
    lblSize->SetCaption(SizeText(medium.MediumSize));
  }
  // Used space is shown for incomplete and complete discs, free space for incomplete ones only.
  if (medium.MediumStatus == mtIncompleteDisk || medium.MediumStatus == mtCompleteDisk)
    lblUsedSpace->SetCaption(SizeText(medium.MediumUsedSize));
  if (medium.MediumStatus == mtIncompleteDisk) lblFreeSpace->SetCaption(SizeText(medium.MediumFreeSize));
  // Indexed by the status of the last session, which has to lie between 0 and 3 in this order.
  const char16_t* const sessionIds[] = {u"IDS_17", u"IDS_18", u"IDS_19", u"IDS_20"};
  lblLastSession->SetCaption(Text(sessionIds[medium.LastSessionStatus]));
}

void TFrmDiscInfo::FillTree(TDiscBurnerSDK& burner, const TMediumInfo& medium) {
  const char16_t* const rootIds[] = {u"IDS_21", u"IDS_22", u"IDS_23", u"IDS_24", u"IDS_25", u"IDS_26", u"IDS_27"};
  // Blu-ray and HD DVD media have no text of their own.
  const auto type = static_cast<size_t>(medium.ExtendedMediumType);
  // A type beyond the seven texts still gets a root node, with an empty caption, because the
  // sessions hang from it.
  TTreeNode* root = treTracks->Items()->Add(nullptr, type < std::size(rootIds) ? Text(rootIds[type]) : String());
  // Without a valid session range the tree is the root alone.
  if (medium.FirstSession > 0 && medium.LastSession > 0 && medium.LastSession >= medium.FirstSession) {
    for (int32_t s = medium.FirstSession; s <= medium.LastSession; ++s) {
      if (!burner.GetSessionInformation(0, s)) {
        // False from ShowError ends the filling and keeps the nodes made so far; true skips just
        // this session.
        if (!FrmMain->ShowError()) return;
        continue;
      }
      const TSessionInfo session = burner.SessionInformation();
      TTreeNode* sessionNode = treTracks->Items()->AddChild(root, SessionNodeText(s, session));
      // A track that cannot be read is left out without a message. If the last track is below the
      // first, the session gets no children.
      for (auto t = static_cast<int32_t>(session.FirstTrack); t <= static_cast<int32_t>(session.LastTrack); ++t)
        if (burner.GetTrackInformation(0, t))
          treTracks->Items()->AddChild(sessionNode, TrackNodeText(t, burner.TrackInformation()));
    }
  }
  // Opens the root only, so the sessions are visible and their tracks stay folded.
  root->Expand(false);
}

String TFrmDiscInfo::SessionNodeText(int32_t session, const TSessionInfo& info) const {
  return Text(u"IDS_28") + IntToStr(session) + u" @" + IntToStr(info.StartLBA) + u" (" +
         MegabytesText(info.SessionSize) + u")";
}

String TFrmDiscInfo::TrackNodeText(int32_t track, const TTrackInfo& info) const {
  // Indexed by the track's format, so the three texts must keep the enum's order.
  const char16_t* const formatIds[] = {u"IDS_29", u"IDS_30", u"IDS_31"};
  const String fileSystems = info.Format == tftAudio ? String() : FileSystemsText(info.FileSystem);
  return Text(u"IDS_36") + IntToStr(track) + u" @" + IntToStr(info.StartLBA) + u" (" + MegabytesText(info.Size) +
         u") " + fileSystems + u" " + Text(formatIds[info.Format]);
}

// Joliet is named only along with ISO9660. The code puts a slash only between ISO9660 and UDF, so
// the Joliet and bootable texts have to bring their own separators.
String TFrmDiscInfo::FileSystemsText(TFileSystemTypes fileSystems) const {
  String text;
  if (fileSystems.Contains(fstISO9660)) {
    text = Text(u"IDS_32");
    if (fileSystems.Contains(fstJoliet)) text += Text(u"IDS_33");
  }
  if (fileSystems.Contains(fstUDF)) text += (text.empty() ? String() : String(u"/")) + Text(u"IDS_34");
  if (fileSystems.Contains(fstBootable)) text += Text(u"IDS_35");
  return text;
}

void TFrmDiscInfo::btnCloseClick(TPersistent*) { Close(); }

// The handlers are registered under these strings, so renaming a method does not change the name
// it is found by.
KES_PUBLISHED_CPP(TFrmDiscInfo) {
  b.Method(u"FormShow", &TFrmDiscInfo::FormShow);
  b.Method(u"btnCloseClick", &TFrmDiscInfo::btnCloseClick);
}
