// Message dialogs, message boxes and the input query, laid out in dialog
// units of the form's font like the class library's own.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/classes/BuiltInTexts.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/OwnedModal.h"
#include "platform/vcl/dialogs/DesktopTexts.h"
#include "platform/vcl/dialogs/DialogsForm.h"
#include "platform/vcl/dialogs/MessageText.h"
#include "platform/vcl/forms/Sound.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// The values index both tables in TMessageIcon::Paint, so the order must stay the same in all
// three.
enum TIconKind : uint8_t { ikNone, ikWarning, ikError, ikInformation, ikQuestion };

// The type's picture, drawn as a coloured disc with its sign.
class TMessageIcon : public TGraphicControl {
 public:
  TMessageIcon(TComponent* owner, TIconKind kind) : TGraphicControl(owner), FKind(kind) {}

 protected:
  void Paint() override {
    // Colours are written blue, green, red: 0x0000C0FF is red FF with green C0, an amber, and
    // 0x00D07000 is a blue.
    static const TColor colours[] = {clNone, 0x0000C0FF, 0x000000D0, 0x00D07000, 0x00D07000};
    static const char16_t* signs[] = {u"", u"!", u"X", u"i", u"?"};
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(colours[FKind]);
    canvas.Pen()->SetColor(colours[FKind]);
    canvas.Ellipse(0, 0, Width(), Height());
    canvas.Font()->SetColor(clWhite);
    canvas.Font()->SetSize(14);
    // Set after the disc is filled, so the sign is written without a background box of its own.
    canvas.Brush()->SetStyle(bsClear);
    const TSize sign = canvas.TextExtent(signs[FKind]);
    // Centres the sign by its measured size: one 10 wide on a 32 wide icon starts at 11.
    canvas.TextOut((Width() - sign.cx) / 2, (Height() - sign.cy) / 2, signs[FKind]);
  }

 private:
  TIconKind FKind;
};

// The caption is the English text that buttonText translates. The result serves both as the
// button's modal result and as its control ID.
struct TButtonSpec {
  const char16_t* name;
  const char16_t* caption;
  int result;
};

struct TMessageSpec {
  String text;
  String caption;
  // Where the buttons' captions come from: the class library's texts, or the desktop's.
  String (*buttonText)(const char16_t* caption) = ResStr;
  TIconKind icon = ikNone;
  std::vector<TButtonSpec> buttons;
  // An index into buttons; -1 stands for no such button.
  int defaultIndex = -1;
  int cancelIndex = -1;
};

// The dialog as text: caption, message and buttons between dash lines.
String DialogText(TForm& form, const String& text) {
  const String dashes(27, u'-');
  String buttons;
  // Takes the buttons in component order, each caption followed by a tab. Captions are copied as
  // set, ampersands included.
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(form.Components(i))) buttons += button->Caption() + u"\t";
  return dashes + u"\r\n" + form.Caption() + u"\r\n" + dashes + u"\r\n" + text + u"\r\n" + dashes + u"\r\n" + buttons +
         u"\r\n" + dashes;
}

// Ctrl+C (and no other modifier) copies the dialog as text, with its message as it was given.
void CopyOnCtrlC(TForm& form, const String& text) {
  // Without key preview the focused button would get the key and the form's handler would not see
  // it.
  form.SetKeyPreview(true);
  // The text is captured by value because the caller's spec may be gone when a key is pressed; the
  // form is captured by reference, as the handler is stored in that form.
  form.OnKeyDown = [&form, text](TPersistent*, WORD& key, TShiftState shift) {
    // The product keeps just the three modifier keys, so Ctrl+Shift+C is refused while other
    // members of the shift state do not matter.
    if (key != 'C' || shift * TShiftState{ssShift, ssAlt, ssCtrl} != TShiftState{ssCtrl}) return;
    MessageBeep(MB_BEEP_DEFAULT);
    Clipboard()->SetAsText(DialogText(form, text));
  };
}

// Multiplies before dividing and drops the fraction: MulDiv(50, 7, 4) is 350 / 4 = 87. The product
// must fit an int.
int MulDiv(int number, int numerator, int denominator) { return number * numerator / denominator; }

// Sizes are in dialog units, a quarter of the average letter width across and an eighth of its
// height down. For letters of 7 by 16 the margins are 14 and 16 and a button is at least 87 by 28.
// The unique_ptr frees the half-built form if something throws; on success the caller owns it.
TForm* BuildMessageForm(const TMessageSpec& spec) {
  auto form = std::make_unique<TDialogForm>(Application);
  form->SetCaption(spec.caption);
  const TSize average = form->AverageCharSize();
  const int hMargin = MulDiv(8, average.cx, 4), vMargin = MulDiv(8, average.cy, 8);
  const int hSpacing = MulDiv(10, average.cx, 4), vSpacing = MulDiv(10, average.cy, 8);
  const int buttonHeight = MulDiv(14, average.cy, 8), buttonSpacing = MulDiv(4, average.cx, 4);
  int buttonWidth = MulDiv(50, average.cx, 4);
  // All buttons share the width of the widest caption plus 8 pixels. The limit of 10000 keeps
  // captions from being wrapped while they are measured.
  for (const TButtonSpec& button : spec.buttons)
    buttonWidth = std::max(buttonWidth, form->WrappedTextSize(spec.buttonText(button.caption), 10000).cx + 8);

  // The margins and buttons: what the work area holds beside the message and the frames.
  const int rest = buttonHeight + vSpacing + 2 * vMargin;
  const TMessageLayout layout = LayOutMessage(*form, spec.text, Screen->Width() / 2, rest);
  const TSize text = layout.Size;
  const bool withIcon = spec.icon != ikNone;
  const int iconTextWidth = withIcon ? text.cx + hSpacing + 32 : text.cx;
  const int iconTextHeight = withIcon ? std::max(text.cy, 32) : text.cy;
  const int count = static_cast<int>(spec.buttons.size());
  // Three buttons 87 wide with gaps of 7 take 3 * 87 + 2 * 7 = 275. The max keeps an empty row
  // from counting a negative gap.
  const int groupWidth = count * buttonWidth + buttonSpacing * std::max(count - 1, 0);
  // The wider of the message and the button row decides, so neither is cut off at the sides.
  const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(iconTextHeight + buttonHeight + vSpacing + 2 * vMargin);

  if (withIcon) {
    auto* icon = new TMessageIcon(form.get(), spec.icon);
    icon->SetName(u"Image");
    icon->SetParent(form.get());
    icon->SetBounds(hMargin, vMargin, 32, 32);
  }
  // Subtracting the text width puts the message right of the icon: with a margin of 14 and a
  // spacing of 17 it starts at 14 + 17 + 32 = 63. With no icon it starts at the margin.
  AddMessageText(*form, layout, Bounds(hMargin + iconTextWidth - text.cx, vMargin, text.cx, iconTextHeight));
  int left = (clientWidth - groupWidth) / 2;
  for (int i = 0; i < count; ++i) {
    const TButtonSpec& wanted = spec.buttons[static_cast<size_t>(i)];
    auto* button = form->Add<TButton>(wanted.name, wanted.result,
                                      Bounds(left, iconTextHeight + vMargin + vSpacing, buttonWidth, buttonHeight),
                                      spec.buttonText(wanted.caption));
    // The Help button carries mrNone, so pressing it gives the form no result to close with.
    button->SetModalResult(wanted.result);
    // An index of -1 equals no i, so the dialog then has no default button; the cancel button
    // works the same way.
    button->SetDefault(i == spec.defaultIndex);
    button->SetCancel(i == spec.cancelIndex);
    if (i == spec.defaultIndex) form->SetInitialControl(button);
    left += buttonWidth + buttonSpacing;
  }
  CopyOnCtrlC(*form, spec.text);
  return form.release();
}

// Shows a form modally at `x`, `y` (-1: centred) and frees it; its modal result.
int RunDialog(TForm* formPointer, int x, int y) {
  std::unique_ptr<TForm> form(formPointer);
  if (x >= 0 || y >= 0) {
    // The form was made to centre itself on the screen, so that setting has to go before a given
    // position can count.
    form->SetPosition(poDesigned);
    if (x >= 0) form->SetLeft(x);
    if (y >= 0) form->SetTop(y);
  }
  return ShowModalOwned(form);
}

int IndexOfResult(const std::vector<TButtonSpec>& buttons, int result) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].result == result) return static_cast<int>(i);
  return -1;
}

// The first of the results that is present.
int FirstPresent(const std::vector<TButtonSpec>& buttons, std::initializer_list<int> results) {
  // The order of the results decides, not the order of the buttons. For Yes and No, the list
  // {mrCancel, mrNo, mrOk} finds no Cancel and gives 1, the index of No.
  for (int result : results)
    if (IndexOfResult(buttons, result) >= 0) return IndexOfResult(buttons, result);
  return -1;
}

// Indexed by TMsgDlgBtn, so the rows must keep the order of that enumeration.
const TButtonSpec kDialogButtons[] = {
    {u"Yes", u"&Yes", mrYes},
    {u"No", u"&No", mrNo},
    {u"OK", u"OK", mrOk},
    {u"Cancel", u"Cancel", mrCancel},
    {u"Abort", u"&Abort", mrAbort},
    {u"Retry", u"&Retry", mrRetry},
    {u"Ignore", u"&Ignore", mrIgnore},
    {u"All", u"&All", mrAll},
    {u"NoToAll", u"N&o to All", mrNoToAll},
    {u"YesToAll", u"Yes to &All", mrYesToAll},
    {u"Help", u"&Help", mrNone},
    {u"Close", u"&Close", mrClose},
};

TIconKind IconOfType(TMsgDlgType type) {
  // In the order of TMsgDlgType: a confirmation shows the question sign and mtCustom no icon.
  static const TIconKind kinds[] = {ikWarning, ikError, ikInformation, ikQuestion, ikNone};
  return kinds[type];
}

String CaptionOfType(TMsgDlgType type) {
  // Has no entry for mtCustom, the last type, which must therefore be kept from indexing it; that
  // type takes the application's title.
  static const char16_t* captions[] = {u"Warning", u"Error", u"Information", u"Confirm"};
  if (type != mtCustom) return ResStr(captions[type]);
  return Application ? Application->Title() : String();
}

// MessageBox's button rows, by the low four bits of its type.
std::vector<TButtonSpec> BoxButtons(UINT type) {
  // The captions are keys for DesktopText and must match its table to the letter, ampersand
  // included.
  const TButtonSpec ok{u"OK", u"OK", IDOK}, cancel{u"Cancel", u"Cancel", IDCANCEL};
  const TButtonSpec abort{u"Abort", u"&Abort", IDABORT}, retry{u"Retry", u"&Retry", IDRETRY};
  const TButtonSpec ignore{u"Ignore", u"&Ignore", IDIGNORE}, yes{u"Yes", u"&Yes", IDYES};
  const TButtonSpec no{u"No", u"&No", IDNO}, tryAgain{u"TryAgain", u"&Try Again", IDTRYAGAIN};
  const TButtonSpec proceed{u"Continue", u"&Continue", IDCONTINUE};
  switch (type & 0xF) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    case MB_CANCELTRYCONTINUE: return {cancel, tryAgain, proceed};
    // An unknown row number gets a lone OK. The result thus has at least one button, which
    // MessageBox needs when it falls back to index 0.
    default: return {ok};
  }
}

TIconKind IconOfBox(UINT type) {
  // The icon sits in the second group of four bits: for MB_YESNO | MB_ICONEXCLAMATION, 0x34, this
  // sees 0x30 and gives the warning, while BoxButtons sees 4.
  switch (type & 0xF0) {
    case MB_ICONHAND: return ikError;
    case MB_ICONQUESTION: return ikQuestion;
    case MB_ICONEXCLAMATION: return ikWarning;
    case MB_ICONASTERISK: return ikInformation;
    default: return ikNone;
  }
}

}  // namespace

TForm* CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  TMessageSpec spec;
  spec.text = msg;
  spec.caption = CaptionOfType(dlgType);
  spec.icon = IconOfType(dlgType);
  // Walks the enumeration, so buttons appear in its order however the caller listed them.
  for (size_t button = 0; button < EnumCount<TMsgDlgBtn>; ++button)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(button))) spec.buttons.push_back(kDialogButtons[button]);
  spec.defaultIndex = FirstPresent(spec.buttons, {mrOk, mrYes, mrRetry});
  // A lone OK is found by both searches and so becomes default and cancel button at once.
  spec.cancelIndex = FirstPresent(spec.buttons, {mrCancel, mrNo, mrOk});
  return BuildMessageForm(spec);
}

int MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
  return MessageDlgPos(msg, dlgType, buttons, helpCtx, -1, -1);
}

// There is no help system, so the help context goes nowhere.
int MessageDlgPos(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int /*helpCtx*/, int x, int y) {
  return RunDialog(CreateMessageDialog(msg, dlgType, buttons), x, y);
}

void ShowMessage(const String& msg) { ShowMessagePos(msg, -1, -1); }

void ShowMessagePos(const String& msg, int x, int y) { MessageDlgPos(msg, mtCustom, {mbOK}, 0, x, y); }

int MessageBox(HWND, const String& text, const String& caption, UINT type) {
  TMessageSpec spec;
  spec.text = text;
  spec.caption = caption.empty() ? DesktopText(u"Error") : caption;
  spec.buttonText = DesktopText;
  spec.icon = IconOfBox(type);
  spec.buttons = BoxButtons(type);
  // Bits 8 to 11 hold the default button, counted from 0: MB_DEFBUTTON2 is 0x100 and gives 1. A
  // number beyond the row falls back to the first button.
  const int defaultIndex = static_cast<int>((type >> 8) & 0xF);
  spec.defaultIndex = defaultIndex < static_cast<int>(spec.buttons.size()) ? defaultIndex : 0;
  spec.cancelIndex = FirstPresent(spec.buttons, {IDCANCEL, IDNO, IDOK});
  const int answer = RunDialog(BuildMessageForm(spec), -1, -1);
  // Closing the window can give a result that belongs to no button of the row. A Yes/No box then
  // answers IDNO through cancelIndex.
  if (IndexOfResult(spec.buttons, answer) >= 0) return answer;
  // Closed without a choice: a box with no Cancel, No or OK (Abort, Retry, Ignore) answers its first.
  return spec.buttons[static_cast<size_t>(std::max(spec.cancelIndex, 0))].result;
}

int ApplicationMessageBox(const String& text, const String& caption, UINT flags) {
  TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
  return MessageBox(active ? active->Handle() : nullptr, text, caption, flags);
}

// Installed at start-up in every program with the class library's windows: the
// library's link options pull this object in.
extern "C" {
// A const at namespace scope is local to its object file by default; this declaration gives it
// external linkage so that the linker can refer to it by name.
extern const bool vclApplicationBoxLinked;
// The comma expression installs the function while the constant is initialised and then yields
// true.
const bool vclApplicationBoxLinked = (SetApplicationMessageBox(ApplicationMessageBox), true);
}

// Lays the form out from top to bottom: the prompt's measured height places the edit, and the
// edit's height places the buttons.
bool InputQuery(const String& caption, const String& prompt, String& value) {
  auto form = std::make_unique<TDialogForm>(Application);
  form->SetCaption(caption);
  const TSize average = form->AverageCharSize();
  const int margin = MulDiv(8, average.cx, 4);
  const int buttonWidth = std::max({MulDiv(50, average.cx, 4), form->WrappedTextSize(u"OK", 10000).cx + 8,
                                    form->WrappedTextSize(u"Cancel", 10000).cx + 8});
  // For letters 7 wide this is the larger of 315 and 2 * 87 + 36 = 210.
  int clientWidth = std::max(MulDiv(180, average.cx, 4), 2 * buttonWidth + 36);
  const TSize promptSize = form->WrappedTextSize(prompt, Screen->Width() / 2);
  // A prompt too wide for that widens the form: 400 pixels with margins of 14 need 428, so the
  // width becomes 464. Measuring at half the screen's width keeps a long prompt from going
  // further.
  if (2 * margin + promptSize.cx >= clientWidth) clientWidth = 2 * margin + promptSize.cx + 36;
  const int top = MulDiv(8, average.cy, 8);
  auto* label =
      form->Add<TLabel>(u"Prompt", 0xFFFF, Bounds(margin, top, clientWidth - 2 * margin, promptSize.cy), prompt);
  // The height was measured for wrapped text, so the label has to wrap as well.
  label->SetWordWrap(true);
  const int editTop = top + promptSize.cy + 5;
  auto* edit =
      form->Add<TEdit>(u"Value", 0x3E9, Bounds(margin, editTop, clientWidth - 2 * margin, average.cy + 8), u"");
  edit->SetMaxLength(255);
  edit->SetText(value);
  label->SetFocusControl(edit);
  // Asks the edit for its height instead of repeating the requested one, so the buttons follow the
  // control's real size.
  const int buttonTop = editTop + edit->Height() + 15, buttonHeight = MulDiv(14, average.cy, 8);
  auto* ok = form->Add<TButton>(u"OK", IDOK,
                                Bounds(clientWidth / 2 - buttonWidth - 4, buttonTop, buttonWidth, buttonHeight), u"OK");
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  auto* cancel = form->Add<TButton>(u"Cancel", IDCANCEL,
                                    Bounds(clientWidth / 2 + 4, buttonTop, buttonWidth, buttonHeight), u"Cancel");
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(buttonTop + buttonHeight + 13);
  form->SetInitialControl(edit);
  const TModalResult result = ShowModalOwned(form);
  // The form can be gone after the modal loop, and the edit with it, so this test must come before
  // the text is read.
  if (!form || result != mrOk) return false;
  value = edit->Text();
  return true;
}

String InputBox(const String& caption, const String& prompt, const String& defaultValue) {
  String value = defaultValue;
  // The answer can be ignored: after a cancel, value still holds the default.
  InputQuery(caption, prompt, value);
  return value;
}
