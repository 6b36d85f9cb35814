// The write speeds the job window offers: the drive's own list, or one derived from its
// maximum when it reports none; the chosen speed goes to the engine and into the log.
#include <cmath>
#include <vector>

#include "app/BurnProgress.h"
#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

namespace rec = engine_records;

constexpr int32_t kBurnDevice = -1;

void LogSpeed(IJobHost& host, const String& text, bool debugOnly = false) { host.Log(u"Speed", text, debugOnly); }

int32_t RoundSpeed(float speed) { return static_cast<int32_t>(std::nearbyint(speed)); }

void AddOfferedSpeed(TOfferedSpeeds& speeds, int32_t speed) {
  // Zero and negative speeds are dropped, so 0 stays free to mean "max." in the requested speed.
  // Once the room is full, further speeds are ignored without a word.
  if (speed <= 0 || speeds.Count >= TOfferedSpeeds::kRoom) return;
  speeds.Speeds[static_cast<size_t>(speeds.Count++)] = speed;
}

// Fills the list from the maximum alone: the 1x rate is the maximum divided by its factor, then
// come 1x, 2x and every fourth multiple up to the factor. With 8310 kB/s at factor 6 the single
// rate is 1385, which gives 1385, 2770 and 5540, and the maximum is appended after them.
bool DeriveSpeedsFromMaximum(IJobHost& host, TOfferedSpeeds& speeds) {
  int32_t maximum = 0;
  const int32_t result = Engine().GetMaxBurnSpeed(kBurnDevice, &maximum);
  if (result != 0 || maximum <= 0) {
    LogSpeed(host, Format(u"GetMaxBurnSpeed selhalo, err=%d, max=%d", {result, maximum}));
    return false;
  }
  float factor = 0;
  // A factor below 1 is refused before the division, so the divisor is never zero and there is at
  // least one step.
  if (Engine().ConvertSpeedFromKBPerSec(maximum, &factor) != 0 || factor < 1) return false;
  const float single = static_cast<float>(maximum) / factor;
  const int32_t steps = RoundSpeed(factor);
  AddOfferedSpeed(speeds, RoundSpeed(single));
  if (steps >= 2) AddOfferedSpeed(speeds, RoundSpeed(2 * single));
  for (int32_t k = 4; k <= steps; k += 4) AddOfferedSpeed(speeds, RoundSpeed(static_cast<float>(k) * single));
  const int count = speeds.Count;
  // The maximum is added only when the steps did not already end on it: at factor 16 the last step
  // is the maximum itself, unless rounding moved it.
  if (count == 0 || speeds.Speeds[static_cast<size_t>(count - 1)] != maximum) AddOfferedSpeed(speeds, maximum);
  LogSpeed(host, Format(u"Seznam rychlosti odvozen z maxima %d kB/s (%.0fx) -> %d polozek",
                        {maximum, static_cast<double>(factor), speeds.Count}));
  return speeds.Count > 0;
}

bool BuildOfferedSpeeds(IJobHost& host, TOfferedSpeeds& speeds) {
  speeds.Count = 0;
  std::vector<uint8_t> records(TOfferedSpeeds::kRoom * rec::speed::Size, 0);
  // The count goes in as the room in the buffer and comes back as the number of records.
  int32_t count = TOfferedSpeeds::kRoom;
  const int32_t result = Engine().GetPossibleBurnSpeeds(kBurnDevice, records.data(), &count);
  if (result != 0) {
    LogSpeed(host, Format(u"GetPossibleBurnSpeeds selhalo, err=%d", {result}));
  } else {
    // The loop below trusts this count for its reads, so it must not exceed the records allocated
    // above.
    count = std::min(count, TOfferedSpeeds::kRoom);
    for (int32_t k = 0; k < count; ++k)
      AddOfferedSpeed(speeds,
                      rec::GetI32(records.data() + static_cast<size_t>(k) * rec::speed::Size, rec::speed::KBPerSec));
    LogSpeed(host, Format(u"Vypalovacka hlasi %d rychlosti", {speeds.Count}));
  }
  // The fallback also serves a drive that answered without error but gave no speed above zero.
  if (speeds.Count == 0) DeriveSpeedsFromMaximum(host, speeds);
  return speeds.Count > 0;
}

}  // namespace

void TFrmBurnProgress::SetBurnSpeedAndLog(int32_t requested, const String& moment, bool debugOnly) {
  IJobHost& host = Host();
  TDiscBurnerSDK& burner = host.DiscBurner();
  burner.SetBurnSpeed(requested);
  // The error is taken straight after the call it belongs to, before the engine is asked anything
  // else.
  const int32_t error = burner.LastError();
  int32_t actual = burner.BurnSpeed();
  if (requested != 0)
    LogSpeed(host,
             Format(u"%s: pozadovano %d kB/s (%s), SetBurnSpeed err=%d, v DLL je %d kB/s (%s)",
                    {moment, requested, burner.SpeedToText(requested), error, actual, burner.SpeedToText(actual)}),
             debugOnly);
  else
    LogSpeed(host,
             Format(u"%s: pozadovano max. (%d), SetBurnSpeed err=%d, v DLL je %d kB/s", {moment, 0, error, actual}),
             debugOnly);
  // The log keeps the engine's raw answer; only the label replaces a negative one with the
  // requested speed. Zero is shown as "max.".
  if (actual < 0) actual = requested;
  lblSpeed->SetCaption(actual > 0 ? burner.SpeedToText(actual) : String(u"max."));
}

// The list is built afresh at each opening, so it follows the drive's present answer. The
// requested speed is saved first and put back last, so refilling the box does not change the
// choice.
void TFrmBurnProgress::cbSpeedDropDown(TPersistent*) {
  TOfferedSpeeds& offered = FJobState.OfferedSpeeds;
  const int32_t kept = FJobState.RequestedBurnSpeed;
  BuildOfferedSpeeds(Host(), offered);
  cbSpeed->Items()->BeginUpdate();
  cbSpeed->Items()->Clear();
  cbSpeed->Items()->Add(u"max.");
  for (int i = 0; i < offered.Count; ++i) {
    const int32_t speed = offered.Speeds[static_cast<size_t>(i)];
    cbSpeed->Items()->Add(Burner().SpeedToText(speed) + u" (" + IntToStr(speed) + u" kB/s)");
  }
  cbSpeed->Items()->EndUpdate();
  cbSpeed->SetItemIndex(0);
  // Item 0 stays selected when no speed was requested or the new list lacks it.
  for (int i = 0; kept != 0 && i < offered.Count; ++i)
    if (offered.Speeds[static_cast<size_t>(i)] == kept) {
      // "max." takes item 0, so speed i stands at item i + 1.
      cbSpeed->SetItemIndex(i + 1);
      break;
    }
  FJobState.RequestedBurnSpeed = kept;
}

void TFrmBurnProgress::cbSpeedChange(TPersistent*) {
  const int item = cbSpeed->ItemIndex();
  const TOfferedSpeeds& offered = FJobState.OfferedSpeeds;
  // Item 1 maps to Speeds[0]; "max.", no selection and an index past the list all give 0.
  FJobState.RequestedBurnSpeed = item >= 1 && item <= offered.Count ? offered.Speeds[static_cast<size_t>(item - 1)] : 0;
  SetBurnSpeedAndLog(FJobState.RequestedBurnSpeed, u"volba v seznamu", false);
}
