#pragma once
// The progress alert that every delivery channel drives: a bar whose range
// is split into weighted areas, one per phase of a send, each with its own
// caption.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

class TIProgressAlert {
 public:
  explicit TIProgressAlert(const String& title) : FTitle(title) {}
  virtual ~TIProgressAlert() = default;

  String GetTitle() const;
  void SetTitle(const String& text);
  // The position inside the current area, 0..1000.
  int32_t GetPosition() const;
  void SetPosition(int32_t position);
  // An empty text repeats the previous area's text.
  void AddArea(const String& text, int64_t weight);
  void ClearAreas();
  void AreaDone();
  int32_t GetCurrentArea() const;
  // The area count marks every area done; other values out of range are ignored.
  void SetCurrentArea(int32_t area);
  // The caption of the current area and the bar's value, 0..1000.
  String Caption() const;
  int32_t BarValue() const;
  bool Show(HWND parent, bool activate);
  void Close();
  bool IsShown() const;

 private:
  struct TArea {
    int64_t start;
    int64_t weight;
    String text;
  };
  mutable std::mutex FLock;
  String FTitle;
  std::vector<TArea> FAreas;
  int64_t FTotal = 0;
  int32_t FCurrent = 0;
  int32_t FPosition = 0;
  bool FShown = false;
};
using IProgressAlert = std::shared_ptr<TIProgressAlert>;

IProgressAlert CreateProgressAlert(const String& title);
