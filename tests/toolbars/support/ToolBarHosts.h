#pragma once
// Stand-ins for the windows that host toolbars (dock panel, floating window,
// ribbon page), and a plain control of a fixed size to lay out.
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace toolbar_tests {

// Takes every toolbar in row 0 unless told to refuse; keeps a background.
class TTestDockPanel : public TCustomControl, public vad_toolbar::IVadToolBarDockSite {
 public:
  using TCustomControl::TCustomControl;
  int AddToolBar(vad_toolbar::TVadCustomToolBar* toolBar) override {
    if (Refuse) return -1;
    Added.push_back(toolBar);
    return 0;
  }
  void RemoveToolBar(vad_toolbar::TVadCustomToolBar* toolBar) override { Removed.push_back(toolBar); }
  vad_toolbar::TCustomVadToolBarStyler* CurrentToolBarStyler() const override { return Styler; }
  void UpdateToolBarVisibility(vad_toolbar::TVadCustomToolBar* toolBar) override {
    VisibilitySeen.push_back(toolBar->Visible());
  }
  void InsertRowForToolBar(vad_toolbar::TVadCustomToolBar* toolBar) override { OwnRows.push_back(toolBar); }
  TBitmap* GetBackgroundImage() override { return Background.Empty() ? nullptr : &Background; }

  bool Refuse = false;
  vad_toolbar::TCustomVadToolBarStyler* Styler = nullptr;
  TBitmap Background;
  std::vector<vad_toolbar::TVadCustomToolBar*> Added, Removed, OwnRows;
  std::vector<bool> VisibilitySeen;  // the toolbar's Visible when the panel was told
};

class TTestHost : public TCustomControl, public vad_toolbar::IVadToolBarHost {
 public:
  TTestHost(TComponent* owner, vad_toolbar::TToolBarHostKind kind) : TCustomControl(owner), FKind(kind) {}
  vad_toolbar::TToolBarHostKind ToolBarHostKind() const override { return FKind; }

 private:
  vad_toolbar::TToolBarHostKind FKind;
};

// A control of a fixed size for the toolbar to place.
class TTestBlock : public TGraphicControl {
 public:
  TTestBlock(TComponent* owner, int width, int height) : TGraphicControl(owner) { SetBounds(0, 0, width, height); }
};

}  // namespace toolbar_tests
