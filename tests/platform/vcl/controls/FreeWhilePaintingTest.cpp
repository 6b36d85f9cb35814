// A window paints itself, then the graphic controls on it, and ends its paint: a painting
// handler (the window's own OnPaint or a graphic child's) may free the child, a sibling, the
// window or the form. Run under ASan: a read of what a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FormText.h"

namespace free_while_painting {

// A graphic control that draws a filled box, then calls its program's handler.
class TPaintedMark : public TGraphicControl {
  KES_CLASS(TPaintedMark, TGraphicControl)

 public:
  using TGraphicControl::TGraphicControl;
  TNotifyEvent OnPaint;

 protected:
  void Paint() override {
    Canvas()->FillRect(ClientRect());
    if (OnPaint) OnPaint(this);
  }
};

// The window whose text binds its handlers; each handler runs the test's step once set.
class TChartForm : public TForm {
  KES_CLASS(TChartForm, TForm)

 public:
  using TForm::TForm;
  void DrawClick(TPersistent*) {
    Part(u"pnlChart")->Show();
    Invalidate();
  }
  void FormPaint(TPersistent*) { Run(FormPainted); }
  void MarkPaint(TPersistent*) { Run(MarkPainted); }

  TControl* Part(const char16_t* name) const { return dynamic_cast<TControl*>(FindComponent(name)); }

  std::function<void()> FormPainted;
  std::function<void()> MarkPainted;

 private:
  static void Run(const std::function<void()>& step) {
    if (step) step();
  }
};

KES_PUBLISHED(TPaintedMark) { b.Property(u"OnPaint", &TPaintedMark::OnPaint, &TPaintedMark::OnPaint); }

KES_PUBLISHED(TChartForm) {
  b.Method(u"DrawClick", &TChartForm::DrawClick);
  b.Method(u"FormPaint", &TChartForm::FormPaint);
  b.Method(u"MarkPaint", &TChartForm::MarkPaint);
}

// The chart panel stays hidden until Draw is clicked; BUFFERED is the panel's and the form's
// DoubleBuffered.
const char16_t* const kChartForm =
    uR"(object ChartForm: TChartForm
  Left = 40
  Top = 40
  ClientWidth = 360
  ClientHeight = 260
  Caption = 'Chart'
  DoubleBuffered = BUFFERED
  OnPaint = FormPaint
  object btnDraw: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Draw'
    OnClick = DrawClick
  end
  object mrkLegend: TPaintedMark
    Left = 110
    Top = 8
    Width = 40
    Height = 20
  end
  object pnlChart: TPanel
    Left = 8
    Top = 40
    Width = 300
    Height = 200
    Visible = False
    DoubleBuffered = BUFFERED
    object mrkBar: TPaintedMark
      Left = 10
      Top = 10
      Width = 60
      Height = 40
      OnPaint = MarkPaint
    end
    object mrkLine: TPaintedMark
      Left = 90
      Top = 10
      Width = 60
      Height = 40
    end
  end
end
)";

enum THandler { hMark, hForm };

struct TCase {
  const char* Name;
  THandler Handler;
  const char16_t* Freed;
  bool Buffered;
};

const TCase kCases[] = {
    {"a mark's OnPaint frees its panel", hMark, u"pnlChart", false},
    {"a mark's OnPaint frees the form", hMark, u"ChartForm", false},
    {"a mark's OnPaint frees the mark", hMark, u"mrkBar", false},
    {"a mark's OnPaint frees the next mark", hMark, u"mrkLine", false},
    {"a mark's OnPaint frees its double-buffered panel", hMark, u"pnlChart", true},
    {"a mark's OnPaint frees the double-buffered form", hMark, u"ChartForm", true},
    {"the form's OnPaint frees the form", hForm, u"ChartForm", false},
    {"the form's OnPaint frees the mark on it", hForm, u"mrkLegend", false},
    {"the double-buffered form's OnPaint frees the form", hForm, u"ChartForm", true},
};

std::u16string FormText(bool buffered) {
  std::u16string text = kChartForm;
  const std::u16string mark = u"BUFFERED";
  for (size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark))
    text.replace(at, mark.size(), buffered ? u"True" : u"False");
  return text;
}

void Pump() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

// Draw is clicked as a person would; the handler under test frees its victim the first time
// it runs, and the form, if it is left, paints again afterwards.
TEST(FreeWhilePainting, APaintingHandlerMayFreeTheWindowItsChildOrTheForm) {
  RegisterClasses<TButton, TPanel, TPaintedMark, TChartForm>();
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    auto* form = new TChartForm(nullptr);
    test_support::ReadFormText(*form, FormText(c.Buffered));
    const TGuard<TChartForm> formLeft(form);
    form->Show();
    Pump();
    TComponent* victim = c.Freed == std::u16string(u"ChartForm") ? form : form->FindComponent(c.Freed);
    ASSERT_NE(victim, nullptr);
    const TGuard<TComponent> freed(victim);
    int runs = 0;
    (c.Handler == hMark ? form->MarkPainted : form->FormPainted) = [&runs, &freed] {
      if (runs++ || !freed) return;
      delete freed.Get();
    };
    InputClick(*form->Part(u"btnDraw"), TPoint(10, 10));
    Pump();
    EXPECT_GT(runs, 0);
    EXPECT_FALSE(freed);
    if (!formLeft) continue;
    form->Repaint();
    Pump();
    delete form;
  }
}

}  // namespace free_while_painting
