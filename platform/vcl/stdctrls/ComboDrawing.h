#pragma once
// Private: owner-drawn rows of list and combo boxes, and the face of an owner-drawn combo box,
// painted through their OnDrawItem.
#include <functional>

#include "platform/vcl/stdctrls/StdCtrls.h"

class QComboBox;
class QImage;
class QPainter;
class QRect;
class QSize;
class TCustomComboBox;

// Gives the widget's drop-down list the combo box's drawing and row heights.
void UseOwnerDrawnRows(TCustomComboBox& combo, QComboBox& widget);
// Paints the chosen item into the box's field, as the desktop's drop-down list shows it.
void PaintOwnerDrawnFace(TCustomComboBox& combo, QPainter& painter, const QRect& field, bool focused);
// One owner-drawn row of control on an image of its size: control's canvas starts in its font and
// colour (the selection's when selected), draw paints it, a focused row gets its focus rectangle
// last, unless draw freed the control.
QImage OwnerDrawnRow(TWinControl& control, TCanvas& canvas, QSize size, TOwnerDrawState state,
                     const std::function<void(const TRect&)>& draw);
