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
  // Each row starts 2 pixels in; the further 2 taken off in WrapAt keep the same margin at the
  // right.
  int LastX = 2;
  int Slack = 0;
};

// Lengths of 40, 40, 40 at W = 100: two controls bring LastX to 82, leaving 16, too little for the
// third. Slack becomes 16 and the third opens row 2.
TRowPass WrapAt(const std::vector<int>& Lengths, int W, int MaxRows, int Slack) {
  TRowPass Pass;
  Pass.Slack = Slack;
  for (const int Length : Lengths) {
    // Stops as soon as the limit is passed, so a result of MaxRows + 1 means "does not fit", not
    // the true row count.
    if (Pass.Rows > MaxRows) break;
    if (W - Pass.LastX - 2 < Length) {
      Pass.Slack = std::min(Pass.Slack, W - Pass.LastX - 2);
      Pass.LastX = 2;
      ++Pass.Rows;
    }
    Pass.LastX += Length;
  }
  return Pass;
}

}  // namespace

int TVadCustomToolBar::FloatingLength(TControl* C) const {
  return IsHorizontalToolBar() || FData->FToolBarState == tsFloating ? C->Width() : C->Height();
}

int TVadCustomToolBar::GetMaxFloatingRows() const {
  const int Count = FData->FVTBControls->Count();
  int Largest = 0;
  // Hidden controls count too, here and in GetFloatingSizeForRows, unlike in GetFloatingSize.
  for (int I = 0; I < Count; ++I) Largest = std::max(Largest, FloatingLength(At(*FData->FVTBControls, I)));
  const int W = std::max(Largest + 2, FData->FMinLength);
  int Rows = 1, X = 2;
  for (int I = 0; I < Count; ++I) {
    const int Length = FloatingLength(At(*FData->FVTBControls, I));
    if (Length > W - X) {
      ++Rows;
      X = 2;
    }
    X += Length;
    if (X >= W) {
      ++Rows;
      X = 2;
    }
  }
  // A control that exactly fills its row opens another behind it: three of length 30 at W = 32
  // count 4 rows, cut here to 3.
  return Rows > 1 ? std::min(Rows, Count) : Rows;
}

void TVadCustomToolBar::SetFloatingRows(int N) {
  if (N <= 0 || N > GetMaxFloatingRows() || N == FData->FFloatingRows) return;
  FData->FFloatingRows = N;
  if (ComponentState().Contains(csLoading)) return;
  PositionControls(true);
  FitFloatingWindow();
}

namespace {

// Widens by 10 until the controls fit. Lengths of 40, 40, 40 in 2 rows with MinLength 20 go from
// 44 to 84. Rows must be at least 1, as WrapAt never reports fewer and the loop would not end.
void SizeForRows(const std::vector<int>& Lengths, int Rows, int MinLength, int RowHeight, int CaptionHeight,
                 int& AWidth, int& AHeight) {
  int Largest = 0;
  for (const int Length : Lengths) Largest = std::max(Largest, Length);
  int W = std::max(Largest + 4, MinLength);
  int Slack = W;
  TRowPass Pass = WrapAt(Lengths, W, Rows, Slack);
  while (Pass.Rows > Rows) {
    Slack = Pass.Slack;
    W += 10;
    Pass = WrapAt(Lengths, W, Rows, Slack);
  }
  AHeight = Pass.Rows * RowHeight + CaptionHeight;
  if (Pass.Rows > 1) W -= std::min(Pass.Slack, W - Pass.LastX - 2);
  AWidth = W;
}

}  // namespace

void TVadCustomToolBar::GetFloatingSize(int& AWidth, int& AHeight) const {
  std::vector<int> Lengths;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I)
    if (At(*FData->FVTBControls, I)->Visible()) Lengths.push_back(FloatingLength(At(*FData->FVTBControls, I)));
  // FSizeAtDock serves as the row height; CreateFloatingWindow measures it before the toolbar
  // leaves its dock.
  SizeForRows(Lengths, FData->FFloatingRows, FData->FMinLength, FData->FSizeAtDock, FData->FCaptionHeight, AWidth,
              AHeight);
}

bool TVadCustomToolBar::GetFloatingSizeForRows(int N, int& AWidth, int& AHeight) const {
  // On false both sizes are left untouched, so the caller must check the result.
  if (N <= 0 || N > GetMaxFloatingRows()) return false;
  std::vector<int> Lengths;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) Lengths.push_back(FloatingLength(At(*FData->FVTBControls, I)));
  SizeForRows(Lengths, N, FData->FMinLength, FData->FSizeAtDock, FData->FCaptionHeight, AWidth, AHeight);
  return true;
}

void TVadCustomToolBar::FitFloatingWindow() {
  // The window must also point back to this toolbar: CreateFloatingWindow moves the toolbar into
  // it before making that link.
  if (FData->FToolBarState == tsFloating && FData->FFloatingWindow &&
      FData->FFloatingWindow->VadCustomToolBar() == this)
    FData->FFloatingWindow->SetWindowSize();
}

}  // namespace vad_toolbar
