/*
 * Supplies the toolbar base's published section, which is left empty.
 */
#include "toolbars/hosts/VadToolBarBase.h"

#include "platform/classes/Published.h"

using vad_toolbar::TVadToolBarBase;

KES_PUBLISHED_CPP(TVadToolBarBase) {}
