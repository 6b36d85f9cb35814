#pragma once
// The tree view, which keeps its nodes itself and shows them through its widget.
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/comctrls/ComCtrlsBase.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/StdCtrlsWidget.h"
#include "platform/rtl/Guard.h"

class TTreeView;
class TTreeNodes;

class TTreeNode;
// CustomSort's comparison: negative, zero or positive, as for sorting.
using TTVCompare = std::function<int(TTreeNode* node1, TTreeNode* node2, intptr_t data)>;
using TNodeCompare = std::function<int(TTreeNode*, TTreeNode*)>;

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent);
  ~TTreeNode();
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes* Owner() const { return FOwner; }
  TTreeView* TreeView() const;
  TTreeNode* Parent() const { return FParent; }
  const String& Text() const { return FText; }
  void SetText(const String& value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int value);
  // The image list's overlay image drawn over the node's image; -1 for none.
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int value);
  // Shows the expand button before the children are there (lazy filling).
  bool HasChildren() const { return FHasChildren || !FChildren.empty(); }
  void SetHasChildren(bool value);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value);
  // OnExpanding may refuse; recurse expands the whole subtree.
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool value);
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in tree order (children first), nullptr after the last.
  TTreeNode* GetNext() const;
  int Index() const;
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  int AbsoluteIndex() const;
  bool IsVisible() const;
  void MakeVisible();
  bool EditText();
  void Delete();
  void DeleteChildren();
  bool AlphaSort(bool recurse = false);
  bool CustomSort(const TTVCompare& compare, intptr_t data, bool recurse = false);
  // Cleared when the node is destroyed, so TGuard<TTreeNode>(node) reads nullptr.
  const TGuardToken& GuardToken() const { return FGuardToken; }

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  void Changed();
  std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;
  void EachChild(const TGuard<TTreeNode>& self, const std::function<void(TTreeNode&)>& action);

  TTreeNodes* FOwner;
  TGuardToken FGuardToken;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  String FText;
  void* FData = nullptr;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  int FOverlayIndex = -1;
  bool FHasChildren = false;
  bool FExpanded = false;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* owner) : FOwner(owner) {}
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TTreeView* Owner() const { return FOwner; }
  // Every node, in tree order.
  int Count() const;
  TTreeNode* Item(int absoluteIndex) const;
  TTreeNode* operator[](int index) const { return Item(index); }
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  int RootCount() const { return static_cast<int>(FRoots.size()); }
  // A new last sibling of sibling (a root when sibling is nullptr).
  TTreeNode* Add(TTreeNode* sibling, const String& text);
  TTreeNode* AddObject(TTreeNode* sibling, const String& text, void* data);
  TTreeNode* AddChild(TTreeNode* parent, const String& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const String& text, void* data);
  // A new node just before sibling.
  TTreeNode* Insert(TTreeNode* sibling, const String& text);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

 private:
  friend class TTreeNode;
  friend class TTreeView;
  TTreeNode* InsertAt(TTreeNode* parent, size_t position, const String& text, void* data);
  void Changed();

  TTreeView* FOwner;
  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  int FUpdateCount = 0;
  // Counts the nodes added and deleted, so a walk that ran handlers sees whether they did.
  unsigned FChanges = 0;
};

using TTVChangedEvent = std::function<void(TPersistent* sender, TTreeNode* node)>;
using TTVChangingEvent = std::function<void(TPersistent* sender, TTreeNode* node, bool& allowChange)>;
using TTVExpandingEvent = std::function<void(TPersistent* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = std::function<void(TPersistent* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVExpandedEvent = std::function<void(TPersistent* sender, TTreeNode* node)>;
using TTVEditingEvent = std::function<void(TPersistent* sender, TTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = std::function<void(TPersistent* sender, TTreeNode* node, String& s)>;
using TTVCompareEvent =
    std::function<void(TPersistent* sender, TTreeNode* node1, TTreeNode* node2, int data, int& compare)>;

// Nodes in a tree with expand buttons. A node with HasChildren and no
// children is filled when it first expands (OnExpanding).
class TTreeView : public TWidgetControl {
  KES_CLASS(TTreeView, TWidgetControl)

 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);
  // Pixels a level is moved right by.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value) { FShowLines = value; }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool value) { FRightClickSelect = value; }
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool value) { FAutoExpand = value; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType value);
  // The first node shown at the top, and scrolling to one.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* value);
  TTreeNode* GetNodeAt(int x, int y) const;
  void FullExpand();
  void FullCollapse();
  bool AlphaSort(bool recurse = true);
  bool CustomSort(const TTVCompare& compare, intptr_t data, bool recurse = true);
  bool IsEditing() const;

  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVCompareEvent OnCompare;

 protected:
  TUnfocusedSelection UnfocusedSelection() const override;
  // Whether node may expand, and the selection move to node; by default
  // OnExpanding and OnChanging decide. False also once a handler freed the node or the tree.
  virtual bool CanExpand(TTreeNode* node);
  virtual bool CanChange(TTreeNode* node);
  // The user ended a label edit with text; by default OnEdited, then the node takes the text.
  virtual void Edit(TTreeNode& node, const String& text);
  // A node is about to go, after its children (also when the nodes are cleared).
  virtual void Delete(TTreeNode*) {}
  // Lists and trees in dmAutomatic drag their items: a press selects as usual and a drag
  // starts once the mouse moves on over the threshold with the button held.
  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void BuildWidget() override;
  void UpdateWidget() override;
  void Notification(TComponent* component, TOperation operation) override;
  void WMGetDlgCode(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class TTreeViewBridge;
  void NodeChanged(TTreeNode& node);
  void NodeInserted(TTreeNode& node);
  void NodeDeleting(TTreeNode& node);
  void TellDeleting(TTreeNode& node);
  void ShowExpansion(TTreeNode& node);
  void StructureChanged();
  void ChildrenReordered(TTreeNode& node);
  TNodeCompare NodeComparison(const TTVCompare& compare, intptr_t data);
  bool SortNodes(std::vector<std::unique_ptr<TTreeNode>>& nodes, const TNodeCompare& compare, bool recurse);
  void EachRoot(const std::function<void(TTreeNode&)>& action);
  bool ExpandByKey(const TMessage& message);
  // From the widget.
  void UserExpanded(TTreeNode& node, bool expanded);
  void UserSelected(TTreeNode* node);
  bool AllowedChange(TTreeNode* node);
  void ShowSelected();
  void Select(TTreeNode* node, bool show);
  void UserEdited(TTreeNode& node, const String& text);

  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TCustomImageList* FImages = nullptr;
  // The list the window draws with, as the image list message gave it.
  TCustomImageList* FWindowImages = nullptr;
  bool FReadOnly = false;
  bool FShowRoot = true;
  int FIndent = 19;
  bool FShowLines = true;
  bool FShowButtons = true;
  bool FHideSelection = true;
  bool FRightClickSelect = false;
  bool FAutoExpand = false;
  TSortType FSortType = stNone;
  TItemDragStart FDragStart;
};
