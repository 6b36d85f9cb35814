#pragma once
// Message dialogs, message boxes and input queries, and the control-ID
// access that lets code retitle a running dialog's labels and buttons.
//
// Every dialog here is a form of the class library (non-native), so its
// controls can be found, read and driven like those of any other form.
#include <cstdint>

#include "platform/vcl/forms/Forms.h"

// Sets the text of a dialog control by its ID (WParam), the text in LParam
// as a const String*. Answered by every dialog of this unit and of the file
// dialogs.
constexpr UINT CDM_SETCONTROLTEXT = WM_USER + 104;

// The standard IDs of dialog buttons and the answers of MessageBox.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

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
// label "Message" and one button per member of Buttons, named "Yes", "No",
// "OK", ... The default button is OK, else Yes, else Retry; the cancel
// button is Cancel, else No, else OK. Ctrl+C copies the caption, message
// and buttons as text. The caller shows and frees the form.
TForm* CreateMessageDialog(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
// Shows the message form modally and answers its modal result (mrYes, ...).
int MessageDlg(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx);
// The same with the form's top-left corner at X, Y (screen); -1 centres it.
int MessageDlgPos(const String& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx, int x, int y);
void ShowMessage(const String& msg);
void ShowMessagePos(const String& msg, int x, int y);

// Ask for a line of text; true and value changed only on OK.
bool InputQuery(const String& caption, const String& prompt, String& value);
String InputBox(const String& caption, const String& prompt, const String& defaultValue);

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFBUTTON4 = 0x300;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_HELP = 0x4000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;
constexpr UINT MB_RIGHT = 0x80000;
constexpr UINT MB_RTLREADING = 0x100000;

// The platform's message box; the answer is the ID* of the pressed button.
// Escape and closing answer IDCANCEL when there is a Cancel button, and
// IDOK for a box with only OK. A null caption text gives "Error".
int MessageBox(HWND owner, const String& text, const String& caption, UINT type);
// As Application.MessageBox: the owner is the active form.
int ApplicationMessageBox(const String& text, const String& caption, UINT flags);
