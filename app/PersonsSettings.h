#pragma once
// The engine settings a job sets for its own kind (a Blu-ray disc's UDF and write method, a
// DVD-Video disc's UDF, a BIN image's raw layout, an audio CD's write method and Joliet names)
// are kept as the person had them before the job's first change and put back when its window
// goes, however the job ended, or when its project is left: the next job starts from what the
// person chose.
#include <functional>
#include <optional>

#include "engine/DiscBurnerSDKEnums.h"

class TDiscBurnerSDK;

class TPersonsSettings {
 public:
  // The one way a job sets the engine for its kind: what set may change is kept first.
  void SetForJob(TDiscBurnerSDK& burner, const std::function<void()>& set);
  // The person's settings again; nothing when the job set none.
  void PutBack(TDiscBurnerSDK& burner);

 private:
  struct TKept {
    TWriteMethod WriteMethod;
    TUDFVersion UdfVersion;
    TUDFPartition Partition;
    bool Avchd;
    bool Joliet;
  };
  std::optional<TKept> FKept;
};
