/*
 * Keeps a row of text panels, or one simple text in their place, and paints them as a strip. The
 * bar creates and owns the collection that holds the panels. A panel's setter reports its change
 * to the collection, whose Update invalidates the bar, so setters never draw. Paint then fills the
 * background, draws the panels or the simple text, and puts the size grip on top.
 */
#pragma once
// The plain status bar with its panels.
#include <memory>

#include "platform/vcl/comctrls/ComCtrlsBase.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

class TStatusPanel : public TCollectionItem {
  KES_CLASS(TStatusPanel, TCollectionItem)

 public:
  explicit TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}
  const String& Text() const { return FText; }
  void SetText(const String& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

 private:
  String FText;
  // In pixels; the last panel's own width is not used, as PanelRect stretches it to the right
  // edge.
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TStatusBar;

class TStatusPanels : public TControlCollection<TStatusPanel, TStatusBar> {
  KES_CLASS(TStatusPanels, TCollection)

 public:
  using TControlCollection::TControlCollection;

 protected:
  void Update(TCollectionItem* item) override;
};

// A strip at the bottom of the window with panels of text, or one simple text.
class TStatusBar : public TCustomControl {
  KES_CLASS(TStatusBar, TCustomControl)

 public:
  explicit TStatusBar(TComponent* owner);
  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* value) { FPanels->Assign(*value); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  // The panel's rectangle in the client area.
  TRect PanelRect(int index) const;

 protected:
  void Paint() override;

 private:
  void PaintPanels(TCanvas& canvas);

  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
};
