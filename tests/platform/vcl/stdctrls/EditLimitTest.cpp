// An edit's, memo's or combo box's MaxLength limits what the person types, never a text already
// there: a window read from its text form holds texts longer than their limits, and keys typed into them
// delete and replace, while a key that would lengthen the text past its limit is refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace edit_limit {

// Each control starts with eight characters under a MaxLength of 5, so it is three over its limit
// before a key is sent.
const char16_t* const kLimitedForm =
    uR"(object Limited: TForm
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 200
  object edName: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 23
    AutoSelect = False
    MaxLength = 5
    Text = 'abcdefgh'
  end
  object mmNotes: TMemo
    Left = 8
    Top = 40
    Width = 200
    Height = 100
    MaxLength = 5
    Lines.Strings = (
      'abcdefgh')
  end
  object cbName: TComboBox
    Left = 8
    Top = 150
    Width = 200
    Height = 23
    MaxLength = 5
    Text = 'abcdefgh'
  end
end
)";

// One row of the test below: the keys go to whichever control has the focus, and the same
// resulting text is expected of the edit, the memo and the combo box.
struct TTypedCase {
  const char* what;
  std::function<void()> keys;
  String text;
};

// End comes first so that the caret stands after the last character and nothing stays selected; an
// empty list only places the caret. The keys name no target, so the control must already have the
// focus.
void TypeAtEnd(std::initializer_list<WORD> keys) {
  InputKey(VK_END);
  for (WORD key : keys) InputKey(key);
}

// Letters are virtual key codes, so 'X' sent without Shift types a small x. A key that adds a
// character is refused while the text is at or over 5, whereas deleting works at any length.
TEST(EditLimit, KeysTypedIntoATextLongerThanItsLimitNeverCutIt) {
  const TTypedCase cases[] = {
      {"a key added at the end", [] { TypeAtEnd({'X'}); }, u"abcdefgh"},
      {"a key added in the middle",
       [] {
         InputKey(VK_HOME);
         InputKey(VK_RIGHT);
         InputKey('X');
       },
       u"abcdefgh"},
      {"Backspace", [] { TypeAtEnd({VK_BACK}); }, u"abcdefg"},
      {"a key refused, then Backspace",
       [] {
         TypeAtEnd({'X', VK_BACK});
       },
       u"abcdefg"},
      {"two deleted, then a key added",
       [] {
         // Two Backspaces take the text from 8 characters to 6. That is still over 5, so the x is
         // refused and "abcdef" stays.
         TypeAtEnd({VK_BACK, VK_BACK, 'X'});
       },
       u"abcdef"},
      {"the last character selected and replaced",
       [] {
         InputKey(VK_END);
         // Shift+Left selects only the h. Typing x over it leaves the length at 8, so the key goes
         // in although the text is over its limit.
         InputKey(VK_LEFT, {ssShift});
         InputKey('X');
       },
       u"abcdefgx"},
  };
  for (const char16_t* name : {u"edName", u"mmNotes", u"cbName"}) {
    for (const TTypedCase& c : cases) {
      SCOPED_TRACE(StringToUtf8(name) + ": " + c.what);
      // The form is read anew for each pair of control and case, so no text, caret or selection
      // carries over from the case before.
      std::unique_ptr<TForm> form = ReadTextForm(kLimitedForm);
      form->Show();
      Application->ProcessMessages();
      // TWinControl is the base the three kinds share for SetFocus and Text, which lets one loop
      // drive them all.
      auto& edit = *dynamic_cast<TWinControl*>(form->FindComponent(name));
      edit.SetFocus();
      Application->ProcessMessages();
      c.keys();
      EXPECT_EQ(edit.Text(), c.text);
    }
  }
}

// Every control holds 'abcd', so the tests can share one starting text. Those with MaxLength = 5
// have room for exactly one more code unit; the others have no limit, so whatever they refuse or
// cut has another reason.
const char16_t* const kRoomForm =
    uR"(object Room: TForm
  Left = 40
  Top = 40
  ClientWidth = 520
  ClientHeight = 200
  object edCode: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 23
    AutoSelect = False
    MaxLength = 5
    Text = 'abcd'
  end
  object mmCode: TMemo
    Left = 8
    Top = 40
    Width = 200
    Height = 100
    MaxLength = 5
    Lines.Strings = (
      'abcd')
  end
  object cbCode: TComboBox
    Left = 8
    Top = 150
    Width = 200
    Height = 23
    MaxLength = 5
    Text = 'abcd'
  end
  object edLower: TEdit
    Left = 216
    Top = 8
    Width = 140
    Height = 23
    AutoSelect = False
    CharCase = ecLowerCase
    MaxLength = 5
    Text = 'abcd'
  end
  object edWide: TEdit
    Left = 216
    Top = 40
    Width = 140
    Height = 23
    AutoSelect = False
    Text = 'abcd'
  end
  object mmWide: TMemo
    Left = 216
    Top = 70
    Width = 140
    Height = 70
    Lines.Strings = (
      'abcd')
  end
  object cbWide: TComboBox
    Left = 216
    Top = 150
    Width = 140
    Height = 23
    Text = 'abcd'
  end
  object edSecret: TEdit
    Left = 364
    Top = 8
    Width = 140
    Height = 23
    AutoSelect = False
    PasswordChar = '*'
    Text = 'abcd'
  end
  object edFixed: TEdit
    Left = 364
    Top = 40
    Width = 140
    Height = 23
    AutoSelect = False
    ReadOnly = True
    Text = 'abcd'
  end
  object mmFixed: TMemo
    Left = 364
    Top = 70
    Width = 140
    Height = 70
    ReadOnly = True
    Lines.Strings = (
      'abcd')
  end
end
)";

// Gives the caller a shown form whose named control has the focus; the name must be one of those
// in kRoomForm. The caret is not placed here, so callers press End before they type or paste. The
// form has to be kept alive while keys are sent.
std::unique_ptr<TForm> ShowRoomFocused(const char16_t* name) {
  std::unique_ptr<TForm> form = ReadTextForm(kRoomForm);
  form->Show();
  Application->ProcessMessages();
  dynamic_cast<TWinControl*>(form->FindComponent(name))->SetFocus();
  Application->ProcessMessages();
  return form;
}

// A paste and the text it should leave. Unless a row gives its own names, it runs on the three
// controls limited to 5.
struct TPastedCase {
  const char* what;
  String pasted;
  TShiftState keys;  // with Insert when Shift, else with V
  String text;
  std::vector<const char16_t*> names = {u"edCode", u"mmCode", u"cbCode"};
};

// The limit counts UTF-16 code units, but the cut falls only between whole characters, and a CR LF
// pair counts as one that cannot be split. With "abcd" in place one unit is free: "12" gives up
// its 2, while "\r\ny" needs two units for its break and so adds nothing.
TEST(EditLimit, APasteKeepsWhatFitsAndSplitsNoCharacter) {
  // This character lies outside the 16-bit range and takes a surrogate pair: 4 + 2 = 6 is over 5,
  // so none of it goes in. After an x, which fills the fifth place, it is dropped whole as well.
  const String emoji = u"\U0001F600";
  const TPastedCase cases[] = {
      {"Ctrl+V", u"12", {ssCtrl}, u"abcd1"},
      {"Shift+Insert", u"12", {ssShift}, u"abcd1"},
      {"a character of two code units with room for one", emoji, {ssCtrl}, u"abcd"},
      {"a letter, then a character of two code units", u"x" + emoji, {ssCtrl}, u"abcdx"},
      {"a line break with room for half of it", u"\r\ny", {ssCtrl}, u"abcd"},
      {"two lines with room for the first", u"x\r\ny", {ssCtrl}, u"abcdx"},
      {"two lines into a one-line edit, which takes the first", u"x\r\ny", {ssCtrl}, u"abcdx", {u"edWide", u"cbWide"}},
      {"two lines ending with LF into a one-line edit", u"x\ny\n", {ssCtrl}, u"abcdx", {u"edWide", u"cbWide"}},
      {"two lines into a memo, which takes both", u"x\r\ny", {ssCtrl}, u"abcdx\r\ny", {u"mmWide"}},
      {"into an edit that cases its text", u"XY", {ssCtrl}, u"abcdx", {u"edLower"}},
  };
  for (const TPastedCase& c : cases) {
    for (const char16_t* name : c.names) {
      SCOPED_TRACE(StringToUtf8(name) + ": " + c.what);
      std::unique_ptr<TForm> form = ShowRoomFocused(name);
      auto& edit = *dynamic_cast<TWinControl*>(form->FindComponent(name));
      Clipboard()->SetAsText(c.pasted);
      // End also clears a selection; a paste over selected text would replace it and have more
      // room than the one unit the cases count on.
      InputKey(VK_END);
      InputKey(c.keys.Contains(ssShift) ? VK_INSERT : 'V', c.keys);
      EXPECT_EQ(edit.Text(), c.text);
    }
  }
}

// A change made to a control holding "abcd", and the text right after it. The starting text is not
// a field because every row must return to "abcd".
struct TUndoneCase {
  const char* what;
  std::vector<const char16_t*> names;
  std::function<void()> change;
  String changed;
};

// At the limit the person's last change stays the step Ctrl+Z takes back, giving the text before it.
TEST(EditLimit, TheLastChangeAtTheLimitStaysUndoable) {
  const std::vector<const char16_t*> all = {u"edCode", u"mmCode", u"cbCode"};
  const TUndoneCase cases[] = {
      {"a key typed, the next refused", all,
       [] {
         // The e brings the text to 5 and the f is refused. The refused key must leave no undo
         // step of its own, or Ctrl+Z would take back nothing visible and "abcde" would stay.
         TypeAtEnd({'E', 'F'});
       },
       u"abcde"},
      {"a key typed, then Enter refused in a full memo",
       {u"mmCode"},
       [] {
         TypeAtEnd({'E', VK_RETURN});
       },
       u"abcde"},
      {"a paste cut to fit", all,
       [] {
         Clipboard()->SetAsText(u"12");
         // With an empty list this only moves the caret to the end, so the paste is added to
         // "abcd" instead of replacing part of it.
         TypeAtEnd({});
         InputKey('V', {ssCtrl});
       },
       u"abcd1"},
      {"composed text committed", all,
       [] {
         TypeAtEnd({});
         // One composed character is one code unit here, so 4 + 1 = 5 just fits and is kept whole.
         InputComposedText(u"\u65E5");
       },
       u"abcd\u65E5"},
      {"composed text cut to fit", all,
       [] {
         TypeAtEnd({});
         // Two characters are committed at once with room for one: the first is kept, the second
         // dropped, and a single undo removes what was kept.
         InputComposedText(u"\u65E5\u672C");
       },
       u"abcd\u65E5"},
      {"a capital typed into an edit that cases it",
       {u"edLower"},
       [] {
         TypeAtEnd({});
         // Shift makes this a capital E, which the edit's CharCase turns into e. Typing and casing
         // have to count as one step, so that undo does not stop at "abcdE".
         InputKey('E', {ssShift});
       },
       u"abcde"},
      {"a paste cut to fit into an edit that cases it",
       {u"edLower"},
       [] {
         // Both adjustments apply to one paste: "XY" is cased and cut to "x", still as a single
         // step.
         Clipboard()->SetAsText(u"XY");
         TypeAtEnd({});
         InputKey('V', {ssCtrl});
       },
       u"abcdx"},
      {"composed text cased",
       {u"edLower"},
       [] {
         TypeAtEnd({});
         InputComposedText(u"\u00C9");
       },
       u"abcd\u00E9"},
      {"two lines pasted into a one-line edit",
       {u"edWide", u"cbWide"},
       [] {
         // These two controls have no MaxLength, so the paste is shortened only because they hold
         // one line: it stops at the break and "x" remains.
         Clipboard()->SetAsText(u"x\r\ny");
         TypeAtEnd({});
         InputKey('V', {ssCtrl});
       },
       u"abcdx"},
  };
  for (const TUndoneCase& c : cases) {
    for (const char16_t* name : c.names) {
      SCOPED_TRACE(StringToUtf8(name) + ": " + c.what);
      std::unique_ptr<TForm> form = ShowRoomFocused(name);
      auto& edit = *dynamic_cast<TWinControl*>(form->FindComponent(name));
      c.change();
      EXPECT_EQ(edit.Text(), c.changed);
      // Exactly one Ctrl+Z is sent, so a cut or casing recorded as a second step would show up
      // here as a text between the two.
      InputKey('Z', {ssCtrl});
      EXPECT_EQ(edit.Text(), u"abcd");
    }
  }
}

// A read-only edit takes no text, and a password edit none composed in an input method, whose
// composition would show the password; keys typed into the password edit still go in.
TEST(EditLimit, NothingComposedGoesIntoAReadOnlyOrPasswordEdit) {
  // The read-only controls refuse both the composed text and the x. The password edit drops only
  // the composed text and ends as "abcdx"; it has no MaxLength, so lack of room cannot explain the
  // refusal.
  const struct {
    const char16_t* name;
    String text;
  } cases[] = {{u"edFixed", u"abcd"}, {u"mmFixed", u"abcd"}, {u"edSecret", u"abcdx"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.name));
    std::unique_ptr<TForm> form = ShowRoomFocused(c.name);
    TypeAtEnd({});
    InputComposedText(u"\u65E5\u672C");
    InputKey('X');
    EXPECT_EQ(dynamic_cast<TWinControl*>(form->FindComponent(c.name))->Text(), c.text);
  }
}

}  // namespace edit_limit
