#pragma once
// Drawing helpers of the assistant forms: solid areas, shades and halo texts.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"

void FillSolid(HDC dc, const RECT& rect, COLORREF color);
void FrameSolid(HDC dc, const RECT& rect, COLORREF color);
// Each channel 128 + channel / 2.
COLORREF LightOf(COLORREF color);
// Adds shade to every channel; when two or more channels would clamp, subtracts (and the other way round).
COLORREF StepShade(COLORREF color, COLORREF shade, bool lighten);
// Text drawn first in white at the eight neighbouring offsets.
void HaloText(HDC dc, const String& text, RECT rect, UINT format, COLORREF color);
HFONT MakeFormFont(const char16_t* face, int size, bool bold);
