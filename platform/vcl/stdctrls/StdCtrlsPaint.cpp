/*
 * Stateless painting helpers that fill, edge, letter and mark areas of a canvas, through its brush
 * or by GDI calls on its handle.
 */
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"

void FillWith(TCanvas& canvas, const TRect& rect, TColor color) {
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(rect);
}

void DrawEdgeAround(TCanvas& canvas, TRect& rect, UINT edge) {
  RECT area = rect;
  // BF_ADJUST shrinks area to the space inside the edge, which the caller gets back in rect.
  DrawEdge(canvas.Handle(), &area, edge, BF_RECT | BF_ADJUST);
  rect = area;
}

void DrawTextIn(TCanvas& canvas, const String& text, TRect rect, UINT flags, TColor color) {
  HDC dc = canvas.Handle();
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, ColorToRGB(color));
  RECT area = rect;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, flags);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

void DrawCheckMark(TCanvas& canvas, int left, int top, bool radio, int state, bool enabled) {
  RECT box{left, top, left + 13, top + 13};
  UINT flags = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (state != 0) flags |= DFCS_CHECKED;
  // State 2 sets both flags, so even an enabled box shows its mark greyed.
  if (!enabled || state == 2) flags |= DFCS_INACTIVE;
  DrawFrameControl(canvas.Handle(), &box, DFC_BUTTON, flags);
}
