/*
 * Holds the settings that describe a filled area and offers them to painting and storage. Apart
 * from the pictures and the focus data, a setter goes through Store, which writes the field and
 * calls Changed only when the value differs; numbers loaded from an INI section take the same
 * setters, so both paths report changes alike. The two pictures are owned objects that get new
 * content through Assign instead of being swapped. Streams and the clipboard carry a fill inside a
 * TSaver, since component streaming starts from a root component and a fill is only a TPersistent.
 */
#pragma once
// TGDIPFill: how an area of a smooth control is filled (gradient halves,
// hatch, texture or radial fills, pictures, rounding, shadow, border, glow,
// focus) and the painter that fills it on a GDI+ graphics; its INI, stream
// and clipboard persistence; the shape routines other painters share.
#include <memory>

#include "graphics/VadGDIP.h"
#include "graphics/VadGDIPPicture.h"
#include "platform/classes/Component.h"
#include "platform/classes/IniFiles.h"

// gtNone has to stay the highest value: LoadFromFile passes it as the upper bound for both
// gradient types and drops larger numbers.
KES_ENUM(TVadGradientType, u"gtSolid", u"gtRadial", u"gtVertical", u"gtHorizontal", u"gtForwardDiagonal",
         u"gtBackwardDiagonal", u"gtAngle", u"gtHatch", u"gtPath", u"gtTexture", u"gtNone")
KES_ENUM(HatchStyle, u"HatchStyleHorizontal", u"HatchStyleVertical", u"HatchStyleForwardDiagonal",
         u"HatchStyleBackwardDiagonal", u"HatchStyleCross", u"HatchStyleDiagonalCross", u"HatchStyle05Percent",
         u"HatchStyle10Percent", u"HatchStyle20Percent", u"HatchStyle25Percent", u"HatchStyle30Percent",
         u"HatchStyle40Percent", u"HatchStyle50Percent", u"HatchStyle60Percent", u"HatchStyle70Percent",
         u"HatchStyle75Percent", u"HatchStyle80Percent", u"HatchStyle90Percent", u"HatchStyleLightDownwardDiagonal",
         u"HatchStyleLightUpwardDiagonal", u"HatchStyleDarkDownwardDiagonal", u"HatchStyleDarkUpwardDiagonal",
         u"HatchStyleWideDownwardDiagonal", u"HatchStyleWideUpwardDiagonal", u"HatchStyleLightVertical",
         u"HatchStyleLightHorizontal", u"HatchStyleNarrowVertical", u"HatchStyleNarrowHorizontal",
         u"HatchStyleDarkVertical", u"HatchStyleDarkHorizontal", u"HatchStyleDashedDownwardDiagonal",
         u"HatchStyleDashedUpwardDiagonal", u"HatchStyleDashedHorizontal", u"HatchStyleDashedVertical",
         u"HatchStyleSmallConfetti", u"HatchStyleLargeConfetti", u"HatchStyleZigZag", u"HatchStyleWave",
         u"HatchStyleDiagonalBrick", u"HatchStyleHorizontalBrick", u"HatchStyleWeave", u"HatchStylePlaid",
         u"HatchStyleDivot", u"HatchStyleDottedGrid", u"HatchStyleDottedDiamond", u"HatchStyleShingle",
         u"HatchStyleTrellis", u"HatchStyleSphere", u"HatchStyleSmallGrid", u"HatchStyleSmallCheckerBoard",
         u"HatchStyleLargeCheckerBoard", u"HatchStyleOutlinedDiamond", u"HatchStyleSolidDiamond")

enum TFillRoundingType : uint8_t { rtNone, rtTop, rtBottom, rtBoth, rtLeft, rtRight };
// The names follow the enumerator order. SaveToFile writes the number, for example 3 for rtBoth,
// so reordering the values would change the meaning of saved sections, and rtRight is the bound
// LoadFromFile checks against.
KES_ENUM(TFillRoundingType, u"rtNone", u"rtTop", u"rtBottom", u"rtBoth", u"rtLeft", u"rtRight")
enum TFillPicturePosition : uint8_t {
  ppTopLeft,
  ppTopCenter,
  ppTopRight,
  ppBottomLeft,
  ppBottomCenter,
  ppBottomRight,
  ppTiled,
  ppStretched,
  ppCenterLeft,
  ppCenterCenter,
  ppCenterRight,
  // Stays last, with value 11, because LoadFromFile takes it as the highest valid position for
  // both pictures. A position added behind it would be saved but dropped on loading until that
  // bound is moved.
  ppCustom
};
KES_ENUM(TFillPicturePosition, u"ppTopLeft", u"ppTopCenter", u"ppTopRight", u"ppBottomLeft", u"ppBottomCenter",
         u"ppBottomRight", u"ppTiled", u"ppStretched", u"ppCenterLeft", u"ppCenterCenter", u"ppCenterRight",
         u"ppCustom")
enum TFillPictureSize : uint8_t { psOriginal, psCustom };
// Stored as 0 or 1 under "PictureSize". Any other number there leaves the current choice in place
// on loading.
KES_ENUM(TFillPictureSize, u"psOriginal", u"psCustom")
enum TFillPictureMode : uint8_t { pmInsideFill, pmOutsideFill };
// Saved by number, 0 for pmInsideFill and 1 for pmOutsideFill, so the order is part of the INI
// format.
KES_ENUM(TFillPictureMode, u"pmInsideFill", u"pmOutsideFill")
enum TPictureMode : uint8_t { pmStretch, pmNormal };
KES_ENUM(TPictureMode, u"pmStretch", u"pmNormal")
enum TShadowType : uint8_t { stRightBottom, stBottom, stSurround };
KES_ENUM(TShadowType, u"stRightBottom", u"stBottom", u"stSurround")
enum TGlowMode : uint8_t { gmNone, gmGradient, gmRadial, gmRadialGradient };
// Saved by number as well, with gmRadialGradient, value 3, as the upper bound when it is read
// back.
KES_ENUM(TGlowMode, u"gmNone", u"gmGradient", u"gmRadial", u"gmRadialGradient")

KES_DECLARE_EXCEPTION(EColorError, Exception)

class TGDIPFill : public TPersistent {
  KES_CLASS(TGDIPFill, TPersistent)

 public:
  TGDIPFill();
  ~TGDIPFill() override;
  // A member-wise copy is impossible because the pictures are held by unique_ptr, and it would
  // also carry OnChange to a second object. Assign is the way to copy the settings.
  TGDIPFill(const TGDIPFill&) = delete;
  TGDIPFill& operator=(const TGDIPFill&) = delete;

  // From another fill: every published property but OnChange; other sources are ignored.
  void Assign(const TPersistent& source) override;
  // A counter instead of a flag lets update blocks nest, so each call needs its own EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  // An opacity argument of 255 takes the property's value. Returns the
  // rectangle left after the shadow.
  TGPRectF Fill(TGPGraphics* graphics, TGPRectF r, Byte borderOpacity = 255, Byte opacity = 255, Byte opacityTo = 255,
                Byte opacityMirror = 255, Byte opacityMirrorTo = 255);
  void DrawGradientBackGround(TGPGraphics* graphics, const TGPRectF& r, bool mirror, Byte oc, Byte octo, Byte ocmr,
                              Byte ocmrto);
  void DrawGlow(TGPGraphics* graphics, const TGPRectF& r);

  void SaveToFile(const String& fileName, const String& section);
  // Writes into an INI object that the caller owns and does not flush it. The caller has to call
  // UpdateFile for the values to reach the disk at a known moment; the overload that takes a file
  // name does so itself.
  void SaveToFile(TCustomIniFile& ini, const String& section);
  // Reads what SaveToFile wrote. Bad hex text raises EConvertError "No Hex-Number" after the
  // numbers are read; an enumeration outside its range keeps the current value.
  void LoadFromFile(const String& fileName, const String& section);
  // A key that is absent keeps the property's current value, so a section with a few keys changes
  // just those. Values are applied one by one, and an exception part way leaves the earlier ones
  // in place.
  void LoadFromFile(TCustomIniFile& ini, const String& section);
  void SaveToClipBoard();
  // Returns without a word and leaves the fill as it was when the clipboard can't be opened or
  // holds no fill. A caller that has to know must compare the properties or watch OnChange.
  void LoadFromClipBoard();

  TColor Color() const { return FColor; }
  void SetColor(TColor v) { Store(FColor, v); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor v) { Store(FColorTo, v); }
  TColor ColorMirror() const { return FColorMirror; }
  void SetColorMirror(TColor v) { Store(FColorMirror, v); }
  TColor ColorMirrorTo() const { return FColorMirrorTo; }
  void SetColorMirrorTo(TColor v) { Store(FColorMirrorTo, v); }
  TVadGradientType GradientType() const { return FGradientType; }
  void SetGradientType(TVadGradientType v) { Store(FGradientType, v); }
  TVadGradientType GradientMirrorType() const { return FGradientMirrorType; }
  void SetGradientMirrorType(TVadGradientType v) { Store(FGradientMirrorType, v); }
  ::HatchStyle HatchStyle() const { return FHatchStyle; }
  void SetHatchStyle(::HatchStyle v) { Store(FHatchStyle, v); }
  ::HatchStyle HatchStyleMirror() const { return FHatchStyleMirror; }
  void SetHatchStyleMirror(::HatchStyle v) { Store(FHatchStyleMirror, v); }
  // Lends the owned object. The pointer is good for as long as the fill lives and must not be
  // deleted by the caller.
  TVadGDIPPicture* BackGroundPicture() const { return FBackGroundPicture.get(); }
  // Passes v to the Assign of the owned picture, so pointers obtained earlier from
  // BackGroundPicture() still refer to the same object and the fill doesn't take ownership of v.
  // Store is not involved, so this line itself makes no call to Changed.
  void SetBackGroundPicture(TVadGDIPPicture* v) { FBackGroundPicture->Assign(v); }
  TFillPictureMode BackGroundPictureMode() const { return FBackGroundPictureMode; }
  void SetBackGroundPictureMode(TFillPictureMode v) { Store(FBackGroundPictureMode, v); }
  TFillPicturePosition BackGroundPicturePosition() const { return FBackGroundPicturePosition; }
  void SetBackGroundPicturePosition(TFillPicturePosition v) { Store(FBackGroundPicturePosition, v); }
  int BackGroundPictureLeft() const { return FBackGroundPictureLeft; }
  void SetBackGroundPictureLeft(int v) { Store(FBackGroundPictureLeft, v); }
  int BackGroundPictureTop() const { return FBackGroundPictureTop; }
  void SetBackGroundPictureTop(int v) { Store(FBackGroundPictureTop, v); }
  bool BackGroundPictureAspectRatio() const { return FBackGroundPictureAspectRatio; }
  void SetBackGroundPictureAspectRatio(bool v) { Store(FBackGroundPictureAspectRatio, v); }
  TPictureMode BackGroundPictureAspectMode() const { return FBackGroundPictureAspectMode; }
  void SetBackGroundPictureAspectMode(TPictureMode v) { Store(FBackGroundPictureAspectMode, v); }
  TVadGDIPPicture* Picture() const { return FPicture.get(); }
  // Works like SetBackGroundPicture: the content goes through Assign, and the object behind
  // Picture() stays the same.
  void SetPicture(TVadGDIPPicture* v) { FPicture->Assign(v); }
  TFillPicturePosition PicturePosition() const { return FPicturePosition; }
  void SetPicturePosition(TFillPicturePosition v) { Store(FPicturePosition, v); }
  int PictureLeft() const { return FPictureLeft; }
  void SetPictureLeft(int v) { Store(FPictureLeft, v); }
  int PictureTop() const { return FPictureTop; }
  void SetPictureTop(int v) { Store(FPictureTop, v); }
  TFillPictureSize PictureSize() const { return FPictureSize; }
  void SetPictureSize(TFillPictureSize v) { Store(FPictureSize, v); }
  int PictureWidth() const { return FPictureWidth; }
  void SetPictureWidth(int v) { Store(FPictureWidth, v); }
  int PictureHeight() const { return FPictureHeight; }
  void SetPictureHeight(int v) { Store(FPictureHeight, v); }
  bool PictureAspectRatio() const { return FPictureAspectRatio; }
  void SetPictureAspectRatio(bool v) { Store(FPictureAspectRatio, v); }
  TPictureMode PictureAspectMode() const { return FPictureAspectMode; }
  void SetPictureAspectMode(TPictureMode v) { Store(FPictureAspectMode, v); }
  // Since Fill reads an argument of 255 as "use the property", passing 255 can't force full
  // opacity. With Opacity at 100, an argument of 255 paints with 100 and one of 254 with 254.
  Byte Opacity() const { return FOpacity; }
  void SetOpacity(Byte v) { Store(FOpacity, v); }
  Byte OpacityTo() const { return FOpacityTo; }
  void SetOpacityTo(Byte v) { Store(FOpacityTo, v); }
  Byte OpacityMirror() const { return FOpacityMirror; }
  void SetOpacityMirror(Byte v) { Store(FOpacityMirror, v); }
  Byte OpacityMirrorTo() const { return FOpacityMirrorTo; }
  void SetOpacityMirrorTo(Byte v) { Store(FOpacityMirrorTo, v); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor v) { Store(FBorderColor, v); }
  Byte BorderOpacity() const { return FBorderOpacity; }
  void SetBorderOpacity(Byte v) { Store(FBorderOpacity, v); }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v) { Store(FBorderWidth, v); }
  int Rounding() const { return FRounding; }
  // Stored as given, with no lower or upper limit and no comparison with the size of any
  // rectangle, which isn't known until painting.
  void SetRounding(int v) { Store(FRounding, v); }
  TFillRoundingType RoundingType() const { return FRoundingType; }
  void SetRoundingType(TFillRoundingType v) { Store(FRoundingType, v); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor v) { Store(FShadowColor, v); }
  int ShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(int v) { Store(FShadowOffset, v); }
  TShadowType ShadowType() const { return FShadowType; }
  void SetShadowType(TShadowType v) { Store(FShadowType, v); }
  int Angle() const { return FAngle; }
  // The angle is not normalised. Going from 0 to 360 counts as a change and calls Changed,
  // although both name the same direction.
  void SetAngle(int v) { Store(FAngle, v); }
  TGlowMode Glow() const { return FGlow; }
  void SetGlow(TGlowMode v) { Store(FGlow, v); }
  TColor GlowGradientColor() const { return FGlowGradientColor; }
  void SetGlowGradientColor(TColor v) { Store(FGlowGradientColor, v); }
  TColor GlowRadialColor() const { return FGlowRadialColor; }
  void SetGlowRadialColor(TColor v) { Store(FGlowRadialColor, v); }

  bool Focus() const { return FFocus; }
  // The three focus setters write their fields directly and don't call Changed, so OnChange is not
  // raised by them and whoever moves the focus has to arrange the repaint. The INI section doesn't
  // hold these values either: they describe the state of a control at the moment, not the look of
  // the fill.
  void SetFocus(bool v) { FFocus = v; }
  TColor FocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor v) { FFocusColor = v; }
  const TGPRectF& FocusRect() const { return FFocusRect; }
  void SetFocusRect(const TGPRectF& v) { FFocusRect = v; }

  TNotifyEvent OnChange;

 protected:
  void Changed();

 private:
  // The shared body of the property setters. Both arguments must have the same type T, because it
  // is deduced from each of them.
  template <class T>
  void Store(T& field, T value) {
    // An equal value ends here. This keeps repeated assignments from causing repaints and lets
    // LoadFromFile hand every absent key's current value back to its setter at no cost.
    if (field == value) return;
    field = value;
    // Comes after the write so that a handler reading the property sees the new value.
    Changed();
  }
  // Takes r by non-const reference, unlike the other draw helpers, because the shadow uses up part
  // of the area. Fill has its rectangle by value, so the caller's own rectangle is not altered.
  void DrawShadow(TGPGraphics* graphics, TGPRectF& r);
  void DrawBody(TGPGraphics* graphics, const TGPRectF& r, Byte oc, Byte octo, Byte ocmr, Byte ocmrto);
  void DrawBackGroundPicture(TGPGraphics* graphics, const TGPRectF& r, bool clipped);
  void DrawPicture(TGPGraphics* graphics, const TGPRectF& r);
  void DrawBorder(TGPGraphics* graphics, const TGPRectF& r, Byte borderOpacity);
  void DrawFocus(TGPGraphics* graphics, Byte opacity);
  void ReadPictureHex(TCustomIniFile& ini, const String& section, const String& key, TVadGDIPPicture& picture);

  // Number of BeginUpdate calls still waiting for their EndUpdate.
  int FUpdateCount = 0;
  TColor FColor = clSilver;
  TColor FColorTo = clGray;
  // clNone is the VCL's marker for "no colour", not an RGB value. It is saved as a plain number
  // like other colours and must come back unchanged.
  TColor FColorMirror = clNone;
  TColor FColorMirrorTo = clNone;
  TVadGradientType FGradientType = gtVertical;
  TVadGradientType FGradientMirrorType = gtSolid;
  ::HatchStyle FHatchStyle = HatchStyleHorizontal;
  ::HatchStyle FHatchStyleMirror = HatchStyleHorizontal;
  // Must be non-null from the constructor on, and the same holds for FPicture: the setters and
  // SaveToFile dereference both without a check.
  std::unique_ptr<TVadGDIPPicture> FBackGroundPicture;
  TFillPictureMode FBackGroundPictureMode = pmOutsideFill;
  TFillPicturePosition FBackGroundPicturePosition = ppTopLeft;
  int FBackGroundPictureLeft = 0;
  int FBackGroundPictureTop = 0;
  bool FBackGroundPictureAspectRatio = false;
  TPictureMode FBackGroundPictureAspectMode = pmStretch;
  std::unique_ptr<TVadGDIPPicture> FPicture;
  TFillPicturePosition FPicturePosition = ppTopLeft;
  int FPictureLeft = 0;
  int FPictureTop = 0;
  TFillPictureSize FPictureSize = psOriginal;
  int FPictureWidth = 50;
  int FPictureHeight = 50;
  bool FPictureAspectRatio = false;
  TPictureMode FPictureAspectMode = pmStretch;
  Byte FOpacity = 255;
  Byte FOpacityTo = 255;
  Byte FOpacityMirror = 255;
  Byte FOpacityMirrorTo = 255;
  TColor FBorderColor = clNone;
  Byte FBorderOpacity = 255;
  int FBorderWidth = 1;
  int FRounding = 0;
  TFillRoundingType FRoundingType = rtBoth;
  TColor FShadowColor = clGray;
  int FShadowOffset = 0;
  TShadowType FShadowType = stRightBottom;
  int FAngle = 0;
  TGlowMode FGlow = gmNone;
  TColor FGlowGradientColor = clWhite;
  TColor FGlowRadialColor = clWhite;
  bool FFocus = false;
  TColor FFocusColor = clBlack;
  TGPRectF FFocusRect{};
};

// Lets component streaming write and read a fill.
class TSaver : public TComponent {
  // Gives the streaming system a root component with the fill as its SaveObject. An instance lives
  // only for the length of one save or load.
  KES_CLASS(TSaver, TComponent)

 public:
  explicit TSaver(TComponent* owner) : TComponent(owner) {}
  TPersistent* SaveObject() const { return FSaveObject; }
  // Has to be set before streaming begins. On loading, the reader then fills the existing object
  // instead of needing one to be created.
  void SetSaveObject(TPersistent* value) { FSaveObject = value; }

 private:
  // Borrowed, not owned: destroying the saver leaves the fill alone.
  TPersistent* FSaveObject = nullptr;
};

// A new closed path in the alternate fill mode; the caller owns it.
std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(const TGPRectF& r, int radius, TFillRoundingType roundingType,
                                                     bool unused = false);
// Mind the argument order: height comes before width and y before x. All of them are doubles, so a
// swapped pair compiles without a warning.
void AddRoundRectToPath(TFillRoundingType roundingType, TGPGraphicsPath& path, double r, double d, double height,
                        double width, double y, double x);
void PaintFillGlow(TGPGraphics* graphics, const TGPRectF& r, TColor color, TColor colorTo, Byte opacity, Byte opacityTo,
                   bool upper, int rounding, TFillRoundingType roundingType);
void DrawFillPicture(TGPGraphics* graphics, bool aspectRatio, TPictureMode aspectMode, TVadGDIPPicture* picture,
                     TFillPicturePosition position, int width, int height, TRect rect, int left, int top);
// w and h are references through which the fitted size comes back. As in AddRoundRectToPath, each
// height stands before its width.
void FitAspectRect(double& w, double& h, TPictureMode mode, double boxHeight, double boxWidth, double pictureHeight,
                   double pictureWidth);
// Writes from the stream's current position and does not rewind. A null fill raises an exception
// before anything is written.
void SaveFillToStream(TStream& stream, TGDIPFill* fill);
// Reads from the current position, so a stream that was just written must be set back to its start
// first. The fill is updated in place and must not be null.
void LoadFillFromStream(TStream& stream, TGDIPFill* fill);
// Every byte from position 0 as two upper-case hex digits.
String StreamToHex(TStream& stream);
// Clears the stream and writes a byte per pair (an odd last character is ignored).
void HexToStream(const String& hex, TStream& stream);
// EConvertError "No Hex-Number" for anything but 0-9, A-F in any case.
Byte HexPairToByte(const String& pair);
void CopyFillToClipboard(TGDIPFill* fill);
void LoadFillFromClipboard(TGDIPFill* fill);
// The clipboard format "GDI+ Fill".
UINT FillClipboardFormat();
