#pragma once
// Temporaries that writers killed before they were done left beside their targets, removed by
// the next writer of the same name. A temporary is told a living writer's by the lock its writer
// holds, never by the id in its name (another process may have that id since), and told one the
// engine made by a mark in the file: a person's file merely named alike is kept.
#include <functional>
#include <string>

namespace qel {

// Takes the lock that tells a temporary's writer alive, then marks the file as a temporary: in
// this order, so that no cleanup ever finds it marked and unlocked while its writer lives. False,
// errno telling why, when the lock is not taken or the file system keeps marks but cannot give
// this file one.
bool ClaimTemporary(int descriptor);

// Removes the leftovers named "<prefix><digits>-XXXXXX" in the folder: this user's regular files
// marked as temporaries that no writer holds locked. The folder is listed again only when
// something this process did not do may have changed it: its identity, size or times differ from
// what the last look or this process's own change left, or, on a file system keeping whole
// seconds, that look lies too close to the folder's last change to tell a later one in the same
// second. A temporary its writer still held is looked at again at every later call for the
// prefix, so it goes once its writer is gone.
void RemoveLeftovers(const std::string& folder, const std::string& prefix);

// Runs `change`, a change of this process's own to the folder (a temporary made, renamed or
// removed there): no reason to list the folder again, unless another program changed it since it
// was last looked at.
void OwnChange(const std::string& folder, const std::function<void()>& change);

}  // namespace qel
