// Every control read from a text form, driven through the message layer and
// rendered to a picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/Buttons.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/Spin.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/win/Threads.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

// Some properties name a component that appears only later in the text: FocusControl names
// edLabel, Associate names edCopies and ActivePage names tsMedium. They can be resolved only after
// those components exist, so keep this order if the form is edited.
const char16_t* const kJobWindow =
    uR"(object JobForm: TForm
  Left = 0
  Top = 0
  Width = 640
  Height = 480
  Caption = 'Job'
  object lbTitle: TLabel
    Left = 8
    Top = 8
    Caption = '&Volume label:'
    FocusControl = edLabel
  end
  object edLabel: TEdit
    Left = 100
    Top = 4
    Width = 150
    Height = 23
    MaxLength = 16
    Text = 'Disc'
  end
  object cbWriteMethod: TComboBox
    Left = 260
    Top = 4
    Width = 170
    Height = 23
    Style = csDropDownList
    Items.Strings = (
      'Track at Once (TAO)'
      'Disk at Once (DAO)'
      'Disk at Once 96 (DAO96)')
    ItemIndex = 0
  end
  object chkEject: TCheckBox
    Left = 8
    Top = 36
    Width = 120
    Caption = 'Eject after burn'
    Checked = True
  end
  object rbData: TRadioButton
    Left = 140
    Top = 36
    Caption = 'Data'
    Checked = True
  end
  object rbAudio: TRadioButton
    Left = 260
    Top = 36
    Caption = 'Audio'
  end
  object btnStart: TButton
    Left = 440
    Top = 4
    Caption = 'Start'
    Default = True
  end
  object btnOk: TBitBtn
    Left = 520
    Top = 4
    Kind = bkOK
  end
  object memMessages: TMemo
    Left = 8
    Top = 64
    Width = 200
    Height = 80
    Color = 15132390
    ScrollBars = ssVertical
    Lines.Strings = (
      'Ready.')
  end
  object lbTracks: TListBox
    Left = 216
    Top = 64
    Width = 120
    Height = 80
    Items.Strings = (
      'Mode 1'
      'Mode 2')
  end
  object pbProgress: TProgressBar
    Left = 344
    Top = 64
    Width = 200
    Height = 17
    Position = 40
  end
  object tbSpeed: TTrackBar
    Left = 344
    Top = 88
    Width = 200
    Height = 40
    Max = 8
    Position = 2
  end
  object seCopies: TSpinEdit
    Left = 552
    Top = 64
    Width = 70
    Height = 23
    MaxValue = 99
    MinValue = 1
    Value = 1
  end
  object dtpCreationDate: TDateTimePicker
    Left = 344
    Top = 130
    Width = 130
    Height = 23
    ShowCheckbox = True
  end
  object dtpCreationTime: TDateTimePicker
    Left = 480
    Top = 130
    Width = 100
    Height = 23
    Kind = dtkTime
  end
  object rgType: TRadioGroup
    Left = 8
    Top = 150
    Width = 200
    Height = 80
    Caption = 'Type'
    Items.Strings = (
      'ISO'
      'UDF')
    ItemIndex = 1
  end
  object gbBox: TGroupBox
    Left = 216
    Top = 150
    Width = 120
    Height = 80
    Caption = 'Options'
    object udCopies: TUpDown
      Left = 90
      Top = 20
      Width = 17
      Height = 23
      Associate = edCopies
      Max = 5
    end
    object edCopies: TEdit
      Left = 8
      Top = 20
      Width = 80
      Height = 23
    end
  end
  object PageControl1: TPageControl
    Left = 8
    Top = 236
    Width = 330
    Height = 150
    ActivePage = tsMedium
    object tsGeneral: TTabSheet
      Caption = 'General'
      object shpBar: TShape
        Left = 8
        Top = 8
        Width = 100
        Height = 30
        Brush.Color = 65280
        Shape = stRoundRect
      end
    end
    object tsMedium: TTabSheet
      Caption = 'Medium'
      object imgDisc: TImage
        Left = 8
        Top = 8
        Width = 40
        Height = 40
        Stretch = True
      end
    end
  end
  object lvFiles: TListView
    Left = 344
    Top = 160
    Width = 280
    Height = 226
    Checkboxes = True
    Columns = <
      item
        Caption = 'Name'
        Width = 160
      end
      item
        Alignment = taRightJustify
        Caption = 'Size'
        Width = 80
      end>
    ReadOnly = True
    RowSelect = True
    ViewStyle = vsReport
  end
  object tvFolders: TTreeView
    Left = 8
    Top = 390
    Width = 200
    Height = 60
  end
  object cbxDrives: TComboBoxEx
    Left = 216
    Top = 396
    Width = 120
    Height = 23
  end
  object sbStatus: TStatusBar
    Left = 0
    Top = 458
    Width = 640
    Height = 19
    SimplePanel = True
    SimpleText = 'Project size: 0 MB'
  end
  object Timer1: TTimer
    Interval = 1
  end
end
)";

// Reads a fresh form from the text for each test, so changes made by one test do not reach the
// next.
class TextForms : public testing::Test {
 protected:
  // Messages caused by showing the form are handled here, before a test sends its own input. The
  // global Application must exist by now.
  void SetUp() override {
    Form = ReadTextForm(kJobWindow);
    Form->Show();
    Application->ProcessMessages();
  }
  // A missing name and a control of another class both end as null from the dynamic_cast and are
  // recorded as a failure. The check does not stop the test, so the caller still receives the
  // null.
  template <class C>
  C* Find(const char16_t* name) {
    auto* control = dynamic_cast<C*>(Form->FindComponent(name));
    EXPECT_NE(control, nullptr) << "no " << StringToUtf8(name);
    return control;
  }
  // Freed with the fixture, after the test body has returned and its local variables are gone.
  std::unique_ptr<TForm> Form;
};

TEST_F(TextForms, EveryControlComesFromTheResource) {
  // Compares pointers: the label was read before the edit, and its reference must have been
  // resolved to that very control.
  EXPECT_EQ(Find<TLabel>(u"lbTitle")->FocusControl(), Find<TEdit>(u"edLabel"));
  EXPECT_EQ(Find<TEdit>(u"edLabel")->Text(), u"Disc");
  EXPECT_EQ(Find<TComboBox>(u"cbWriteMethod")->Text(), u"Track at Once (TAO)");
  EXPECT_TRUE(Find<TCheckBox>(u"chkEject")->Checked());
  EXPECT_TRUE(Find<TRadioButton>(u"rbData")->Checked());
  EXPECT_EQ(Find<TBitBtn>(u"btnOk")->ModalResult(), mrOk);
  EXPECT_EQ(Find<TMemo>(u"memMessages")->Lines()->Get(0), u"Ready.");
  EXPECT_EQ(Find<TListBox>(u"lbTracks")->Count(), 2);
  EXPECT_EQ(Find<TProgressBar>(u"pbProgress")->Position(), 40);
  EXPECT_EQ(Find<TTrackBar>(u"tbSpeed")->Position(), 2);
  EXPECT_EQ(Find<TSpinEdit>(u"seCopies")->Value(), 1);
  EXPECT_EQ(Find<TDateTimePicker>(u"dtpCreationTime")->Kind(), dtkTime);
  EXPECT_EQ(Find<TRadioGroup>(u"rgType")->ItemIndex(), 1);
  // The group makes a radio button for each item, and the chosen index must show on the button as
  // well.
  EXPECT_EQ(Find<TRadioGroup>(u"rgType")->Buttons(1)->Checked(), true);
  // The form gives edCopies no Text. The 0 is the position of udCopies, which names this edit as
  // its Associate.
  EXPECT_EQ(Find<TEdit>(u"edCopies")->Text(), u"0");
  auto* pages = Find<TPageControl>(u"PageControl1");
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->ActivePage(), Find<TTabSheet>(u"tsMedium"));
  EXPECT_EQ(Find<TShape>(u"shpBar")->Shape(), stRoundRect);
  EXPECT_EQ(Find<TListView>(u"lvFiles")->Columns()->Count(), 2);
  EXPECT_EQ(Find<TListView>(u"lvFiles")->Column(1)->Alignment(), taRightJustify);
  EXPECT_EQ(Find<TStatusBar>(u"sbStatus")->SimpleText(), u"Project size: 0 MB");
  EXPECT_EQ(Find<TTimer>(u"Timer1")->Interval(), 1u);
}

// Drives the controls one after another on the same form, then renders the result. Each expected
// value builds on the state in the form text or on the steps before it.
TEST_F(TextForms, ControlsAnswerTheirMessagesAndRender) {
  auto* edit = Find<TEdit>(u"edLabel");
  edit->SetFocus();
  // With everything selected, the first key replaces the old text instead of adding to it.
  edit->SelectAll();
  // These are virtual key codes, and without Shift they type lower-case letters.
  for (WORD key : {'B', 'D'}) InputKey(key);
  EXPECT_EQ(edit->Text(), u"bd");

  auto* method = Find<TComboBox>(u"cbWriteMethod");
  int changes = 0;
  // Attached only after loading, so the count covers just the change made by the key: from index 0
  // to 1.
  method->OnChange = [&](TPersistent*) { ++changes; };
  method->SetFocus();
  InputKey(VK_DOWN);
  EXPECT_EQ(method->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);

  auto* eject = Find<TCheckBox>(u"chkEject");
  // BM_CLICK goes straight to the control without mouse input and toggles the box, which the form
  // text had checked.
  eject->Perform(BM_CLICK, 0, 0);
  EXPECT_FALSE(eject->Checked());
  auto* audio = Find<TRadioButton>(u"rbAudio");
  // The point is relative to the control. Both radio buttons have the form as parent, so checking
  // this one must clear rbData.
  InputClick(*audio, Point(5, 5));
  EXPECT_TRUE(audio->Checked());
  EXPECT_FALSE(Find<TRadioButton>(u"rbData")->Checked());

  auto* copies = Find<TUpDown>(u"udCopies");
  // The control is 23 pixels high, so y = 4 falls in its upper half, the up button. Two clicks
  // take the position from 0 to 2, below the maximum of 5, and the edit follows.
  InputClick(*copies, Point(8, 4));
  InputClick(*copies, Point(8, 4));
  EXPECT_EQ(Find<TEdit>(u"edCopies")->Text(), u"2");

  auto* pages = Find<TPageControl>(u"PageControl1");
  int pageChanges = 0;
  pages->OnChange = [&](TPersistent*) { ++pageChanges; };
  // The point lies on the first tab. The form starts on tsMedium, index 1, so this is a real
  // change of page and OnChange must run once.
  InputClick(*pages, Point(20, 10));
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(pageChanges, 1);
  EXPECT_TRUE(Find<TTabSheet>(u"tsGeneral")->Visible());
  EXPECT_FALSE(Find<TTabSheet>(u"tsMedium")->Visible());

  auto* speed = Find<TTrackBar>(u"tbSpeed");
  // Key input goes to the focused control, so without this line the arrow key would still reach
  // another one.
  speed->SetFocus();
  InputKey(VK_RIGHT);
  EXPECT_EQ(speed->Position(), 3);

  auto* tracks = Find<TListBox>(u"lbTracks");
  // The message answers with the index it selected, here the second of two items.
  EXPECT_EQ(tracks->Perform(LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(tracks->ItemIndex(), 1);

  String path = PicturePath("vclstd_jobform.png");
  ASSERT_TRUE(Form->RenderToPng(path));
  TPngImage png;
  png.LoadFromFile(path);
  // The picture covers the client area only, so Left and Top of a control placed directly on the
  // form can serve as pixel positions in it.
  ASSERT_EQ(png.Width(), Form->ClientWidth());
  // The picture is drawn onto a bitmap because its pixels are read through a canvas.
  TBitmap picture;
  picture.SetSize(png.Width(), png.Height());
  picture.Canvas()->Draw(0, 0, &png);
  // The progress bar's filled part differs from its empty part.
  auto* progress = Find<TProgressBar>(u"pbProgress");
  // With the usual range of 0 to 100, position 40 fills about 80 of the bar's 200 pixels. So x =
  // 10 lies in the filled part and x = 190 in the empty one, both near the middle of its 17-pixel
  // height.
  TColor filled = picture.Canvas()->Pixels(progress->Left() + 10, progress->Top() + 8);
  TColor empty = picture.Canvas()->Pixels(progress->Left() + 190, progress->Top() + 8);
  EXPECT_NE(filled, empty);
}

TEST_F(TextForms, TimerTicksThroughTheMessageQueue) {
  auto* timer = Find<TTimer>(u"Timer1");
  int ticks = 0;
  // The timer may have fired during SetUp with no handler attached; only ticks from here on are
  // counted.
  timer->OnTimer = [&](TPersistent*) { ++ticks; };
  // Ends at the first tick and gives up after 200 rounds of 2 ms sleep, about 0.4 seconds at the
  // least. Ticks are delivered only while messages are processed.
  for (int i = 0; i < 200 && ticks == 0; ++i) {
    Application->ProcessMessages();
    Sleep(2);
  }
  EXPECT_GT(ticks, 0);
  timer->SetEnabled(false);
  // Taken after the timer is disabled, so a tick still delivered from the queue would show up as a
  // difference.
  int stopped = ticks;
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  EXPECT_EQ(ticks, stopped);
}

}  // namespace
