#pragma once
// Private: the curve geometry behind paths and the drawing calls.
#include <QPointF>
#include <QRectF>
#include <vector>

// Bézier control points (start excluded) of an elliptical arc. Angles are in
// degrees, clockwise on the y-down device and measured to the point on the
// ellipse, not along its parameter.
std::vector<QPointF> ArcBeziers(const QRectF& rect, double startAngle, double sweepAngle);
// The point of the ellipse at a geometric angle in degrees.
QPointF ArcPoint(const QRectF& rect, double angle);
// Bézier control points (start excluded) of a cardinal spline through points.
std::vector<QPointF> CurveBeziers(const std::vector<QPointF>& points, double tension, bool closed);
