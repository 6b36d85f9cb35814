#pragma once
// What the common controls share: the image-list messages of their windows,
// the drag start and sorting of list and tree items and collections owned by a
// control.
#include "platform/classes/Collection.h"
#include "platform/vcl/controls/Controls.h"

// Image lists and redrawing asked of the list view, tree view and extended
// combo box windows; lParam carries the image list.
constexpr UINT LVM_SETIMAGELIST = 0x1003;
constexpr UINT LVM_REDRAWITEMS = 0x1015;
constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
constexpr UINT TVM_SETIMAGELIST = 0x1109;
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr UINT CBEM_SETIMAGELIST = 0x0402;

// Where a press on an item of a list or tree in dmAutomatic may start a drag.
struct TItemDragStart {
  bool Pressed = false;
  TPoint Point;
  // The press of message, passed on without the control's immediate drag; false for others.
  bool TakePress(TControl& control, TMessage& message);
  // Whether a move with shift (client point x, y) goes past the threshold.
  bool MovedFar(TShiftState shift, int x, int y) const;
};

// How a list or tree view keeps its items sorted.
enum TSortType : uint8_t { stNone, stData, stText, stBoth };
KES_ENUM(TSortType, u"stNone", u"stData", u"stText", u"stBoth")

// A collection of one item class inside a control, which hears of its changes
// through Update.
template <class TItem, class TOwnerControl>
class TControlCollection : public TCollection {
 public:
  explicit TControlCollection(TOwnerControl* control) : TCollection(control, ItemClassOf<TItem>()), FControl(control) {}
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Items(int index) const { return static_cast<TItem*>(TCollection::Items(index)); }

 protected:
  TOwnerControl* FControl;
};
