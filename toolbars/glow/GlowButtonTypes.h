/*
 * Defines the glow button's enumerations as one-byte types and, for those listed at the end, their
 * names as text. The enumerators are unscoped and share the namespace, so their prefixes alone do
 * not tell the types apart.
 */
#pragma once
// The glow button's enumerations.
#include <cstdint>

#include "platform/classes/TypInfo.h"

namespace vad_toolbar {

enum TButtonLayout : uint8_t {
  blGlyphLeft,
  blGlyphTop,
  blGlyphRight,
  blGlyphBottom,
  // The adjusted values do not follow the order of the plain ones, so adding 4 is no conversion:
  // blGlyphTop is 1, but 5 is blGlyphRightAdjusted.
  blGlyphLeftAdjusted,
  blGlyphRightAdjusted,
  blGlyphTopAdjusted,
  blGlyphBottomAdjusted
};
enum TDropDownPosition : uint8_t { dpRight, dpBottom };
enum TDropDownDirection : uint8_t { ddDown, ddRight };
enum TButtonPosition : uint8_t { bpStandalone, bpLeft, bpMiddle, bpRight };
// The bs prefix also serves TButtonSizeState, so a new name must be free in both.
enum TVadButtonStyle : uint8_t { bsButton, bsCheck };
enum TGlowButtonVisualState : uint8_t { gbsUp, gbsDisabled, gbsDown, gbsDropDown, gbsExclusive };
enum TGlowState : uint8_t { gsHover, gsPush, gsNone };
enum TFocusType : uint8_t { ftBorder, ftHot, ftHotBorder, ftNone };
// Keep these ascending by size: SetMinButtonSizeState compares them with <.
enum TButtonSizeState : uint8_t { bsGlyph, bsLabel, bsLarge };
enum TImageListType : uint8_t { ipActionList, ipOwnLists };
enum TGlowButtonState : uint8_t { gsNormal, gsHot, gsDown };
enum TShortCutHintPos : uint8_t {
  shpLeft,
  shpTop,
  shpRight,
  shpBottom,
  shpCenter,
  shpAuto,
  shpTopLeft,
  shpTopRight,
  shpAboveTop,
  shpAboveTopLeft,
  shpAboveTopRight,
  shpBottomLeft,
  shpBottomRight,
  shpBelowBottom,
  shpBelowBottomLeft,
  shpBelowBottomRight,
  shpBelowBottomCenter
};

}  // namespace vad_toolbar

// The names repeat the enumerators in declaration order, so a value inserted above needs its name
// at the same place here.
KES_ENUM(vad_toolbar::TButtonLayout, u"blGlyphLeft", u"blGlyphTop", u"blGlyphRight", u"blGlyphBottom",
         u"blGlyphLeftAdjusted", u"blGlyphRightAdjusted", u"blGlyphTopAdjusted", u"blGlyphBottomAdjusted")
KES_ENUM(vad_toolbar::TDropDownPosition, u"dpRight", u"dpBottom")
KES_ENUM(vad_toolbar::TDropDownDirection, u"ddDown", u"ddRight")
KES_ENUM(vad_toolbar::TButtonPosition, u"bpStandalone", u"bpLeft", u"bpMiddle", u"bpRight")
KES_ENUM(vad_toolbar::TVadButtonStyle, u"bsButton", u"bsCheck")
KES_ENUM(vad_toolbar::TFocusType, u"ftBorder", u"ftHot", u"ftHotBorder", u"ftNone")
KES_ENUM(vad_toolbar::TButtonSizeState, u"bsGlyph", u"bsLabel", u"bsLarge")
KES_ENUM(vad_toolbar::TImageListType, u"ipActionList", u"ipOwnLists")
KES_ENUM(vad_toolbar::TShortCutHintPos, u"shpLeft", u"shpTop", u"shpRight", u"shpBottom", u"shpCenter", u"shpAuto",
         u"shpTopLeft", u"shpTopRight", u"shpAboveTop", u"shpAboveTopLeft", u"shpAboveTopRight", u"shpBottomLeft",
         u"shpBottomRight", u"shpBelowBottom", u"shpBelowBottomLeft", u"shpBelowBottomRight", u"shpBelowBottomCenter")
