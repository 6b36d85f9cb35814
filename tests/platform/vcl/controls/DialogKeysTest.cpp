// The burn-options dialog driven by the keyboard as a person would: Enter,
// Tab, arrows and Alt+accelerators.
#include <gtest/gtest.h>

#include "platform/vcl/comctrls/ComCtrlsPages.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/DialogFixture.h"

namespace {

// A push button shows that Enter clicks it by a dark frame at its edge.
bool ShowsDefaultFrame(TButton& button) {
  // clWindowFrame is a system colour, so it is resolved to its RGB value before it can be compared
  // with a drawn pixel.
  return PixelAt(button, 0, 0) == static_cast<TColor>(ColorToRGB(clWindowFrame));
}

TEST_F(BurnDialog, EnterClicksTheFocusedButtonAndTheDefaultFrameFollowsTheFocus) {
  auto& ok = Part<TButton>(u"btnOk");
  auto& cancel = Part<TButton>(u"btnCancel");
  // No button has the focus at the start, so the frame sits on OK, the dialog's default button.
  EXPECT_TRUE(ShowsDefaultFrame(ok));
  EXPECT_FALSE(ShowsDefaultFrame(cancel));

  cancel.SetFocus();
  Pump();
  EXPECT_FALSE(ShowsDefaultFrame(ok));
  EXPECT_TRUE(ShowsDefaultFrame(cancel));

  // An edit does not take Enter for itself, so once the focus leaves Cancel for it the frame goes
  // back to OK.
  Part<TEdit>(u"edLabel").SetFocus();
  Pump();
  EXPECT_TRUE(ShowsDefaultFrame(ok));
  EXPECT_FALSE(ShowsDefaultFrame(cancel));

  cancel.SetFocus();
  Pump();
  // The focused button wins over the default one: the result is mrCancel, not mrOk.
  Key(VK_RETURN);
  EXPECT_EQ(Form->ModalResult(), mrCancel);
}

TEST_F(BurnDialog, EnterInAnEditClicksTheDefaultButton) {
  // Enter reaches the default button only while no other button has the focus, so the starting
  // focus is checked first.
  ASSERT_EQ(Focused(), &Part<TEdit>(u"edLabel"));
  Key(VK_RETURN);
  EXPECT_EQ(Form->ModalResult(), mrOk);
}

TEST_F(BurnDialog, TabStopsOnlyAtTheCheckedRadioButtonOfAGroup) {
  auto& speed = Part<TRadioGroup>(u"rgSpeed");
  Part<TComboBox>(u"cbFileSystem").SetFocus();
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(Focused(), &Part<TRadioButton>(u"rbDao"));
  // One Tab leaves the whole group from its checked button. It does not stop at rbRaw, the next
  // button of the same group.
  Key(VK_TAB);
  EXPECT_EQ(Focused(), speed.Buttons(0));
  Key(VK_TAB);
  EXPECT_EQ(Focused(), &Part<TCheckBox>(u"chkVerify"));
  // Two steps back from the check box: the first lands on the speed group's button, the second on
  // the checked rbDao again.
  Key(VK_TAB, {ssShift});
  Key(VK_TAB, {ssShift});
  EXPECT_EQ(Focused(), &Part<TRadioButton>(u"rbDao"));
}

TEST_F(BurnDialog, TabReachesTheFirstRadioButtonWhenNoneIsChecked) {
  // With the checked button cleared the group has no natural stop, so Tab falls back to its first
  // button.
  Part<TRadioButton>(u"rbDao").SetChecked(false);
  Part<TComboBox>(u"cbFileSystem").SetFocus();
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(Focused(), &Part<TRadioButton>(u"rbTao"));
}

TEST_F(BurnDialog, ArrowKeysMoveTheCheckWithinAGroup) {
  auto& tao = Part<TRadioButton>(u"rbTao");
  auto& dao = Part<TRadioButton>(u"rbDao");
  auto& raw = Part<TRadioButton>(u"rbRaw");
  dao.SetFocus();
  Pump();
  // The order is Tao, Dao, Raw. Down goes from Dao to Raw, and the two Ups go back through Dao to
  // Tao, each taking the check along with the focus.
  Key(VK_DOWN);
  EXPECT_EQ(Focused(), &raw);
  EXPECT_TRUE(raw.Checked());
  EXPECT_FALSE(dao.Checked());
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Focused(), &tao);
  EXPECT_TRUE(tao.Checked());
  EXPECT_FALSE(raw.Checked());
}

TEST_F(BurnDialog, ARadioGroupFollowsTheArrowKeys) {
  auto& speed = Part<TRadioGroup>(u"rgSpeed");
  int clicks = 0;
  // One arrow key changes two buttons, as one loses the check and the next gains it, yet the group
  // must report a single click.
  speed.OnClick = [&clicks](TPersistent*) { ++clicks; };
  speed.Buttons(0)->SetFocus();
  Pump();
  Key(VK_DOWN);
  EXPECT_EQ(Focused(), speed.Buttons(1));
  EXPECT_EQ(speed.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  Key(VK_DOWN);
  EXPECT_EQ(speed.ItemIndex(), 2);
}

TEST_F(BurnDialog, AltAcceleratorsReachEveryKindOfControl) {
  auto& verify = Part<TCheckBox>(u"chkVerify");
  auto& raw = Part<TRadioButton>(u"rbRaw");
  auto& pages = Part<TPageControl>(u"Pages");
  auto& speed = Part<TRadioGroup>(u"rgSpeed");

  Key('V', {ssAlt});
  EXPECT_TRUE(verify.Checked());
  EXPECT_EQ(Focused(), &verify);

  Key('W', {ssAlt});
  EXPECT_TRUE(raw.Checked());
  EXPECT_EQ(Focused(), &raw);

  // The accelerator belongs to the group, but the focus goes to a radio button inside it and not
  // to the group itself.
  Key('S', {ssAlt});
  EXPECT_EQ(Focused(), speed.Buttons(0));

  Key('L', {ssAlt});
  EXPECT_EQ(Focused(), &Part<TEdit>(u"edLabel"));

  int cancelClicks = 0;
  // The button gets its accelerator here. Alt+C must then act as a full click: the handler runs
  // once and the modal result is set as well.
  Part<TButton>(u"btnCancel").SetCaption(u"&Cancel");
  Part<TButton>(u"btnCancel").OnClick = [&cancelClicks](TPersistent*) { ++cancelClicks; };
  Key('C', {ssAlt});
  EXPECT_EQ(cancelClicks, 1);
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  // Takes back the answer given by Cancel, so the page keys below act on a dialog that is still
  // open.
  Form->SetModalResult(mrNone);

  Key('A', {ssAlt});
  EXPECT_EQ(pages.ActivePage(), &Part<TTabSheet>(u"tsAdvanced"));
  Key('G', {ssAlt});
  EXPECT_EQ(pages.ActivePage(), &Part<TTabSheet>(u"tsGeneral"));
}

TEST_F(BurnDialog, CtrlTabAndArrowsOnTheTabsTurnPages) {
  auto& pages = Part<TPageControl>(u"Pages");
  auto& general = Part<TTabSheet>(u"tsGeneral");
  auto& advanced = Part<TTabSheet>(u"tsAdvanced");
  Key(VK_TAB, {ssCtrl});
  EXPECT_EQ(pages.ActivePage(), &advanced);
  Key(VK_TAB, {ssCtrl, ssShift});
  EXPECT_EQ(pages.ActivePage(), &general);

  // Ctrl+Tab above turned the pages before the tabs were given the focus. The plain arrows turn
  // them only from the tabs, and they leave the focus there.
  pages.SetFocus();
  Pump();
  Key(VK_RIGHT);
  EXPECT_EQ(pages.ActivePage(), &advanced);
  EXPECT_EQ(Focused(), &pages);
  Key(VK_LEFT);
  EXPECT_EQ(pages.ActivePage(), &general);
}

TEST_F(BurnDialog, EditsSelectTheirWholeTextWhenEnteredByKeyboard) {
  auto& label = Part<TEdit>(u"edLabel");
  EXPECT_EQ(label.SelLength(), static_cast<int>(label.Text().size()));
  // Shrinks the selection to a caret at 2, so a full selection afterwards can only come from
  // entering the edit again.
  label.SetSelStart(2);
  label.SetSelLength(0);
  Key(VK_TAB);
  Key(VK_TAB, {ssShift});
  EXPECT_EQ(Focused(), &label);
  EXPECT_EQ(label.SelStart(), 0);
  EXPECT_EQ(label.SelLength(), static_cast<int>(label.Text().size()));
  // The same check for the other way in: leave by Tab, then come back by accelerator.
  label.SetSelLength(0);
  Key(VK_TAB);
  Key('L', {ssAlt});
  EXPECT_EQ(label.SelLength(), static_cast<int>(label.Text().size()));
}

// What a person types right after an accelerator lands in the control it chose:
// the edit's selected text is replaced (capitals and accented letters are not
// taken as accelerators, arrows stay in the edit), and Space toggles the check box.
TEST_F(BurnDialog, TypingRightAfterAnAcceleratorGoesToTheChosenControl) {
  auto& label = Part<TEdit>(u"edLabel");
  auto& verify = Part<TCheckBox>(u"chkVerify");
  int verifyClicks = 0;
  verify.OnClick = [&verifyClicks](TPersistent*) { ++verifyClicks; };
  Part<TComboBox>(u"cbFileSystem").SetFocus();
  Pump();

  Key('L', {ssAlt});
  InputText(u"D\u00e1ta 1");
  Pump();
  EXPECT_EQ(label.Text(), u"D\u00e1ta 1");
  EXPECT_EQ(Focused(), &label);
  // The typed text holds an "a", and Alt+A belongs to the Advanced tab. If plain letters were
  // taken as accelerators, the page would have turned.
  EXPECT_TRUE(Part<TRadioButton>(u"rbDao").Checked());
  EXPECT_EQ(Part<TPageControl>(u"Pages").ActivePage(), &Part<TTabSheet>(u"tsGeneral"));
  Key(VK_LEFT);
  EXPECT_EQ(Focused(), &label) << "arrows move the caret, not the focus";
  // The text has six characters, so the caret stood at 6 after typing and one Left puts it at 5.
  EXPECT_EQ(label.SelStart(), 5);

  Key('V', {ssAlt});
  Key(VK_SPACE);
  EXPECT_EQ(Focused(), &verify);
  // The accelerator checks the box and Space unchecks it again, which makes two clicks and leaves
  // it unchecked.
  EXPECT_EQ(verifyClicks, 2);
  EXPECT_FALSE(verify.Checked());
}

}  // namespace
