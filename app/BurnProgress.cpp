// The job window's creation, the engine's options shown and changed, the buttons timer and
// closing.
#include "app/BurnProgress.h"

#include <utility>

#include "app/WindowParts.h"
#include "controls/VadBalloonHint.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "controls/VadSmoothTabPager.h"
#include "platform/vcl/comctrls/ComCtrlsValues.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace {

namespace rec = engine_records;

// Each table below lists engine values in the order of its combo box's items, so an item index is
// also a table index. Reordering a table or the items alone would make a pick set a different
// value. This table's order is also the engine's own numbering of write methods, because
// ShowRealWriteMethod looks up the number from the engine's record here unchanged.
constexpr TWriteMethod kWriteMethods[] = {wmTAO, wmDAO, wmDAO96};
constexpr TISOLevel kISOLevels[] = {ilLevel1, ilLevel2, ilLevel3, ilLevelRomeo};
// Item 0 has to stay uv102: EnableDataTypeControls locks the partition box by that index, while
// cbVersionChange does it by the value.
constexpr TUDFVersion kUDFVersions[] = {uv102, uv150, uv200, uv201, uv250, uv260};
constexpr TUDFPartition kPartitions[] = {upPhysical, upSparable, upVirtual};
// ShowDataType writes the same positions as literal 0, 1 and 2, so a change of order here has to
// be made there too.
constexpr TProjectType kDataTypes[] = {ptData, ptUDFDVD, ptISOUDF};

// Turns an engine value into a box's item index, the way back from ValueAt. A value the table
// lacks gives -1, which as an item index means that nothing is selected.
template <class T, size_t N>
int IndexOf(const T (&values)[N], T value) {
  for (size_t i = 0; i < N; ++i)
    if (values[i] == value) return static_cast<int>(i);
  return -1;
}

// Turns a box's item index into an engine value. An index outside the table, such as the -1 of a
// box with no selection, gives false and leaves value unwritten, so callers may declare it
// uninitialised and read it only after true.
template <class T, size_t N>
bool ValueAt(const T (&values)[N], int index, T& value) {
  // The sign is tested before the cast: -1 as size_t would be a huge number, and the test for
  // negatives keeps the meaning plain.
  if (index < 0 || static_cast<size_t>(index) >= N) return false;
  value = values[index];
  return true;
}

constexpr TColor kHelpMarkColor = 11955518;  // the tiles' blue

// A help picture shows a question mark in a white disc, so a person finds it; the corners
// around the disc show the page.
void DrawHelpGlyph(TImage& image) {
  // An image with no parent yet has no page colour to take, so the button face colour stands in.
  const TColor page = image.Parent() ? image.Parent()->Color() : clBtnFace;
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(image.Width(), image.Height());
  TCanvas& canvas = *glyph.Canvas();
  // The whole square takes the page's colour first; the disc drawn over it leaves just the corners
  // in that colour.
  canvas.Brush()->SetColor(page);
  canvas.FillRect(TRect(0, 0, image.Width(), image.Height()));
  canvas.Pen()->SetColor(clWhite);
  canvas.Brush()->SetColor(clWhite);
  canvas.Ellipse(0, 0, image.Width(), image.Height());
  // With a clear brush the text is drawn without a background box of its own.
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetName(u"Tahoma");
  canvas.Font()->SetHeight(-11);
  canvas.Font()->SetStyle(TFontStyles{fsBold});
  canvas.Font()->SetColor(kHelpMarkColor);
  const String mark = u"?";
  // Half of the space left over goes on each side: in a picture 16 wide, a mark 6 wide starts at
  // (16 - 6) / 2 = 5.
  canvas.TextOut((image.Width() - canvas.TextWidth(mark)) / 2, (image.Height() - canvas.TextHeight(mark)) / 2, mark);
  image.Picture()->Assign(glyph);
  image.SetTransparent(true);
}

}  // namespace

// An owner that is no IJobHost leaves FHost null. Host() and Burner() dereference it untested, so
// whatever reaches either of them needs a window made with a real host.
TFrmBurnProgress::TFrmBurnProgress(TComponent* owner) : TForm(owner), FHost(dynamic_cast<IJobHost*>(owner)) {}

// A program may free the window without closing it: the windows it held take input again.
TFrmBurnProgress::~TFrmBurnProgress() {
  // FormClose has already emptied the list on an ordinary close, so this call matters when the
  // window is deleted without one. Screen is tested because it may already be gone when the
  // program ends.
  if (Screen) Screen->EnableForms(FWindowList);
}

// The part fields are null until the two binding calls have run, so the help pictures can be drawn
// only after them.
void TFrmBurnProgress::Loaded() {
  TForm::Loaded();
  BindParts();
  BindOptionParts();
  for (TImage* help : {Image1, Image2, Image3}) DrawHelpGlyph(*help);
}

// Looks each part up by its name in the loaded form and keeps a plain pointer. The form owns the
// parts; a name here has to match the one in the form's resource.
void TFrmBurnProgress::BindParts() {
  TabPager = WindowPart<TVadSmoothTabPager>(*this, u"TabPager");
  TabPagerMedium = WindowPart<TVadSmoothTabPage>(*this, u"TabPagerMedium");
  TabPagerBurn = WindowPart<TVadSmoothTabPage>(*this, u"TabPagerBurn");
  TabPagerBurning = WindowPart<TVadSmoothTabPage>(*this, u"TabPagerBurning");
  pbProgress = WindowPart<TProgressBar>(*this, u"pbProgress");
  pbBuffer = WindowPart<TProgressBar>(*this, u"pbBuffer");
  lblTime = WindowPart<TLabel>(*this, u"lblTime");
  lblFile = WindowPart<TLabel>(*this, u"lblFile");
  lblSpeed = WindowPart<TLabel>(*this, u"lblSpeed");
  txBuffer = WindowPart<TLabel>(*this, u"txBuffer");
  txWritingFile = WindowPart<TLabel>(*this, u"txWritingFile");
  memMessages = WindowPart<TMemo>(*this, u"memMessages");
  btnBurn = WindowPart<TVadMetroTile>(*this, u"btnBurn");
  btnAbort = WindowPart<TVadMetroTile>(*this, u"btnAbort");
  TimerButtonsEnabled = WindowPart<TTimer>(*this, u"TimerButtonsEnabled");
  lxLang_FrmBurnProgress = WindowPart<TlxLang>(*this, u"lxLang_FrmBurnProgress");
  Image1 = WindowPart<TImage>(*this, u"Image1");
  Image2 = WindowPart<TImage>(*this, u"Image2");
  Image3 = WindowPart<TImage>(*this, u"Image3");
  BalloonHint = WindowPart<TQvBalloonHint>(*this, u"BalloonHint");
}

// The same lookup for the controls that show and change the engine's options. Some names are spelt
// oddly, as txISOSettinigs and chJoilet are, and have to stay equal to the resource's.
void TFrmBurnProgress::BindOptionParts() {
  edMediaName = WindowPart<TEdit>(*this, u"edMediaName");
  cbWriteMethod = WindowPart<TComboBox>(*this, u"cbWriteMethod");
  cbDataType = WindowPart<TComboBox>(*this, u"cbDataType");
  cbISOLevel = WindowPart<TComboBox>(*this, u"cbISOLevel");
  cbVersion = WindowPart<TComboBox>(*this, u"cbVersion");
  cbPartition = WindowPart<TComboBox>(*this, u"cbPartition");
  cbBurnerDriver = WindowPart<TComboBox>(*this, u"cbBurnerDriver");
  cbSpeed = WindowPart<TComboBox>(*this, u"cbSpeed");
  chFinalize = WindowPart<TVadOfficeCheckBox>(*this, u"chFinalize");
  chJoilet = WindowPart<TVadOfficeCheckBox>(*this, u"chJoilet");
  chAVCHD = WindowPart<TVadOfficeCheckBox>(*this, u"chAVCHD");
  chSimulate = WindowPart<TVadOfficeCheckBox>(*this, u"chSimulate");
  chErase = WindowPart<TVadOfficeCheckBox>(*this, u"chErase");
  chEject = WindowPart<TVadOfficeCheckBox>(*this, u"chEject");
  chVerify = WindowPart<TVadOfficeCheckBox>(*this, u"chVerify");
  chBurnproof = WindowPart<TVadOfficeCheckBox>(*this, u"chBurnproof");
  dtpCreationDate = WindowPart<TDateTimePicker>(*this, u"dtpCreationDate");
  dtpCreationTime = WindowPart<TDateTimePicker>(*this, u"dtpCreationTime");
  dtpModificationDate = WindowPart<TDateTimePicker>(*this, u"dtpModificationDate");
  dtpModificationTime = WindowPart<TDateTimePicker>(*this, u"dtpModificationTime");
  dtpExpirationDate = WindowPart<TDateTimePicker>(*this, u"dtpExpirationDate");
  dtpExpirationTime = WindowPart<TDateTimePicker>(*this, u"dtpExpirationTime");
  dtpEffectiveDate = WindowPart<TDateTimePicker>(*this, u"dtpEffectiveDate");
  dtpEffectiveTime = WindowPart<TDateTimePicker>(*this, u"dtpEffectiveTime");
  txMediaName = WindowPart<TLabel>(*this, u"txMediaName");
  txVersion = WindowPart<TLabel>(*this, u"txVersion");
  txPartition = WindowPart<TLabel>(*this, u"txPartition");
  txISOSettinigs = WindowPart<TLabel>(*this, u"txISOSettinigs");
  txUDFSettings = WindowPart<TLabel>(*this, u"txUDFSettings");
  txActivities = WindowPart<TLabel>(*this, u"txActivities");
  txWrite = WindowPart<TLabel>(*this, u"txWrite");
}

namespace {

constexpr int kHelpVisibleMs = 5000;

}  // namespace

// The separator goes before a line only when text already holds something, so none leads or
// trails. With first = 18 the result is the texts of IDS_18, IDS_19 and IDS_20 with a carriage
// return between them.
String TFrmBurnProgress::HelpLines(int first) const {
  String text;
  for (int id = first; id < first + 3; ++id) text += (text.empty() ? u"" : u"\r") + Text(u"IDS_" + IntToStr(id));
  return text;
}

// The three handlers take neighbouring runs of ids: 18 to 20 here, then 21 to 23 and 24 to 26. A
// balloon with a fourth line would run into the next one's texts.
void TFrmBurnProgress::Image1Click(TPersistent*) {
  BalloonHint->ActivateHint(cbDataType, HelpLines(18), String(), kHelpVisibleMs);
}
void TFrmBurnProgress::Image2Click(TPersistent*) {
  BalloonHint->ActivateHint(cbWriteMethod, HelpLines(21), String(), kHelpVisibleMs);
}
void TFrmBurnProgress::Image3Click(TPersistent*) {
  BalloonHint->ActivateHint(chJoilet, HelpLines(24), String(), kHelpVisibleMs);
}

String TFrmBurnProgress::Text(const String& id) const { return lxLang_FrmBurnProgress->GetTextOrDefault(id); }

// The main window's burning flag is left as it is: only a job's end clears it, so a window made
// while a job runs cannot unguard that job.
void TFrmBurnProgress::FormCreate(TPersistent*) { FWindowList = Screen->DisableOtherForms(this); }

// Prepares the window for the host's job in a fixed order: the speed choice is reset, the job's
// own settings go into the engine, and then ShowEngineOptions copies the engine's state into the
// controls. Settings made after that copy would not be seen in the boxes.
void TFrmBurnProgress::FormShow(TPersistent*) {
  for (TLabel* title : {txISOSettinigs, txUDFSettings, txActivities, txWrite}) title->SetTransparent(false);
  // The stored speed, the empty list of speeds and the single "max." item are reset together,
  // because item 0 stands for speed 0 and item i for Speeds[i - 1].
  FJobState.RequestedBurnSpeed = 0;
  FJobState.OfferedSpeeds.Count = 0;
  cbSpeed->Items()->Clear();
  cbSpeed->Items()->Add(u"max.");
  cbSpeed->SetItemIndex(0);
  TabPager->SetActivePage(TabPagerBurning);
  TDiscBurnerSDK& burner = Burner();
  const int32_t job = Host().OperationWhat();
  if (job == 3) {
    // The settings go into the engine before its options are read below, so the boxes come up
    // showing them.
    Host().SetEngineForJob([&burner] {
      burner.Options()->SetWriteMethod(wmDAO);
      burner.UDFOptions()->SetIsAvchdDisc(true);
      burner.UDFOptions()->SetVersion(uv260);
      burner.UDFOptions()->SetPartitionType(upPhysical);
    });
    // Item 1 is wmDAO in kWriteMethods, the method just given to the engine.
    cbWriteMethod->SetItemIndex(1);
    cbDataType->SetEnabled(false);
  }
  // A DVD-Video disc is what players read, UDF 1.02 bridged with ISO 9660, whatever is picked.
  if (job == 2) {
    cbDataType->SetEnabled(false);
    Host().SetEngineForJob([&burner] {
      burner.UDFOptions()->SetVersion(uv102);
      burner.UDFOptions()->SetIsAvchdDisc(false);
    });
  }
  if (job == 8) {
    for (TControl* part : std::initializer_list<TControl*>{cbWriteMethod, chJoilet, cbDataType, chFinalize})
      part->SetEnabled(false);
    for (TControl* part :
         std::initializer_list<TControl*>{txMediaName, edMediaName, txVersion, cbVersion, txPartition, cbPartition})
      part->SetVisible(false);
    TabPagerMedium->SetTabVisible(false);
  }
  ShowEngineOptions();
  if (job == 4) {
    // SetSwitch reads the box, so each box is cleared before the call. That turns the switch off
    // in the engine as well as on the screen, and disabling the box then keeps it so for this job.
    for (TVadOfficeCheckBox* box : {chSimulate, chVerify}) {
      box->SetChecked(false);
      SetSwitch(box == chSimulate ? osTestBurn : osVerifyAfterBurn, box);
      box->SetEnabled(false);
    }
  }
}

// Copies the engine's options into the controls. While FShowingOptions is set the change handlers
// return at once; otherwise filling one control could write a half-filled set of values back to
// the engine.
void TFrmBurnProgress::ShowEngineOptions() {
  FShowingOptions = true;
  // The flag is dropped on every way out, an exception included; left set, it would make the
  // window ignore each later change by the person.
  const TScopeExit shown([this] { FShowingOptions = false; });
  TDiscBurnerSDK& burner = Burner();
  edMediaName->SetText(burner.Options()->VolumeLabel());
  // A method missing from the table leaves the box at its present item, unlike the boxes below,
  // which lose their selection on -1.
  if (const int method = IndexOf(kWriteMethods, burner.Options()->WriteMethod()); method >= 0)
    cbWriteMethod->SetItemIndex(method);
  ShowDataType();
  // One copy of the set is read for all the switch boxes, so they show the same moment of the
  // engine.
  const TBurningOptionSwitches switches = burner.Options()->Switches();
  chFinalize->SetChecked(switches.Contains(osFinalize));
  chJoilet->SetChecked(switches.Contains(osJolietFileSystem));
  cbISOLevel->SetItemIndex(IndexOf(kISOLevels, burner.ISOInfo()->Level()));
  ShowISODates();
  chAVCHD->SetChecked(burner.UDFOptions()->IsAvchdDisc());
  cbPartition->SetItemIndex(IndexOf(kPartitions, burner.UDFOptions()->PartitionType()));
  cbVersion->SetItemIndex(IndexOf(kUDFVersions, burner.UDFOptions()->Version()));
  chAVCHD->SetEnabled(burner.ProjectType() == ptBluray);
  chSimulate->SetChecked(switches.Contains(osTestBurn));
  chErase->SetChecked(switches.Contains(osAutoErase));
  chVerify->SetChecked(switches.Contains(osVerifyAfterBurn));
  chEject->SetChecked(switches.Contains(osEjectAfterBurn));
  chBurnproof->SetChecked(switches.Contains(osUnderrunProtection));
  // Item 1 is the WinASPI driver and item 0 stands for whatever else the engine reports;
  // cbBurnerDriverChange reads the items the same way round.
  cbBurnerDriver->SetItemIndex(burner.ASPIType() == atWinASPI ? 1 : 0);
}

// Shows the engine's project type in the box and enables the ISO and UDF controls that go with it.
// A type without a case leaves both as they are.
void TFrmBurnProgress::ShowDataType() {
  switch (Burner().ProjectType()) {
    case ptData:
      cbDataType->SetItemIndex(0);
      EnableISOControls();
      break;
    case ptUDFDVD:
      cbDataType->SetItemIndex(1);
      EnableUDFControls();
      break;
    case ptISOUDF:
      cbDataType->SetItemIndex(2);
      EnableISOUDFControls();
      break;
    case ptVideoDVD:  // the bridge, at the UDF revision players read
      cbDataType->SetItemIndex(2);
      // The item reads as the bridge, yet the UDF controls stay locked: FormShow has fixed the
      // version for such a disc, and it is not the person's to change.
      EnableISOControls();
      break;
    default: break;
  }
}

// Marks which of the four ISO dates are in use and fills the unused ones with the present moment.
// The arrays are walked with one index, so creation, modification, expiration and effective must
// keep the same order in all three.
void TFrmBurnProgress::ShowISODates() {
  TISOInfo& iso = *Burner().ISOInfo();
  const bool used[] = {iso.UseCreationDateTime(), iso.UseModificationDateTime(), iso.UseExpirationDateTime(),
                       iso.UseEffectiveDateTime()};
  TDateTimePicker* dates[] = {dtpCreationDate, dtpModificationDate, dtpExpirationDate, dtpEffectiveDate};
  TDateTimePicker* times[] = {dtpCreationTime, dtpModificationTime, dtpExpirationTime, dtpEffectiveTime};
  // The clock is read once for all pickers. Two readings around midnight could pair the old day
  // with a time of 00:00:00, nearly a whole day too early.
  const TDateTime now = Now();
  for (size_t i = 0; i < std::size(dates); ++i) {
    dates[i]->SetChecked(used[i]);
    if (used[i]) continue;
    dates[i]->SetDate(now);
    times[i]->SetTime(now);
  }
}

// The one place that decides which controls a file system needs; the three short methods below
// merely name the combinations.
void TFrmBurnProgress::EnableDataTypeControls(bool iso, bool udf) {
  for (TControl* part : std::initializer_list<TControl*>{chJoilet, cbISOLevel, dtpCreationDate, dtpCreationTime,
                                                         dtpModificationDate, dtpModificationTime, dtpExpirationDate,
                                                         dtpExpirationTime, dtpEffectiveDate, dtpEffectiveTime})
    part->SetEnabled(iso);
  cbVersion->SetEnabled(udf);
  // A partition type can be picked only with UDF in use and a version above item 0, which is UDF
  // 1.02. No selection, index -1, locks the box as well.
  cbPartition->SetEnabled(udf && cbVersion->ItemIndex() > 0);
}

void TFrmBurnProgress::EnableISOControls() { EnableDataTypeControls(true, false); }
void TFrmBurnProgress::EnableUDFControls() { EnableDataTypeControls(false, true); }
void TFrmBurnProgress::EnableISOUDFControls() { EnableDataTypeControls(true, true); }

void TFrmBurnProgress::edMediaNameChange(TPersistent*) {
  if (!FShowingOptions) Burner().Options()->SetVolumeLabel(edMediaName->Text());
}

void TFrmBurnProgress::cbWriteMethodChange(TPersistent*) {
  // Left uninitialised on purpose: the test below returns before any use unless ValueAt has filled
  // it.
  TWriteMethod method;
  if (FShowingOptions || !ValueAt(kWriteMethods, cbWriteMethod->ItemIndex(), method)) return;
  Burner().Options()->SetWriteMethod(method);
  // The engine reports a refusal through LastError after the set, so the error has to be looked at
  // before another engine call is made.
  if (Burner().LastError() == 0) return;
  // After a false answer this window may no longer exist, so nothing of it may be touched; only
  // true leads on to the box being put right.
  if (ShowError()) ShowRealWriteMethod();
}

// Passing this lets Serve tell whether the window outlived the message box's loop. Callers have to
// test the result before they use a member.
bool TFrmBurnProgress::ShowError() {
  return Serve([this] { Host().ShowError(); }, this);
}

// A refused write method leaves the engine at its old one: the option and the box follow it.
void TFrmBurnProgress::ShowRealWriteMethod() {
  // The engine fills a raw record, so the buffer has to be the full record size. A failed call
  // returns non-zero and leaves option and box alone.
  std::vector<uint8_t> record(rec::options::Size, 0);
  if (Engine().GetOptions(record.data()) != 0) return;
  const int32_t real = rec::GetI32(record.data(), rec::options::WriteMethod);
  TWriteMethod method;
  // The engine's number is used as the table index, so 2 gives wmDAO96. A number outside the table
  // changes nothing.
  if (!ValueAt(kWriteMethods, real, method)) return;
  Burner().Options()->SetWriteMethod(method);
  cbWriteMethod->SetItemIndex(real);
}

// Follows the same steps as the write method: set, look at LastError, show the error, and read the
// real level back only if the window is still there.
void TFrmBurnProgress::cbISOLevelChange(TPersistent*) {
  TISOLevel level;
  if (FShowingOptions || !ValueAt(kISOLevels, cbISOLevel->ItemIndex(), level)) return;
  Burner().ISOInfo()->SetLevel(level);
  if (Burner().LastError() == 0) return;
  if (ShowError()) ShowRealISOLevel();
}

// The engine's record counts ISO levels from 1.
void TFrmBurnProgress::ShowRealISOLevel() {
  std::vector<uint8_t> record(rec::iso_info::Size, 0);
  if (Engine().GetISOInfoEx(record.data()) != 0) return;
  // One is taken off to reach the table's index: the engine's 3 becomes 2, which is ilLevel3. A
  // record holding 0 becomes -1, which ValueAt turns down.
  const int32_t real = rec::GetI32(record.data(), rec::iso_info::Level) - 1;
  TISOLevel level;
  if (!ValueAt(kISOLevels, real, level)) return;
  Burner().ISOInfo()->SetLevel(level);
  cbISOLevel->SetItemIndex(real);
}

// Writes the version and keeps the partition box in step with it: open for the later versions,
// locked for UDF 1.02. EnableDataTypeControls applies the same rule by index, so the two have to
// change together.
void TFrmBurnProgress::cbVersionChange(TPersistent*) {
  if (FShowingOptions) return;
  cbPartition->SetEnabled(true);
  TUDFVersion version;
  if (!ValueAt(kUDFVersions, cbVersion->ItemIndex(), version)) return;
  Burner().UDFOptions()->SetVersion(version);
  if (version == uv102) cbPartition->SetEnabled(false);
}

void TFrmBurnProgress::cbPartitionChange(TPersistent*) {
  TUDFPartition partition;
  if (!FShowingOptions && ValueAt(kPartitions, cbPartition->ItemIndex(), partition))
    Burner().UDFOptions()->SetPartitionType(partition);
}

void TFrmBurnProgress::chAVCHDClick(TPersistent*) {
  if (!FShowingOptions) Burner().UDFOptions()->SetIsAvchdDisc(chAVCHD->Checked());
}

// Handles all four date pairs at once, whichever picker raised the change: the sender is ignored
// and every flag and stamp is written again from the controls.
void TFrmBurnProgress::dtpCreationDateChange(TPersistent*) {
  if (FShowingOptions) return;
  TDateTimePicker* dates[] = {dtpCreationDate, dtpModificationDate, dtpExpirationDate, dtpEffectiveDate};
  TDateTimePicker* times[] = {dtpCreationTime, dtpModificationTime, dtpExpirationTime, dtpEffectiveTime};
  // A time can be edited only while the check mark of its date is on.
  for (size_t i = 0; i < std::size(dates); ++i) times[i]->SetEnabled(dates[i]->Checked());
  TISOInfo& iso = *Burner().ISOInfo();
  iso.SetUseCreationDateTime(dtpCreationDate->Checked());
  iso.SetUseModificationDateTime(dtpModificationDate->Checked());
  iso.SetUseExpirationDateTime(dtpExpirationDate->Checked());
  iso.SetUseEffectiveDateTime(dtpEffectiveDate->Checked());
  // A TDateTime counts days, with the time of day as the fraction, so a date of 45000 and a time
  // of 0.75 add up to 18:00 on day 45000.
  auto at = [](const TDateTimePicker* date, const TDateTimePicker* time) { return date->Date() + time->Time(); };
  // The stamps are written for unchecked dates too; whether a date is wanted is carried by the Use
  // flags set above.
  iso.SetCreationDateTime(at(dtpCreationDate, dtpCreationTime));
  iso.SetModificationDateTime(at(dtpModificationDate, dtpModificationTime));
  iso.SetExpirationDateTime(at(dtpExpirationDate, dtpExpirationTime));
  iso.SetEffectiveDateTime(at(dtpEffectiveDate, dtpEffectiveTime));
}

// Reads the engine's whole switch set, changes one member to match the box and writes the set
// back, so the other switches keep their values.
void TFrmBurnProgress::SetSwitch(TBurningOptionSwitch option, const TVadOfficeCheckBox* box) {
  TBurningOptions& options = *Burner().Options();
  TBurningOptionSwitches switches = options.Switches();
  if (box->Checked()) switches.Include(option);
  else switches.Exclude(option);
  options.SetSwitches(switches);
}

// The seven switch handlers share this shape. The guard stops a click raised while
// ShowEngineOptions fills the boxes from writing to the engine.
void TFrmBurnProgress::chFinalizeClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osFinalize, chFinalize);
}
void TFrmBurnProgress::chJoiletClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osJolietFileSystem, chJoilet);
}
void TFrmBurnProgress::chSimulateClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osTestBurn, chSimulate);
}
void TFrmBurnProgress::chEraseClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osAutoErase, chErase);
}
void TFrmBurnProgress::chEjectClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osEjectAfterBurn, chEject);
}
void TFrmBurnProgress::chVerifyClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osVerifyAfterBurn, chVerify);
}
void TFrmBurnProgress::chBurnproofClick(TPersistent*) {
  if (!FShowingOptions) SetSwitch(osUnderrunProtection, chBurnproof);
}

void TFrmBurnProgress::cbDataTypeChange(TPersistent*) {
  TProjectType type;
  if (FShowingOptions || !ValueAt(kDataTypes, cbDataType->ItemIndex(), type)) return;
  // A video disc keeps its own project type, which lays its files out for the players.
  const TProjectType current = Burner().ProjectType();
  if (current == ptVideoDVD || current == ptBluray) {
    // The pick is not carried out, so the box is made to follow the engine's type again.
    ShowDataType();
    return;
  }
  // A change of project type would lose the file tree, so it is made inside KeepingTree.
  Host().KeepingTree([this, type] { ReplaceEngineProject(type); });
}

// Expects to be called within KeepingTree. Host and burner are taken into locals at the start
// because the error box below may free this window, and FHost could not be read after that.
void TFrmBurnProgress::ReplaceEngineProject(TProjectType type) {
  IJobHost& host = Host();
  TDiscBurnerSDK& burner = Burner();
  burner.SetProjectType(type);
  if (type == ptData) EnableISOControls();
  else if (type == ptUDFDVD) EnableUDFControls();
  else EnableISOUDFControls();
  if (burner.LastError() != 0) {
    // The box may serve the freeing of this window; the main window's project is set back still.
    const TGuard<TFrmBurnProgress> self(this);
    // False ends the work here, before host or burner is used again.
    if (!host.ShowError()) return;
    burner.SetProjectType(ptData);
    if (self) cbDataType->SetItemIndex(0);
  }
  // Goes through the local reference and touches no member, so it can run even when this window
  // has been freed.
  host.ShowProjectAgain();
}

// A new driver restarts the engine, which forgets its project: the tree is kept across.
void TFrmBurnProgress::cbBurnerDriverChange(TPersistent*) {
  const int index = cbBurnerDriver->ItemIndex();
  // Just the two known items are accepted; a box without a selection, index -1, must not restart
  // the engine.
  if (FShowingOptions || (index != 0 && index != 1)) return;
  const TASPIType type = index == 0 ? atInternal : atWinASPI;
  IJobHost& host = Host();
  TDiscBurnerSDK& burner = host.DiscBurner();
  // The writers and the project type are read before the restart, since the engine has lost them
  // afterwards.
  const std::vector<String> writers = host.WriterNames();
  const TProjectType project = burner.ProjectType();
  // The lambda does not capture this, because the error box inside may free the window. It refers
  // to locals of this method, so it has to run before KeepingTree returns.
  host.KeepingTree([&host, &burner, &writers, type, project] {
    burner.SetActive(false);
    // The new driver type is written while the engine is inactive, between the two SetActive
    // calls, so that it starts again with it.
    burner.WriteASPIType(type);
    burner.SetActive(true);
    burner.SetASPIType(type);
    // An error that was shown does not stop the restoring: after a true answer the project type
    // and the writers are still put back. Only a false answer ends it, as the host may be gone.
    if (burner.LastError() != 0 && !host.ShowError()) return;
    burner.SetProjectType(project);
    host.RestoreWriters(writers);
  });
}

void TFrmBurnProgress::TimerButtonsEnabledTimer(TPersistent*) { UpdateButtons(); }

// Runs on each tick of the timer, so a property is written only when it differs from what is
// wanted, which spares needless repainting.
void TFrmBurnProgress::UpdateButtons() {
  const bool burning = Host().Burning();
  if (btnAbort->Enabled() != burning) btnAbort->SetEnabled(burning);
  // Start is the opposite of Abort, so being equal to burning is the wrong state: with a job
  // running and the button enabled, both are true and it is disabled.
  if (btnBurn->Enabled() == burning) btnBurn->SetEnabled(!burning);
  for (TVadSmoothTabPage* page : {TabPagerMedium, TabPagerBurn})
    if (page->TabEnabled() == burning) page->SetTabEnabled(!burning);
}

// The window cannot be closed while a job runs; the person has to wait for its end or abort it
// first.
void TFrmBurnProgress::FormCloseQuery(TPersistent*, bool& canClose) { canClose = !Host().Burning(); }

void TFrmBurnProgress::FormClose(TPersistent*, TCloseAction& action) {
  Host().JobWindowClosed(*this);
  // The exchange empties the list as it hands it over, so the destructor does not enable those
  // windows a second time, when some of them may be gone.
  Screen->EnableForms(std::exchange(FWindowList, {}));
  // The form is freed after this handler has returned, so its members can still be used in the
  // lines below.
  action = caFree;
  ReleaseCopyImage();
  if (Burner().EnableImageDevice()) Host().SwitchOffImageDevice();
}

// The copy job's image serves only this window's runs: a new copy images its source again.
void TFrmBurnProgress::ReleaseCopyImage() {
  String& image = FJobState.TempImageFileName;
  // An empty name means that no copy image was made, or that it has been released already.
  if (image.empty()) return;
  Host().ReleaseTempFile(image);
  // Clearing the name, which is a reference into FJobState, makes a second call do nothing.
  image.clear();
}

// From here on are the calls by which the main window reports its job through IJobView. They
// change controls and ask nothing of the engine.
void TFrmBurnProgress::AddLogLine(const String& line) { memMessages->Lines()->Add(line); }

void TFrmBurnProgress::ShowProgress(int percent, int buffer, const String& elapsed) {
  pbProgress->SetPosition(percent);
  pbBuffer->SetPosition(buffer);
  lblTime->SetCaption(elapsed);
}

void TFrmBurnProgress::ShowBurnFile(const String& fileName) { lblFile->SetCaption(fileName); }

void TFrmBurnProgress::ShowTitle(const String& title) { SetCaption(title); }

void TFrmBurnProgress::SetStartCaption(const String& caption) { btnBurn->SetCaption(caption); }

void TFrmBurnProgress::HideMediumPage() { TabPagerMedium->SetTabVisible(false); }

// An erase has no burn options to offer, no buffer to fill and no file being written, so those
// controls are hidden.
void TFrmBurnProgress::ShowEraseLayout() {
  TabPagerBurn->SetTabVisible(false);
  for (TControl* part : std::initializer_list<TControl*>{pbBuffer, txBuffer, txWritingFile}) part->SetVisible(false);
}

void TFrmBurnProgress::BringForward() { Show(); }

// Builds the window in steps whose order matters: the resource has to be loaded before
// lxLang_FrmBurnProgress can be used, and the texts have their dispatcher before
// AfterConstruction, which raises the form's creation event. The owner holds the window and
// closing frees it, so the caller must not delete the returned pointer.
IJobView* CreateBurnProgressForm(TComponent* owner) {
  auto* form = new TFrmBurnProgress(owner);
  InitComponentRes(*form);
  if (const auto* host = dynamic_cast<IJobHost*>(owner))
    form->lxLang_FrmBurnProgress->SetLangDispatcher(host->LanguageDispatcher());
  form->AfterConstruction();
  return form;
}

// Ties the handler names in the form's resource to the methods. The strings are what the resource
// refers to, so a method may be renamed here, but its string may not unless the resource changes
// too.
KES_PUBLISHED_CPP(TFrmBurnProgress) {
  using F = TFrmBurnProgress;
  b.Method(u"FormCreate", &F::FormCreate);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"FormClose", &F::FormClose);
  b.Method(u"btnBurnClick", &F::btnBurnClick);
  b.Method(u"btnAbortClick", &F::btnAbortClick);
  b.Method(u"TimerButtonsEnabledTimer", &F::TimerButtonsEnabledTimer);
  b.Method(u"edMediaNameChange", &F::edMediaNameChange);
  b.Method(u"cbWriteMethodChange", &F::cbWriteMethodChange);
  b.Method(u"cbDataTypeChange", &F::cbDataTypeChange);
  b.Method(u"cbISOLevelChange", &F::cbISOLevelChange);
  b.Method(u"dtpCreationDateChange", &F::dtpCreationDateChange);
  b.Method(u"chAVCHDClick", &F::chAVCHDClick);
  b.Method(u"cbVersionChange", &F::cbVersionChange);
  b.Method(u"cbPartitionChange", &F::cbPartitionChange);
  b.Method(u"chFinalizeClick", &F::chFinalizeClick);
  b.Method(u"chJoiletClick", &F::chJoiletClick);
  b.Method(u"Image1Click", &F::Image1Click);
  b.Method(u"Image2Click", &F::Image2Click);
  b.Method(u"Image3Click", &F::Image3Click);
  b.Method(u"chSimulateClick", &F::chSimulateClick);
  b.Method(u"chEraseClick", &F::chEraseClick);
  b.Method(u"chEjectClick", &F::chEjectClick);
  b.Method(u"chVerifyClick", &F::chVerifyClick);
  b.Method(u"chBurnproofClick", &F::chBurnproofClick);
  b.Method(u"cbBurnerDriverChange", &F::cbBurnerDriverChange);
  b.Method(u"cbSpeedDropDown", &F::cbSpeedDropDown);
  b.Method(u"cbSpeedChange", &F::cbSpeedChange);
}
