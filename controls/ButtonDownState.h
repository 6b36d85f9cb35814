#pragma once
// The down-state update the tile, glow and toolbar buttons share. Each family
// keeps its own drawn-state type and redraw; what a family does before the
// update (recording a down state read while loading, refusing a plain button
// outside a group) stays in its own setter, as the families differ there.
#include <cstdint>

#include "controls/VadButtonGroup.h"

// How a button redraws after its down state changed.
enum TDownRedraw : uint8_t { drInvalidate, drRepaint };

// How one button takes a down state: check style takes any value; otherwise
// the button's group decides.
struct TDownRule {
  bool check;
  bool allowAllUp;
  int groupIndex;
  TDownRedraw redraw;
};

// A family's drawn states for up, down as a check, and down in a group.
template <typename TState>
struct TDownStates {
  TState up;
  TState down;
  TState exclusive;
};

// Sets down and state for value: a check button redraws; a grouped button
// takes only a change its group allows, tells its group when it goes down and
// redraws when it comes up.
template <typename TState>
void UpdateButtonDown(TControl& button, bool value, const TDownRule& rule, bool& down, TState& state,
                      const TDownStates<TState>& states) {
  const auto redraw = [&] { rule.redraw == drRepaint ? button.Repaint() : button.Invalidate(); };
  if (rule.check) {
    down = value;
    state = value ? states.down : states.up;
    return redraw();
  }
  if (!GroupDownChangeAllowed(down, value, rule.allowAllUp)) return;
  down = value;
  if (!value) {
    state = states.up;
    return redraw();
  }
  if (state == states.up) button.Invalidate();
  state = states.exclusive;
  AnnounceGroupDown(button, rule.groupIndex);
}

// A grouped button hearing that a peer of its group went down (GroupPeerOf):
// while both are down it comes up, its linked action unchecked, and redraws.
template <typename TState>
void ComeUpForGroupPeer(TControl& button, bool peerDown, bool& down, TState& state, TState up) {
  if (!peerDown || !down) return;
  down = false;
  state = up;
  UncheckLinkedAction(button);
  button.Invalidate();
}
