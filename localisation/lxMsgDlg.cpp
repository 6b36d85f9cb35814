// Message dialogs and the input query whose window caption and button captions come from the
// translation component's dialog-caption list, laid out in dialog units of the form's font.
#include <algorithm>
#include <memory>

#include "localisation/lxComp.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/Sound.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/dialogs/MessageText.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Libraries.h"
#include "platform/rtl/Fire.h"

namespace {

struct TButtonRow {
  const char16_t* Name;  // of the push button; its caption's identifier with "_" as blank
  TModalResult Result;
};
// Indexed by the value of TMsgDlgBtn, so the rows must stay in the order of that enumeration. Help
// has result 0, which does not end a modal form, so pressing it leaves the dialog open.
constexpr TButtonRow kButtonRows[] = {{u"Yes", 6},        {u"No", 7},          {u"OK", 1},     {u"Cancel", 2},
                                      {u"Abort", 3},      {u"Retry", 4},       {u"Ignore", 5}, {u"All", 12},
                                      {u"No_To_All", 13}, {u"Yes_To_All", 14}, {u"Help", 0},   {u"Close", 8}};

// Indexed by TMsgDlgType. mtCustom has no entry, so it must be sorted out before the lookup.
constexpr const char16_t* kTypeCaptions[] = {u"Warning", u"Error", u"Information", u"Confirm"};

// Multiplies before dividing and drops the remainder: 14 * 13 / 8 gives 22, while dividing first
// would give 13.
int MulDiv(int number, int numerator, int denominator) { return number * numerator / denominator; }

// The message type's sign: a coloured disc with a white mark.
class TMessageIcon : public TGraphicControl {
 public:
  TMessageIcon(TComponent* owner, TMsgDlgType type) : TGraphicControl(owner), FType(type) {}

 protected:
  void Paint() override {
    // Colours hold blue, green and red from the high byte down, so 0x0000C0FF is amber and
    // 0x00D07000 is blue. Both arrays are indexed by the type and have no entry for mtCustom, for
    // which no icon is made.
    static const TColor kColours[] = {0x0000C0FF, 0x000000D0, 0x00D07000, 0x00D07000};
    static const char16_t* const kSigns[] = {u"!", u"X", u"i", u"?"};
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(kColours[FType]);
    canvas.Pen()->SetColor(kColours[FType]);
    canvas.Ellipse(0, 0, Width(), Height());
    canvas.Font()->SetColor(clWhite);
    canvas.Font()->SetSize(14);
    // A clear brush keeps the text from painting a filled box behind the sign.
    canvas.Brush()->SetStyle(bsClear);
    const TSize sign = canvas.TextExtent(kSigns[FType]);
    canvas.TextOut((Width() - sign.cx) / 2, (Height() - sign.cy) / 2, kSigns[FType]);
  }

 private:
  TMsgDlgType FType;
};

// Serves the message form: its Ctrl+C copies the dialog as text, with its message as it was given.
class TMessageForm : public TComponent {
 public:
  // The form owns this helper, so it lives as long as the handler that captures it. Key preview
  // lets the form see the key before the focused button does.
  TMessageForm(TForm* form, const String& message) : TComponent(form), FMessageForm(form), FMessage(message) {
    form->SetKeyPreview(true);
    form->OnKeyDown = [this](TPersistent*, WORD& key, TShiftState shift) { HandleKeyDown(key, shift); };
  }

 private:
  TForm* FMessageForm;
  String FMessage;

  void HandleKeyDown(WORD key, TShiftState shift) {
    // Of Shift, Alt and Ctrl, Ctrl alone must be down, so Ctrl+Shift+C does nothing; other members
    // of the shift state are masked out and do not matter.
    if (key != 'C' || shift * TShiftState{ssShift, ssAlt, ssCtrl} != TShiftState{ssCtrl}) return;
    MessageBeep(MB_BEEP_DEFAULT);
    Clipboard()->SetAsText(CopyMessageBoxText());
  }

  // Seven lines: the caption, the message and the buttons between dash lines.
  String CopyMessageBoxText() const {
    const String dashes(27, u'-');
    // Goes through the form's components in the order they were made, which is the buttons' order
    // from left to right. The cast passes over the icon, the text and this helper. Yes and No give
    // "Yes", tab, "No", tab.
    String buttons;
    for (int i = 0; i < FMessageForm->ComponentCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(FMessageForm->Components(i))) buttons += button->Caption() + u"\t";
    return dashes + u"\r\n" + FMessageForm->Caption() + u"\r\n" + dashes + u"\r\n" + FMessage + u"\r\n" + dashes +
           u"\r\n" + buttons + u"\r\n" + dashes;
  }
};

// mbOK as default and mbCancel as cancel button leave the choice to the buttons present.
TMsgDlgBtn ChosenDefault(TMsgDlgButtons buttons, TMsgDlgBtn wanted) {
  if (wanted != mbOK) return wanted;
  // With Yes and No the default becomes Yes. Where OK and Yes are both absent the answer is
  // mbRetry, present or not; if it is absent, no button matches and the form has no default
  // button.
  return buttons.Contains(mbOK) ? mbOK : buttons.Contains(mbYes) ? mbYes : mbRetry;
}

TMsgDlgBtn ChosenCancel(TMsgDlgButtons buttons, TMsgDlgBtn wanted) {
  if (wanted != mbCancel) return wanted;
  // With Yes and No this gives No. With OK alone it gives OK, so Esc then closes the dialog with
  // the result of OK.
  return buttons.Contains(mbCancel) ? mbCancel : buttons.Contains(mbNo) ? mbNo : mbOK;
}

// Centred on the monitor of the active form, else on the primary one, within its work area.
void CentreOnActiveMonitor(TForm& form) {
  // The primary screen stands unless the centre of the active form falls on a monitor.
  TRect area{0, 0, Screen->Width(), Screen->Height()};
  if (const TCustomForm* active = Screen->ActiveForm()) {
    const TPoint centre{active->Left() + active->Width() / 2, active->Top() + active->Height() / 2};
    for (int i = 0; i < Screen->MonitorCount(); ++i)
      if (PtInRect(Screen->Monitors(i)->BoundsRect(), centre)) area = Screen->Monitors(i)->BoundsRect();
  }
  form.SetPosition(poDesigned);
  // On a monitor from 1920 to 3840, a form 400 wide goes to 1920 + (1920 - 400) / 2 = 2680. The
  // position mode is set to poDesigned so that showing the form keeps this place, and the work
  // area has the last word.
  form.SetLeft(area.Left + (area.Width() - form.Width()) / 2);
  form.SetTop(area.Top + (area.Height() - form.Height()) / 2);
  KeepOnWorkArea(form);
}

// A hidden form's control cannot take the focus yet.
void FocusWhenShown(TForm& form, TWinControl* control) {
  // The handler is stored in the form it refers to, so the reference does not outlive it. It takes
  // the place of an OnShow handler set earlier.
  form.OnShow = [&form, control](TPersistent*) { form.SetActiveControl(control); };
}

// Shows the form modally at `x`, `y` (screen; -1 keeps its place) and frees it.
int32_t RunModal(TForm* formPointer, int x, int y) {
  // Ownership is taken at once, so the form is also freed when something below throws. The
  // coordinates are tested separately: one can be given while the other keeps the centred place.
  std::unique_ptr<TForm> form(formPointer);
  if (x >= 0) form->SetLeft(x);
  if (y >= 0) form->SetTop(y);
  int32_t result = mrCancel;
  // A handler that freed the form leaves nothing to free here.
  if (!Serve([&] { result = form->ShowModal(); }, form.get())) static_cast<void>(form.release());
  return result;
}

}  // namespace

TForm* TlxCustomLang::CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  return CreateMessageDialog(msg, dlgType, buttons, mbOK, mbCancel);
}

TForm* TlxCustomLang::CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                          TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn) {
  // Held by the smart pointer until the end, so an exception while the dialog is being built frees
  // the form with the controls made so far.
  auto form = std::make_unique<TForm>(Application);
  form->SetBorderStyle(bsDialog);
  // The charset comes from the component's own window, else from the window of the fonts holder.
  // It has to be set before the canvas below measures with this font, or the sizes would belong to
  // another charset.
  if (auto* window = dynamic_cast<TForm*>(Owner())) form->Font()->SetCharset(window->Font()->Charset());
  else if (FFontsInfoHolder && dynamic_cast<TForm*>(FFontsInfoHolder->Owner()))
    form->Font()->SetCharset(static_cast<TForm*>(FFontsInfoHolder->Owner())->Font()->Charset());
  new TMessageForm(form.get(), msg);
  TMeasureCanvas canvas(form->Font());
  const TSize average = canvas.AverageCharSize();
  // Horizontal dialog units are a quarter of the average character width, vertical ones an eighth
  // of its height. An average of 6 by 13 gives margins of 12 and 13, spacings of 15 and 16, and
  // buttons 75 by 22 with 6 between them.
  const int hMargin = MulDiv(8, average.cx, 4), vMargin = MulDiv(8, average.cy, 8);
  const int hSpacing = MulDiv(10, average.cx, 4), vSpacing = MulDiv(10, average.cy, 8);
  const int buttonHeight = MulDiv(14, average.cy, 8), buttonSpacing = MulDiv(4, average.cx, 4);
  int buttonWidth = MulDiv(50, average.cx, 4);
  int count = 0;
  for (size_t b = 0; b < EnumCount<TMsgDlgBtn>; ++b) {
    if (!buttons.Contains(static_cast<TMsgDlgBtn>(b))) continue;
    ++count;
    // All buttons share one width, that of the widest caption plus 8 pixels, but at least 50
    // units.
    buttonWidth = std::max(buttonWidth, canvas.TextWidth(GetButtonCaption(static_cast<TMsgDlgBtn>(b))) + 8);
  }
  // The margins and buttons: what the work area holds beside the message and the frames.
  const int rest = buttonHeight + vSpacing + 2 * vMargin;
  const TMessageLayout layout = LayOutMessage(*form, msg, Screen->Width() / 2, rest);
  const TSize text = layout.Size;
  const bool withIcon = dlgType != mtCustom;
  // The 32 pixel icon and a gap stand left of the text. With the sizes above, a text of 200 by 13
  // makes a block of 247 by 32.
  const int iconTextWidth = withIcon ? text.cx + hSpacing + 32 : text.cx;
  const int iconTextHeight = withIcon ? std::max(text.cy, 32) : text.cy;
  // The max keeps an empty button set from giving a negative width. Two buttons take 2 * 75 + 6 =
  // 156, so the client width is 247 + 24 = 271 and the height 32 + 22 + 16 + 26 = 96.
  const int groupWidth = count * buttonWidth + buttonSpacing * std::max(count - 1, 0);
  const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(iconTextHeight + buttonHeight + vSpacing + 2 * vMargin);
  // Follows the client size, since centring uses the form's outer width and height.
  CentreOnActiveMonitor(*form);
  form->SetCaption(dlgType == mtCustom ? Application->Title()
                                       : GetTextFrom(DlgsCaptions(), kTypeCaptions[dlgType], true));
  if (withIcon) {
    auto* icon = new TMessageIcon(form.get(), dlgType);
    icon->SetName(u"Image");
    icon->SetParent(form.get());
    icon->SetBounds(hMargin, vMargin, 32, 32);
  }
  // The text is aligned to the right end of the block: 12 + 247 - 200 = 59, which is margin, icon
  // and gap. Without an icon this comes down to the margin alone.
  AddMessageText(*form, layout, Bounds(hMargin + iconTextWidth - text.cx, vMargin, text.cx, iconTextHeight));
  const TMsgDlgBtn defaultButton = ChosenDefault(buttons, defaultBtn);
  const TMsgDlgBtn cancelButton = ChosenCancel(buttons, cancelBtn);
  // Centres the row as a whole: (271 - 156) / 2 = 57 for the first button and 57 + 75 + 6 = 138
  // for the second.
  int left = (clientWidth - groupWidth) / 2;
  for (size_t b = 0; b < EnumCount<TMsgDlgBtn>; ++b) {
    const auto kind = static_cast<TMsgDlgBtn>(b);
    if (!buttons.Contains(kind)) continue;
    auto* button = new TButton(form.get());
    button->SetName(kButtonRows[b].Name);
    button->SetParent(form.get());
    button->SetCaption(GetButtonCaption(kind));
    button->SetModalResult(kButtonRows[b].Result);
    button->SetBounds(left, iconTextHeight + vMargin + vSpacing, buttonWidth, buttonHeight);
    button->SetDefault(kind == defaultButton);
    button->SetCancel(kind == cancelButton);
    // The focus goes to the default button, so Enter and the space bar act on the same one.
    if (kind == defaultButton) FocusWhenShown(*form, button);
    left += buttonWidth + buttonSpacing;
  }
  // The caller takes over the form and has to free it; RunModal does so for the dialogs shown
  // here.
  return form.release();
}

int32_t TlxCustomLang::MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx) {
  // The position -1, -1 keeps the centred place, and mbOK with mbCancel lets the buttons present
  // decide which is default and which cancel.
  return MessageDlgPosHelp(msg, dlgType, buttons, helpCtx, -1, -1, String(), mbOK, mbCancel);
}

int32_t TlxCustomLang::MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx,
                                  TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn) {
  return MessageDlgPosHelp(msg, dlgType, buttons, helpCtx, -1, -1, String(), defaultBtn, cancelBtn);
}

int32_t TlxCustomLang::MessageDlgPos(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int32_t helpCtx,
                                     int x, int y, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn) {
  return MessageDlgPosHelp(msg, dlgType, buttons, helpCtx, x, y, String(), defaultBtn, cancelBtn);
}

// There is no task dialog and no help system here: the own form shows, and the help context
// and file go nowhere.
int32_t TlxCustomLang::MessageDlgPosHelp(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                         int32_t /*helpCtx*/, int x, int y, const String& /*helpFileName*/,
                                         TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn) {
  return RunModal(CreateMessageDialog(msg, dlgType, buttons, defaultBtn, cancelBtn), x, y);
}

void TlxCustomLang::ShowMessage(const String& msg) { ShowMessagePos(msg, -1, -1); }

void TlxCustomLang::ShowMessageFmt(const String& msg, std::initializer_list<TVarRec> params) {
  // The text is formatted here and passed on as finished text, so percent signs in a message given
  // straight to ShowMessage have no special meaning.
  ShowMessage(Format(msg, params));
}

void TlxCustomLang::ShowMessagePos(const String& msg, int x, int y) {
  // As mtCustom the dialog has no icon and bears the application's title. Its one button is both
  // default and cancel button, so Enter and Esc both close it.
  MessageDlgPos(msg, mtCustom, TMsgDlgButtons{mbOK}, 0, x, y, mbOK, mbCancel);
}

int32_t TlxCustomLang::TaskMessageDlg(const String& title, const String& msg, TMsgDlgType dlgType,
                                      TMsgDlgButtons buttons, int32_t helpCtx) {
  return TaskMessageDlg(title, msg, dlgType, buttons, helpCtx, mbOK);
}

int32_t TlxCustomLang::TaskMessageDlg(const String& /*title*/, const String& msg, TMsgDlgType dlgType,
                                      TMsgDlgButtons buttons, int32_t helpCtx, TMsgDlgBtn defaultBtn) {
  return MessageDlgPosHelp(msg, dlgType, buttons, helpCtx, -1, -1, String(), defaultBtn, mbCancel);
}

bool TlxCustomLang::InitTaskDialogIndirect() {
  // GetModuleHandle finds the library just when the process has loaded it already, and adds no
  // reference to it. The function looked up is missing from common controls older than version 6,
  // so the answer depends on which one is loaded.
  const HMODULE commonControls = GetModuleHandle(u"comctl32.dll");
  return commonControls && GetProcAddress(commonControls, "TaskDialogIndirect");
}

// Returns true just for OK; in every other case value keeps what the caller put in.
bool TlxCustomLang::InputQuery(const String& caption, const String& prompt, String& value, WideChar passwordChar) {
  auto form = std::make_unique<TForm>(Application);
  form->SetBorderStyle(bsDialog);
  form->SetCaption(caption);
  TMeasureCanvas canvas(form->Font());
  const TSize average = canvas.AverageCharSize();
  const String okCaption = GetButtonCaption(mbOK), cancelCaption = GetButtonCaption(mbCancel);
  const int buttonWidth =
      std::max({MulDiv(50, average.cx, 4), canvas.TextWidth(okCaption) + 8, canvas.TextWidth(cancelCaption) + 8});
  const int margin = MulDiv(8, average.cx, 4);
  int clientWidth = 2 * buttonWidth + 36;
  const TSize promptSize = canvas.WrappedTextSize(prompt, Screen->Width() / 2);
  // The width starts from the two buttons and grows for a long prompt. With buttons of 75 and a
  // margin of 12 it is 186; a prompt 200 wide needs 224, so it becomes 260, while one 150 wide
  // fits and changes nothing.
  if (2 * margin + promptSize.cx >= clientWidth) clientWidth = 2 * margin + promptSize.cx + 36;
  form->SetClientWidth(clientWidth);

  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetName(u"Prompt");
  label->SetWordWrap(true);
  label->SetBounds(margin, MulDiv(8, average.cy, 8), clientWidth - 2 * margin, promptSize.cy);
  label->SetCaption(prompt);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetName(u"Value");
  // The edit keeps the height it was made with; just its place and width are set. The buttons and
  // the form's height are then worked out downwards from it.
  edit->SetBounds(margin, label->Top() + label->Height() + 5, clientWidth - 2 * margin, edit->Height());
  edit->SetMaxLength(255);
  edit->SetText(value);
  edit->SetPasswordChar(passwordChar);
  // Selects the text after it has been set, so that typing replaces the proposed value.
  edit->SelectAll();
  const int buttonTop = edit->Top() + edit->Height() + 15;
  const int buttonHeight = MulDiv(14, average.cy, 8);
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  ok->SetName(u"OK");
  ok->SetCaption(okCaption);
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  // The buttons lie 4 pixels to either side of the middle. At a width of 186, OK starts at 93 - 75
  // - 4 = 14 and Cancel at 97.
  ok->SetBounds(clientWidth / 2 - buttonWidth - 4, buttonTop, buttonWidth, buttonHeight);
  auto* cancel = new TButton(form.get());
  cancel->SetParent(form.get());
  cancel->SetName(u"Cancel");
  cancel->SetCaption(cancelCaption);
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(clientWidth / 2 + 4, buttonTop, buttonWidth, buttonHeight);
  form->SetClientHeight(cancel->Top() + cancel->Height() + 13);
  form->SetPosition(poScreenCenter);
  FocusWhenShown(*form, edit);
  int result = mrCancel;
  // When a handler has freed the form, the edit is gone with it, so this returns before the text
  // is read.
  if (!Serve([&] { result = form->ShowModal(); }, form.get())) {
    static_cast<void>(form.release());  // freed by the handler
    return false;
  }
  if (result != mrOk) return false;
  value = edit->Text();
  return true;
}

// Cancelling gives back the default value, because InputQuery then leaves the string alone; the
// caller cannot tell this from OK on an unchanged text.
String TlxCustomLang::InputBox(const String& caption, const String& prompt, const String& defaultValue,
                               WideChar passwordChar) {
  String value = defaultValue;
  InputQuery(caption, prompt, value, passwordChar);
  return value;
}
