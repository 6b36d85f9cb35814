/*
 * Keeps the state of a progress display: a title, a list of weighted areas and a position within
 * the current one. BarValue turns area and position into one overall value, and Caption supplies
 * the matching text. Each accessor takes FLock for its own duration, so different threads can
 * drive and read the alert. Show and Close only switch a flag here.
 */
#include "crashreport/kovNVPrgrAlert.h"

String TIProgressAlert::GetTitle() const {
  std::lock_guard lock(FLock);
  return FTitle;
}

void TIProgressAlert::SetTitle(const String& text) {
  std::lock_guard lock(FLock);
  FTitle = text;
}

int32_t TIProgressAlert::GetPosition() const {
  std::lock_guard lock(FLock);
  return FPosition;
}

void TIProgressAlert::SetPosition(int32_t position) {
  std::lock_guard lock(FLock);
  FPosition = position;
}

void TIProgressAlert::AddArea(const String& text, int64_t weight) {
  std::lock_guard lock(FLock);
  const String shown = text.empty() && !FAreas.empty() ? FAreas.back().text : text;
  // The area starts where the weights so far end, so FTotal must be raised after this.
  FAreas.push_back({FTotal, weight, shown});
  FTotal += weight;
}

void TIProgressAlert::ClearAreas() {
  std::lock_guard lock(FLock);
  FAreas.clear();
  FCurrent = 0;
  FTotal = 0;
}

// Holds no lock itself, because both calls take FLock and std::mutex is not recursive.
void TIProgressAlert::AreaDone() { SetCurrentArea(GetCurrentArea() + 1); }

int32_t TIProgressAlert::GetCurrentArea() const {
  std::lock_guard lock(FLock);
  return FCurrent;
}

void TIProgressAlert::SetCurrentArea(int32_t area) {
  std::lock_guard lock(FLock);
  const int32_t count = int32_t(FAreas.size());
  // With no areas FCurrent is 0, so every value is turned away here and count - 1 below cannot
  // become negative.
  if (area == FCurrent || area < 0 || area > count) return;
  if (area == count) {
    FCurrent = count - 1;
    FPosition = 1000;
  } else {
    FCurrent = area;
    FPosition = 0;
  }
}

String TIProgressAlert::Caption() const {
  std::lock_guard lock(FLock);
  if (FAreas.empty()) return {};
  return FAreas[size_t(FCurrent)].text;
}

int32_t TIProgressAlert::BarValue() const {
  std::lock_guard lock(FLock);
  if (FTotal <= 0 || FAreas.empty()) return FPosition;
  const TArea& area = FAreas[size_t(FCurrent)];
  // With weights 10 and 30, position 500 in the second area gives (10 + 15) * 1000 / 40 = 625.
  return int32_t((area.start + area.weight * FPosition / 1000) * 1000 / FTotal);
}

bool TIProgressAlert::Show(HWND, bool) {
  std::lock_guard lock(FLock);
  const bool wasShown = FShown;
  if (FAreas.empty()) {
    FAreas.push_back({0, 1000, u"Please wait..."});
    FTotal = 1000;
  }
  FShown = true;
  return !wasShown;
}

void TIProgressAlert::Close() {
  std::lock_guard lock(FLock);
  FShown = false;
}

bool TIProgressAlert::IsShown() const {
  std::lock_guard lock(FLock);
  return FShown;
}

IProgressAlert CreateProgressAlert(const String& title) {
  return std::make_shared<TIProgressAlert>(title);
}
