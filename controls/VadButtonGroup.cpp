/*
 * Coordinates group buttons by message instead of a shared list: the button going down broadcasts
 * itself through its parent, and receivers use the peer test to recognise it.
 */
#include "controls/VadButtonGroup.h"

#include "platform/vcl/controls/ActnList.h"
#include "platform/win/Messages.h"

// With down true, value false and allowAllUp false the result is false.
bool GroupDownChangeAllowed(bool down, bool value, bool allowAllUp) { return value != down && (!down || allowAllUp); }

void AnnounceGroupDown(TControl& button, int groupIndex) {
  if (groupIndex == 0 || !button.Parent()) return;
  TMessage message{CM_BUTTONPRESSED, WPARAM(groupIndex), reinterpret_cast<LPARAM>(&button), 0};
  button.Parent()->Broadcast(message);
}

TControl* GroupPeerOf(const TMessage& message, const TControl& receiver, int groupIndex) {
  auto* sender = reinterpret_cast<TControl*>(message.LParam);
  // The parent's broadcast reaches the sender too, which must not answer itself.
  if (int(message.WParam) != groupIndex || sender == &receiver) return nullptr;
  return sender;
}

void UncheckLinkedAction(TControl& button) {
  if (auto* action = dynamic_cast<TCustomAction*>(button.Action())) action->SetChecked(false);
}
