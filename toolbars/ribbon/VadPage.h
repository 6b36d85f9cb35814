#pragma once
// One page of the ribbon: its tab's caption, image and measures, which the
// pager lays out and paints, and the area under the tab row.
#include "platform/vcl/controls/Controls.h"
#include "toolbars/base/VadToolBar.h"

namespace vad_toolbar {

class TVadPage : public TCustomControl {
  KES_CLASS(TVadPage, TCustomControl)

 public:
  explicit TVadPage(TComponent* AOwner);
  ~TVadPage() override;

  TVadToolBarPager* VadToolBarPager() const { return FVadToolBarPager; }
  // Leaves the old pager and joins the new one as its page.
  void SetVadToolBarPager(TVadToolBarPager* Value);
  // What the pager's page list sets and clears.
  void SetPagerReference(TVadToolBarPager* Value) { FVadToolBarPager = Value; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  const String& TabHint() const { return FTabHint; }
  void SetTabHint(const String& Value) { FTabHint = Value; }
  int PageIndex() const;
  void SetPageIndex(int Value);

  // The tab's measures, written by the pager's tab layout.
  int TabLeft() const { return FTabLeft; }
  void SetTabLeft(int Value) { FTabLeft = Value; }
  int TabClientWidth() const { return FTabClientWidth; }
  void SetTabClientWidth(int Value) { FTabClientWidth = Value; }
  int TabRealClientWidth() const { return FTabRealClientWidth; }
  void SetTabRealClientWidth(int Value) { FTabRealClientWidth = Value; }
  int GetTabWidth() const;
  bool IsInTabGroup() const;
  // Closes the compact popups of the page's toolbars.
  void HideCompactWindows() {}
  // Hands the page to the pager it is dropped on (or the pager of the page it is dropped on).
  void SetParent(TWinControl* Value) override;

 protected:
  void ReadState(TReader& Reader) override;

 private:
  void TabChanged(bool Remeasure);

  TVadToolBarPager* FVadToolBarPager = nullptr;
  String FCaption;
  String FWideCaption;
  String FTabHint;
  bool FTabVisible = true;
  bool FTabEnabled = true;
  bool FUpdatingParent = false;
  int FImageIndex = -1;
  int FTabLeft = 0;
  int FTabClientWidth = 0;
  int FTabRealClientWidth = 0;
};

// Registers the page and pager classes with the component stream.
void RegisterRibbonClasses();

}  // namespace vad_toolbar
