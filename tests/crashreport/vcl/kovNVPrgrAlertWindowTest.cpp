/*
 * Runs progress alerts against real windows and inspects the forms they create. A test installs
 * the window implementation, creates alerts through the general interface, finds their forms by
 * title and uninstalls the implementation at the end. Titles differ between alerts shown together,
 * since the title is the one link from an alert to its form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "crashreport/vcl/kovNVPrgrAlertWindow.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsValues.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Returns the first form with that title, or null. A null result also serves to show that a closed
// alert has left no form behind.
TCustomForm* FormTitled(const String& title) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Caption() == title) return Screen->Forms(i);
  return nullptr;
}

// Looks through the components the form owns, not its visual children, and returns the first of
// the wanted type. The tests use it for types where the first match is the one they mean.
template <class T>
T* ChildOf(TCustomForm& form) {
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* child = dynamic_cast<T*>(form.Components(i))) return child;
  return nullptr;
}

}  // namespace

TEST(ProgressAlertWindowTest, TheWindowShowsTheAreaTextAndTheWeightedBar) {
  InstallProgressAlertWindows();
  {
    // The inner scope releases the alert before the window implementation is uninstalled.
    IProgressAlert alert = CreateProgressAlert(u"Sending bug report");
    alert->AddArea(u"Preparing attachments...", 100);
    alert->AddArea(u"Connecting to server...", 100);
    alert->AddArea(u"Sending attachments...", 200);
    ASSERT_TRUE(alert->Show(nullptr, true));
    alert->AreaDone();
    alert->SetPosition(500);
    TCustomForm* form = FormTitled(u"Sending bug report");
    ASSERT_TRUE(form);
    EXPECT_EQ(ChildOf<TLabel>(*form)->Caption(), u"Connecting to server...");
    // The areas weigh 400 together. The first is done and the second is half way at 500 of 1000,
    // so 100 + 50 of 400 gives 375 of 1000.
    EXPECT_EQ(ChildOf<TProgressBar>(*form)->Position(), 375);
    const auto png = std::filesystem::temp_directory_path() / ("kovprogressalert-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(RenderControlToPng(*form, Utf8ToString(png.string())));
    std::filesystem::remove(png);
    alert->Close();
    EXPECT_FALSE(FormTitled(u"Sending bug report"));
  }
  UninstallProgressAlertWindows();
}

TEST(ProgressAlertWindowTest, TheParentIsDisabledWhileTheAlertShows) {
  InstallProgressAlertWindows();
  TForm parent(nullptr);
  parent.Show();
  IProgressAlert alert = CreateProgressAlert(u"Please wait");
  ASSERT_TRUE(alert->Show(parent.Handle(), true));
  // Showing the alert with a parent blocks input to that parent; closing it must enable the parent
  // and make it the active window again.
  EXPECT_FALSE(IsWindowEnabled(parent.Handle()));
  alert->Close();
  EXPECT_TRUE(IsWindowEnabled(parent.Handle()));
  EXPECT_EQ(GetActiveWindow(), parent.Handle());
  UninstallProgressAlertWindows();
}

TEST(ProgressAlertWindowTest, TheIconStandsLeftOfTheText) {
  // Ten 32-bit words hold the 40-byte bitmap header, and one word follows for each of the 32 by 32
  // pixels.
  std::vector<uint32_t> bits(10 + 32 * 32, 0xFFFF0000);  // opaque red after the header
  // The fourth word packs two 16-bit fields: one plane in the low half and 32 bits per pixel in
  // the high half.
  const int32_t header[] = {40, 32, 32, 0x200001, 0, 0, 0, 0, 0, 0};
  std::memcpy(bits.data(), header, sizeof header);
  // A bitmap resource starts at the info header, without the 14-byte header of a BMP file. The
  // entry points into bits, so both must stay in place until the module is unregistered.
  const TResourceEntry entry{RT_BITMAP, u"KEISEND32", -1, reinterpret_cast<const uint8_t*>(bits.data()),
                             uint32_t(bits.size() * 4)};
  const HMODULE module = RegisterResourceModule(&entry, 1);
  InstallProgressAlertWindows();
  {
    IProgressAlert alert = CreateProgressAlert(u"Sending with icon", module, u"KEISEND32");
    alert->AddArea(u"Connecting to server...", 100);
    ASSERT_TRUE(alert->Show(nullptr, true));
    TCustomForm* form = FormTitled(u"Sending with icon");
    ASSERT_TRUE(form);
    TImage* icon = ChildOf<TImage>(*form);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->BoundsRect(), TRect(9, 9, 41, 41));
    // The icon ends at 41, so the text starts ten pixels to its right.
    EXPECT_EQ(ChildOf<TLabel>(*form)->Left(), 51);
    EXPECT_EQ(icon->Picture()->Bitmap()->Canvas()->Pixels(16, 16), clRed);
    const auto png =
        std::filesystem::temp_directory_path() / ("kovprogressalerticon-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(RenderControlToPng(*form, Utf8ToString(png.string())));
    std::filesystem::remove(png);
  }
  UninstallProgressAlertWindows();
  // Comes after the alert's scope has ended, so the icon's module stays registered for as long as
  // the alert exists.
  UnregisterResourceModule(module);
}

TEST(ProgressAlertWindowTest, InactiveAlertsTakeTheNextFreeSlotUpTheCorner) {
  InstallProgressAlertWindows();
  IProgressAlert first = CreateProgressAlert(u"first");
  IProgressAlert second = CreateProgressAlert(u"second");
  first->Show(nullptr, false);
  second->Show(nullptr, false);
  // Alerts of other processes may hold the lowest slots.
  const int32_t firstSlot = first->Slot();
  // The slots needn't be adjacent, because another process may hold one between them; the distance
  // checked below therefore scales with the slot difference.
  EXPECT_GT(second->Slot(), firstSlot);
  TCustomForm* lower = FormTitled(u"first");
  TCustomForm* upper = FormTitled(u"second");
  ASSERT_TRUE(lower && upper);
  // A slot is one window height tall, so slots 0 and 2 would put the forms two heights apart.
  EXPECT_EQ(lower->Top() - upper->Top(), lower->Height() * (second->Slot() - firstSlot));
  // A gap of two pixels stays between the form and the right edge of the work area.
  EXPECT_EQ(lower->Left() + lower->Width() + 2, Screen->WorkAreaRect().Right);
  // Releasing the first alert frees its slot while the second keeps its own, so the third must
  // fill the gap instead of going on top.
  first.reset();
  IProgressAlert third = CreateProgressAlert(u"third");
  third->Show(nullptr, false);
  EXPECT_EQ(third->Slot(), firstSlot);
  UninstallProgressAlertWindows();
}
