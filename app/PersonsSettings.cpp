// The person's engine settings, kept across a job that sets its own.
#include "app/PersonsSettings.h"

#include "engine/DiscBurnerSDKMain.h"

void TPersonsSettings::SetForJob(TDiscBurnerSDK& burner, const std::function<void()>& set) {
  // A second start in the same window finds the job's own settings: the person's stay kept.
  if (!FKept) {
    const TUDFOptions& udf = *burner.UDFOptions();
    FKept = TKept{burner.Options()->WriteMethod(), udf.Version(), udf.PartitionType(), udf.IsAvchdDisc()};
  }
  set();
}

void TPersonsSettings::PutBack(TDiscBurnerSDK& burner) {
  if (!FKept) return;
  const TKept kept = *FKept;
  FKept.reset();
  burner.Options()->SetWriteMethod(kept.WriteMethod);
  TUDFOptions& udf = *burner.UDFOptions();
  udf.SetVersion(kept.UdfVersion);
  udf.SetPartitionType(kept.Partition);
  udf.SetIsAvchdDisc(kept.Avchd);
}
