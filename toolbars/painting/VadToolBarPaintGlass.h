#pragma once
// Captions on window-composition glass: text with a glow through the
// visual-styles library on a transparent bitmap, the highlight behind it and
// the quick access toolbar's outline.
#include "graphics/VadGDIP.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/Types.h"
#include "toolbarbase/VadTBXPVS.h"

namespace vad_toolbar {

// Nothing is drawn when the theme, the memory context or the bitmap cannot be had.
void DrawGlassCaption(TWinControl* Control, const String& Text, const TRect& Area, bool DrawQATFrame,
                      const TRect& QATRect, TColor HighlightColor, bool WhiteGradient);
// Returns the library's answer (E_NOTIMPL without the library).
HRESULT DrawGlassThemeText(HDC DC, const String& Text, int Count, TRect& R, HTHEME Theme, uint32_t Flags);
void FillGlassHighlight(HDC DC, const TRect& R);
void DrawQATGlassFrame(HDC DC, const TRect& R);

}  // namespace vad_toolbar
