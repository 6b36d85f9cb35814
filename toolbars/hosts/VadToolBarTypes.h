/*
 * Defines the one-byte enumerations and the callback types for docking, floating and option
 * events, with the enumerators' names as text at the end. A TCanFloatEvent handler answers through
 * its allow reference, as the callbacks return nothing.
 */
#pragma once
// The toolbar's enumerations and event types, shared by the toolbar, its
// controls and the dock panel.
#include <cstdint>
#include <functional>

#include "platform/classes/Component.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/vcl/graphics/Types.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

enum TToolBarState : uint8_t { tsDocked, tsFloating, tsFixed };
enum TDockAlign : uint8_t { daLeft, daTop, daRight, daBottom };
using TDockableTo = Set<TDockAlign>;
enum TCaptionPosition : uint8_t { cpTop, cpBottom };
enum TDockMode : uint8_t { dmAll, dmAllParentDockPanels, dmParentDockPanelOnly };
enum TVadSeparatorStyle : uint8_t { ssOffice2003, ssBlank };

// daTop and daBottom lay controls out left to right.
inline bool IsHorizontal(TDockAlign position) { return position == daTop || position == daBottom; }

// Declared only, so that headers such as VadToolBarHost.h can take pointers to the toolbar without
// including its class.
class TVadCustomToolBar;
using TOptionEvent = std::function<void(TPersistent* sender, TPoint clientPoint, TPoint screenPoint)>;
using TDockedEvent = std::function<void(TPersistent* sender, TComponent* vadDockPanel)>;
using TCanFloatEvent = std::function<void(TPersistent* sender, bool& allow)>;

}  // namespace vad_toolbar

// Each list follows its enumeration's order, so both must be changed together: daRight is 2 and
// stands third.
KES_ENUM(vad_toolbar::TToolBarState, u"tsDocked", u"tsFloating", u"tsFixed")
KES_ENUM(vad_toolbar::TDockAlign, u"daLeft", u"daTop", u"daRight", u"daBottom")
KES_ENUM(vad_toolbar::TCaptionPosition, u"cpTop", u"cpBottom")
KES_ENUM(vad_toolbar::TDockMode, u"dmAll", u"dmAllParentDockPanels", u"dmParentDockPanelOnly")
KES_ENUM(vad_toolbar::TVadSeparatorStyle, u"ssOffice2003", u"ssBlank")
