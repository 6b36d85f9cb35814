// The capacity bar under the disc tree: the scale for the medium and the project-size overlay.
#include <algorithm>
#include <vector>

#include "app/SizeTexts.h"
#include "app/Unit1.h"
#include "app/UnitWriters.h"
#include "controls/VadOfficeStatusBar.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace {

constexpr TColor kBarColor = 10114858;
constexpr TColor kCapacityMarkColor = 332250;
constexpr TColor kFullColor = 255;
constexpr double kAudioCapacity = 838860800;
constexpr double kDefaultCapacity = 734003200;

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace

void TFrmMain::PrepareSizeBar(int32_t velikostMB) {
  const bool audio = FOperationWhat == 8;
  const int32_t capacity = ScaleCapacity(velikostMB, audio);
  const int width = imgSizeBar->Width(), height = imgSizeBar->Height();
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Brush()->SetColor(kBarColor);
  canvas.FillRect(TRect(0, 0, width, height));
  canvas.Pen()->SetColor(clWhite);
  canvas.Font()->SetColor(clWhite);
  canvas.Brush()->SetStyle(bsClear);
  Line(canvas, 20, 0, 20, 20);
  canvas.Pen()->SetColor(kCapacityMarkColor);
  canvas.Pen()->SetWidth(3);
  Line(canvas, width - 21, 0, width - 21, 20);
  canvas.Pen()->SetColor(clWhite);
  canvas.Pen()->SetWidth(1);
  const auto textWidth = [&canvas](const String& text) { return canvas.TextWidth(text); };
  for (const TPlacedLabel& label : PlaceScaleLabels(ScaleLabels(capacity, audio, width), textWidth, width))
    canvas.TextOut(label.Left, 20, label.Text);
  // Marks past the bar's right end would draw nothing, so they are not drawn.
  const int step = width / 20;
  for (int k = 1; k <= capacity / 20 && k * step < width; ++k) Line(canvas, k * step, 0, k * step, 8);
  imgSizeBar->Picture()->Assign(bitmap);
}

// A disc burnt to several writers must fit each of their media: the smallest one counts.
double TFrmMain::SmallestMediumSize() {
  if (!Burner->Active()) return 0;
  const std::vector<int32_t> writers = WritersInForce(*Burner);
  double smallest = 0;
  for (int32_t device : writers.empty() ? std::vector<int32_t>{0} : writers) {
    const double size = Burner->GetMediumInformation(device) ? Burner->MediumInformation().MediumSize : 0;
    if (size > 0 && (smallest == 0 || size < smallest)) smallest = size;
  }
  // The medium information read last is the first writer's again, as the other windows expect.
  if (writers.size() > 1) Burner->GetMediumInformation(0);
  return smallest;
}

double TFrmMain::MediumCapacity() {
  if (FOperationWhat == 8) return kAudioCapacity;
  const double smallest = SmallestMediumSize();
  return smallest > 0 ? smallest : kDefaultCapacity;
}

void TFrmMain::UpdateSizeBar() {
  // The engine is busy with the add: its count is shown until it ends.
  if (Adding()) {
    ShowAddProgress();
    return;
  }
  ShowProjectSize(Burner->Active() ? std::max<int64_t>(Burner->DataProjectSize(), 0) : 0);
  // An audio project's size is its tracks' length, never an interim figure.
  if (FOperationWhat == 8) return;
  FSizeFollower->SetEnabled(true);
}

// The engine does not say when its measure is final, and on a loaded machine measuring many
// files may take minutes: it is asked until the next job, however long that takes.
void TFrmMain::SizeFollowerTimer(TPersistent*) {
  if (Adding()) return;
  if (!Burner->Active() || FBurning) {
    FSizeFollower->SetEnabled(false);
    return;
  }
  const int64_t projectBytes = std::max<int64_t>(Burner->DataProjectSize(), 0);
  if (projectBytes != FShownProjectBytes) ShowProjectSize(projectBytes);
}

void TFrmMain::ShowProjectSize(int64_t projectBytes) {
  FShownProjectBytes = projectBytes;
  StatusBar->Panels()->Items(0)->SetText(ProjectSizeText(Text(u"IDS_28"), projectBytes, FOperationWhat == 8));
  const int barWidth = imgSizeBar->Width() - 40;
  const int width = OverlayWidth(barWidth, projectBytes, MediumCapacity());
  panSize->SetLeft(20);
  panSize->SetWidth(width);
  const TColor color = width < barWidth ? clWhite : kFullColor;
  panSize->Pen()->SetColor(color);
  panSize->Brush()->SetColor(color);
}
