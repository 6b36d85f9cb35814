/*
 * Checks how several controls place, limit and report their state: a picture inside an image, a
 * dragged splitter, a spin edit and progress bar at their bounds, a combo box with data on its
 * items, and date and time pickers. Each test puts its controls on the StdControls fixture, drives
 * them through setters or synthetic input, and reads the result back. Handlers count their calls
 * in locals captured by reference, which shows that input changing nothing fires nothing. The
 * picker test also changes the process-wide default locale and has to put it back.
 */
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <string>

#include "platform/vcl/comctrls/ComCtrlsComboEx.h"
#include "platform/vcl/comctrls/ComCtrlsValues.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/stdctrls/Spin.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

// The 40 by 20 picture has the same 2:1 shape as the image, so stretching it by 2.5 fills 100 by
// 50 with or without proportions. Centring alone leaves (100 - 40) / 2 = 30 at the sides and (50 -
// 20) / 2 = 15 above and below.
TEST_F(StdControls, ImagePlacesItsPicture) {
  struct Case {
    bool stretch, proportional, center;
    TRect expected;
  } cases[] = {
      {false, false, false, Rect(0, 0, 40, 20)}, {true, false, false, Rect(0, 0, 100, 50)},
      {true, true, false, Rect(0, 0, 100, 50)},  {false, false, true, Rect(30, 15, 70, 35)},
      {true, true, true, Rect(0, 0, 100, 50)},
  };
  auto* image = Place<TImage>(0, 0, 100, 50);
  TBitmap bitmap;
  bitmap.SetSize(40, 20);
  image->Picture()->Assign(bitmap);
  for (const Case& c : cases) {
    image->SetStretch(c.stretch);
    image->SetProportional(c.proportional);
    image->SetCenter(c.center);
    EXPECT_EQ(image->DestRect(), c.expected) << c.stretch << c.proportional << c.center;
  }
  // A picture larger than the image shrinks to fit when proportional.
  bitmap.SetSize(400, 100);
  image->Picture()->Assign(bitmap);
  // The last case left all three flags on; only Proportional stays. The scale is the smaller of
  // 100/400 and 50/100, so the picture becomes 100 by 25.
  image->SetStretch(false);
  image->SetCenter(false);
  EXPECT_EQ(image->DestRect(), Rect(0, 0, 100, 25));
}

TEST_F(StdControls, SplitterResizesItsNeighbourNoSmallerThanMinSize) {
  auto* left = Place<TPanel>(0, 0, 120, 100);
  left->SetAlign(alLeft);
  auto* splitter = Place<TSplitter>(120, 0, 4, 100);
  splitter->SetAlign(alLeft);
  splitter->SetMinSize(50);
  int moves = 0;
  splitter->OnMoved = [&](TPersistent*) { ++moves; };
  ASSERT_EQ(splitter->FindControl(), left);
  InputMouseMove(*splitter, Point(1, 10));
  InputMouseDown(*splitter, mbLeft, Point(1, 10));
  // Points are in the splitter's own coordinates: from 1 to 31 is 30 to the right, and 120 + 30 =
  // 150.
  InputMouseMove(*splitter, Point(31, 10));
  InputMouseUp(*splitter, mbLeft, Point(31, 10));
  EXPECT_EQ(left->Width(), 150);
  InputMouseDown(*splitter, mbLeft, Point(1, 10));
  // This asks for 201 to the left, which would take the panel from 150 to below zero, so MinSize
  // stops it at 50. OnMoved fires once per drag.
  InputMouseMove(*splitter, Point(-200, 10));
  InputMouseUp(*splitter, mbLeft, Point(-200, 10));
  EXPECT_EQ(left->Width(), 50);
  EXPECT_EQ(moves, 2);
}

TEST_F(StdControls, SpinEditAndProgressBarKeepTheirLimits) {
  auto* spin = Place<TSpinEdit>(10, 10, 80, 23);
  spin->SetMinValue(1);
  spin->SetMaxValue(3);
  int changes = 0;
  // Attached after the limits are set, so only the keys count: two changes lead to 3, and the
  // remaining presses at the maximum report nothing.
  spin->OnChange = [&](TPersistent*) { ++changes; };
  Focus(*spin);
  for (int i = 0; i < 4; ++i) InputKey(VK_UP);
  EXPECT_EQ(spin->Value(), 3);
  EXPECT_EQ(changes, 2);
  auto* bar = Place<TProgressBar>(10, 40, 100, 17);
  bar->SetPosition(150);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetMax(50);
  EXPECT_EQ(bar->Position(), 50);
  // The new minimum is above the maximum of 50, and the position still follows it up to 60.
  bar->SetMin(60);
  EXPECT_EQ(bar->Position(), 60);
}

TEST_F(StdControls, ComboBoxExKeepsCaptionsAndData) {
  auto* combo = Place<TComboBoxEx>(10, 10, 150, 23);
  int data = 7;
  combo->ItemsEx()->AddItem(u"Desktop", -1, -1, -1, 0, nullptr);
  combo->ItemsEx()->AddItem(u"Documents", -1, -1, -1, 1, &data);
  ASSERT_EQ(combo->Items()->Count(), 2);
  EXPECT_EQ(combo->Items()->Get(1), u"Documents");
  int changes = 0;
  combo->OnChange = [&](TPersistent*) { ++changes; };
  Focus(*combo);
  // With nothing selected at first, the two presses go from -1 to 0 and then to 1, each firing
  // OnChange.
  InputKey(VK_DOWN);
  InputKey(VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemsEx()->Items(combo->ItemIndex())->Data(), &data);
  EXPECT_EQ(changes, 2);
}

}  // namespace

namespace {

// A time picker keeps its up-down arrows and a date picker its calendar button, whatever the
// desktop's time format: a 24-hour time shows whole in a narrow picker, a longer 12-hour one
// ("11:42:28 AM") may be clipped.
TEST_F(StdControls, APickerKeepsItsButtonsWhateverItsTimeFormat) {
  const QLocale kept;
  struct Case {
    QLocale::Country country;
    TDateTimeKind kind;
    bool whole;
  };
  for (const Case& c : {Case{QLocale::UnitedStates, dtkTime, false}, Case{QLocale::UnitedKingdom, dtkTime, true},
                        Case{QLocale::UnitedStates, dtkDate, true}}) {
    SCOPED_TRACE(std::to_string(c.country) + " " + std::to_string(c.kind));
    // Set before the picker is created, so that it is built under this locale.
    QLocale::setDefault(QLocale(QLocale::English, c.country));
    auto* picker = Place<TDateTimePicker>(10, 10, c.kind == dtkTime ? 80 : 125, 21);
    picker->Font()->SetName(u"Tahoma");
    picker->Font()->SetHeight(-11);
    picker->SetKind(c.kind);
    picker->SetDateTime(EncodeDate(2026, 12, 28) + EncodeTime(11, 42, 28, 0));
    Pump();
    auto* edit = InnerWidgetOf(*picker)->findChild<QDateTimeEdit*>();
    auto* field = edit->findChild<QLineEdit*>();
    EXPECT_NE(edit->buttonSymbols(), QAbstractSpinBox::NoButtons);
    if (c.whole) {
      EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()) + 4, field->width())
          << field->text().toStdString();
    }
    // Deleted within the loop, so the next case starts with a new picker under its own locale.
    delete picker;
  }
  QLocale::setDefault(kept);
}

}  // namespace
