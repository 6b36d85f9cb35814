/*
 * Implements the glow button's property setters, mostly through four macros that differ in what
 * follows the store: a repaint on change, a repaint each time, nothing, or a new measurement. Each
 * macro pastes its name into both setter and field, so Spacing yields SetSpacing writing FSpacing,
 * and the type given must match the field's. The handwritten setters after them add a condition or
 * a follow-up, such as telling the group or moving the size state within new limits.
 */
#include "toolbars/glow/GlowButton.h"

namespace vad_toolbar {

namespace {

// The field already holds the new value when the caller acts on true, so repainting or measuring
// sees it. An equal value stores nothing and ends the chain there.
template <class T>
bool Changed(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// Invalidate when the value changes.
#define KES_GLOW_INVALIDATE(Type, Name)              \
  void TVadCustomGlowButton::Set##Name(Type value) { \
    if (Changed(F##Name, value)) Invalidate();       \
  }
KES_GLOW_INVALIDATE(int, Spacing)
KES_GLOW_INVALIDATE(bool, WordWrap)
KES_GLOW_INVALIDATE(bool, Rounded)
KES_GLOW_INVALIDATE(TAntiAlias, AntiAlias)
KES_GLOW_INVALIDATE(StringTrimming, Trimming)
KES_GLOW_INVALIDATE(bool, Transparent)
KES_GLOW_INVALIDATE(TDropDownDirection, DropDownDirection)
KES_GLOW_INVALIDATE(bool, AlwaysShowAccel)
KES_GLOW_INVALIDATE(bool, OverlappedText)
KES_GLOW_INVALIDATE(bool, KeepDown)
KES_GLOW_INVALIDATE(bool, InternalIsOnGlassQAT)
KES_GLOW_INVALIDATE(TFocusType, FocusType)
KES_GLOW_INVALIDATE(bool, DropDownSplit)
#undef KES_GLOW_INVALIDATE

// Store and invalidate always.
#define KES_GLOW_ALWAYS(Type, Name)                  \
  void TVadCustomGlowButton::Set##Name(Type value) { \
    F##Name = value;                                 \
    Invalidate();                                    \
  }
KES_GLOW_ALWAYS(TButtonLayout, Layout)
KES_GLOW_ALWAYS(TBorderStyle, BorderStyle)
KES_GLOW_ALWAYS(TButtonPosition, Position)
KES_GLOW_ALWAYS(bool, ShowDisabled)
KES_GLOW_ALWAYS(bool, StaticButton)
#undef KES_GLOW_ALWAYS

// Only store.
#define KES_GLOW_STORE(Type, Name) \
  void TVadCustomGlowButton::Set##Name(Type value) { F##Name = value; }
KES_GLOW_STORE(bool, Default)
KES_GLOW_STORE(TVadButtonStyle, Style)
KES_GLOW_STORE(bool, Cancel)
KES_GLOW_STORE(TModalResult, ModalResult)
KES_GLOW_STORE(int, InitRepeatPause)
KES_GLOW_STORE(int, RepeatPause)
KES_GLOW_STORE(bool, RepeatClick)
KES_GLOW_STORE(String, ShortCutHint)
KES_GLOW_STORE(TShortCutHintPos, ShortCutHintPos)
#undef KES_GLOW_STORE

// Re-measure when changed.
#define KES_GLOW_MEASURE(Type, Name)                 \
  void TVadCustomGlowButton::Set##Name(Type value) { \
    if (Changed(F##Name, value)) AdjustAutoSize();   \
  }
KES_GLOW_MEASURE(int, MarginVert)
KES_GLOW_MEASURE(int, MarginHorz)
KES_GLOW_MEASURE(bool, AutoSize)
KES_GLOW_MEASURE(TImageListType, ImageListType)
#undef KES_GLOW_MEASURE

void TVadCustomGlowButton::SetShowCaption(bool value) {
  // Stored without a comparison, so each call measures again; the repaint depends on what
  // AdjustAutoSize returns.
  FShowCaption = value;
  if (AdjustAutoSize()) Invalidate();
}

void TVadCustomGlowButton::SetWideCaption(String value) {
  if (!Changed(FWideCaption, value)) return;
  AdjustAutoSize();
}

void TVadCustomGlowButton::SetGroupIndex(int value) {
  // TellGroup runs after the store and only on a real change, so repeating the same index causes
  // no group traffic.
  if (Changed(FGroupIndex, value)) TellGroup();
}

void TVadCustomGlowButton::SetAllowAllUp(bool value) {
  if (Changed(FAllowAllUp, value)) TellGroup();
}

void TVadCustomGlowButton::SetDropDownButton(bool value) {
  if (Changed(FDropDownButton, value)) Invalidate();
}

void TVadCustomGlowButton::SetDropDownPosition(TDropDownPosition value) {
  // Changed must stand first: with the operands swapped, a position set while FDropDownButton is
  // false would be lost instead of stored without a repaint.
  if (Changed(FDropDownPosition, value) && FDropDownButton) Invalidate();
}

void TVadCustomGlowButton::SetDropDownMenu(TPopupMenu* value) {
  // The old menu's notification is withdrawn while the field still names it, and the new one's is
  // requested after the store. Null on either side skips its half.
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = value;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

void TVadCustomGlowButton::SetMaxButtonSizeState(TButtonSizeState value) {
  if (!Changed(FMaxButtonSizeState, value)) return;
  // A new maximum becomes the current size at once, whether it is larger or smaller than the size
  // in force.
  SetButtonSizeState(value);
}

void TVadCustomGlowButton::SetMinButtonSizeState(TButtonSizeState value) {
  FMinButtonSizeState = value;
  // The enumerators ascend by size, so < compares sizes: a minimum of bsLabel lifts a bsGlyph
  // button to bsLabel and leaves a bsLarge one alone.
  if (FButtonSizeState < value) SetButtonSizeState(value);
}

}  // namespace vad_toolbar
