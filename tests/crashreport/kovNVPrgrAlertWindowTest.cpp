/*
 * Checks the windows that show progress alerts, found through Screen by their titles. Each test
 * installs the windows before it shows an alert and uninstalls them at its end. Covered are the
 * text and bar of the current area, the disabling of a parent window and the stacking of inactive
 * alerts in a corner of the work area.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "crashreport/kovNVPrgrAlertWindow.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Gives the first form with the title, or null, which a test also uses to prove that a closed
// alert's window is gone.
TCustomForm* FormTitled(const String& title) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Caption() == title) return Screen->Forms(i);
  return nullptr;
}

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
    // The first area is done and the second half done: (100 + 50) x 1000 / 400 = 375.
    EXPECT_EQ(ChildOf<TProgressBar>(*form)->Position(), 375);
    const auto png = std::filesystem::temp_directory_path() / "kovprogressalert.png";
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
  EXPECT_FALSE(IsWindowEnabled(parent.Handle()));
  alert->Close();
  EXPECT_TRUE(IsWindowEnabled(parent.Handle()));
  // Closing must also hand activation back to the parent, not just enable it.
  EXPECT_EQ(GetActiveWindow(), parent.Handle());
  UninstallProgressAlertWindows();
}

TEST(ProgressAlertWindowTest, InactiveAlertsTakeTheNextFreeSlotUpTheCorner) {
  InstallProgressAlertWindows();
  IProgressAlert first = CreateProgressAlert(u"first");
  IProgressAlert second = CreateProgressAlert(u"second");
  first->Show(nullptr, false);
  second->Show(nullptr, false);
  // Alerts of other processes may hold the lowest slots.
  const int32_t firstSlot = first->Slot();
  EXPECT_GT(second->Slot(), firstSlot);
  TCustomForm* lower = FormTitled(u"first");
  TCustomForm* upper = FormTitled(u"second");
  ASSERT_TRUE(lower && upper);
  // Each slot lies one window height above the one before. The difference is multiplied because
  // slots between the two may be taken.
  EXPECT_EQ(lower->Top() - upper->Top(), lower->Height() * (second->Slot() - firstSlot));
  EXPECT_EQ(lower->Left() + lower->Width() + 2, Screen->WorkAreaRect().Right);
  // Dropping the reference, without a call to Close, must free the slot, so the third alert gets
  // it although the second still shows above.
  first.reset();
  IProgressAlert third = CreateProgressAlert(u"third");
  third->Show(nullptr, false);
  EXPECT_EQ(third->Slot(), firstSlot);
  UninstallProgressAlertWindows();
}
