/*
 * Turns the name and value pairs of a form description into item state, places the items down the
 * form and creates their Win32 controls. ApplyProperty fills the fields first, PlaceItem then
 * computes FRect from the running y, and MakeWindow builds the control from that rectangle and the
 * item's index, so numbering and placing must come before it. Later setters change the field and,
 * once a handle exists, the live control as well. Edits also tell the form when their state may
 * change the continue button.
 */
#include "crashreport/dialogs/kovAssistantItems.h"

#include <algorithm>

#include "crashreport/dialogs/kovAssistantForm.h"
#include "crashreport/dialogs/kovExceptDetailsStyles.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rawctl/RawControls.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

namespace {

String WithLineBreaks(String text) {
  // Searching a lower-cased copy finds the mark in any case, while the replacement is made at the
  // same index of the original. Going on at at + 2 skips the two characters just inserted.
  for (size_t at = LowerTextW(text).find(u"%lf%"); at != String::npos; at = LowerTextW(text).find(u"%lf%", at + 2)) {
    text.replace(at, 4, u"\r\n");
  }
  return text;
}

// Without a measuring function the size is zero; the button and edit placements then fall back to
// a height of 13.
SIZE Measured(const TNVMetrics& metrics, const String& text) {
  return metrics.text ? metrics.text(text, TNVFont::Tahoma11) : SIZE{0, 0};
}

}  // namespace

bool NVBoolValue(const String& value) {
  const String lower = LowerTextW(value);
  return lower == u"yes" || lower == u"true" || lower == u"1";
}

int32_t NVIntValue(const String& value) { return StrToIntDef(value, 0); }

// Base item.

void TNVItem::SetEnabled(bool value) {
  FEnabled = value;
  UpdateWindowEnabled();
}

void TNVItem::ForceDisable(bool value) {
  FForceDisabled = value;
  UpdateWindowEnabled();
}

// The control is enabled when both flags allow it. FEnabled is left alone by ForceDisable, so
// lifting the forced state brings back what the item had before.
void TNVItem::UpdateWindowEnabled() {
  if (FHandle) EnableWindow(FHandle, FEnabled && !FForceDisabled);
}

void TNVItem::TakeFocus() {
  if (!FHandle) return;
  SetFocus(FHandle);
  // Selects the whole text of an edit, so that typing replaces it.
  if (dynamic_cast<TNVEdit*>(this)) SendMessage(FHandle, EM_SETSEL, 0, -1);
}

int TNVItem::ContentWidth() const { return FParent->Width() - 46; }

// Property names are matched exactly, including case, and an unknown name is ignored. OutputType
// goes through the virtual setter, where an edit refuses otOwnSection while it has a single line;
// its Lines property must therefore be applied first.
void TNVItem::ApplyProperty(const String& name, const String& value) {
  if (name == u"Spacing") FSpacing = NVIntValue(value);
  else if (name == u"Enabled") FEnabled = NVBoolValue(value);
  else if (name == u"OutputType")
    SetOutputType(LowerTextW(value).find(u"ownsection") != String::npos ? otOwnSection : otHeader);
  else if (name == u"OutputName") FOutputName = value;
}

void TNVItem::MakeWindow(HWND form, HFONT font) {
  // An item without a window class, such as a picture, gets no control and keeps a null handle.
  if (!WindowClass()) return;
  const RECT place = WindowRect();
  // The control identifier is 100 + FIndex, so the item at index 3 gets 103; the index must be set
  // by now.
  FHandle = CreateWindowEx(0, WindowClass(), WindowText(), WS_CHILD | (FTabStop ? WS_TABSTOP : 0) | WindowStyle(),
                           place.left, place.top, place.right - place.left, place.bottom - place.top, form,
                           static_cast<UINT_PTR>(100 + FIndex), nullptr, 0);
  if (!FEnabled) EnableWindow(FHandle, FALSE);
  SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ShowWindow(FHandle, SW_SHOW);
}

// Button.

void TNVButton::SetCaption(const String& value) {
  FCaption = value;
  if (FHandle) SetWindowText(FHandle, Caption());
}

void TNVButton::ApplyProperty(const String& name, const String& value) {
  if (name == u"MinWidth") FMinWidth = NVIntValue(value);
  else if (name == u"Caption") FCaption = value;
  else if (name == u"NoOwnerDraw") FNoOwnerDraw = NVBoolValue(value);
  else if (name == u"Visible") FInvisible = !NVBoolValue(value);
  else TNVItem::ApplyProperty(name, value);
}

DWORD TNVButton::WindowStyle() const {
  // The first three items of a form are its main buttons; a button further down keeps the system's
  // drawing.
  const bool main = FIndex < 3;
  return BS_NOTIFY | (main && !FNoOwnerDraw ? BS_OWNERDRAW : 0);
}

void TNVButton::PlaceItem(int x, int& y, const TNVMetrics& metrics) {
  SIZE size = Measured(metrics, Caption());
  if (size.cx == 0 && size.cy == 0) size = {0, 13};
  // A caption 50 wide and 13 high gives 82 by 23; a caption of 20 is raised to the minimum width
  // of 70.
  const int width = std::max({static_cast<int>(size.cx) + 32, 70, static_cast<int>(FMinWidth)});
  FRect = {x, y, x + width, y + size.cy + 10};
  y = FRect.bottom;
}

void TNVButton::SizeMainButton(const TNVMetrics& metrics) {
  const TNVFont font = FNoOwnerDraw ? TNVFont::Tahoma11 : TNVFont::Arial15;
  const SIZE size = metrics.text ? metrics.text(Caption(), font) : SIZE{0, 0};
  int width = std::max(static_cast<int>(size.cx) + 20, FNoOwnerDraw ? 75 : 85);
  // A hidden button gets the negative width -8 instead of 0, which code adding up button widths
  // must expect.
  if (FInvisible) width = -8;
  FRect = {0, 0, width, FNoOwnerDraw ? 23 : 32};
}

void TNVButton::MakeMainWindow(HWND form, HFONT font) {
  if (FInvisible) {
    // With a null handle the later setters change just the fields.
    FHandle = nullptr;
    return;
  }
  MakeWindow(form, font);
}

// Label.

void TNVLabel::SetCaption(const String& value) {
  FCaption = value;
  if (FHandle) SetWindowText(FHandle, Caption());
}

void TNVLabel::ApplyProperty(const String& name, const String& value) {
  if (name == u"Caption") FCaption = value;
  else TNVItem::ApplyProperty(name, value);
}

bool TNVLabel::IsCaptionLabel(const TNVMetrics& metrics) const {
  // Caption() falls back to the item's name, so a label without a caption is judged by the ending
  // of its name.
  const String caption = Caption();
  if (caption.empty() || (caption.back() != u':' && caption.back() != u'?')) return false;
  return Measured(metrics, caption).cx <= ContentWidth();
}

void TNVLabel::PlaceItem(int x, int& y, const TNVMetrics& metrics) {
  const int height = metrics.wrappedHeight ? metrics.wrappedHeight(Caption(), ContentWidth()) : 13;
  // Labels sit 2 pixels higher than asked: at y 100 with height 13 the rectangle runs from 98 to
  // 111, and y becomes 111.
  FRect = {x, y - 2, x + ContentWidth(), y - 2 + height};
  y = FRect.bottom;
}

// Edit.

void TNVEdit::SetOptional(bool value) {
  FOptional = value;
  FParent->UpdateContinueButton();
}

// Reads the live control when there is one and refreshes FText, so the last text read remains
// available once the control is gone. The buffer has room for the terminating null, which the
// second resize drops again.
String TNVEdit::Text() {
  if (FHandle) {
    String text(static_cast<size_t>(GetWindowTextLength(FHandle)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowText(FHandle, text.data(), static_cast<int>(text.size()))));
    FText = text;
  }
  return FText;
}

void TNVEdit::SetText(const String& value) {
  FText = value;
  if (FHandle) {
    String current(static_cast<size_t>(GetWindowTextLength(FHandle)) + 1, u'\0');
    current.resize(static_cast<size_t>(GetWindowText(FHandle, current.data(), static_cast<int>(current.size()))));
    // Setting an equal text again would reset the caret and selection. The form is notified in
    // either case.
    if (current != value) SetWindowText(FHandle, value);
  }
  FParent->NotifyAction(nvaItemEvent, this);
}

void TNVEdit::SetColored(bool value) {
  FNColored = !value;
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TNVEdit::SetValid(bool value) {
  FNValid = !value;
  // Validity decides AllowsContinue, so the continue button must be updated along with the colour.
  FParent->UpdateContinueButton();
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TNVEdit::SetOutputType(TOutputType value) {
  // An own section needs more than one line; for a single-line edit the request is dropped and the
  // former type stays.
  if (value == otHeader || FLines > 1) FOutputType = value;
}

void TNVEdit::StoreText() {
  // Must run while the control still exists: Text() copies its content into FText before the
  // handle is forgotten.
  Text();
  FHandle = nullptr;
}

COLORREF TNVEdit::TextColor() const {
  if (FNColored) return 0;
  // COLORREF keeps red in the low byte, so 0x000080 is dark red for an invalid text and 0x008000
  // dark green for a valid one.
  return FNValid ? 0x000080 : 0x008000;
}

// An invalid text blocks even an optional field; an empty one blocks just a required field.
bool TNVEdit::AllowsContinue() {
  if (FNValid) return false;
  return FOptional || !Text().empty();
}

void TNVEdit::ApplyProperty(const String& name, const String& value) {
  if (name == u"Text") {
    FText = WithLineBreaks(value);
  } else if (name == u"Lines") {
    FLines = NVIntValue(value);
  } else if (name == u"Optional") {
    FOptional = NVBoolValue(value);
  } else if (name == u"Colored") {
    FNColored = !NVBoolValue(value);
  } else if (name == u"Valid") {
    FNValid = !NVBoolValue(value);
  } else {
    TNVItem::ApplyProperty(name, value);
  }
}

DWORD TNVEdit::WindowStyle() const {
  return FLines > 1 ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL : ES_AUTOHSCROLL;
}

// The control lies 2 pixels inside FRect, leaving a rim on which PaintOnForm draws the frame.
RECT TNVEdit::WindowRect() const { return {FRect.left + 2, FRect.top + 2, FRect.right - 2, FRect.bottom - 2}; }

void TNVEdit::PlaceItem(int x, int& y, const TNVMetrics& metrics) {
  const SIZE gg = Measured(metrics, u"Gg");
  const int line = gg.cy > 0 ? static_cast<int>(gg.cy) : 13;
  // Three lines of 13 give 41, and 45 with the rim. A line count of zero or less is treated as
  // one.
  const int height = line * std::max(1, static_cast<int>(FLines)) + 2;
  FRect = {x, y, x + ContentWidth() + 4, y + height + 4};
  y = FRect.bottom;
}

// Check box.

void TNVCheckBox::SetCaption(const String& value) {
  FCaption = value;
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TNVCheckBox::SetChecked(bool value) {
  FChecked = value;
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TNVCheckBox::ApplyProperty(const String& name, const String& value) {
  if (name == u"Caption" || name == u"Text") FCaption = value;
  else if (name == u"Checked") FChecked = NVBoolValue(value);
  else TNVItem::ApplyProperty(name, value);
}

DWORD TNVCheckBox::WindowStyle() const { return BS_OWNERDRAW | BS_NOTIFY; }

void TNVCheckBox::PlaceItem(int x, int& y, const TNVMetrics& metrics) {
  const SIZE size = Measured(metrics, Caption());
  int height = static_cast<int>(size.cy);
  if (height < metrics.menuCheckHeight) height = metrics.menuCheckWidth;
  FRect = {x, y, x + static_cast<int>(size.cx) + metrics.menuCheckWidth + 8, y + height};
  y = FRect.bottom;
}

// Image.

void TNVImage::ApplyProperty(const String& name, const String& value) {
  if (name == u"Width") FWidthProp = NVIntValue(value);
  else if (name == u"Height") FHeightProp = NVIntValue(value);
  else if (name == u"File") FFile = value;
  else if (name == u"Clickable") FClickable = NVBoolValue(value);
  else if (name == u"Border") FBorder = NVBoolValue(value);
  else TNVItem::ApplyProperty(name, value);
}
