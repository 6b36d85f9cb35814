#include "toolbars/VadToolBarStylers.h"

TCustomVadToolBarStyler::TCustomVadToolBarStyler(TComponent* AOwner)
    : TComponent(AOwner), FCaptionAppearance(std::make_unique<TCaptionAppearance>()) {}

TCustomVadToolBarStyler::~TCustomVadToolBarStyler() = default;
