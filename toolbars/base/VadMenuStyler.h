#pragma once
// The part of the menu styler that the toolbar styler holds: a component with
// its root-item look. The owner-drawn menus build the rest of it on this.
#include <memory>

#include "platform/classes/Component.h"
#include "platform/vcl/graphics/GraphicsTools.h"

namespace vad_toolbar {

class TRootItem : public TPersistent {
  KES_CLASS(TRootItem, TPersistent)

 public:
  TRootItem();
  void Assign(const TPersistent& Source) override;
  TFont* Font() const { return FFont.get(); }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value) { FUseSystemFont = Value; }
  // With UseSystemFont, copies the screen's menu font into Font.
  void UpdateFont();

 private:
  std::unique_ptr<TFont> FFont;
  bool FUseSystemFont = true;
};

class TCustomVadMenuStyler : public TComponent {
  KES_CLASS(TCustomVadMenuStyler, TComponent)

 public:
  explicit TCustomVadMenuStyler(TComponent* AOwner);
  ~TCustomVadMenuStyler() override;
  void Assign(const TPersistent& Source) override;
  TRootItem* RootItem() const { return FRootItem.get(); }

 private:
  std::unique_ptr<TRootItem> FRootItem;
};

class TVadMenuStyler : public TCustomVadMenuStyler {
  KES_CLASS(TVadMenuStyler, TCustomVadMenuStyler)

 public:
  using TCustomVadMenuStyler::TCustomVadMenuStyler;
};

}  // namespace vad_toolbar
