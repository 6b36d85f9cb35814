// Wu's colour quantisation: a 33 x 33 x 33 histogram of the top five bits of
// each channel turned into cumulative moments; the box of largest variance
// is split until 256 boxes exist.
#include <array>

#include "crashreport/delivery/kovNVBitmap.h"

namespace {

// 32 steps per channel plus a plane at index 0 that stays zero, so a box starting at the edge
// needs no special case.
constexpr int kSide = 33;
constexpr size_t kCells = size_t(kSide) * kSide * kSide;
constexpr int kMaxColors = 256;

enum TAxis { axRed, axGreen, axBlue };

// Starts as the whole colour cube. vol counts histogram cells, not pixels; a box of one cell
// cannot be split.
struct TBox {
  int r0 = 0, r1 = 32, g0 = 0, g1 = 32, b0 = 0, b1 = 32;  // lower bounds exclusive
  int vol = 0;
};

constexpr size_t Cell(int r, int g, int b) { return size_t(r) * 1089 + size_t(g) * 33 + size_t(b); }

// Pixel count, channel sums and sum of squared channel values. After Histogram an entry describes
// one cell, after Cumulate everything from the origin up to it; Vol, Bottom and Top need the
// latter.
struct TMoments {
  std::vector<int64_t> wt, mr, mg, mb;
  std::vector<double> m2;
  TMoments() : wt(kCells), mr(kCells), mg(kCells), mb(kCells), m2(kCells) {}
};

// The box's own sum from its eight corners, by adding and subtracting cumulative sums. Along a
// single axis this would be m[r1] - m[r0], which is why the lower bounds are exclusive.
template <class T>
T Vol(const TBox& c, const std::vector<T>& m) {
  return m[Cell(c.r1, c.g1, c.b1)] - m[Cell(c.r1, c.g1, c.b0)] - m[Cell(c.r1, c.g0, c.b1)] + m[Cell(c.r1, c.g0, c.b0)] -
         m[Cell(c.r0, c.g1, c.b1)] + m[Cell(c.r0, c.g1, c.b0)] + m[Cell(c.r0, c.g0, c.b1)] - m[Cell(c.r0, c.g0, c.b0)];
}

// The four terms of Vol at the axis's lower bound. They do not depend on where the box is cut, so
// Maximize computes them once.
int64_t Bottom(const TBox& c, TAxis axis, const std::vector<int64_t>& m) {
  switch (axis) {
    case axRed:
      return -m[Cell(c.r0, c.g1, c.b1)] + m[Cell(c.r0, c.g1, c.b0)] + m[Cell(c.r0, c.g0, c.b1)] -
             m[Cell(c.r0, c.g0, c.b0)];
    case axGreen:
      return -m[Cell(c.r1, c.g0, c.b1)] + m[Cell(c.r1, c.g0, c.b0)] + m[Cell(c.r0, c.g0, c.b1)] -
             m[Cell(c.r0, c.g0, c.b0)];
    default:
      return -m[Cell(c.r1, c.g1, c.b0)] + m[Cell(c.r1, c.g0, c.b0)] + m[Cell(c.r0, c.g1, c.b0)] -
             m[Cell(c.r0, c.g0, c.b0)];
  }
}

// The other four terms of Vol, with pos in place of the upper bound. Bottom plus Top is the sum of
// the part from the lower bound up to and including pos.
int64_t Top(const TBox& c, TAxis axis, int pos, const std::vector<int64_t>& m) {
  switch (axis) {
    case axRed:
      return m[Cell(pos, c.g1, c.b1)] - m[Cell(pos, c.g1, c.b0)] - m[Cell(pos, c.g0, c.b1)] + m[Cell(pos, c.g0, c.b0)];
    case axGreen:
      return m[Cell(c.r1, pos, c.b1)] - m[Cell(c.r1, pos, c.b0)] - m[Cell(c.r0, pos, c.b1)] + m[Cell(c.r0, pos, c.b0)];
    default:
      return m[Cell(c.r1, c.g1, pos)] - m[Cell(c.r1, c.g0, pos)] - m[Cell(c.r0, c.g1, pos)] + m[Cell(c.r0, c.g0, pos)];
  }
}

void Histogram(const TINVBitmap& bitmap, TMoments& m) {
  const std::vector<uint8_t>& bits = bitmap.Bits();
  for (size_t i = 0; i + 3 < bits.size(); i += 4) {
    const int b = bits[i], g = bits[i + 1], r = bits[i + 2];
    // Adding 1 keeps plane 0 empty: channel value 0 lands in 1 and 255 in 32.
    const size_t cell = Cell((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
    ++m.wt[cell];
    m.mr[cell] += r;
    m.mg[cell] += g;
    m.mb[cell] += b;
    m.m2[cell] += double(r * r + g * g + b * b);
  }
}

// Works in place: line sums along blue, area adds up the lines over green, and the finished plane
// of the previous red is added. Each cell must be read into line before it is overwritten, and red
// has to rise so that the plane below is complete.
void Cumulate(TMoments& m) {
  for (int r = 1; r < kSide; ++r) {
    std::array<int64_t, kSide> area{}, areaR{}, areaG{}, areaB{};
    std::array<double, kSide> area2{};
    for (int g = 1; g < kSide; ++g) {
      int64_t line = 0, lineR = 0, lineG = 0, lineB = 0;
      double line2 = 0;
      for (int b = 1; b < kSide; ++b) {
        const size_t at = Cell(r, g, b), below = Cell(r - 1, g, b);
        line += m.wt[at];
        lineR += m.mr[at];
        lineG += m.mg[at];
        lineB += m.mb[at];
        line2 += m.m2[at];
        area[size_t(b)] += line;
        areaR[size_t(b)] += lineR;
        areaG[size_t(b)] += lineG;
        areaB[size_t(b)] += lineB;
        area2[size_t(b)] += line2;
        m.wt[at] = m.wt[below] + area[size_t(b)];
        m.mr[at] = m.mr[below] + areaR[size_t(b)];
        m.mg[at] = m.mg[below] + areaG[size_t(b)];
        m.mb[at] = m.mb[below] + areaB[size_t(b)];
        m.m2[at] = m.m2[below] + area2[size_t(b)];
      }
    }
  }
}

// The squared deviation from the mean, summed over pixels and channels: reds 10 and 20 give 500 -
// 900 / 2 = 50. The box must hold a pixel, which Cut ensures for both halves.
double Variance(const TBox& c, const TMoments& m) {
  const double r = double(Vol(c, m.mr)), g = double(Vol(c, m.mg)), b = double(Vol(c, m.mb));
  return Vol(c, m.m2) - (r * r + g * g + b * b) / double(Vol(c, m.wt));
}

struct TWhole {
  int64_t r, g, b, w;
};

// The sum of squares is the same for any cut, so the least total variance is where squared sum
// over count, added for both halves, is largest. Reds 10, 20 and 200 give 100 + 24200 when cut
// after 10 but 450 + 40000 after 20, so the second wins.
double Maximize(const TBox& c, TAxis axis, int first, int last, int& cut, const TWhole& whole, const TMoments& m) {
  const int64_t baseR = Bottom(c, axis, m.mr), baseG = Bottom(c, axis, m.mg);
  const int64_t baseB = Bottom(c, axis, m.mb), baseW = Bottom(c, axis, m.wt);
  double best = 0;
  cut = -1;
  for (int i = first; i < last; ++i) {
    const int64_t halfR = baseR + Top(c, axis, i, m.mr), halfG = baseG + Top(c, axis, i, m.mg);
    const int64_t halfB = baseB + Top(c, axis, i, m.mb), halfW = baseW + Top(c, axis, i, m.wt);
    // A half without pixels would divide by zero and separate nothing. If no position is left, cut
    // stays -1.
    if (halfW == 0 || halfW == whole.w) continue;
    const double inner = double(halfR * halfR + halfG * halfG + halfB * halfB) / double(halfW);
    const int64_t restR = whole.r - halfR, restG = whole.g - halfG, restB = whole.b - halfB;
    const double outer = double(restR * restR + restG * restG + restB * restB) / double(whole.w - halfW);
    if (inner + outer > best) {
      best = inner + outer;
      cut = i;
    }
  }
  return best;
}

int Volume(const TBox& c) { return (c.r1 - c.r0) * (c.g1 - c.g0) * (c.b1 - c.b0); }

bool Cut(TBox& first, TBox& second, const TMoments& m) {
  const TWhole whole{Vol(first, m.mr), Vol(first, m.mg), Vol(first, m.mb), Vol(first, m.wt)};
  int cutR = -1, cutG = -1, cutB = -1;
  const double maxR = Maximize(first, axRed, first.r0 + 1, first.r1, cutR, whole, m);
  const double maxG = Maximize(first, axGreen, first.g0 + 1, first.g1, cutG, whole, m);
  const double maxB = Maximize(first, axBlue, first.b0 + 1, first.b1, cutB, whole, m);
  // Copied before the outcome is known, so second is overwritten even when Cut returns false.
  second.r1 = first.r1;
  second.g1 = first.g1;
  second.b1 = first.b1;
  second.r0 = first.r0;
  second.g0 = first.g0;
  second.b0 = first.b0;
  if (maxR >= maxG && maxR >= maxB) {
    // Ties go to red, so three zero results end up here with no cut. In the other branches the
    // winner is above 0 and therefore has a cut.
    if (cutR < 0) return false;
    // The shared bound is inclusive for first and exclusive for second: a cut at 12 gives first
    // the cells up to 12 and second those from 13.
    second.r0 = first.r1 = cutR;
  } else if (maxG >= maxR && maxG >= maxB) {
    second.g0 = first.g1 = cutG;
  } else {
    second.b0 = first.b1 = cutB;
  }
  first.vol = Volume(first);
  second.vol = Volume(second);
  return true;
}

}  // namespace

TPngPalette QuantizeColors(const TINVBitmap& bitmap) {
  TMoments m;
  Histogram(bitmap, m);
  Cumulate(m);
  std::array<TBox, kMaxColors> boxes{};
  std::array<double, kMaxColors> variance{};
  int count = kMaxColors, next = 0;
  // i is the slot for the next new box and next the box to split, at first box 0 with all the
  // colours.
  for (int i = 1; i < count; ++i) {
    if (Cut(boxes[size_t(next)], boxes[size_t(i)], m)) {
      // One-cell boxes get 0, so they are never picked for splitting.
      variance[size_t(next)] = boxes[size_t(next)].vol > 1 ? Variance(boxes[size_t(next)], m) : 0;
      variance[size_t(i)] = boxes[size_t(i)].vol > 1 ? Variance(boxes[size_t(i)], m) : 0;
    } else {
      variance[size_t(next)] = 0;
      // The slot was not used, so the loop's increment comes back to it. Zeroing the variance
      // above keeps the same box from being picked again.
      --i;
    }
    next = 0;
    double largest = variance[0];
    for (int k = 1; k <= i; ++k) {
      if (variance[size_t(k)] > largest) {
        largest = variance[size_t(k)];
        next = k;
      }
    }
    // Nothing is left to split, so only boxes 0 to i are in use; a picture of one colour ends with
    // a count of 1.
    if (largest <= 0) {
      count = i + 1;
      break;
    }
  }
  // Always 768 bytes, with unused entries black, because AssemblePng recognises 8-bit rows by this
  // size.
  TPngPalette palette(size_t(kMaxColors) * 3);
  for (int k = 0; k < count; ++k) {
    const TBox& box = boxes[size_t(k)];
    const int64_t weight = Vol(box, m.wt);
    if (weight == 0) continue;
    // The entry is the mean colour of the box's pixels, rounded down, not the middle of the box.
    palette[size_t(k) * 3] = uint8_t(Vol(box, m.mr) / weight);
    palette[size_t(k) * 3 + 1] = uint8_t(Vol(box, m.mg) / weight);
    palette[size_t(k) * 3 + 2] = uint8_t(Vol(box, m.mb) / weight);
  }
  return palette;
}
