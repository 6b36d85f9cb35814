/*
 * Draws or measures an item's caption and its notes. DrawMenuItemText picks the font and colour
 * for the item's state, splits the text into parts and sends them either to GDI or, when the
 * styler asks for smoothing, to GDI+. Measuring stays with GDI and looks at the first part only.
 * Font selection has to come before the colour for disabled items, because setting a font brings
 * its own colour along.
 */
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/menus/VadMenuContent.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar {
namespace {

void SelectTextFont(TCanvas& canvas, const TCustomVadMenuStyler& s, TOwnerDrawState state, bool bar) {
  const bool selected = state.Contains(odSelected);
  if (bar) {
    const TRootItem& root = *s.RootItem();
    canvas.SetFont(root.UseSystemFont() ? Screen->MenuFont() : root.Font());
    if (selected && root.SelectedTextColor() != clNone) canvas.Font()->SetColor(root.SelectedTextColor());
    else if (state.Contains(odHotLight) && root.HoverTextColor() != clNone)
      canvas.Font()->SetColor(root.HoverTextColor());
  } else if (!selected) {
    canvas.SetFont(s.UseSystemFont() ? Screen->MenuFont() : s.Font());
  } else {
    canvas.SetFont(s.SelectedItem()->UseSystemFont() ? Screen->MenuFont() : s.SelectedItem()->Font());
  }
  // A default item turns bold on top of whichever font was chosen above.
  if (!state.Contains(odDefault)) return;
  TFontStyles style = canvas.Font()->Style();
  style.Include(fsBold);
  canvas.Font()->SetStyle(style);
}

// Disabled text normally has the shadow colour. When the system's highlight colour is the same,
// the text would vanish on a selected item, so the light button colour takes its place.
TColor DisabledTextColour(bool selected) {
  if (selected && ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow)) return clBtnHighlight;
  return clBtnShadow;
}

int Draw(TCanvas& canvas, const String& text, TRect& aR, UINT format) {
  RECT r{aR.Left, aR.Top, aR.Right, aR.Bottom};
  const int height = DrawText(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r, format);
  // Only a measuring call changes the caller's rectangle; after drawing it stays as it was.
  if (format & DT_CALCRECT) aR = Rect(r.left, r.top, r.right, r.bottom);
  return height;
}

// Through GDI+ with the styler's text rendering hint: regular style, no wrapping, lines centred.
void DrawSmooth(TCanvas& canvas, const String& text, const TRect& r, UINT aFormat, bool bar, TAntiAlias antiAlias) {
  TGPGraphics graphics(canvas.Handle());
  std::unique_ptr<TGPFont> font = text_detail::CaptionFont(canvas.Font(), 0);
  TGPStringFormat format(StringFormatFlagsNoWrap);
  // Of the GDI flags only DT_RIGHT has an effect here, and only outside the menu bar.
  text_detail::SetCaptionFormat(format, bar ? 2 : (aFormat & DT_RIGHT) ? 1 : 0, false);
  text_detail::SetRenderingHint(graphics, antiAlias);
  TGPSolidBrush brush(ColorToGPColor(canvas.Font()->Color()));
  graphics.DrawString(text, static_cast<int>(text.size()), font.get(), text_detail::FloatRect(r), &format, &brush);
}

}  // namespace

void DrawMenuItemText(TMenuItem& item, IVadMenu& menu, TCanvas& canvas, const String& text, UINT format,
                      TOwnerDrawState state, TRect& r, bool bar) {
  const TCustomVadMenuStyler& s = *menu.GetCurrentMenuStyler();
  if (item.GetParentMenu()->IsRightToLeft()) format |= DT_RIGHT | DT_RTLREADING;
  const bool measuring = format & DT_CALCRECT;
  // A clear brush lets the background already painted show through behind the letters.
  canvas.Brush()->SetStyle(bsClear);
  SelectTextFont(canvas, s, state, bar);
  const bool selected = state.Contains(odSelected);
  if (!item.Enabled()) canvas.Font()->SetColor(DisabledTextColour(selected));
  const std::vector<String> parts = MenuCaptionParts(text, menu.GetShowNotes());
  // DrawSmooth hands back no size, so a DT_CALCRECT call must take the GDI path to get its
  // rectangle filled.
  const TAntiAlias smooth = measuring ? aaNone : s.AntiAlias();
  auto draw = [&](const String& part, TRect& where, UINT flags) {
    if (smooth == aaNone) Draw(canvas, part, where, flags);
    else DrawSmooth(canvas, part, where, flags, bar, smooth);
  };
  if (parts.size() == 1 || measuring) {
    // An empty caption, or a lone "&" that only marks an accelerator, has nothing to measure. The
    // added space gives it the height of a line.
    const String shown =
        measuring && (parts.front().empty() || parts.front() == u"&") ? parts.front() + u" " : parts.front();
    draw(shown, r, format);
    return;
  }
  TRect line = r;
  line.Bottom = line.Top + canvas.TextHeight(u"gh");
  draw(parts.front(), line, DT_SINGLELINE);
  // Moves down by the caption's line height, so this must come before the notes font is set. With
  // a caption line of 16 and note lines of 13, the notes start at 16 and 29.
  line.Top += canvas.TextHeight(u"gh");
  canvas.SetFont(selected ? s.SelectedItem()->NotesFont() : s.NotesFont());
  // The notes font has replaced the colour set for the caption, so the disabled colour is applied
  // a second time.
  if (!item.Enabled()) canvas.Font()->SetColor(DisabledTextColour(selected));
  const int step = canvas.TextHeight(u"gh");
  for (size_t i = 1; i < parts.size(); ++i, line.Top += step) {
    line.Bottom = line.Top + step;
    draw(parts[i], line, DT_SINGLELINE);
  }
}

}  // namespace vad_toolbar
