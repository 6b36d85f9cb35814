// Arcs and cardinal splines as cubic Bézier segments.
#include "platform/gdiplus/PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = M_PI / 180.0;

// The ellipse parameter of a geometric angle, continuous with the angle.
double ParameterOf(double angle, double rx, double ry) {
  // Scaling sine and cosine crosswise turns the direction of a point into its parameter. With rx =
  // 2 and ry = 1, 45 degrees becomes about 63.4.
  const double t = std::atan2(rx * std::sin(angle), ry * std::cos(angle));
  // atan2 loses whole turns, and the remainder brings them back: 405 degrees gives about 423.4,
  // not 63.4, so sweeps past a full turn keep their direction.
  double delta = std::remainder(t - angle, 2 * M_PI);
  return angle + delta;
}

void AppendArcSegment(std::vector<QPointF>& out, const QPointF& c, double rx, double ry, double t0, double t1) {
  // Handle length for a unit circle, about 0.5523 for a quarter turn. A backward sweep makes it
  // negative, which turns both handles round.
  const double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4.0);
  const QPointF p0(std::cos(t0), std::sin(t0));
  const QPointF p3(std::cos(t1), std::sin(t1));
  const QPointF p1 = p0 + k * QPointF(-std::sin(t0), std::cos(t0));
  const QPointF p2 = p3 - k * QPointF(-std::sin(t1), std::cos(t1));
  for (const QPointF& p : {p1, p2, p3}) out.emplace_back(c.x() + rx * p.x(), c.y() + ry * p.y());
}

}  // namespace

QPointF ArcPoint(const QRectF& rect, double angle) {
  const double rx = rect.width() / 2;
  const double ry = rect.height() / 2;
  const double t = ParameterOf(angle * kDegrees, rx, ry);
  return {rect.center().x() + rx * std::cos(t), rect.center().y() + ry * std::sin(t)};
}

std::vector<QPointF> ArcBeziers(const QRectF& rect, double startAngle, double sweepAngle) {
  sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
  const double rx = rect.width() / 2;
  const double ry = rect.height() / 2;
  // The small tolerance keeps rounding from adding a segment at exact multiples of 90. A sweep of
  // 100 gives two segments of 50 degrees, and zero still gives one, of no length.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweepAngle) / 90.0 - 1e-9)));
  std::vector<QPointF> out;
  double a0 = startAngle * kDegrees;
  double t0 = ParameterOf(a0, rx, ry);
  for (int i = 1; i <= segments; ++i) {
    const double a1 = (startAngle + sweepAngle * i / segments) * kDegrees;
    const double t1 = ParameterOf(a1, rx, ry);
    AppendArcSegment(out, rect.center(), rx, ry, t0, t1);
    a0 = a1;
    t0 = t1;
  }
  return out;
}

std::vector<QPointF> CurveBeziers(const std::vector<QPointF>& points, double tension, bool closed) {
  std::vector<QPointF> out;
  const int n = static_cast<int>(points.size());
  const double k = tension / 3.0;
  // Neighbours beyond the ends wrap round in a closed curve, where -1 of three points is 2, and
  // repeat the end point in an open one.
  auto at = [&](int i) {
    if (closed) return points[(i % n + n) % n];
    return points[std::clamp(i, 0, n - 1)];
  };
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    // With tension 0.5 and open points at x = 0, 6 and 12, the first segment gets handles at 1 and
    // 4.
    out.push_back(at(i) + k * (at(i + 1) - at(i - 1)));
    out.push_back(at(i + 1) - k * (at(i + 2) - at(i)));
    out.push_back(at(i + 1));
  }
  return out;
}
