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
KES_ENUM(TTileLayout, u"tlPicLeft", u"tlPicRight", u"tlPicTop", u"tlPicBottom", u"tlPicBackground")

constexpr TColor kTileHoverColor = 0xF2BC00;
constexpr TColor kTileDownColor = 0xB0A374;

class TMetroTileAppearance : public TPersistent {
  KES_CLASS(TMetroTileAppearance, TPersistent)

 public:
  void Assign(const TPersistent& Source) override;

  TNotifyEvent OnChange;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { Notify(FColor, Value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Notify(FBorderColor, Value); }
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value) { Notify(FTextColor, Value); }
#define KES_TILE_COLOUR(Name) \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor Value) { F##Name = Value; }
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
  void Notify(TColor& Field, TColor Value);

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
  bool AutoSize = true;
  int MarginHorz = 2;
  int MarginVert = 2;
  TTileLayout Layout = tlPicTop;
};
TTileGeometry ComputeTileGeometry(const TTileLayoutParams& Params);

class TVadCustomMetroTile : public TVadMetroButtonBase {
  KES_CLASS(TVadCustomMetroTile, TVadMetroButtonBase)

 public:
  explicit TVadCustomMetroTile(TComponent* AOwner);

  void SetColorTones(const TColorTones& ATones) override;

  TMetroTileAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TMetroTileAppearance* Value) { FAppearance->Assign(*Value); }
  TTileLayout Layout() const { return FLayout; }
  void SetLayout(TTileLayout Value) { Store(FLayout, Value); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { Store(FBorderStyle, Value); }
  bool PictureAutoColor() const { return FPictureAutoColor; }
  void SetPictureAutoColor(bool Value) { Store(FPictureAutoColor, Value); }
  bool PictureAutoSize() const { return FPictureAutoSize; }
  void SetPictureAutoSize(bool Value) { Store(FPictureAutoSize, Value); }
  bool PictureAutoBrighten() const { return FPictureAutoBrighten; }
  void SetPictureAutoBrighten(bool Value) { FPictureAutoBrighten = Value; }
  int PictureMarginHorz() const { return FPictureMarginHorz; }
  void SetPictureMarginHorz(int Value) { Store(FPictureMarginHorz, Value); }
  int PictureMarginVert() const { return FPictureMarginVert; }
  void SetPictureMarginVert(int Value) { Store(FPictureMarginVert, Value); }
  int TextMarginHorz() const { return FTextMarginHorz; }
  void SetTextMarginHorz(int Value) { Store(FTextMarginHorz, Value); }
  int TextMarginVert() const { return FTextMarginVert; }
  void SetTextMarginVert(int Value) { Store(FTextMarginVert, Value); }
  int ZoomOnHover() const { return FZoomOnHover; }
  void SetZoomOnHover(int Value);
  TPictureContainer* PictureContainer() const { return FPictureContainer; }
  void SetPictureContainer(TPictureContainer* Value);
  TCustomImageList* Images() const { return FImageList; }
  void SetImages(TCustomImageList* Value);
  TComponent* PictureContainerComponent() const { return FPictureContainer; }
  void SetPictureContainerComponent(TComponent* Value);
  TComponent* ImagesComponent() const { return FImageList; }
  void SetImagesComponent(TComponent* Value);

 protected:
  bool IsSameKind(const TControl* Other) const override;
  void CreateWnd() override;
  void Paint() override;
  virtual void DrawContent(TCanvas* Canvas, const TRect& R);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void StateColours(TColor& Fill, TColor& Border, TColor& Text) const;
  void DrawPicture(TGPGraphics* Graphics, const TRect& P, TColor Color);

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
