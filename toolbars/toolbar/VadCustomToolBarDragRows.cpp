// A floating toolbar laid out in several rows: how many rows its controls
// can take and the size each count of rows needs.
#include <algorithm>

#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// Width and row count of one pass at a trial width.
struct TRowPass {
  int Rows = 1;
  // Where the next control starts; 2 is the margin before the first control of a row.
  int LastX = 2;
  // The smallest room left over at the end of a wrapped row, which SizeForRows may trim off the
  // width.
  int Slack = 0;
};

// Lays the controls out at width w with a margin of 2 at both ends. Lengths 50, 50, 50 at w = 110
// put two in the first row, leave 110 - 102 - 2 = 6 as slack and wrap the third. The pass stops
// once it exceeds maxRows, so a Rows above maxRows means w is too narrow.
TRowPass WrapAt(const std::vector<int>& lengths, int w, int maxRows, int slack) {
  TRowPass pass;
  pass.Slack = slack;
  for (const int length : lengths) {
    if (pass.Rows > maxRows) break;
    if (w - pass.LastX - 2 < length) {
      pass.Slack = std::min(pass.Slack, w - pass.LastX - 2);
      pass.LastX = 2;
      ++pass.Rows;
    }
    pass.LastX += length;
  }
  return pass;
}

}  // namespace

namespace {

// Floating rows run across the window, so a vertical toolbar counts widths too once it floats.
int FloatingLength(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TControl* c) {
  return toolBar.IsHorizontalToolBar() || f.FToolBarState == tsFloating ? c->Width() : c->Height();
}

}  // namespace

// Wraps the controls, invisible ones included, at the narrowest width that takes the largest of
// them.
int TVadCustomToolBar::GetMaxFloatingRows() const {
  const int count = FData->FVTBControls->Count();
  int largest = 0;
  for (int i = 0; i < count; ++i)
    largest = std::max(largest, FloatingLength(*this, *FData, At(*FData->FVTBControls, i)));
  const int w = std::max(largest + 2, FData->FMinLength);
  int rows = 1, x = 2;
  for (int i = 0; i < count; ++i) {
    const int length = FloatingLength(*this, *FData, At(*FData->FVTBControls, i));
    if (length > w - x) {
      ++rows;
      x = 2;
    }
    x += length;
    if (x >= w) {
      ++rows;
      x = 2;
    }
  }
  // A control that exactly fills a row opens the next one even when none follows. Three of 50 with
  // FMinLength 40 give w = 52 and count 4 rows, cut to 3 here. An empty toolbar keeps its 1 row.
  return rows > 1 ? std::min(rows, count) : rows;
}

void TVadCustomToolBar::SetFloatingRows(int n) {
  if (n <= 0 || n > GetMaxFloatingRows() || n == FData->FFloatingRows) return;
  FData->FFloatingRows = n;
  // While loading, the count is just stored, with no layout.
  if (ComponentState().Contains(csLoading)) return;
  PositionControls(true);
  FitFloatingWindow();
}

namespace {

void SizeForRows(const std::vector<int>& lengths, int rows, int minLength, int rowHeight, int captionHeight, int& width,
                 int& height) {
  int largest = 0;
  for (const int length : lengths) largest = std::max(largest, length);
  int w = std::max(largest + 4, minLength);
  int slack = w;
  TRowPass pass = WrapAt(lengths, w, rows, slack);
  // Widens by 10 until the rows suffice. Lengths 50, 50, 50 in 2 rows with minLength 60 go from 60
  // to 110, where slack is 6.
  while (pass.Rows > rows) {
    slack = pass.Slack;
    w += 10;
    pass = WrapAt(lengths, w, rows, slack);
  }
  height = pass.Rows * rowHeight + captionHeight;
  // No row loses a control, as the trim is at most the least room left in any row: 110 becomes
  // 104.
  if (pass.Rows > 1) w -= std::min(pass.Slack, w - pass.LastX - 2);
  width = w;
}

}  // namespace

void TVadCustomToolBar::GetFloatingSize(int& width, int& height) const {
  std::vector<int> lengths;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i)
    if (At(*FData->FVTBControls, i)->Visible())
      lengths.push_back(FloatingLength(*this, *FData, At(*FData->FVTBControls, i)));
  SizeForRows(lengths, FData->FFloatingRows, FData->FMinLength, FData->FSizeAtDock, FData->FCaptionHeight, width,
              height);
}

// Counts invisible controls as well, unlike GetFloatingSize. On false, width and height are left
// untouched.
bool TVadCustomToolBar::GetFloatingSizeForRows(int n, int& width, int& height) const {
  if (n <= 0 || n > GetMaxFloatingRows()) return false;
  std::vector<int> lengths;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i)
    lengths.push_back(FloatingLength(*this, *FData, At(*FData->FVTBControls, i)));
  SizeForRows(lengths, n, FData->FMinLength, FData->FSizeAtDock, FData->FCaptionHeight, width, height);
  return true;
}

void TVadCustomToolBar::FitFloatingWindow() {
  // CreateFloatingWindow stores the window before linking it to the toolbar; a layout run in
  // between must not size it.
  if (FData->FToolBarState == tsFloating && FData->FFloatingWindow &&
      FData->FFloatingWindow->VadCustomToolBar() == this)
    FData->FFloatingWindow->SetWindowSize();
}

}  // namespace vad_toolbar
