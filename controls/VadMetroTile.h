/*
 * Holds a tile's settings and declares the drawing built on them. Colours live in a
 * TMetroTileAppearance that the tile owns, while layout, margins, picture sources and zoom are
 * plain fields of the tile. ComputeTileGeometry() works on a TTileLayoutParams of plain values, so
 * placement needs neither a canvas nor a window. StateColours() hands back fill, border and text
 * colour together, so that one state decides all three. TVadCustomMetroTile carries the behaviour
 * and TVadMetroTile is the plain class derived from it.
 */
#pragma once
// The tile button: a flat rectangle whose fill, border and text colours follow
// its state, a picture placed by one of five layouts (recoloured flat or
// brightened on hover), a plain or rich-text caption, an optional hover zoom
// and the class library's button conventions, including speed-button groups.
#include <memory>

#include "graphics/PictureContainer.h"
#include "controls/VadMetroButtonBase.h"
#include "platform/vcl/graphics/GraphicsImageList.h"

enum TTileLayout : uint8_t { tlPicLeft, tlPicRight, tlPicTop, tlPicBottom, tlPicBackground };
// The strings stand in the order of the enumerators above; a new layout needs its entry at the
// same position in both lists.
KES_ENUM(TTileLayout, u"tlPicLeft", u"tlPicRight", u"tlPicTop", u"tlPicBottom", u"tlPicBackground")

constexpr TColor kTileHoverColor = 0xF2BC00;
// TColor keeps blue in the high byte and red in the low one: 0xB0A374 is blue B0, green A3, red
// 74, and the hover colour 0xF2BC00 is blue F2, green BC, red 00.
constexpr TColor kTileDownColor = 0xB0A374;

class TMetroTileAppearance : public TPersistent {
  KES_CLASS(TMetroTileAppearance, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

  TColor Color() const { return FColor; }
  // The three normal-state colours (fill, border, text) are set through Notify(), which takes the
  // field by reference so that one routine serves all three.
  void SetColor(TColor value) { Notify(FColor, value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value) { Notify(FBorderColor, value); }
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor value) { Notify(FTextColor, value); }
// Generates a getter and setter over the field F<Name>. Unlike the three setters above, these
// store the value without going through Notify(), so setting a hover, down or disabled colour does
// not raise OnChange.
#define KES_TILE_COLOUR(Name)             \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor value) { F##Name = value; }
  KES_TILE_COLOUR(HoverBorderColor)
  KES_TILE_COLOUR(HoverTextColor)
  KES_TILE_COLOUR(DownBorderColor)
  KES_TILE_COLOUR(HoverColor)
  KES_TILE_COLOUR(DownTextColor)
  KES_TILE_COLOUR(DownColor)
  KES_TILE_COLOUR(DisabledColor)
  KES_TILE_COLOUR(DisabledBorderColor)
  KES_TILE_COLOUR(DisabledTextColor)
#undef KES_TILE_COLOUR

 private:
  void Notify(TColor& field, TColor value);

  TColor FHoverBorderColor = kTileHoverColor;
  TColor FHoverTextColor = clWhite;
  TColor FDownBorderColor = kTileDownColor;
  TColor FHoverColor = kTileHoverColor;
  TColor FDownTextColor = clWhite;
  TColor FDownColor = kTileDownColor;
  TColor FBorderColor = clHighlight;
  TColor FTextColor = clBlack;
  TColor FColor = clWhite;
  TColor FDisabledColor = clSilver;
  TColor FDisabledBorderColor = clSilver;
  TColor FDisabledTextColor = clGray;
};

// Where a tile puts its picture and caption inside the inner rectangle.
struct TTileGeometry {
  TRect Picture;
  TRect Text;
  UINT TextFlags = 0;  // the layout's alignment, single line and end ellipsis
};
struct TTileLayoutParams {
  TRect Inner;  // the client area less the border
  int PictureWidth = 0;
  int PictureHeight = 0;
  // From here on the defaults equal the initial values of the tile's own fields: auto size on,
  // margins of 2, picture on top. Keep the two sets in step, or a caller that fills in part of the
  // struct gets another placement than a new tile has.
  bool AutoSize = true;
  int MarginHorz = 2;
  int MarginVert = 2;
  TTileLayout Layout = tlPicTop;
};
// Depends on nothing but its argument, so the same params give the same rectangles wherever it is
// called from.
TTileGeometry ComputeTileGeometry(const TTileLayoutParams& params);

class TVadCustomMetroTile : public TVadMetroButtonBase {
  KES_CLASS(TVadCustomMetroTile, TVadMetroButtonBase)

 public:
  explicit TVadCustomMetroTile(TComponent* owner);

  void SetColorTones(const TColorTones& tones) override;

  // The object belongs to the tile; callers may change it but must not delete it.
  TMetroTileAppearance* Appearance() const { return FAppearance.get(); }
  // Assigns into the tile's own object instead of adopting the argument, so the caller keeps
  // ownership of value. It is dereferenced at once and must not be null.
  void SetAppearance(TMetroTileAppearance* value) { FAppearance->Assign(*value); }
  TTileLayout Layout() const { return FLayout; }
  void SetLayout(TTileLayout value) { Store(FLayout, value); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value) { Store(FBorderStyle, value); }
  bool PictureAutoColor() const { return FPictureAutoColor; }
  void SetPictureAutoColor(bool value) { Store(FPictureAutoColor, value); }
  bool PictureAutoSize() const { return FPictureAutoSize; }
  void SetPictureAutoSize(bool value) { Store(FPictureAutoSize, value); }
  bool PictureAutoBrighten() const { return FPictureAutoBrighten; }
  // A plain assignment, unlike the Store() setters around it.
  void SetPictureAutoBrighten(bool value) { FPictureAutoBrighten = value; }
  int PictureMarginHorz() const { return FPictureMarginHorz; }
  void SetPictureMarginHorz(int value) { Store(FPictureMarginHorz, value); }
  int PictureMarginVert() const { return FPictureMarginVert; }
  void SetPictureMarginVert(int value) { Store(FPictureMarginVert, value); }
  int TextMarginHorz() const { return FTextMarginHorz; }
  void SetTextMarginHorz(int value) { Store(FTextMarginHorz, value); }
  int TextMarginVert() const { return FTextMarginVert; }
  void SetTextMarginVert(int value) { Store(FTextMarginVert, value); }
  int ZoomOnHover() const { return FZoomOnHover; }
  void SetZoomOnHover(int value);
  TPictureContainer* PictureContainer() const { return FPictureContainer; }
  void SetPictureContainer(TPictureContainer* value);
  TCustomImageList* Images() const { return FImageList; }
  void SetImages(TCustomImageList* value);
  // The TComponent-typed pairs expose the same pointers as PictureContainer() and Images(), for
  // code that handles component references by their base type.
  TComponent* PictureContainerComponent() const { return FPictureContainer; }
  void SetPictureContainerComponent(TComponent* value);
  TComponent* ImagesComponent() const { return FImageList; }
  void SetImagesComponent(TComponent* value);

  // With DragKind dkDock a drag starts and ends through these instead of
  // OnStartDrag and OnEndDrag; the dock object is the drag's own object.
  TStartDragEvent OnStartDock;
  TEndDragEvent OnEndDock;

 protected:
  bool IsSameKind(const TControl* other) const override;
  void DoStartDrag(TDragObject*& dragObject) override;
  void DoEndDrag(TPersistent* target, int x, int y) override;
  void CreateWnd() override;
  void Paint() override;
  // Virtual and given its canvas and rectangle, so a descendant can replace the drawing or a
  // caller can aim it at another surface.
  virtual void DrawContent(TCanvas* canvas, const TRect& r);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void StateColours(TColor& fill, TColor& border, TColor& text) const;
  void DrawPicture(TGPGraphics* graphics, const TRect& p, TColor color);

  // Owned and released with the tile. The picture container and image list below are plain
  // pointers that the tile's members do not free.
  std::unique_ptr<TMetroTileAppearance> FAppearance;
  bool FPictureAutoColor = true;
  TPictureContainer* FPictureContainer = nullptr;
  TCustomImageList* FImageList = nullptr;
  bool FPictureAutoSize = true;
  int FPictureMarginHorz = 2;
  int FPictureMarginVert = 2;
  TTileLayout FLayout = tlPicTop;
  int FTextMarginVert = 2;
  int FTextMarginHorz = 2;
  int FZoomOnHover = 0;
  TBorderStyle FBorderStyle = bsSingle;
  bool FPictureAutoBrighten = false;
};

class TVadMetroTile : public TVadCustomMetroTile {
  KES_CLASS(TVadMetroTile, TVadCustomMetroTile)

 public:
  using TVadCustomMetroTile::TVadCustomMetroTile;
};

void RegisterMetroTileClasses();
