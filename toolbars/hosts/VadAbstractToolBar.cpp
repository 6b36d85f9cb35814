/*
 * Supplies the abstract toolbar's published section, which has no entries.
 */
#include "toolbars/hosts/VadAbstractToolBar.h"

#include "platform/classes/Published.h"

using vad_toolbar::TVadAbstractToolBar;

KES_PUBLISHED_CPP(TVadAbstractToolBar) {}
