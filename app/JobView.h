#pragma once
// What the main window tells the job window: the job's progress and log, the file the engine
// writes, the title, and the job window's layout for the job chosen. The main window knows the
// job window only through this.
#include "platform/rtl/RtlTypes.h"

class TComponent;

class IJobView {
 public:
  virtual void AddLogLine(const String& line) = 0;
  // The job's and the drive buffer's percentages, and the time taken as it is shown.
  virtual void ShowProgress(int percent, int buffer, const String& elapsed) = 0;
  virtual void ShowBurnFile(const String& fileName) = 0;
  virtual void ShowTitle(const String& title) = 0;
  // The Start tile's caption, which names the job or its step.
  virtual void SetStartCaption(const String& caption) = 0;
  // A job on a file or a drive has no medium options; an erase writes no files.
  virtual void HideMediumPage() = 0;
  virtual void ShowEraseLayout() = 0;
  virtual void BringForward() = 0;

 protected:
  ~IJobView() = default;
};

// Makes a job window owned by the main window, which it knows as its IJobHost.
IJobView* CreateBurnProgressForm(TComponent* owner);
