#pragma once
// What a compact toolbar asks of the ribbon around it: the page that fits its
// toolbars, the pager whose compact buttons take the focus, and the popup a
// minimized ribbon shows its page in. The ribbon implements them.
class TGDIPPicture;

namespace vad_toolbar {

class TVadGlowButton;
class TGlowButtonAppearance;

class IVadCompactPager {
 public:
  virtual ~IVadCompactPager() = default;
  // The compact button dropped last, focused when the mouse is over it.
  virtual void SetLastDroppedCompactBtn(TVadGlowButton* button) = 0;
  virtual void FocusCompactButtonUnderMouse() = 0;
  // The pager's colour tones for a compact button, `nullptr` when it has none.
  virtual TGlowButtonAppearance* PagerGlowButtonAppearance() const { return nullptr; }
  virtual bool UsesPagerTones() const { return false; }
  virtual bool TabRoundEdges() const { return false; }
  virtual TGDIPPicture* PagerOptionPicture() const { return nullptr; }
  virtual TGDIPPicture* PagerOptionDisabledPicture() const { return nullptr; }
};

// The popup a minimized ribbon drops its page in.
class IVadCompactRibbonPopup {
 public:
  virtual ~IVadCompactRibbonPopup() = default;
  virtual bool HideOnDeActivate() const = 0;
  virtual void SetHideOnDeActivate(bool value) = 0;
  // Its own hide test: close query, FHideOnDeActivate and the pager's block.
  virtual bool CanHideOnDeactivate() = 0;
};

// A ribbon page (or a minimized ribbon's popup) holding toolbars.
class IVadCompactPage {
 public:
  virtual ~IVadCompactPage() = default;
  // Fits every toolbar of the page again after one was switched by hand.
  virtual void UpdateAllToolBars() = 0;
  // `nullptr` when the page is not in a pager.
  virtual IVadCompactPager* CompactPager() const = 0;
  // `nullptr` unless the page lies in a minimized ribbon's popup.
  virtual IVadCompactRibbonPopup* RibbonPopup() const { return nullptr; }
};

}  // namespace vad_toolbar
