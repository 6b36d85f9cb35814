// A shown top-level window paints straight into Qt's backing store: the store already holds
// the window's pixels for the screen, and a buffer beside it held the same pixels a second time.
#include <QBackingStore>
#include <QPainter>

#include "platform/vcl/controls/WidgetBacking.h"

namespace {

bool StoreFits(const QImage& image, const QSize& size) {
  return image.size() == size && image.devicePixelRatio() == 1.0 &&
         (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage* TBackingWidget::StoreImage() {
  if (!isWindow() || FLayeredContent || !isVisible()) return nullptr;
  QBackingStore* store = backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  // Until Qt has sized the store to a new size the window keeps painting into its buffer.
  if (!device || device->devType() != QInternal::Image || FBuffer.paintingActive()) return nullptr;
  QImage& image = *static_cast<QImage*>(device);
  if (!StoreFits(image, size())) return nullptr;
  // Seen in the buffer's format, so drawing and copying behave as they do in a buffer.
  if (FStoreView.constBits() != image.constBits() || FStoreView.size() != image.size())
    FStoreView =
        QImage(image.bits(), image.width(), image.height(), image.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
  CarryBufferIntoStore(FStoreView);
  return &FStoreView;
}

// What was painted into the buffer and not shown yet moves into the store; the buffer goes.
void TBackingWidget::CarryBufferIntoStore(QImage& store) {
  if (FBuffer.isNull()) return;
  if (FBuffer.size() == store.size() && !FFresh.isEmpty()) {
    QPainter painter(&store);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : FFresh) painter.drawImage(part.topLeft(), FBuffer, part);
  } else {
    FFresh = QRegion();
  }
  FBuffer = QImage();
}

void TBackingWidget::PaintWithStore(QImage& store, const QRegion& region) {
  if (redirected(nullptr) != backingStore()->paintDevice()) return RenderOverStore(store, region);
  const QRegion stale = region - FFresh;
  FFresh = QRegion();
  // What lies under children is painted once Qt uncovers it (a child hidden or moved away); it
  // holds other pixels then and is erased first, as Windows erases what a hidden child uncovers.
  FInvalid &= visibleRegion();
  if (!(stale - FInvalid).isEmpty()) FEraseRequested = true;
  if (!stale.isEmpty()) PaintNow(stale);
}

// A rendering into another device (grab) paints over a copy of the store, as a window with a
// buffer paints over its buffer, and leaves the store as it is.
void TBackingWidget::RenderOverStore(const QImage& store, const QRegion& region) {
  QImage canvas = store.copy();
  FPaintTarget = &canvas;
  const QRegion stale = region - FFresh;
  FFresh = QRegion();
  const bool left = stale.isEmpty() || PaintNow(stale.boundingRect());
  if (!left) return;
  FPaintTarget = nullptr;
  QPainter painter(this);
  painter.drawImage(0, 0, canvas);
}
