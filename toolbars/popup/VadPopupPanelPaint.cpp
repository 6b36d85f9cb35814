// How a popup menu panel draws: the icon and image bars, then each item with
// its highlight, check mark or image, caption and sub-menu arrow.
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

bool Fits(const TRect& A, int W, int H) { return W <= A.Width() && H <= A.Height(); }

TRect Centred(const TRect& A, int W, int H) {
  const int X = A.Left + (A.Width() - W) / 2, Y = A.Top + (A.Height() - H) / 2;
  return Rect(X, Y, X + W, Y + H);
}

// The list image in a transparent 32-bit bitmap of the list's size.
std::unique_ptr<TBitmap> ListImage(TCustomImageList& List, int Index) {
  auto Bitmap = std::make_unique<TBitmap>();
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetSize(List.Width(), List.Height());
  List.Draw(Bitmap->Canvas(), 0, 0, Index);
  Bitmap->SetTransparentMode(tmAuto);
  Bitmap->SetTransparent(true);
  return Bitmap;
}

void DrawGraphicIn(TCanvas& Canvas, TGraphic& Graphic, const TRect& A) {
  if (Fits(A, Graphic.Width(), Graphic.Height())) Canvas.StretchDraw(Centred(A, Graphic.Width(), Graphic.Height()), &Graphic);
  else Canvas.StretchDraw(A, &Graphic);
}

struct TListChoice {
  TCustomImageList* List;
  int Index;
};

// A linked action in an action list supplies the index, and that list's images when it has some.
TListChoice ChooseList(TControl& Control, TCustomImageList* List, int Index) {
  if (auto* Action = dynamic_cast<TCustomAction*>(Control.Action()); Action && Action->ActionList()) {
    Index = Action->ImageIndex();
    if (Action->ActionList()->Images()) List = Action->ActionList()->Images();
  }
  return {List, Index};
}

}  // namespace

void TVTBPopupPanel::FillBar(const TRect& B, TColor Color, TColor ColorTo) {
  TCanvas* C = Canvas();
  if (Color == clNone || ColorTo == clNone) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Pen()->SetColor(Color);
    C->Rectangle(B);
  } else {
    DrawGradient(C, Color, ColorTo, 40, B, true);
  }
}

void TVTBPopupPanel::Paint() {
  TVTBCustomPopupPanel::Paint();
  const TRect R = Rect(FMarginX, FMarginY, Width() - FMarginX, Height() - FMarginY);
  TRect B = Rect(R.Left, R.Top, R.Left, R.Bottom);
  if (FVadMenuStyler && FShowIconBar) {
    const menus::TIconBar& Bar = *FVadMenuStyler->IconBar();
    B.Right = R.Left + Bar.Size() + (FShowImageBar ? FImageBarSize : 0);
    FillBar(B, Bar.Color(), Bar.ColorTo());
    FImageBarColor = Bar.ColorTo();
  } else if (FShowImageBar) {
    // Without a menu styler the image bar keeps its own colours.
    if (FVadMenuStyler) {
      FImageBarColor = FVadMenuStyler->IconBar()->Color();
      FImageBarColorTo = FVadMenuStyler->IconBar()->ColorTo();
    }
    B.Right += FImageBarSize;
    FillBar(B, FImageBarColor, FImageBarColorTo);
  }
  for (int I = 0; I < ItemCount(); ++I) DrawItem(I);
}

void TVTBPopupPanel::DrawHotBackground(const TRect& R) {
  if (!FVadMenuStyler) return;
  const menus::TSelectedItem& S = *FVadMenuStyler->SelectedItem();
  TCanvas* C = Canvas();
  if (S.Color() == clNone || S.ColorTo() == clNone) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(S.Color());
    C->Pen()->SetColor(S.Color());
    C->Rectangle(R);
  } else {
    DrawGradient(C, S.Color(), S.ColorTo(), 40, R, S.GradientDirection() == menus::gdHorizontal);
  }
  if (S.BorderColor == clNone) return;
  C->Brush()->SetStyle(bsClear);
  C->Pen()->SetColor(S.BorderColor);
  C->Rectangle(R);
}

void TVTBPopupPanel::DrawItem(int Index) {
  TVTBMenuItem& It = *Item(Index);
  const TRect IR = It.FBoundRect;
  TRect TR = IR;
  if (Index == FHotItem) DrawHotBackground(IR);
  TRect IA = Rect(IR.Left, IR.Top, IR.Left, IR.Bottom);
  if (FShowIconBar && FVadMenuStyler) {
    IA.Right = IR.Left + FVadMenuStyler->IconBar()->Size();
    TR.Left = IA.Right;
    if (It.AutoCheck) DrawCheck(Index, Rect(IA.Left + 1, IA.Top + 1, IA.Right - 2, IA.Bottom - 1));
    else if (!FShowImageBar) DrawItemImage(Index, IA);
  }
  if (FShowImageBar) {
    const TRect Image = Rect(IA.Right, IR.Top, IA.Right + FImageBarSize, IR.Bottom);
    TR.Left = Image.Right;
    DrawItemImage(Index, Image);
  }
  TR.Left += 4;
  TCanvas* C = Canvas();
  C->Font()->Assign(*Font());
  C->Brush()->SetStyle(bsClear);
  DrawCaption(*C, It.Caption, TR, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (It.HasChildren() && FVadMenuStyler) {
    TBitmap* Arrow = FVadMenuStyler->Glyphs()->SubMenu();
    const int Y = (IR.Top + IR.Bottom - 5) / 2;
    TRect At = Rect(IR.Right - 8, Y, IR.Right - 5, Y + 6);
    CenterRect(At, Arrow->Width(), Arrow->Height());
    C->Draw(At.Left, At.Top, Arrow);
  }
}

void TVTBPopupPanel::DrawCheck(int Index, const TRect& I) {
  const TVTBMenuItem& It = *Item(Index);
  if (!It.Checked || !It.Enabled || !FVadMenuStyler) return;
  const bool Hot = Index == FHotItem;
  const menus::TMarkColours& Marks = Hot ? FVadMenuStyler->SelectedItem()->Marks : FVadMenuStyler->IconBar()->Marks;
  const TColor Border = Hot ? FVadMenuStyler->SelectedItem()->BorderColor : Marks.CheckBorder;
  TCanvas* C = Canvas();
  if (Marks.CheckColor != clNone && Marks.CheckColorTo != clNone) {
    DrawGradient(C, Marks.CheckColor, Marks.CheckColorTo, 16, I, true);
  } else if (Marks.CheckColor != clNone) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Marks.CheckColor);
    C->Pen()->SetColor(Marks.CheckColor);
    C->Rectangle(I);
  }
  if (Border != clNone) {
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(Border);
    C->Rectangle(I);
  }
  TBitmap* Check = FVadMenuStyler->Glyphs()->Check();
  C->Draw(I.Left + (I.Width() - Check->Width()) / 2, I.Top + (I.Height() - Check->Height()) / 2, Check);
}

void TVTBPopupPanel::DrawItemImage(int Index, const TRect& A) {
  TControl* Linked = Item(Index)->Objects;
  TCanvas& C = *Canvas();
  if (auto* Button = dynamic_cast<TVadCustomToolBarButton*>(Linked)) {
    TVTBPopupWindow* Window = OwnWindow();
    TCustomImageList* Images = Window && Window->VadToolBar() ? Window->VadToolBar()->Images() : nullptr;
    const TListChoice L = ChooseList(*Button, Images, Button->ImageIndex());
    if (L.List && L.Index >= 0) {
      if (Fits(A, L.List->Width(), L.List->Height())) {
        const TRect At = Centred(A, L.List->Width(), L.List->Height());
        L.List->Draw(&C, At.Left, At.Top, L.Index);
      } else {
        C.StretchDraw(A, ListImage(*L.List, L.Index).get());
      }
    } else if (!Button->Glyph()->Empty()) {
      DrawGraphicIn(C, *Button->Glyph(), A);
    }
  } else if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Linked)) {
    const TListChoice L = ChooseList(*Glow, Glow->Images(), Glow->ImageIndex());
    if (L.List && L.Index >= 0) DrawGraphicIn(C, *ListImage(*L.List, L.Index), A);
    else if (!Glow->Picture()->Empty()) DrawGraphicIn(C, *Glow->Picture(), A);
  }
}

}  // namespace vad_toolbar
