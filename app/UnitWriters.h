#pragma once
// The writer chooser behind "Multiple burning devices": the drives as a checked list; OK makes
// the checked ones the writers a job writes to, Cancel keeps the writers as they were.
#include <cstdint>
#include <vector>

#include "platform/vcl/forms/Forms.h"

class TDiscBurnerSDK;
class TListView;
class TVadMetroTile;
class TlxLang;

class TFrmWriters : public TForm {
  KES_CLASS(TFrmWriters, TForm)

 public:
  explicit TFrmWriters(TComponent* owner) : TForm(owner) {}

  void FormShow(TPersistent* sender);
  void btnOKClick(TPersistent* sender);
  void btnCancelClick(TPersistent* sender);

  // The engine whose devices are shown.
  void SetBurner(TDiscBurnerSDK* value) { FBurner = value; }

  TListView* lstWriters = nullptr;
  TVadMetroTile *btnOK = nullptr, *btnCancel = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;

 private:
  // The engine's devices (1-based) checked in the list.
  std::vector<int32_t> CheckedDevices() const;

  TDiscBurnerSDK* FBurner = nullptr;
  std::vector<int32_t> FListed;  // the engine's device (1-based) of each row
};

// Shows the chooser for burner's devices, modal.
void ChooseWriters(TComponent* owner, TDiscBurnerSDK& burner);

// The devices (1-based) a job writes to now, and making devices the writers (none: left as they are).
std::vector<int32_t> WritersInForce(const TDiscBurnerSDK& burner);
void SetWriters(TDiscBurnerSDK& burner, const std::vector<int32_t>& devices);
// The writers as kept with the settings ("1,3"), and read back: only devices that exist.
String WritersSetting(const std::vector<int32_t>& devices);
std::vector<int32_t> WritersFromSetting(const String& setting, int32_t deviceCount);
// The listed names of devices, and the devices listed now under such names: the engine numbers
// its devices afresh when it is restarted or its image device comes or goes.
std::vector<String> DeviceNames(const TDiscBurnerSDK& burner, const std::vector<int32_t>& devices);
std::vector<int32_t> DevicesNamed(const TDiscBurnerSDK& burner, const std::vector<String>& names);
