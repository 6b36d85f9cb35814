#pragma once
// The group-exclusive down state the tile, glow and toolbar buttons share: a
// button going down in its group (GroupIndex not 0) tells its siblings, and
// the one of that group that was down comes up. A down button comes up by
// itself only with AllowAllUp.
#include "platform/vcl/controls/Controls.h"

// Whether the down state may become Value: it changes, and a down button
// comes up only with AllowAllUp.
bool GroupDownChangeAllowed(bool down, bool value, bool allowAllUp);
// Tells Button's siblings that it went down in its group; nothing outside a
// group or without a parent.
void AnnounceGroupDown(TControl& button, int groupIndex);
// The button that sent an announcement Receiver answers: another button of
// Receiver's group; nil for any other.
TControl* GroupPeerOf(const TMessage& message, const TControl& receiver, int groupIndex);
