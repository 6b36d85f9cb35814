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

  bool Enabled = true;
  bool Visible = true;
  // The item's rectangle in its panel, set by the arrangement.
  TRect FBoundRect{};
  int Height = 0;
  int Width = 0;
  String Caption;
  bool Checked = false;
  String Hint;
  // A click shows or hides the linked control.
  bool AutoCheck = false;
  TControl* Objects = nullptr;

 private:
  TList FItems;
  TVTBMenuItem* FParentItem = nullptr;
};

}  // namespace vad_toolbar
