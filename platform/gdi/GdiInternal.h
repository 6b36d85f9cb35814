#pragma once
// Private: the objects behind the drawing handles and the device-context record.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"

struct GdiObject {
  explicit GdiObject(DWORD objectType) : type(objectType) {}
  virtual ~GdiObject() = default;
  DWORD type;
  bool stock = false;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  UINT style = PS_SOLID;  // with the end-cap and join bits
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  QImage pattern;            // BS_PATTERN
  bool monoPattern = false;  // drawn in the text and background colours
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONT log;
  QFont font;
  // The same for fonts made from the same description: text measures are kept by it.
  quint64 identity = 0;
};

// Pixels live in a buffer of their own, so a section's pointer stays valid
// whatever Qt does with the image wrapped around it. A bottom-up section
// stores its last row first; the context drawing on it flips.
struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  std::vector<uint32_t> pixels;
  QImage image;
  int bitsPerPixel = 32;
  bool section = false;
  bool bottomUp = false;
  HDC selectedInto = nullptr;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  QRegion region;
};

struct IconObject : GdiObject {
  IconObject() : GdiObject(0) {}
  QImage image;  // ARGB32 premultiplied, mask applied
  QPoint hotspot;
  bool isIcon = true;
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int polyFillMode = ALTERNATE;
  int stretchMode = COLORONCOLOR;
  QPoint windowOrg;
  QPoint viewportOrg;
  QPoint brushOrg;
  QPoint position;
  std::optional<QRegion> clip;  // device units
};

struct DeviceContext {
  DcState state;
  std::vector<DcState> saved;
  bool memory = false;
  bool bottomUp = false;  // the target stores its last row first
  QImage* target = nullptr;
  QPainter* painter = nullptr;  // shared by every context on the same image
};

// Handle table.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(const void* handle);
template <class T>
T* FindAs(const void* handle) {
  return dynamic_cast<T*>(FindObject(handle));
}
void RemoveObject(const void* handle);
DeviceContext* FindDc(HDC dc);
HDC AddDc(std::unique_ptr<DeviceContext> context);
void RemoveDc(HDC dc);
bool IsSelectedAnywhere(HGDIOBJ object);

// Painting helpers shared by the drawing files.
QColor ToQColor(COLORREF color);
COLORREF FromQColor(QRgb rgb);
QTransform LogicalToDevice(const DeviceContext& dc);
QRect DeviceRect(const DeviceContext& dc, const RECT& logical);
QRect SurfaceRect(const DeviceContext& dc);
void ApplyFrame(DeviceContext& dc);  // clip and origin onto the painter
// Moves the context to an image; contexts on one image share its painter.
void Retarget(DeviceContext& dc, QImage* image, bool bottomUp);
void ReleaseTarget(DeviceContext& dc);
PenObject& SelectedPen(const DeviceContext& dc);
BrushObject& SelectedBrush(const DeviceContext& dc);
FontObject& SelectedFont(const DeviceContext& dc);
BrushObject* BrushFromHandle(HBRUSH brush);  // system-colour indexes + 1 included
QBrush ToQBrush(const DeviceContext& dc, const BrushObject& brush);
QImage TopDown(const BitmapObject& bitmap);
HBITMAP DefaultBitmap();  // the 1 x 1 bitmap a new memory context holds
HGDIOBJ SelectBitmap(HDC handle, DeviceContext& dc, HBITMAP bitmap);

// Puts the context's frame on the painter for one drawing call and restores
// the painter after it.
class PaintCall {
 public:
  explicit PaintCall(DeviceContext& dc) : painter_(*dc.painter) {
    ApplyFrame(dc);
    painter_.save();
  }
  ~PaintCall() { painter_.restore(); }
  PaintCall(const PaintCall&) = delete;
  PaintCall& operator=(const PaintCall&) = delete;
  QPainter& Painter() { return painter_; }

 private:
  QPainter& painter_;
};
