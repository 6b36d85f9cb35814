// A control's text is its window's text: WM_SETTEXT sent from outside, as another program or the
// platform's SetWindowText sends it to the control's window, changes the control's text as
// setting it in code does, and CM_TEXTCHANGED and an edit's OnChange follow. A label, which has
// no window, takes the message performed on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace text_from_outside {

const char16_t* const kTextsForm =
    uR"(object Texts: TForm
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 200
  Caption = 'Burn'
  object edTitle: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 23
    Text = 'Disc'
  end
  object mmNotes: TMemo
    Left = 8
    Top = 40
    Width = 200
    Height = 100
    Lines.Strings = (
      'first')
  end
  object lbState: TLabel
    Left = 8
    Top = 150
    Caption = 'Idle'
  end
end
)";

struct TTextCase {
  const char* what;
  const char16_t* name;  // empty: the form itself
  String sent;
  String text;
  int changes;  // OnChange fired, for an edit
};

TControl& ControlOf(TForm& form, const TTextCase& c) {
  if (String(c.name).empty()) return form;
  return *dynamic_cast<TControl*>(form.FindComponent(c.name));
}

// Through the window when the control has one, else performed on the control.
void SendText(TControl& control, const String& text) {
  if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
    ASSERT_TRUE(SetWindowText(windowed->Handle(), text));
    return;
  }
  control.Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TEST(TextFromOutside, WMSetTextChangesTheControlsTextAndTellsIt) {
  const TTextCase cases[] = {
      {"edit", u"edTitle", u"Photos", u"Photos", 1},
      {"memo, its break kept as CR LF", u"mmNotes", u"one\ntwo", u"one\r\ntwo", 1},
      {"form caption", u"", u"Burning", u"Burning", 0},
      {"label", u"lbState", u"Writing", u"Writing", 0},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TForm> form = ReadTextForm(kTextsForm);
    form->Show();
    Application->ProcessMessages();
    TControl& control = ControlOf(*form, c);
    int changes = 0;
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) edit->OnChange = [&](TPersistent*) { ++changes; };
    int textChanges = 0;
    const TWndMethod kept = control.WindowProc();
    control.SetWindowProc([&textChanges, kept](TMessage& message) {
      if (message.Msg == CM_TEXTCHANGED) ++textChanges;
      kept(message);
    });
    SendText(control, c.sent);
    EXPECT_EQ(control.Text(), c.text);
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(changes, c.changes);
    control.SetWindowProc(kept);
  }
}

}  // namespace text_from_outside
