#pragma once
// Private: the item widget of the list and tree views, whose in-place edit starts when asked.
#include <QBasicTimer>
#include <QTreeWidget>
#include <functional>

// A click on the chosen row edits it once the double-click time has passed, as the widget does on
// its own; an edit asked for meanwhile, by F2 or by the program, starts at once instead of being
// refused until then.
class TEditingTreeWidget : public QTreeWidget {
 public:
  // Takes every row out. A row's change (a check box ticked by a click) tells the program while Qt
  // is still at work on the row and goes on with it afterwards: rows taken out meanwhile are freed
  // once Qt is done.
  void ClearRows();
  // The name typed reaches the program as the editor closes, before the press or key that closed
  // it is served (a click on another folder fills the list anew); at once when no editor commits.
  void WhenEditorCloses(std::function<void()> edited);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  bool MayEditByClick(const QModelIndex& index) const;
  void CloseOpenEditor();

  QBasicTimer FClickEdit;
  bool FDoubleClicked = false;
  int FEditing = 0;
  std::function<void()> FEdited;
};
