#pragma once
// The group-exclusive down state the tile, glow and toolbar buttons share: a
// button going down in its group (GroupIndex not 0) tells its siblings, and
// the one of that group that was down comes up. A down button comes up by
// itself only with AllowAllUp.
#include "platform/vcl/controls/Controls.h"

// Whether the down state may become `value`: it changes, and a down button
// comes up only with `allowAllUp`.
bool GroupDownChangeAllowed(bool down, bool value, bool allowAllUp);
// Tells `button`'s siblings that it went down in its group; nothing outside a
// group or without a parent.
void AnnounceGroupDown(TControl& button, int groupIndex);
// The button that sent an announcement `receiver` answers: another button of
// `receiver`'s group; `nullptr` for any other.
TControl* GroupPeerOf(const TMessage& message, const TControl& receiver, int groupIndex);
// A button that came up for a peer of its group leaves its linked action unchecked.
void UncheckLinkedAction(TControl& button);
