#pragma once
// The handles the engine hands out: open disk sessions, directory listings,
// capability sets and CD-Text. One counter serves every kind, so a handle of
// one kind is never taken for another, and no handle is given out twice.
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "qelvaron/Audio.h"
#include "qelvaron/Capabilities.h"
#include "qelvaron/Sessions.h"

namespace qel {

struct DirectoryListing {
  std::vector<EntryInfo> Entries;
};

using SessionHandle = std::unique_ptr<SessionReader>;
using CapabilitySet = std::bitset<kCapabilityCount>;
using CdTextSet = std::vector<CdTextFields>;

class HandleTable {
 public:
  template <typename Kind>
  int32_t Add(Kind value) {
    int32_t handle = next_++;
    Items<Kind>().emplace(handle, std::move(value));
    return handle;
  }

  // Null when the handle is not one of this kind, or was closed.
  template <typename Kind>
  Kind* Find(int32_t handle) {
    auto found = Items<Kind>().find(handle);
    return found == Items<Kind>().end() ? nullptr : &found->second;
  }

  template <typename Kind>
  bool Remove(int32_t handle) {
    return Items<Kind>().erase(handle) == 1;
  }

 private:
  template <typename Kind>
  std::map<int32_t, Kind>& Items() {
    return std::get<std::map<int32_t, Kind>>(items_);
  }

  int32_t next_ = 1;
  std::tuple<std::map<int32_t, SessionHandle>, std::map<int32_t, DirectoryListing>, std::map<int32_t, CapabilitySet>,
             std::map<int32_t, CdTextSet>>
      items_;
};

}  // namespace qel
