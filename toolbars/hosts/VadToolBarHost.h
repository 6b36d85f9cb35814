#pragma once
// What a window that hosts toolbars tells a toolbar about itself. The dock
// panel, the floating window, ribbon pages and the compact window implement
// it; any other parent makes a toolbar fixed.
#include "platform/vcl/graphics/Graphics.h"
#include "toolbars/hosts/VadToolBarTypes.h"

namespace vad_toolbar {

class TCustomVadToolBarStyler;
class TToolBarAppearance;
class IVadRibbonKeysPage;

// A window a toolbar makes as its own child (the option selector, the compact
// popup): never one of the toolbar's controls.
class IVadToolBarOwnWindow {
 public:
  virtual ~IVadToolBarOwnWindow() = default;
};

// What a ribbon pager tells the toolbars on its pages about its colour tones.
class IVadToolBarTonesPager {
 public:
  virtual ~IVadToolBarTonesPager() = default;
  virtual bool UsesTones() const = 0;
  // The pager's toolbar tone record and caption text colour while it uses tones.
  virtual const TToolBarAppearance* ToneToolBarAppearance() const { return nullptr; }
  virtual TColor ToolBarCaptionTextColor() const { return clNone; }
};

enum TToolBarHostKind : uint8_t { hkDockPanel, hkFloatingWindow, hkRibbonPage, hkCompactWindow, hkMinimizedRibbon };

class IVadToolBarHost {
 public:
  virtual ~IVadToolBarHost() = default;
  virtual TToolBarHostKind ToolBarHostKind() const = 0;
  // A ribbon page inside a pager (which keeps its toolbars' parent styler).
  virtual bool InPager() const { return false; }
  // The styler a toolbar with ParentStyler takes from a ribbon page's pager.
  virtual TCustomVadToolBarStyler* HostToolBarStyler() const { return nullptr; }
  // The pager whose tones a hosted toolbar follows: a ribbon page's own, or
  // that of a compact window's clone.
  virtual IVadToolBarTonesPager* TonesPager() const { return nullptr; }
  // A ribbon page's side of its toolbars' keyboard; `nullptr` elsewhere.
  virtual IVadRibbonKeysPage* RibbonKeysPage() const { return nullptr; }
  // A ribbon page's order of its toolbars: a toolbar's place (-1 when not
  // listed), their number, and moving one, after which the page re-arranges them.
  virtual int IndexOfHostedToolBar(const TVadCustomToolBar* /*toolBar*/) const { return -1; }
  virtual int HostedToolBarCount() const { return 0; }
  virtual void MoveHostedToolBar(int /*curIndex*/, int /*newIndex*/) {}
};

// The dock panel's side of docking: it answers the toolbar's row or -1 when
// it refuses the toolbar.
class IVadToolBarDockSite : public IVadToolBarHost {
 public:
  TToolBarHostKind ToolBarHostKind() const override { return hkDockPanel; }
  virtual int AddToolBar(TVadCustomToolBar* toolBar) = 0;
  virtual void RemoveToolBar(TVadCustomToolBar* toolBar) = 0;
  virtual void UpdateToolBarVisibility(TVadCustomToolBar* /*toolBar*/) {}
  // Fits requested bounds into the panel's rows.
  virtual void AdjustToolBarBounds(TVadCustomToolBar* /*toolBar*/, int& /*left*/, int& /*top*/, int& /*width*/,
                                   int& /*height*/) {}
  virtual TCustomVadToolBarStyler* CurrentToolBarStyler() const { return nullptr; }
  virtual void UpdateRowRects() {}
  virtual void ArrangeRowsIfNeeded() {}
  // Arranges the toolbars of one row again; a row it lacks is left alone.
  virtual void ArrangeRow(int /*row*/) {}
  // Gives a full-size toolbar a row of its own spanning the panel.
  virtual void InsertRowForToolBar(TVadCustomToolBar* /*toolBar*/) {}
  // The panel's kept background, which the toolbar's corners copy; may be `nullptr`.
  virtual TBitmap* GetBackgroundImage() { return nullptr; }
  // A toolbar read with the panel has finished loading (and may have floated away).
  virtual void ToolBarLoaded() {}
  // A site a dragged toolbar may drop into (the dock panel; not every site is
  // one), the side it docks on, and whether it has room for the toolbar.
  virtual bool CatchesDraggedToolBars() const { return false; }
  virtual TDockAlign DockAlign() const { return daTop; }
  virtual bool HasRoomFor(TVadCustomToolBar* /*toolBar*/) const { return true; }
};

}  // namespace vad_toolbar
