/*
 * Builds one picture of the application's own visible forms, without reading the rest of the
 * desktop. CaptureOwnWindows collects the forms bottom first, takes the rectangle that encloses
 * them, fills it with white and lets PaintForm lay each form over the earlier ones. The order
 * matters because a later form overwrites what it covers. The result is null when there is no
 * screen object, no form qualifies or the bitmap cannot be created.
 */
#include "crashreport/kovNVBitmapCapture.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

namespace {

bool Captured(TCustomForm* form, const std::vector<HWND>& leaveOut) {
  // HandleAllocated is tested first so that Handle is asked only of forms that already have a
  // window.
  return form->HandleAllocated() && form->Visible() && form->WindowState() != wsMinimized &&
         (form->Width() > 0 || form->Height() > 0) &&
         std::find(leaveOut.begin(), leaveOut.end(), form->Handle()) == leaveOut.end();
}

// The forms to capture, the bottom one first.
std::vector<TCustomForm*> FormsInStackingOrder(const std::vector<HWND>& leaveOut) {
  std::vector<TCustomForm*> forms;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Captured(Screen->Forms(i), leaveOut)) forms.push_back(Screen->Forms(i));
  if (forms.empty()) return forms;
  std::vector<TCustomForm*> ordered;
  // Starts at the last sibling, which is the bottom of the Z order, and walks upwards.
  for (HWND window = GetWindow(GetWindow(forms.front()->Handle(), GW_HWNDFIRST), GW_HWNDLAST); window;
       window = GetWindow(window, GW_HWNDPREV))
    for (TCustomForm* form : forms)
      if (form->Handle() == window) ordered.push_back(form);
  // If the walk did not meet every form exactly once, the screen's own order is used so that none
  // is lost.
  return ordered.size() == forms.size() ? ordered : forms;
}

// Paints the form into a top-down 32-bit DIB and copies it onto the shot.
void PaintForm(TCustomForm& form, TINVBitmap& shot, int32_t originX, int32_t originY) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = form.Width();
  // A negative height makes the DIB top-down, so row y of the form is row y in memory.
  info.bmiHeader.biHeight = -form.Height();
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc && dib && bits) {
    HGDIOBJ old = SelectObject(dc, AsObject(dib));
    form.PaintTo(dc, 0, 0);
    // GDI may batch drawing; the bits are complete only after the flush.
    GdiFlush();
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (int32_t y = 0; y < form.Height(); ++y) {
      const int32_t shotY = form.Top() - originY + y;
      if (shotY < 0 || shotY >= shot.GetHeight()) continue;
      uint8_t* row = shot.Row(shot.GetHeight() - 1 - shotY);
      for (int32_t x = 0; x < form.Width(); ++x) {
        const int32_t shotX = form.Left() - originX + x;
        if (shotX < 0 || shotX >= shot.GetWidth()) continue;
        std::memcpy(row + size_t(shotX) * 4, pixels + (size_t(y) * size_t(form.Width()) + size_t(x)) * 4, 3);
        row[size_t(shotX) * 4 + 3] = 0;
      }
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(dc, old);
  }
  if (dib) DeleteObject(AsObject(dib));
  if (dc) DeleteDC(dc);
}

}  // namespace

INVBitmap CaptureOwnWindows(const std::vector<HWND>& leaveOut) {
  if (!Screen) return nullptr;
  const std::vector<TCustomForm*> forms = FormsInStackingOrder(leaveOut);
  if (forms.empty()) return nullptr;
  int32_t left = forms[0]->Left(), top = forms[0]->Top(), right = left, bottom = top;
  for (TCustomForm* form : forms) {
    left = std::min(left, form->Left());
    top = std::min(top, form->Top());
    right = std::max(right, form->Left() + form->Width());
    bottom = std::max(bottom, form->Top() + form->Height());
  }
  INVBitmap shot = TINVBitmap::Create(right - left, bottom - top);
  if (!shot) return nullptr;
  for (int32_t y = 0; y < shot->GetHeight(); ++y) std::memset(shot->Row(y), 0xFF, size_t(shot->GetWidth()) * 4);
  for (int32_t y = 0; y < shot->GetHeight(); ++y)
    for (int32_t x = 0; x < shot->GetWidth(); ++x) shot->Row(y)[x * 4 + 3] = 0;
  for (TCustomForm* form : forms) PaintForm(*form, *shot, left, top);
  return shot;
}

INVBitmap TakeScreenShot(bool) { return CaptureOwnWindows({}); }
