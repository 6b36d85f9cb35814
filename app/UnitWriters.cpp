/*
 * Lets the user tick the drives a job writes to, and converts such a choice to and from settings
 * text and device names. FormShow lists the engine's drives with the present writers ticked,
 * CheckedDevices turns ticked rows back into device numbers, and btnOKClick passes those to
 * SetWriters. The engine must be set with SetBurner before the window is shown, since FormShow
 * dereferences it. Device numbers are 1-based throughout, list rows 0-based.
 */
#include "app/UnitWriters.h"

#include <algorithm>
#include <memory>

#include "app/WindowParts.h"
#include "controls/VadMetroTile.h"
#include "engine/DiscBurnerSDKMain.h"
#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/OwnedModal.h"
#include "platform/vcl/dialogs/Dialogs.h"

void TFrmWriters::Loaded() {
  TForm::Loaded();
  lstWriters = WindowPart<TListView>(*this, u"lstWriters");
  btnOK = WindowPart<TVadMetroTile>(*this, u"btnOK");
  btnCancel = WindowPart<TVadMetroTile>(*this, u"btnCancel");
  lxLang1 = WindowPart<TlxLang>(*this, u"lxLang1");
}

namespace {

bool WritesAnyMedium(const TDeviceCapabilities& can) {
  return can.WriteCDR || can.WriteCDRW || can.WriteDVDR || can.WriteDVDRW || can.WriteDVDRAM || can.WriteDVDRPlus ||
         can.WriteDVDRWPlus || can.WriteDVDDL || can.WriteDVDMRDL || can.WriteBlurayR || can.WriteBlurayRE ||
         can.WriteBlurayRXL || can.WriteBlurayREXL || can.WriteHDDVDR || can.WriteHDDVDRW || can.WriteMOUNTRAINER ||
         can.WriteCDRWCAV || can.WriteDVDRDLPlus || can.WriteDVDRWDLPlus;
}

// A drive that only reads cannot get the disc; one the engine tells nothing about stays listed.
bool IsWriter(TDiscBurnerSDK& burner, int32_t device) {
  // The short circuit means DeviceInfo is read only after GetDeviceInfo has succeeded for that
  // device.
  return !burner.GetDeviceInfo(device) || WritesAnyMedium(burner.DeviceInfo(device).Capabilities);
}

}  // namespace

// The writers a job writes to now are checked.
void TFrmWriters::FormShow(TPersistent*) {
  const std::vector<int32_t> writers = WritersInForce(*FBurner);
  lstWriters->Items()->Clear();
  // Cleared and filled along with the rows, so that row i stands for FListed[i]. The two
  // numberings drift apart when a drive is skipped: if device 2 only reads, row 1 is device 3.
  FListed.clear();
  for (int32_t device = 1; device <= FBurner->DeviceCount(); ++device) {
    if (!IsWriter(*FBurner, device)) continue;
    TListItem* row = lstWriters->Items()->Add();
    row->SetCaption(FBurner->Devices(device));
    row->SetChecked(std::ranges::find(writers, device) != writers.end());
    FListed.push_back(device);
  }
}

std::vector<int32_t> TFrmWriters::CheckedDevices() const {
  std::vector<int32_t> devices;
  for (int i = 0; i < lstWriters->Items()->Count(); ++i)
    if (lstWriters->Items()->Item(i)->Checked()) devices.push_back(FListed[static_cast<size_t>(i)]);
  return devices;
}

// A job needs a writer: with none checked the window says so and stays.
void TFrmWriters::btnOKClick(TPersistent*) {
  const std::vector<int32_t> devices = CheckedDevices();
  if (devices.empty()) {
    Application->MessageBox(lxLang1->GetTextOrDefault(u"strsNoWriter"), Caption(), MB_OK | MB_ICONINFORMATION);
    // Returning before SetWriters and Close leaves the engine's writers untouched and the ticks in
    // place.
    return;
  }
  SetWriters(*FBurner, devices);
  Close();
}

void TFrmWriters::btnCancelClick(TPersistent*) { Close(); }

// Owned by the window it is chosen from (the job chooser when it is open), as a modal window
// belongs to the active one: a window owned by one that a modal window disabled takes no input.
void ChooseWriters(TComponent* owner, TDiscBurnerSDK& burner) {
  TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
  std::unique_ptr<TFrmWriters> form(CreateLinkedWindow<TFrmWriters>(active ? active : owner));
  form->SetBurner(&burner);
  // The owner closing while the box shows frees the box with it.
  ShowModalOwned(form);
}

KES_PUBLISHED_CPP(TFrmWriters) {
  using F = TFrmWriters;
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"btnOKClick", &F::btnOKClick);
  b.Method(u"btnCancelClick", &F::btnCancelClick);
}

std::vector<int32_t> WritersInForce(const TDiscBurnerSDK& burner) {
  std::vector<int32_t> devices;
  for (int32_t k = 1; k <= burner.BurnDeviceCount(); ++k) devices.push_back(burner.BurnDevices(k));
  return devices;
}

void SetWriters(TDiscBurnerSDK& burner, const std::vector<int32_t>& devices) {
  if (devices.empty()) return;
  // The first device goes in through SetBurnDevice and the rest through AddBurnDevice: {1, 3} sets
  // 1, then adds 3.
  burner.SetBurnDevice(devices.front());
  for (size_t k = 1; k < devices.size(); ++k) burner.AddBurnDevice(devices[k]);
}

String WritersSetting(const std::vector<int32_t>& devices) {
  String setting;
  // The comma goes before each number except the first, so there is none at the end, and an empty
  // list gives an empty string.
  for (int32_t device : devices) setting += (setting.empty() ? u"" : u",") + IntToStr(device);
  return setting;
}

std::vector<int32_t> WritersFromSetting(const String& setting, int32_t deviceCount) {
  std::vector<int32_t> devices;
  size_t start = 0;
  while (start <= setting.size()) {
    // With no comma left, find gives npos, which min cuts to the text's length; start then passes
    // the length and the loop ends. For "1,3" the pieces end at 1 and 3, and start goes 0, 2, 4.
    const size_t end = std::min(setting.find(u',', start), setting.size());
    // Text that is no number becomes 0, which the range check drops along with devices that don't
    // exist; repeats are dropped too. With four devices, "3,x,3,9" gives just {3}.
    const int32_t device = StrToIntDef(setting.substr(start, end - start), 0);
    if (device >= 1 && device <= deviceCount && std::ranges::find(devices, device) == devices.end())
      devices.push_back(device);
    start = end + 1;
  }
  return devices;
}

std::vector<String> DeviceNames(const TDiscBurnerSDK& burner, const std::vector<int32_t>& devices) {
  std::vector<String> names;
  // Numbers out of range are skipped, so the result can be shorter than devices and its positions
  // need not match.
  for (int32_t device : devices)
    if (device >= 1 && device <= burner.DeviceCount()) names.push_back(burner.Devices(device));
  return names;
}

std::vector<int32_t> DevicesNamed(const TDiscBurnerSDK& burner, const std::vector<String>& names) {
  std::vector<int32_t> devices;
  // The result follows the order of names. A name no device bears adds nothing, and one borne by
  // two devices adds both.
  for (const String& name : names)
    for (int32_t device = 1; device <= burner.DeviceCount(); ++device)
      if (burner.Devices(device) == name) devices.push_back(device);
  return devices;
}
