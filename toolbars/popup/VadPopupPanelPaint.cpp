// How a popup menu panel draws: the icon and image bars, then each item with
// its highlight, check mark or image, caption and sub-menu arrow.
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/hosts/VadAbstractToolBar.h"

namespace vad_toolbar {

namespace {

// Draws from the row rectangles that ArrangeItems stored, so the bar switches and sizes must be
// the same here as when the rows were measured. Paint fills the bars over the full height first
// and the rows go on top of them, the hot background before the row's contents. DrawItem moves the
// left edge of the text area past the bars that are shown. Images that fit keep their size and are
// centred; larger ones are stretched to the area.
bool Fits(const TRect& a, int w, int h) { return w <= a.Width() && h <= a.Height(); }

// Both callers check Fits first, so the offsets are not negative: 16 by 16 in a 20 by 24 area
// lands 2 right and 4 down.
TRect Centred(const TRect& a, int w, int h) {
  const int x = a.Left + (a.Width() - w) / 2, y = a.Top + (a.Height() - h) / 2;
  return Rect(x, y, x + w, y + h);
}

// The list image in a transparent 32-bit bitmap of the list's size.
std::unique_ptr<TBitmap> ListImage(TCustomImageList& list, int index) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(list.Width(), list.Height());
  list.Draw(bitmap->Canvas(), 0, 0, index);
  bitmap->SetTransparentMode(tmAuto);
  bitmap->SetTransparent(true);
  return bitmap;
}

void DrawGraphicIn(TCanvas& canvas, TGraphic& graphic, const TRect& a) {
  if (Fits(a, graphic.Width(), graphic.Height()))
    canvas.StretchDraw(Centred(a, graphic.Width(), graphic.Height()), &graphic);
  else canvas.StretchDraw(a, &graphic);
}

struct TListChoice {
  TCustomImageList* List;
  int Index;
};

// A linked action in an action list supplies the index, and that list's images when it has some.
TListChoice ChooseList(TControl& control, TCustomImageList* list, int index) {
  if (auto* action = dynamic_cast<TCustomAction*>(control.Action()); action && action->ActionList()) {
    // The action's index replaces the control's even when it is -1, and the callers then fall back
    // to the control's own glyph or picture.
    index = action->ImageIndex();
    if (action->ActionList()->Images()) list = action->ActionList()->Images();
  }
  return {list, index};
}

}  // namespace

void TVTBPopupPanel::FillBar(const TRect& b, TColor color, TColor colorTo) {
  TCanvas* c = Canvas();
  if (color == clNone || colorTo == clNone) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    // Pen and brush share the colour because Rectangle outlines with the pen.
    c->Pen()->SetColor(color);
    c->Rectangle(b);
  } else {
    DrawGradient(c, color, colorTo, 40, b, true);
  }
}

void TVTBPopupPanel::Paint() {
  TVTBCustomPopupPanel::Paint();
  const TRect r = Rect(FMarginX, FMarginY, Width() - FMarginX, Height() - FMarginY);
  TRect b = Rect(r.Left, r.Top, r.Left, r.Bottom);
  if (FVadMenuStyler && FShowIconBar) {
    const menus::TIconBar& bar = *FVadMenuStyler->IconBar();
    // One fill spans both bars: margin 2, an icon bar of 24 and the image bar of 20 put the right
    // edge at 46.
    b.Right = r.Left + bar.Size() + (FShowImageBar ? FImageBarSize : 0);
    FillBar(b, bar.Color(), bar.ColorTo());
    FImageBarColor = bar.ColorTo();
  } else if (FShowImageBar) {
    // Without a menu styler the image bar keeps its own colours.
    if (FVadMenuStyler) {
      FImageBarColor = FVadMenuStyler->IconBar()->Color();
      FImageBarColorTo = FVadMenuStyler->IconBar()->ColorTo();
    }
    b.Right += FImageBarSize;
    FillBar(b, FImageBarColor, FImageBarColorTo);
  }
  for (int i = 0; i < ItemCount(); ++i) DrawItem(i);
}

void TVTBPopupPanel::DrawHotBackground(const TRect& r) {
  if (!FVadMenuStyler) return;
  const menus::TSelectedItem& s = *FVadMenuStyler->SelectedItem();
  TCanvas* c = Canvas();
  if (s.Color() == clNone || s.ColorTo() == clNone) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(s.Color());
    c->Pen()->SetColor(s.Color());
    c->Rectangle(r);
  } else {
    DrawGradient(c, s.Color(), s.ColorTo(), 40, r, s.GradientDirection() == menus::gdHorizontal);
  }
  if (s.BorderColor() == clNone) return;
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(s.BorderColor());
  c->Rectangle(r);
}

void TVTBPopupPanel::DrawItem(int index) {
  TVTBMenuItem& it = *Item(index);
  const TRect ir = it.BoundRect();
  TRect tr = ir;
  if (index == FHotItem) DrawHotBackground(ir);
  // Starts with no width, so without an icon bar the image bar begins at the row's left edge. For
  // a row at 2 with bars of 24 and 20, the image area runs from 26 to 46 and the text starts at
  // 50.
  TRect ia = Rect(ir.Left, ir.Top, ir.Left, ir.Bottom);
  if (FShowIconBar && FVadMenuStyler) {
    ia.Right = ir.Left + FVadMenuStyler->IconBar()->Size();
    tr.Left = ia.Right;
    // A row with AutoCheck gives the icon bar to its check mark, so its image appears only when
    // the image bar is shown.
    if (it.AutoCheck()) DrawCheck(index, Rect(ia.Left + 1, ia.Top + 1, ia.Right - 2, ia.Bottom - 1));
    else if (!FShowImageBar) DrawItemImage(index, ia);
  }
  if (FShowImageBar) {
    const TRect image = Rect(ia.Right, ir.Top, ia.Right + FImageBarSize, ir.Bottom);
    tr.Left = image.Right;
    DrawItemImage(index, image);
  }
  tr.Left += 4;
  TCanvas* c = Canvas();
  // ArrangeItems measured the captions with this font, so drawing with a wider one could cut them
  // off.
  c->Font()->Assign(*Font());
  c->Brush()->SetStyle(bsClear);
  DrawCaption(*c, it.Caption(), tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (it.HasChildren() && FVadMenuStyler) {
    TBitmap* arrow = FVadMenuStyler->Glyphs()->SubMenu();
    // A row from 2 to 26 gives y 11, for a box 3 wide and 6 high that ends 5 pixels before the
    // right edge.
    const int y = (ir.Top + ir.Bottom - 5) / 2;
    TRect at = Rect(ir.Right - 8, y, ir.Right - 5, y + 6);
    CenterRect(at, arrow->Width(), arrow->Height());
    c->Draw(at.Left, at.Top, arrow);
  }
}

void TVTBPopupPanel::DrawCheck(int index, const TRect& i) {
  const TVTBMenuItem& it = *Item(index);
  // A checked item that is disabled shows no mark.
  if (!it.Checked() || !it.Enabled() || !FVadMenuStyler) return;
  const bool hot = index == FHotItem;
  const menus::TMarkColours& marks = hot ? FVadMenuStyler->SelectedItem()->Marks() : FVadMenuStyler->IconBar()->Marks();
  const TColor border = hot ? FVadMenuStyler->SelectedItem()->BorderColor() : marks.CheckBorder;
  TCanvas* c = Canvas();
  // Two colours give a gradient, CheckColor alone gives a flat fill, and without CheckColor the
  // box is not filled.
  if (marks.CheckColor != clNone && marks.CheckColorTo != clNone) {
    DrawGradient(c, marks.CheckColor, marks.CheckColorTo, 16, i, true);
  } else if (marks.CheckColor != clNone) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(marks.CheckColor);
    c->Pen()->SetColor(marks.CheckColor);
    c->Rectangle(i);
  }
  if (border != clNone) {
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(border);
    c->Rectangle(i);
  }
  TBitmap* check = FVadMenuStyler->Glyphs()->Check();
  c->Draw(i.Left + (i.Width() - check->Width()) / 2, i.Top + (i.Height() - check->Height()) / 2, check);
}

void TVTBPopupPanel::DrawItemImage(int index, const TRect& a) {
  TControl* linked = Item(index)->Objects();
  TCanvas& c = *Canvas();
  if (auto* button = dynamic_cast<TVadCustomToolBarButton*>(linked)) {
    TVTBPopupWindow* window = OwnWindow();
    // A toolbar button takes its images from the toolbar, found through the window; a glow button
    // carries its own list.
    TCustomImageList* images = window && window->VadToolBar() ? window->VadToolBar()->Images() : nullptr;
    const TListChoice l = ChooseList(*button, images, button->ImageIndex());
    if (l.List && l.Index >= 0) {
      if (Fits(a, l.List->Width(), l.List->Height())) {
        const TRect at = Centred(a, l.List->Width(), l.List->Height());
        l.List->Draw(&c, at.Left, at.Top, l.Index);
      } else {
        // The temporary bitmap lives until the end of the full statement, so it outlasts the
        // drawing call.
        c.StretchDraw(a, ListImage(*l.List, l.Index).get());
      }
    } else if (!button->Glyph()->Empty()) {
      DrawGraphicIn(c, *button->Glyph(), a);
    }
  } else if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(linked)) {
    const TListChoice l = ChooseList(*glow, glow->Images(), glow->ImageIndex());
    if (l.List && l.Index >= 0) DrawGraphicIn(c, *ListImage(*l.List, l.Index), a);
    else if (!glow->Picture()->Empty()) DrawGraphicIn(c, *glow->Picture(), a);
  }
}

}  // namespace vad_toolbar
