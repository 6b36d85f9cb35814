#pragma once
// The toolbar button's painting as free routines over the appearance records
// and the button's state: the colour table by case, the face (fill, border,
// menu frame, drop-down arrow), the place of image and caption for the four
// glyph positions in both orientations, and the disabled glyph.
#include "controls/VadMetroButtonBase.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbarbase/VadToolBarAppearance.h"
#include "toolbars/hosts/VadToolBarButtonHost.h"

namespace vad_toolbar {

// Which of the button's bitmaps a case draws.
enum TToolBarButtonGlyph : uint8_t { tbgNone, tbgNormal, tbgHot, tbgDown, tbgChecked, tbgDisabled };

// What the colour table reads of a button.
struct TToolBarButtonFacts {
  TVadButtonState State = absUp;
  bool Enabled = true;
  bool Transparent = true;
  bool Hot = false;
  bool MouseDownInControl = false;
  TVadToolButtonStyle Style = tasButton;
};

// clNone: the part is not drawn.
struct TToolBarButtonColors {
  TColor Fill = clNone, FillTo = clNone;
  TColor DropFill = clNone, DropFillTo = clNone;
  TColor Border = clNone;
  TColor Text = clNone;
  bool Horizontal = false;
  TToolBarButtonGlyph Glyph = tbgNone;
};

// `own` is the button's Appearance, `followed` the followed styler's (else `own`).
TToolBarButtonColors ToolBarButtonColors(const TToolBarButtonFacts& f, const TButtonAppearance& own,
                                         const TButtonAppearance& followed);

// The menu button's table: `menu` is the root item of the followed styler's
// menu styler when the button follows one and its toolbar shows a menu, else `nullptr`.
TToolBarButtonColors ToolBarMenuButtonColors(const TToolBarButtonFacts& f, const TButtonAppearance& own,
                                             const TButtonAppearance& followed, const TRootItem* menu);

// The client rectangle and the drop-down part of a button.
struct TToolBarButtonGeometry {
  TRect Client;
  bool DropDownButton = false;
  bool DropDownSplit = true;
  bool Vertical = false;
  TDockAlign Position = daTop;
  int DropDownWidth = 12;
  // On glass the fill is a radial glow, borders and arrow are drawn through GDI+.
  bool Glass = false;

  TRect DropDownPart() const;
  TRect MainPart() const;
};

// Fill and border.
void DrawToolBarButtonFace(TCanvas* canvas, const TToolBarButtonGeometry& g, const TToolBarButtonColors& c);
// The open-bottomed frame while the drop-down menu is open.
void DrawToolBarButtonMenuFrame(TCanvas* canvas, const TToolBarButtonGeometry& g, TColor color);
TPoint ToolBarButtonArrowAnchor(const TToolBarButtonGeometry& g);
// Down on a horizontal button, left with daRight, right with daLeft.
void DrawToolBarButtonArrow(TCanvas* canvas, const TToolBarButtonGeometry& g, TColor color);

// Where the image and the caption go inside a part.
struct TGlyphCaptionInput {
  TRect Rect;  // the main part
  int ButtonHeight = 0;
  TSize Image{0, 0};  // 0 x 0 without an image
  TSize Text{0, 0};   // 0 x 0 without a shown caption
  int Spacing = 4;
  TGlyphPosition GlyphPosition = gpLeft;
  bool Vertical = false;
  bool AutoSize = true;
};

struct TGlyphCaptionLayout {
  TPoint Image;
  TRect Text;
  TPoint Origin;  // where a turned caption starts
  UINT Flags = 0;
};

TGlyphCaptionLayout LayoutGlyphAndCaption(const TGlyphCaptionInput& in);

// A grey copy: g = round((R + G + B) / 3) div 2 + 96 for every pixel.
void MakeDisabledGlyph(const TBitmap& source, TBitmap& target);

}  // namespace vad_toolbar
