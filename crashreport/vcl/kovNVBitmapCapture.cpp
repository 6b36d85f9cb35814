/*
 * Composes a picture of the application's own forms and can add the mouse cursor.
 * CaptureOwnWindows sizes the shot to the rectangle around all captured forms, whitens it and has
 * PaintForm copy them in from the bottom up, so that upper forms cover lower ones. DrawCursor
 * comes last, since any form painted after it would hide the cursor. Positions are screen
 * coordinates made relative to the shot's left and top edge.
 */
#include "crashreport/vcl/kovNVBitmapCapture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "crashreport/vcl/kovNVBitmapDc.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

// Forms without a window, hidden or minimised ones and those in leaveOut are passed over; the
// handle is asked for last, once it is known to exist.
bool Captured(TCustomForm* form, const std::vector<HWND>& leaveOut) {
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
  // GW_HWNDFIRST gives the topmost sibling and GW_HWNDLAST the bottom one; going back by
  // GW_HWNDPREV then rises through the stack.
  for (HWND window = GetWindow(GetWindow(forms.front()->Handle(), GW_HWNDFIRST), GW_HWNDLAST); window;
       window = GetWindow(window, GW_HWNDPREV))
    for (TCustomForm* form : forms)
      if (form->Handle() == window) ordered.push_back(form);
  // A form that is not among these siblings would be missing, so a differing count falls back to
  // the unsorted list.
  return ordered.size() == forms.size() ? ordered : forms;
}

// Paints the form into a top-down 32-bit DIB and copies it onto the shot.
void PaintForm(TCustomForm& form, TINVBitmap& shot, int32_t originX, int32_t originY) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = form.Width();
  info.bmiHeader.biHeight = -form.Height();
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc && dib && bits) {
    HGDIOBJ old = SelectObject(dc, AsObject(dib));
    form.PaintTo(dc, 0, 0);
    GdiFlush();
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (int32_t y = 0; y < form.Height(); ++y) {
      const int32_t shotY = form.Top() - originY + y;
      if (shotY < 0 || shotY >= shot.GetHeight()) continue;
      uint8_t* row = shot.Row(shot.GetHeight() - 1 - shotY);
      for (int32_t x = 0; x < form.Width(); ++x) {
        const int32_t shotX = form.Left() - originX + x;
        if (shotX < 0 || shotX >= shot.GetWidth()) continue;
        // Only the three colour bytes are copied; the fourth is set to 0, as in the background.
        std::memcpy(row + size_t(shotX) * 4, pixels + (size_t(y) * size_t(form.Width()) + size_t(x)) * 4, 3);
        row[size_t(shotX) * 4 + 3] = 0;
      }
    }
    // Puts the old bitmap back so that the DIB is free to be deleted.
    SelectObject(dc, old);
  }
  if (dib) DeleteObject(AsObject(dib));
  if (dc) DeleteDC(dc);
}

// The cursor shown at a screen point: the application's override, else the
// one of the control under it.
TCursor CursorAt(POINT point) {
  if (Screen->Cursor() != crDefault) return Screen->Cursor();
  const TWinControl* control = FindControl(WindowFromPoint(point));
  return control ? control->Cursor() : crDefault;
}

// The desktop draws its stock shapes itself; the shot gets the arrow for them.
void DrawArrow(HDC dc, int32_t x, int32_t y) {
  // The first point is the tip and lies exactly on the cursor position; Polygon joins the last
  // point to it.
  const POINT outline[] = {{x, y},          {x, y + 16},     {x + 4, y + 12}, {x + 7, y + 18},
                           {x + 9, y + 17}, {x + 6, y + 11}, {x + 11, y + 11}};
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Polygon(dc, outline, int(std::size(outline)));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void DrawIconCursor(HDC dc, HCURSOR cursor, int32_t x, int32_t y) {
  ICONINFO info;
  if (!GetIconInfo(cursor, &info)) return;
  // Shifts the image so that its hotspot meets the point: hotspot 8,8 at 100,50 draws from 92,42.
  // Zero sizes without DI_DEFAULTSIZE keep the cursor's real size.
  DrawIconEx(dc, x - int(info.xHotspot), y - int(info.yHotspot), cursor, 0, 0, 0, nullptr, DI_NORMAL);
  // GetIconInfo creates these bitmaps for the caller, who has to delete them.
  if (info.hbmMask) DeleteObject(AsObject(info.hbmMask));
  if (info.hbmColor) DeleteObject(AsObject(info.hbmColor));
}

// The mouse cursor at its place, its hotspot on the cursor position.
void DrawCursor(TINVBitmap& shot, int32_t originX, int32_t originY) {
  POINT point{};
  if (!GetCursorPos(point)) return;
  // The origin may be negative on a monitor to the left: point 10 with origin -1920 becomes 1930.
  const int32_t x = point.x - originX, y = point.y - originY;
  if (x < 0 || y < 0 || x >= shot.GetWidth() || y >= shot.GetHeight()) return;
  // The cursor is drawn on a copy of the shot in a device context, which is then read back. If
  // either transfer fails, the shot stays as it was, without a cursor.
  TBitmap canvas(shot.GetWidth(), shot.GetHeight());
  HDC dc = canvas.Canvas()->Handle();
  if (!DrawBitmap(shot, dc, 0, 0)) return;
  if (HCURSOR own = Screen->Cursors(CursorAt(point))) DrawIconCursor(dc, own, x, y);
  else DrawArrow(dc, x, y);
  if (INVBitmap drawn = CaptureDcArea(dc, 0, 0, shot.GetWidth(), shot.GetHeight()))
    std::memcpy(shot.Row(0), drawn->Row(0), drawn->Bits().size());
}

}  // namespace

INVBitmap CaptureOwnWindows(const std::vector<HWND>& leaveOut, bool drawCursor) {
  if (!Screen) return nullptr;
  const std::vector<TCustomForm*> forms = FormsInStackingOrder(leaveOut);
  if (forms.empty()) return nullptr;
  // Right and bottom start at the first form's corner and grow in the loop: forms at 100 and 250,
  // 300 and 400 wide, span 100 to 650.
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
  if (drawCursor) DrawCursor(*shot, left, top);
  return shot;
}

// The argument has no effect: no form is left out and the cursor is included.
INVBitmap TakeScreenShot(bool) { return CaptureOwnWindows({}, true); }
