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
void DrawGlassCaption(TWinControl* control, const String& text, const TRect& area, bool drawQATFrame,
                      const TRect& qatRect, TColor highlightColor, bool whiteGradient);
// Returns the library's answer (E_NOTIMPL without the library).
HRESULT DrawGlassThemeText(HDC dc, const String& text, int count, TRect& r, HTHEME theme, uint32_t flags);
void FillGlassHighlight(HDC dc, const TRect& r);
void DrawQATGlassFrame(HDC dc, const TRect& r);

}  // namespace vad_toolbar
