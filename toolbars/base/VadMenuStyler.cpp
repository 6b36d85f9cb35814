/*
 * Builds the menu styler around the root item it owns and copies settings between stylers.
 * Assigning a styler passes on to its root item, and a source of another class goes to the
 * inherited Assign.
 */
#include "toolbars/base/VadMenuStyler.h"

#include "platform/classes/Published.h"
#include "platform/vcl/forms/Application.h"

namespace vad_toolbar {

TRootItem::TRootItem() : FFont(std::make_unique<TFont>()) { UpdateFont(); }

void TRootItem::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TRootItem*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  FFont->Assign(*source->FFont);
  FUseSystemFont = source->FUseSystemFont;
}

// SetUseSystemFont only stores the flag, so switching it on leaves the old font until this runs.
// Without a Screen the font also stays as it is.
void TRootItem::UpdateFont() {
  if (FUseSystemFont && Screen) FFont->Assign(*Screen->MenuFont());
}

TCustomVadMenuStyler::TCustomVadMenuStyler(TComponent* AOwner)
    : TComponent(AOwner), FRootItem(std::make_unique<TRootItem>()) {}

TCustomVadMenuStyler::~TCustomVadMenuStyler() = default;

void TCustomVadMenuStyler::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TCustomVadMenuStyler*>(&Source);
  if (!source) {
    TComponent::Assign(Source);
    return;
  }
  FRootItem->Assign(*source->FRootItem);
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TRootItem) {
  using C = TRootItem;
  b.Property(u"UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont).Default(true);
}

KES_PUBLISHED_CPP(TCustomVadMenuStyler) {}

KES_PUBLISHED_CPP(TVadMenuStyler) {}
