#pragma once
// Private: the objects behind the GDI+ handles, for this library and for the
// device-context side that wraps its own painter in a graphics object.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/GuiApplication.h"
#include "platform/gdiplus/GdiplusTypes.h"

struct GpMatrix {
  QTransform m;
};

struct GpPath {
  std::vector<QPointF> points;
  std::vector<uint8_t> types;
  FillMode fillMode = FillModeAlternate;
  bool startNewFigure = true;
};

// A region is everything, nothing, or the inside of a device-independent path.
struct GpRegion {
  bool infinite = true;
  QPainterPath path;
};

struct GpImage {
  QImage image;  // always Format_ARGB32 (straight alpha)
  GUID rawFormat = ImageFormatMemoryBMP;
  PixelFormat pixelFormat = PixelFormat32bppARGB;
  float dpiX = 96.0f;
  float dpiY = 96.0f;
};

struct GpImageAttributes {
  struct Key {
    ARGB low;
    ARGB high;
  };
  std::optional<ColorMatrix> colorMatrix;
  ColorMatrixFlags matrixFlags = ColorMatrixFlagsDefault;
  std::optional<float> threshold;
  std::optional<float> gamma;
  std::optional<Key> colorKey;
  std::vector<ColorMap> remap;
  bool noOp = false;
  WrapMode wrapMode = WrapModeClamp;
};

struct GpBrush {
  BrushType type = BrushTypeSolidColor;
  ARGB color = 0xFF000000;  // solid fill
  // Hatch.
  HatchStyle hatchStyle = HatchStyleHorizontal;
  ARGB foreColor = 0xFF000000;
  ARGB backColor = 0xFFFFFFFF;
  // Texture and the gradients.
  GpImage textureImage;
  WrapMode wrapMode = WrapModeTile;
  QTransform transform;
  // Linear gradient: colours run from 0 at `start` to 1 at `end`.
  ARGB colors[2] = {0, 0};
  QPointF start;
  QPointF end;
  RectF rect = {0, 0, 0, 0};
  bool gammaCorrection = false;
  std::vector<float> blendFactors;
  std::vector<float> blendPositions;
  std::vector<ARGB> presetColors;
  std::vector<float> presetPositions;
  // Path gradient: boundary figure, centre and the colours at its points.
  std::vector<QPointF> boundary;  // flattened, world units
  int pointCount = 0;             // points of the path the brush was made from
  QPointF center;
  ARGB centerColor = 0xFFFFFFFF;
  std::vector<ARGB> surroundColors;
};

struct GpPen {
  GpBrush fill;
  float width = 1.0f;
  Unit unit = UnitWorld;
  DashStyle dashStyle = DashStyleSolid;
  std::vector<float> dashArray;
  LineCap startCap = LineCapFlat;
  LineCap endCap = LineCapFlat;
  LineJoin lineJoin = LineJoinMiter;
};

struct GpFontFamily {
  QString name;       // the name asked for
  QString installed;  // the installed family it resolves to
};

struct GpFont {
  GpFontFamily family;
  float emSize = 0.0f;
  int style = FontStyleRegular;
  Unit unit = UnitPoint;
};

struct GpFontCollection {};

struct GpStringFormat {
  int flags = 0;
  LANGID language = 0;
  StringAlignment align = StringAlignmentNear;
  StringAlignment lineAlign = StringAlignmentNear;
  StringTrimming trimming = StringTrimmingCharacter;
  int hotkeyPrefix = HotkeyPrefixNone;
  bool typographic = false;
};

struct GpGraphics {
  QPainter* painter = nullptr;             // the painter everything is drawn with
  std::unique_ptr<QPainter> ownedPainter;  // set when the graphics made its own
  QImage* targetImage = nullptr;           // the image painted on, when known
  HDC hdc = nullptr;                       // the device context drawn on, if any
  HDC lentDc = nullptr;                    // handed out by GdipGetDC until released
  SmoothingMode smoothing = SmoothingModeNone;
  TextRenderingHint textHint = TextRenderingHintSystemDefault;
  CompositingQuality compositing = CompositingQualityDefault;
  PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
  InterpolationMode interpolation = InterpolationModeBilinear;
  Unit pageUnit = UnitDisplay;
  float pageScale = 1.0f;
  float dpiX = 96.0f;
  float dpiY = 96.0f;
  QTransform world;
  GpRegion clip;  // in device units
};

// A graphics object over an existing painter (the device-context side).
GpGraphics* NewGraphicsOnPainter(QPainter* painter, QImage* target, float dpi);

// Helpers shared by the library's files.
bool GdipStarted();
QColor ArgbToQColor(ARGB color);
// Page units to device pixels.
float UnitsToPixels(Unit unit, float dpi);
QTransform PageTransform(const GpGraphics& graphics);
// World to device, in the painter's pixel convention (pixel edges on integers).
QTransform DeviceTransform(const GpGraphics& graphics);
QPainterPath ToPainterPath(const GpPath& path);
QPainterPath ToPainterPath(const GpRegion& region);
QRectF PixelBounds(const GpGraphics& graphics);
// Appends a painter path's figures, each closed, to a GDI+ path.
void AddPainterPath(GpPath& path, const QPainterPath& source);
// The image with an attributes object's colour adjustments applied.
QImage ApplyImageAttributes(const QImage& image, const GpImageAttributes& attributes);
