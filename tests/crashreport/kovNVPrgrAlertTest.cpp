/*
 * Checks the progress alert's own state without installing its windows: how area weights and a
 * position out of 1000 make the bar value, and which caption holds.
 */
#include <gtest/gtest.h>

#include "crashreport/kovNVPrgrAlert.h"

TEST(ProgressAlertTest, TheBarRunsThroughWeightedAreas) {
  IProgressAlert alert = CreateProgressAlert(u"Sending");
  alert->AddArea(u"prepare", 100);
  alert->AddArea(u"", 100);
  alert->AddArea(u"send", 200);
  EXPECT_EQ(alert->Caption(), u"prepare");
  alert->AreaDone();
  EXPECT_EQ(alert->Caption(), u"prepare");  // an empty text repeats the one before
  alert->SetPosition(500);
  EXPECT_EQ(alert->BarValue(), 375);  // (100 + 50) x 1000 / 400
  // -1 and 4 lie outside 0 to 3 and leave area 1 current.
  alert->SetCurrentArea(-1);
  alert->SetCurrentArea(4);
  EXPECT_EQ(alert->GetCurrentArea(), 1);
  alert->SetCurrentArea(3);  // every area done
  EXPECT_EQ(alert->Caption(), u"send");
  EXPECT_EQ(alert->BarValue(), 1000);
}

TEST(ProgressAlertTest, AnAlertShownWithoutAreasWaitsOverTheWholeRange) {
  IProgressAlert alert = CreateProgressAlert(u"Sending");
  EXPECT_TRUE(alert->Show(nullptr, false));
  EXPECT_FALSE(alert->Show(nullptr, false));
  EXPECT_EQ(alert->Caption(), u"Please wait...");
  // With no areas there is nothing to weigh, so the position is the bar value.
  alert->SetPosition(250);
  EXPECT_EQ(alert->BarValue(), 250);
  alert->Close();
  EXPECT_FALSE(alert->IsShown());
}
