// The button's automatic size from its image, caption and toolbar.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarButton.h"

namespace vad_toolbar {

namespace {

// The least length along the toolbar, applied before the drop-down section is added: an empty
// button with a section of 12 becomes 27 long, not 15.
constexpr int kMinAlong = 15;

}  // namespace

// Resolves list and index in rising precedence: the host's list with the button's own index, then
// the action's, then the host's disabled list.
TToolBarButtonListImage TVadCustomToolBarButton::ListImage() const {
  TToolBarButtonListImage l;
  IToolBarButtonHost* host = ToolBarHost();
  l.Images = host ? host->Images() : nullptr;
  l.Index = FImageIndex;
  // An action outside an action list is ignored. One whose action list has no images still
  // supplies the index, which then counts into the host's list.
  if (auto* action = dynamic_cast<TCustomAction*>(Action()); action && action->ActionList()) {
    l.Index = action->ImageIndex();
    if (action->ActionList()->Images()) l.Images = action->ActionList()->Images();
  }
  // Only the list is swapped and the index stays, so the disabled list must keep the order of the
  // normal one.
  if (!Enabled() && host && host->DisabledImages()) {
    l.Images = host->DisabledImages();
    l.DisabledList = true;
  }
  return l;
}

TSize TVadCustomToolBarButton::ImageSize() const {
  if (const TToolBarButtonListImage l = ListImage(); l.Shown()) return TSize{l.Images->Width(), l.Images->Height()};
  TSize s{0, 0};
  // Takes the largest width and height separately, so the button keeps its size when its state
  // changes the bitmap: 16 x 16 and 24 x 12 give 24 x 16.
  for (const auto* bitmap :
       {FGlyph.get(), FGlyphHot.get(), FGlyphDown.get(), FGlyphChecked.get(), FGlyphDisabled.get()})
    if (!bitmap->Empty()) s = TSize{std::max(s.cx, bitmap->Width()), std::max(s.cy, bitmap->Height())};
  // The disabled glyph is not asked here, so a button with just that glyph and a picture is sized
  // by the picture.
  const bool noGlyph = FGlyph->Empty() && FGlyphHot->Empty() && FGlyphDown->Empty() && FGlyphChecked->Empty();
  if (noGlyph && FPicture->Graphic() && !FPicture->Graphic()->Empty())
    return TSize{FPicture->Width(), FPicture->Height()};
  return s;
}

void TVadCustomToolBarButton::ApplyCaptionFont(TCanvas* canvas) const {
  // The button's own font goes in first and remains when there is no styler or the styler has no
  // menu styler.
  canvas->SetFont(Font());
  TCustomVadToolBarStyler* styler = FollowedStyler();
  if (!styler || !styler->CurrentVadMenuStyler()) return;
  if (IsMenuButton()) canvas->SetFont(styler->CurrentVadMenuStyler()->RootItem()->Font());
  else canvas->SetFont(styler->ButtonAppearance()->CaptionFont());
}

TSize TVadCustomToolBarButton::CaptionSize(TCanvas* canvas) const {
  if (!FShowCaption || Caption().empty()) return TSize{0, 0};
  RECT r{0, 0, 1000, 100};
  const String text = Caption();
  // DT_CALCRECT only measures, with the font the canvas holds, so ApplyCaptionFont has to run
  // first. An & prefix is not counted in the width.
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return TSize{r.right - r.left, r.bottom - r.top};
}

void TVadCustomToolBarButton::DoAdjustSize() {
  if (!Parent() || !AutoSize()) return;
  const bool vertical = Vertical();
  const TSize image = ImageSize();
  const int imageAlong = vertical ? image.cy : image.cx, imageAcross = vertical ? image.cx : image.cy;
  // The button has no window, so a throwaway bitmap supplies the canvas to measure on.
  TBitmap work(1, 1);
  ApplyCaptionFont(work.Canvas());
  const int t = CaptionSize(work.Canvas()).cx;
  const int h = work.Canvas()->TextHeight(u"gh");
  int along = 0, across = 0;
  if (FGlyphPosition == gpLeft || FGlyphPosition == gpRight) {
    // With image 16 x 16, text 40 wide and 13 high, spacing 4 and offset 3, along is 16 + 4 + 40 +
    // 6 = 66 and across is 16 + 6 = 22.
    along = (imageAlong > 0 && t > 0) ? imageAlong + FSpacing + t : std::max(imageAlong, t);
    along += 2 * FOffSet;
    across = std::max(imageAcross, h) + 2 * FOffSet;
  } else {
    along = std::max(imageAlong, t) + 2 * FOffSet;
    // Spacing and one text line are counted even without a caption, since h is measured from fixed
    // letters.
    across = imageAcross + FSpacing + h + 2 * FOffSet;
  }
  along = std::max(along, kMinAlong);
  if (FDropDownButton) along += FDropDownSectWidth;
  IToolBarButtonHost* host = ToolBarHost();
  // A docked host that does not position its controls leaves the button's thickness as it is.
  const bool followHost = !host || host->AutoPositionControls() || host->Floating();
  if (vertical) {
    SetAlignedBounds(followHost ? across : Width(), along);
    return;
  }
  if (host && host->Floating() && FCanRotate) across = std::max(across, host->SizeAtDock() - 4);
  else if (host && !host->Floating() && (FCanRotate || IsHorizontal(Position())))
    across = std::max(across, host->HostHeight() - 4 - host->ShownCaptionHeight());
  SetAlignedBounds(along, host && followHost ? across : Height());
}

// The button's own size, less the sides its alignment takes from its parent: sizing those would
// undo the alignment and move every control laid out after it.
void TVadCustomToolBarButton::SetAlignedBounds(int width, int height) {
  const TAlign align = Align();
  const bool parentsWidth = align == alTop || align == alBottom || align == alClient;
  const bool parentsHeight = align == alLeft || align == alRight || align == alClient;
  SetBounds(Left(), Top(), parentsWidth ? Width() : width, parentsHeight ? Height() : height);
}

}  // namespace vad_toolbar
