// The person's engine settings, kept across a job that sets its own.
#include "app/PersonsSettings.h"

#include "engine/DiscBurnerSDKMain.h"

void TPersonsSettings::SetForJob(TDiscBurnerSDK& burner, const std::function<void()>& set) {
  // A second start in the same window finds the job's own settings: the person's stay kept.
  if (!FKept) {
    const TUDFOptions& udf = *burner.UDFOptions();
    const TBurningOptions& options = *burner.Options();
    FKept = TKept{options.WriteMethod(), udf.Version(), udf.PartitionType(), udf.IsAvchdDisc(),
                  options.Switches().Contains(osJolietFileSystem)};
  }
  set();
}

void TPersonsSettings::PutBack(TDiscBurnerSDK& burner) {
  if (!FKept) return;
  const TKept kept = *FKept;
  FKept.reset();
  TBurningOptions& options = *burner.Options();
  options.SetWriteMethod(kept.WriteMethod);
  TBurningOptionSwitches switches = options.Switches();
  if (kept.Joliet) switches.Include(osJolietFileSystem);
  else switches.Exclude(osJolietFileSystem);
  options.SetSwitches(switches);
  TUDFOptions& udf = *burner.UDFOptions();
  udf.SetVersion(kept.UdfVersion);
  udf.SetPartitionType(kept.Partition);
  udf.SetIsAvchdDisc(kept.Avchd);
}
