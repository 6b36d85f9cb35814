// The screenshot form's handler: the report's screenshot on the form, edited as
// a BMP file in the library's temporary folder, taken back when the file
// changes, and whether it is attached.
#include <memory>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/kovAssistantForms.h"
#include "crashreport/vcl/kovNVBitmapDc.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Sound.h"

INVBitmap (*GetScreenShotHook)(const IKEException& exc) = nullptr;
void (*SetScreenShotHook)(const IKEException& exc, const INVBitmap& bitmap) = nullptr;

namespace {

// While an edit goes on: the edit file's stamp when last taken.
struct TScreenShotEdit {
  uint32_t stamp = 0;
};

String EditFile() {
  const String folder = LibraryTempFolder();
  return folder.empty() ? String() : folder + u"screenShot.bmp";
}

// DOS date in the high word, time in the low word; 0 when the file cannot be examined.
uint32_t FileStamp(const String& fileName) {
  TDateTime age = 0;
  if (!FileAge(fileName, age)) return 0;
  uint16_t year, month, day, hour, minute, second, msec;
  DecodeDate(age, year, month, day);
  DecodeTime(age, hour, minute, second, msec);
  const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  const uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

INVBitmap ScreenShotOf(const IKEException& exc) { return GetScreenShotHook ? GetScreenShotHook(exc) : nullptr; }

void ShowOnForm(TNVForm& form, const INVBitmap& bitmap) {
  if (const auto image = form.ImageNamed(u"ScrShotImg")) image->SetBitmap(bitmap);
}

void StartEditing(TNVForm& form, const IKEException& exc, const String& file) {
  auto* edit = static_cast<TScreenShotEdit*>(form.Data());
  if (!edit) {
    const INVBitmap bitmap = ScreenShotOf(exc);
    if (!bitmap || !bitmap->SaveBmp(file)) return;
    form.SetData(new TScreenShotEdit{FileStamp(file)});
    return;
  }
  SHELLEXECUTEINFO info;
  info.hwnd = form.Handle();
  info.lpVerb = u"edit";
  info.lpFile = file;
  info.nShow = SW_SHOWMAXIMIZED;
  if (ShellExecuteEx(&info)) return;
  // The desktop knows no "edit" verb: the picture opens with the program it chooses.
  info.lpVerb = u"open";
  if (!ShellExecuteEx(&info)) Beep();
}

void TakeEditedFile(TNVForm& form, const IKEException& exc, const String& file) {
  auto* edit = static_cast<TScreenShotEdit*>(form.Data());
  if (!edit) return;
  const uint32_t stamp = FileStamp(file);
  if (stamp == edit->stamp) return;
  const INVBitmap bitmap = LoadBitmapFile(file);
  if (!bitmap) return;
  edit->stamp = stamp;
  if (SetScreenShotHook) SetScreenShotHook(exc, bitmap);
  ShowOnForm(form, bitmap);
}

void EndEditing(TNVForm& form, const IKEException& exc, const String& file) {
  if (auto* edit = static_cast<TScreenShotEdit*>(form.Data())) {
    form.SetData(nullptr);
    delete edit;
    DeleteFile(file);
  }
  if (const auto check = form.CheckBoxNamed(u"AttachCheck")) exc->SetAppendScreenShot(check->Checked());
}

}  // namespace

void HandleScreenshotForm(TNVForm& form, TNVAction action, TNVItem* item, const IKEException& exc) {
  if (!exc) return;
  const String file = EditFile();
  if (action == nvaFormCreate) {
    ShowOnForm(form, ScreenShotOf(exc));
    if (const auto check = form.CheckBoxNamed(u"AttachCheck")) check->SetChecked(exc->GetAppendScreenShot());
  } else if (action == nvaItemEvent && item) {
    const auto* image = dynamic_cast<TNVImage*>(item);
    if (image && image->Bitmap() && !file.empty()) StartEditing(form, exc, file);
  } else if (action == nvaItemEvent) {
    if (!file.empty()) TakeEditedFile(form, exc, file);
  } else if (action == nvaFormClose) {
    EndEditing(form, exc, file);
  }
}
