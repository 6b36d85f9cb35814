#pragma once
// Message dialogs, message boxes and input queries, and the control-ID
// access that lets code retitle a running dialog's labels and buttons.
//
// Every dialog here is a form of the class library (non-native), so its
// controls can be found, read and driven like those of any other form.
#include <cstdint>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/MessageBoxTypes.h"

// Sets the text of a dialog control by its ID (WParam), the text in LParam
// as a const String*. Answered by every dialog of this unit and of the file
// dialogs.
constexpr UINT CDM_SETCONTROLTEXT = WM_USER + 104;

// The control of a dialog window with this ID; nullptr when there is none.
TControl* GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, const String& text);
String GetDlgItemText(HWND dialog, int id);

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
KES_ENUM(TMsgDlgType, u"mtWarning", u"mtError", u"mtInformation", u"mtConfirmation", u"mtCustom")
enum TMsgDlgBtn : uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
KES_ENUM(TMsgDlgBtn, u"mbYes", u"mbNo", u"mbOK", u"mbCancel", u"mbAbort", u"mbRetry", u"mbIgnore", u"mbAll",
         u"mbNoToAll", u"mbYesToAll", u"mbHelp", u"mbClose")
using TMsgDlgButtons = Set<TMsgDlgBtn, uint16_t>;
inline const TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The message form: an icon "Image" (none for mtCustom), the word-wrapped
// label "Message" and one button per member of `buttons`, named "Yes", "No",
// "OK", ... The default button is OK, else Yes, else Retry; the cancel
// button is Cancel, else No, else OK. Ctrl+C copies the caption, message
// and buttons as text. The caller shows and frees the form.
TForm* CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
// Shows the message form modally and answers its modal result (mrYes, ...).
int MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx);
// The same with the form's top-left corner at `x`, `y` (screen); -1 centres it.
int MessageDlgPos(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx, int x, int y);
void ShowMessage(const String& msg);
void ShowMessagePos(const String& msg, int x, int y);

// Ask for a line of text; true and value changed only on OK.
bool InputQuery(const String& caption, const String& prompt, String& value);
String InputBox(const String& caption, const String& prompt, const String& defaultValue);

// The platform's message box; the answer is the ID* of the pressed button.
// Escape and closing answer IDCANCEL when there is a Cancel button, and
// IDOK for a box with only OK. A null caption text gives "Error".
int MessageBox(HWND owner, const String& text, const String& caption, UINT type);
// As Application.MessageBox: the owner is the active form.
int ApplicationMessageBox(const String& text, const String& caption, UINT flags);
