#pragma once
// What the HTTP client learns from a bug tracker: the lists that report
// values are mapped onto, and the logon state.
#include <vector>

#include "platform/rtl/RtlTypes.h"

struct TTrackerLists {
  bool initDone = false;
  bool usable = false;
  bool loggedOn = false;
  String serverVersion;
  AnsiString scriptPath;
  AnsiString token;
  AnsiString mantisAccess;
  std::vector<String> projects, projectIds;
  std::vector<String> areas, areaProjects;
  std::vector<String> versions, versionProjects;
  std::vector<String> categories;
  std::vector<String> priorities, priorityIds;
  std::vector<String> severities, severityIds;
  std::vector<String> opSystems, platforms;
  std::vector<String> users, userIds, userProjects;
};

// Last issue id that a Mantis server gave.
extern String MantisLastIssueId;

// Bugzilla's XML-RPC struct members of non-empty values, values escaped.
struct TBugZillaParam {
  AnsiString name;
  AnsiString type;  // "string", "int"
  String value;
  bool array = false;
};
AnsiString EncodeBugZillaParams(const std::vector<TBugZillaParam>& params);
// The operating-system text Mantis takes: cut before " build", at most 31 characters.
String MantisOsText(const String& os);
