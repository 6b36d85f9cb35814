/*
 * Paints the rows and the closed face of an owner-drawn combo box by running the control's drawing
 * handler on an off-screen image, which is then drawn into the Qt widget. The delegate serves the
 * drop-down list and PaintOwnerDrawnFace the field; both go through DrawnItem to OwnerDrawnRow. A
 * handler may free the control while it runs, so a guard tells whether the control can still be
 * used.
 */
#include "platform/vcl/stdctrls/ComboDrawing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

QImage OwnerDrawnRow(TWinControl& control, TCanvas& canvas, QSize size, TOwnerDrawState state,
                     const std::function<void(const TRect&)>& draw) {
  const bool selected = state.Contains(odSelected);
  const TColor background = selected ? clHighlight : control.Color();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(background));
  HDC dc = CreateDcOnImage(&image);
  canvas.SetHandle(dc);
  canvas.Font()->Assign(*control.Font());
  // Comes after Assign, which would overwrite the colour.
  if (selected) canvas.Font()->SetColor(clHighlightText);
  canvas.Brush()->SetColor(background);
  const TRect rect = Rect(0, 0, image.width(), image.height());
  // Must exist before draw runs, as it is what tells afterwards whether the control is still
  // there.
  const TGuard<TWinControl> drawn(&control);
  draw(rect);
  // The canvas goes with the control, which the drawing handler may have freed.
  if (drawn) {
    if (state.Contains(odFocused)) canvas.DrawFocusRect(rect);
    // The canvas lives on with the control, so it has to let go of dc before dc is deleted.
    canvas.SetHandle(nullptr);
  }
  DeleteDC(dc);
  return image;
}

namespace {

// One item drawn as the class library draws it: through OnDrawItem, else as its text.
QImage DrawnItem(TCustomComboBox& combo, int index, QSize size, TOwnerDrawState state) {
  TCanvas& canvas = *combo.Canvas();
  return OwnerDrawnRow(combo, canvas, size, state, [&](const TRect& rect) {
    // A handler replaces the default drawing altogether. With neither a handler nor a valid index,
    // as for an ItemIndex of -1, the row stays in its background colour.
    if (combo.OnDrawItem) {
      Fire(combo.OnDrawItem, &combo, index, rect, state);
    } else if (index >= 0 && index < combo.Items()->Count()) {
      canvas.FillRect(rect);
      canvas.TextOut(rect.Left + 2, rect.Top, combo.Items()->Get(index));
    }
  });
}

class TComboItemDelegate : public QStyledItemDelegate {
 public:
  TComboItemDelegate(TCustomComboBox& combo, QComboBox& widget)
      : QStyledItemDelegate(&widget), FWidget(widget), FGuard(&combo), FCombo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FGuard) return;
    TWidgetBusy busy(FWidget);  // OnDrawItem may free the combo box
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected) state.Include(odSelected);
    if (!FCombo.Enabled()) state.Include(odDisabled);
    painter->drawImage(option.rect.topLeft(), DrawnItem(FCombo, index.row(), option.rect.size(), state));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FGuard) return QStyledItemDelegate::sizeHint(option, index);
    TWidgetBusy busy(FWidget);  // OnMeasureItem may free the combo box while its list lays out its rows
    // The common height is the starting value; only the variable style asks the handler about each
    // row.
    int height = FCombo.ItemHeight();
    if (FCombo.Style() == csOwnerDrawVariable) Fire(FCombo.OnMeasureItem, &FCombo, index.row(), height);
    return QSize(option.rect.width(), height);
  }

 private:
  QComboBox& FWidget;
  // The list may outlive its combo box by the event it was busy with when the combo box went.
  TGuard<TCustomComboBox> FGuard;
  // To be used only while FGuard holds.
  TCustomComboBox& FCombo;
};

}  // namespace

void UseOwnerDrawnRows(TCustomComboBox& combo, QComboBox& widget) {
  // A second call keeps the delegate already in place. The test is a dynamic_cast because the
  // class declares no Q_OBJECT, which qobject_cast needs.
  if (dynamic_cast<TComboItemDelegate*>(widget.itemDelegate())) return;
  widget.setItemDelegate(new TComboItemDelegate(combo, widget));
}

void PaintOwnerDrawnFace(TCustomComboBox& combo, QPainter& painter, const QRect& field, bool focused) {
  if (field.isEmpty()) return;
  // Tells the handler that it is drawing the field, not a row of the list.
  TOwnerDrawState state{odComboBoxEdit};
  if (focused) {
    state.Include(odSelected);
    state.Include(odFocused);
  }
  if (!combo.Enabled()) state.Include(odDisabled);
  painter.drawImage(field.topLeft(), DrawnItem(combo, combo.ItemIndex(), field.size(), state));
}
