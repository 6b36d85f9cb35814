#pragma once
// The progress alert that every delivery channel drives: a bar whose range
// is split into weighted areas, one per phase of a send, each with its own
// caption.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "crashreport/delivery/kovNVBitmap.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

class TIProgressAlert;

// What shows an alert on the screen; told of every change on the thread
// that showed it.
class TAlertView {
 public:
  virtual ~TAlertView() = default;
  virtual void Update(const TIProgressAlert& alert) = 0;
};
using TAlertViewFactory =
    std::function<std::unique_ptr<TAlertView>(const TIProgressAlert& alert, HWND parent, bool activate)>;
// Without a factory (programs without windows) alerts keep their state only.
void SetProgressAlertViewFactory(TAlertViewFactory factory);

// The eight screen slots of inactive alerts, shared by all processes through
// locked files, so that their alerts stack up from the bottom-right corner;
// a slot is freed with its alert or its process. -1 when all are taken.
class TAlertSlot {
 public:
  TAlertSlot();
  ~TAlertSlot();
  TAlertSlot(const TAlertSlot&) = delete;
  TAlertSlot& operator=(const TAlertSlot&) = delete;
  int32_t Index() const { return FIndex; }

 private:
  int FFd = -1;
  int32_t FIndex = -1;
};

class TIProgressAlert {
 public:
  explicit TIProgressAlert(const String& title, HMODULE bitmapModule = nullptr, const String& bitmapName = {})
      : FTitle(title), FBitmapModule(bitmapModule), FBitmapName(bitmapName) {}
  virtual ~TIProgressAlert();

  String GetTitle() const;
  // The bitmap resource shown at the left; no name, no picture.
  HMODULE BitmapModule() const { return FBitmapModule; }
  const String& BitmapName() const { return FBitmapName; }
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
  // The screen slot of an alert shown without activation (0 otherwise).
  int32_t Slot() const;

 private:
  void Refresh();
  struct TArea {
    int64_t start;
    int64_t weight;
    String text;
  };
  mutable std::mutex FLock;
  String FTitle;
  const HMODULE FBitmapModule;
  const String FBitmapName;
  std::vector<TArea> FAreas;
  int64_t FTotal = 0;
  int32_t FCurrent = 0;
  int32_t FPosition = 0;
  bool FShown = false;
  std::unique_ptr<TAlertSlot> FSlot;
  std::unique_ptr<TAlertView> FView;
  std::thread::id FViewThread;
};
using IProgressAlert = std::shared_ptr<TIProgressAlert>;

IProgressAlert CreateProgressAlert(const String& title, HMODULE bitmapModule = nullptr, const String& bitmapName = {});

// The alert's icon from the bitmap resource of exactly 40 + size x size x 4
// bytes (a header and 32-bit pixels, alpha in the top byte), each pixel
// blended over the background colour (0x00BBGGRR); nullptr without such a
// resource.
INVBitmap AlertIcon(HMODULE module, const String& name, int32_t size, uint32_t background);
