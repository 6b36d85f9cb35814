// The list and tree views' item widget: the click that edits waits here, not in the widget.
#include "platform/vcl/comctrls/ComCtrlsEditingView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <utility>

namespace {

// Rows taken out of the widget while Qt was at work on one of them.
class TTakenRows : public QObject {
 public:
  TTakenRows(QObject* parent, QList<QTreeWidgetItem*> rows) : QObject(parent), FRows(std::move(rows)) {}
  ~TTakenRows() override { qDeleteAll(FRows); }

 private:
  QList<QTreeWidgetItem*> FRows;
};

}  // namespace

void TEditingTreeWidget::ClearRows() {
  if (FEditing == 0) return clear();
  selectionModel()->clear();
  (new TTakenRows(this, invisibleRootItem()->takeChildren()))->deleteLater();
}

void TEditingTreeWidget::WhenEditorCloses(std::function<void()> edited) {
  if (state() != EditingState) return edited();
  FEdited = std::move(edited);
}

// Rows made anew by the program's answer wait until Qt is back from the editor's close.
void TEditingTreeWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const QScopedValueRollback editing(FEditing, FEditing + 1);
  QTreeWidget::closeEditor(editor, hint);
  if (auto edited = std::exchange(FEdited, nullptr)) edited();
}

// A press in the view ends an edit first, so that the press lands on rows the new name made.
void TEditingTreeWidget::CloseOpenEditor() {
  QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TEditingTreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const QScopedValueRollback editing(FEditing, FEditing + 1);
  if (trigger != SelectedClicked) {
    FClickEdit.stop();
    return QTreeWidget::edit(index, trigger, event);
  }
  // The row's own parts, such as a check box, take the click first.
  if (QTreeWidget::edit(index, NoEditTriggers, event)) return true;
  // The release that ends a double click edits nothing.
  if (std::exchange(FDoubleClicked, false) || !MayEditByClick(index)) return false;
  FClickEdit.start(QApplication::doubleClickInterval(), this);
  return true;
}

bool TEditingTreeWidget::MayEditByClick(const QModelIndex& index) const {
  return (editTriggers() & SelectedClicked) && index.isValid() && (index.flags() & Qt::ItemIsEditable) &&
         selectionModel()->isSelected(index) && state() != EditingState;
}

// Printable keys come as their character alone; a space is also the key that ticks the current
// row's check box.
void TEditingTreeWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_unknown || event->text() != QStringLiteral(" ")) return QTreeWidget::keyPressEvent(event);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, event->modifiers(), event->text());
  QTreeWidget::keyPressEvent(&space);
  event->setAccepted(space.isAccepted());
}

void TEditingTreeWidget::mousePressEvent(QMouseEvent* event) {
  FDoubleClicked = false;
  CloseOpenEditor();
  QTreeWidget::mousePressEvent(event);
}

void TEditingTreeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  FClickEdit.stop();
  FDoubleClicked = true;
  QTreeWidget::mouseDoubleClickEvent(event);
}

void TEditingTreeWidget::timerEvent(QTimerEvent* event) {
  if (event->timerId() != FClickEdit.timerId()) return QTreeWidget::timerEvent(event);
  FClickEdit.stop();
  edit(currentIndex(), AllEditTriggers, nullptr);
}
