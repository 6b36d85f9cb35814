#pragma once
// One entry of a popup menu panel's tree: a caption, a check mark and an
// optional link to the toolbar control whose visibility it switches.
#include "platform/classes/Lists.h"
#include "platform/vcl/controls/Controls.h"

namespace vad_toolbar {

class TVTBMenuItem {
 public:
  TVTBMenuItem() = default;
  TVTBMenuItem(const TVTBMenuItem&) = delete;
  TVTBMenuItem& operator=(const TVTBMenuItem&) = delete;
  ~TVTBMenuItem();

  // A new child, appended, with this item as its parent.
  TVTBMenuItem* Add();
  // Frees the children.
  void Clear();
  int Count() const { return FItems.Count(); }
  // Bad indexes raise the list's EListError.
  TVTBMenuItem* GetItem(int index) const { return static_cast<TVTBMenuItem*>(FItems.Get(index)); }
  bool HasChildren() const { return Count() > 0; }
  TVTBMenuItem* ParentItem() const { return FParentItem; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  // Visible, Height, Width and Hint are kept for the item's users; the panel does not read them.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  int Height() const { return FHeight; }
  void SetHeight(int value) { FHeight = value; }
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  // The item's rectangle in its panel, set by the arrangement.
  const TRect& BoundRect() const { return FBoundRect; }
  void SetBoundRect(const TRect& value) { FBoundRect = value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { FCaption = value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value) { FChecked = value; }
  // A click shows or hides the linked control.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  TControl* Objects() const { return FObjects; }
  void SetObjects(TControl* value) { FObjects = value; }

 private:
  bool FEnabled = true;
  bool FVisible = true;
  TRect FBoundRect{};
  int FHeight = 0;
  int FWidth = 0;
  String FCaption;
  bool FChecked = false;
  String FHint;
  bool FAutoCheck = false;
  TControl* FObjects = nullptr;
  TList FItems;
  TVTBMenuItem* FParentItem = nullptr;
};

}  // namespace vad_toolbar
