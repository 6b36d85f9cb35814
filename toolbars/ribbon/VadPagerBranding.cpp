// The pager's branding picture: kept by the pager, drawn by its active page.
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

TGDIPPicture* TVadToolBarPager::BrandingPicture() {
  if (!FIBrandingPicture) {
    FIBrandingPicture = std::make_unique<TGDIPPicture>();
    FIBrandingPicture->OnChange = [this](TPersistent*) {
      if (TVadPage* Page = ActivePage()) Page->Invalidate();
    };
  }
  return FIBrandingPicture.get();
}

void TVadToolBarPager::SetBrandingPicture(TGDIPPicture* Value) {
  BrandingPicture()->Assign(Value);
  if (TVadPage* Page = ActivePage()) Page->Invalidate();
}

}  // namespace vad_toolbar
