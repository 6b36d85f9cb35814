#pragma once
// Root reads every folder whatever its modes; a person does not. Linux keeps these rights per
// thread, lets no thread change another's, and a thread started keeps what its starter held then,
// so threads that outlive a test (the engine's idle worker, the pooled ones) would keep root's.

namespace e2e {

// For as long as this lives every thread of the process, those running and those started
// meanwhile, reads only what the modes let a person read.
class TWithoutReadRights {
 public:
  TWithoutReadRights();
  ~TWithoutReadRights();
  TWithoutReadRights(const TWithoutReadRights&) = delete;
  TWithoutReadRights& operator=(const TWithoutReadRights&) = delete;
};

}  // namespace e2e
