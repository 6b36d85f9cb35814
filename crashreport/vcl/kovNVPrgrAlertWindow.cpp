/*
 * Shows a progress alert as a small top-most form on the main thread. A factory registered at
 * install builds the window, whose constructor lays it out, places it and shows it. Each Update
 * then copies the alert's current state into the controls and pumps messages. Destroying the view
 * closes the form and gives the parent window back to the person.
 */
#include "crashreport/vcl/kovNVPrgrAlertWindow.h"

#include <memory>
#include <thread>

#include "crashreport/vcl/kovNVBitmapDc.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/comctrls/ComCtrlsValues.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/rtl/Fire.h"

namespace {

constexpr int kTextWidth = 420, kTextHeight = 26, kBarHeight = 16, kMargin = 11;
constexpr int kIconSize = 32, kIconPlace = 9, kIconShift = 40;

class TAlertWindow : public TAlertView {
 public:
  // The parent stays disabled while the alert shows.
  TAlertWindow(const TIProgressAlert& alert, HWND parent, bool activate, int32_t slot)
      : FParent(parent), FForm(std::make_unique<TForm>(nullptr)) {
    if (FParent) EnableWindow(FParent, FALSE);
    const int iconShift = AddIcon(alert) ? kIconShift : 0;
    FForm->SetBorderStyle(bsDialog);
    FForm->SetFormStyle(fsStayOnTop);
    FForm->SetClientWidth(kTextWidth + 2 * kMargin + iconShift);
    FForm->SetClientHeight(kTextHeight + kBarHeight + 36);
    FLabel = new TLabel(FForm.get());
    FLabel->SetParent(FForm.get());
    FLabel->SetAutoSize(false);
    FLabel->SetWordWrap(true);
    FLabel->SetBounds(kMargin + iconShift, 12, kTextWidth, kTextHeight);
    FBar = new TProgressBar(FForm.get());
    FBar->SetParent(FForm.get());
    // BarValue goes in unscaled, so 1000 is a full bar.
    FBar->SetMax(1000);
    FBar->SetSmooth(true);
    FBar->SetBounds(kMargin, kTextHeight + 24, kTextWidth + iconShift, kBarHeight);
    // Needs the client size set above, since the corner position is worked out from the form's
    // width and height.
    Place(activate, slot);
    FForm->Show();
  }
  ~TAlertWindow() override {
    FForm.reset();
    if (!FParent) return;
    EnableWindow(FParent, TRUE);
    SetActiveWindow(FParent);
  }
  TAlertWindow(const TAlertWindow&) = delete;
  TAlertWindow& operator=(const TAlertWindow&) = delete;
  void Update(const TIProgressAlert& alert) override {
    FForm->SetCaption(alert.GetTitle());
    FLabel->SetCaption(alert.Caption());
    FBar->SetPosition(alert.BarValue());
    // Lets the form repaint while the main thread is busy; other handlers of the program can run
    // inside this call.
    Serve([] { Application->ProcessMessages(); }, FForm.get());
  }

 private:
  // The alert's picture at the left, over the button face; false without one.
  bool AddIcon(const TIProgressAlert& alert) {
    // The background is blended in here because DrawBitmap copies pixels plainly, without
    // transparency.
    const INVBitmap icon = AlertIcon(alert.BitmapModule(), alert.BitmapName(), kIconSize, GetSysColor(COLOR_BTNFACE));
    if (!icon) return false;
    auto* image = new TImage(FForm.get());
    image->SetParent(FForm.get());
    image->SetBounds(kIconPlace, kIconPlace, kIconSize, kIconSize);
    TBitmap* picture = image->Picture()->Bitmap();
    picture->SetSize(kIconSize, kIconSize);
    DrawBitmap(*icon, picture->Canvas()->Handle(), 0, 0);
    return true;
  }

  // Inactive alerts stack up from the work area's bottom-right corner.
  void Place(bool activate, int32_t slot) {
    if (activate) {
      FForm->SetPosition(poScreenCenter);
      return;
    }
    const TRect area = Screen->WorkAreaRect();
    // With a work area ending at 1040 and a form 100 high, slot 0 has its top at 938 and slot 1 at
    // 838.
    FForm->SetBounds(area.Right - FForm->Width() - 2, area.Bottom - FForm->Height() * (slot + 1) - 2, FForm->Width(),
                     FForm->Height());
  }

  HWND FParent;
  std::unique_ptr<TForm> FForm;
  // The form owns the label and the bar, so they are not deleted here.
  TLabel* FLabel;
  TProgressBar* FBar;
};

}  // namespace

void InstallProgressAlertWindows() {
  // Must run on the main thread: the id taken here is the one the factory later compares with.
  const std::thread::id mainThread = std::this_thread::get_id();
  SetProgressAlertViewFactory(
      [mainThread](const TIProgressAlert& alert, HWND parent, bool activate) -> std::unique_ptr<TAlertView> {
        if (std::this_thread::get_id() != mainThread || !Application) return nullptr;
        return std::make_unique<TAlertWindow>(alert, parent, activate, alert.Slot());
      });
}

void UninstallProgressAlertWindows() { SetProgressAlertViewFactory(nullptr); }
