#include "platform/vcl/stdctrls/ComboDrawing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

QImage OwnerDrawnRow(TCanvas& canvas, const TFont& font, TColor color, QSize size, TOwnerDrawState state,
                     const std::function<void(const TRect&)>& draw) {
  const bool selected = state.Contains(odSelected);
  const TColor background = selected ? clHighlight : color;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(background));
  HDC dc = CreateDcOnImage(&image);
  canvas.SetHandle(dc);
  canvas.Font()->Assign(font);
  if (selected) canvas.Font()->SetColor(clHighlightText);
  canvas.Brush()->SetColor(background);
  const TRect rect = Rect(0, 0, image.width(), image.height());
  draw(rect);
  if (state.Contains(odFocused)) canvas.DrawFocusRect(rect);
  canvas.SetHandle(nullptr);
  DeleteDC(dc);
  return image;
}

namespace {

// One item drawn as the class library draws it: through OnDrawItem, else as its text.
QImage DrawnItem(TCustomComboBox& combo, int index, QSize size, TOwnerDrawState state) {
  TCanvas& canvas = *combo.Canvas();
  return OwnerDrawnRow(canvas, *combo.Font(), combo.Color(), size, state, [&](const TRect& rect) {
    if (combo.OnDrawItem) {
      combo.OnDrawItem(&combo, index, rect, state);
    } else if (index >= 0 && index < combo.Items()->Count()) {
      canvas.FillRect(rect);
      canvas.TextOut(rect.Left + 2, rect.Top, combo.Items()->Get(index));
    }
  });
}

class TComboItemDelegate : public QStyledItemDelegate {
 public:
  TComboItemDelegate(TCustomComboBox& combo, QObject* parent)
      : QStyledItemDelegate(parent), FGuard(&combo), FCombo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FGuard) return;
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected) state.Include(odSelected);
    if (!FCombo.Enabled()) state.Include(odDisabled);
    painter->drawImage(option.rect.topLeft(), DrawnItem(FCombo, index.row(), option.rect.size(), state));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FGuard) return QStyledItemDelegate::sizeHint(option, index);
    int height = FCombo.ItemHeight();
    if (FCombo.Style() == csOwnerDrawVariable && FCombo.OnMeasureItem)
      FCombo.OnMeasureItem(&FCombo, index.row(), height);
    return QSize(option.rect.width(), height);
  }

 private:
  // The list may outlive its combo box by the event it was busy with when the combo box went.
  TGuard<TCustomComboBox> FGuard;
  TCustomComboBox& FCombo;
};

}  // namespace

void UseOwnerDrawnRows(TCustomComboBox& combo, QComboBox& widget) {
  if (dynamic_cast<TComboItemDelegate*>(widget.itemDelegate())) return;
  widget.setItemDelegate(new TComboItemDelegate(combo, &widget));
}

void PaintOwnerDrawnFace(TCustomComboBox& combo, QPainter& painter, const QRect& field, bool focused) {
  if (field.isEmpty()) return;
  TOwnerDrawState state{odComboBoxEdit};
  if (focused) {
    state.Include(odSelected);
    state.Include(odFocused);
  }
  if (!combo.Enabled()) state.Include(odDisabled);
  painter.drawImage(field.topLeft(), DrawnItem(combo, combo.ItemIndex(), field.size(), state));
}
