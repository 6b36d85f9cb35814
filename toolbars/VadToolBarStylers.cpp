/*
 * Creates each styler together with the caption appearance it owns, and registers both classes
 * without listing any published properties.
 */
#include "toolbars/VadToolBarStylers.h"

#include "platform/classes/Published.h"

TCustomVadToolBarStyler::TCustomVadToolBarStyler(TComponent* AOwner)
    : TComponent(AOwner), FCaptionAppearance(std::make_unique<TCaptionAppearance>()) {}

TCustomVadToolBarStyler::~TCustomVadToolBarStyler() = default;

KES_PUBLISHED_CPP(TCaptionAppearance) {}

KES_PUBLISHED_CPP(TCustomVadToolBarStyler) {}
