#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/menus/VadMenuContent.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar {
namespace {

void SelectTextFont(TCanvas& Canvas, const TCustomVadMenuStyler& S, TOwnerDrawState State, bool Bar) {
  const bool selected = State.Contains(odSelected);
  if (Bar) {
    const TRootItem& root = *S.RootItem();
    Canvas.SetFont(root.UseSystemFont() ? Screen->MenuFont() : root.Font());
    if (selected && root.SelectedTextColor != clNone) Canvas.Font()->SetColor(root.SelectedTextColor);
    else if (State.Contains(odHotLight) && root.HoverTextColor != clNone) Canvas.Font()->SetColor(root.HoverTextColor);
  } else if (!selected) {
    Canvas.SetFont(S.UseSystemFont ? Screen->MenuFont() : S.Font());
  } else {
    Canvas.SetFont(S.SelectedItem()->UseSystemFont ? Screen->MenuFont() : S.SelectedItem()->Font());
  }
  if (!State.Contains(odDefault)) return;
  TFontStyles style = Canvas.Font()->Style();
  style.Include(fsBold);
  Canvas.Font()->SetStyle(style);
}

TColor DisabledTextColour(bool Selected) {
  if (Selected && ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow)) return clBtnHighlight;
  return clBtnShadow;
}

int Draw(TCanvas& Canvas, const String& Text, TRect& R, UINT Format) {
  RECT r{R.Left, R.Top, R.Right, R.Bottom};
  const int height = DrawText(Canvas.Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, Format);
  if (Format & DT_CALCRECT) R = Rect(r.left, r.top, r.right, r.bottom);
  return height;
}

// Through GDI+ with the styler's text rendering hint: regular style, no wrapping, lines centred.
void DrawSmooth(TCanvas& Canvas, const String& Text, const TRect& R, UINT Format, bool Bar, TAntiAlias AntiAlias) {
  TGPGraphics graphics(Canvas.Handle());
  std::unique_ptr<TGPFont> font = text_detail::CaptionFont(Canvas.Font(), 0);
  TGPStringFormat format(StringFormatFlagsNoWrap);
  text_detail::SetCaptionFormat(format, Bar ? 2 : (Format & DT_RIGHT) ? 1 : 0, false);
  text_detail::SetRenderingHint(graphics, AntiAlias);
  TGPSolidBrush brush(ColorToGPColor(Canvas.Font()->Color()));
  graphics.DrawString(Text, static_cast<int>(Text.size()), font.get(), text_detail::FloatRect(R), &format, &brush);
}

}  // namespace

void DrawMenuItemText(TMenuItem& Item, IVadMenu& Menu, TCanvas& Canvas, const String& Text, UINT Format,
                      TOwnerDrawState State, TRect& R, bool Bar) {
  const TCustomVadMenuStyler& S = *Menu.GetCurrentMenuStyler();
  if (Item.GetParentMenu()->IsRightToLeft()) Format |= DT_RIGHT | DT_RTLREADING;
  const bool measuring = Format & DT_CALCRECT;
  Canvas.Brush()->SetStyle(bsClear);
  SelectTextFont(Canvas, S, State, Bar);
  const bool selected = State.Contains(odSelected);
  if (!Item.Enabled()) Canvas.Font()->SetColor(DisabledTextColour(selected));
  const std::vector<String> parts = MenuCaptionParts(Text, Menu.GetShowNotes());
  const TAntiAlias smooth = measuring ? aaNone : S.AntiAlias();
  auto draw = [&](const String& Part, TRect& Where, UINT Flags) {
    if (smooth == aaNone) Draw(Canvas, Part, Where, Flags);
    else DrawSmooth(Canvas, Part, Where, Flags, Bar, smooth);
  };
  if (parts.size() == 1 || measuring) {
    const String shown = measuring && (parts.front().empty() || parts.front() == u"&") ? parts.front() + u" " : parts.front();
    draw(shown, R, Format);
    return;
  }
  TRect line = R;
  line.Bottom = line.Top + Canvas.TextHeight(u"gh");
  draw(parts.front(), line, DT_SINGLELINE);
  line.Top += Canvas.TextHeight(u"gh");
  Canvas.SetFont(selected ? S.SelectedItem()->NotesFont() : S.NotesFont());
  if (!Item.Enabled()) Canvas.Font()->SetColor(DisabledTextColour(selected));
  const int step = Canvas.TextHeight(u"gh");
  for (size_t i = 1; i < parts.size(); ++i, line.Top += step) {
    line.Bottom = line.Top + step;
    draw(parts[i], line, DT_SINGLELINE);
  }
}

}  // namespace vad_toolbar
