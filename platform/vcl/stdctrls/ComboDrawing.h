#pragma once
// Private: the rows and the face of an owner-drawn combo box, painted through its OnDrawItem.
class QComboBox;
class QPainter;
class QRect;
class TCustomComboBox;

// Gives the widget's drop-down list the combo box's drawing and row heights.
void UseOwnerDrawnRows(TCustomComboBox& combo, QComboBox& widget);
// Paints the chosen item into the box's field, as the desktop's drop-down list shows it.
void PaintOwnerDrawnFace(TCustomComboBox& combo, QPainter& painter, const QRect& field, bool focused);
