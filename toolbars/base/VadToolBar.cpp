/*
 * Registers the toolbar form class, with no published properties listed.
 */
#include "toolbars/base/VadToolBar.h"

#include "platform/classes/Published.h"

using vad_toolbar::TVadToolBarForm;

KES_PUBLISHED_CPP(TVadToolBarForm) {}
