// FogBugz: HTTP requests with query parameters and XML replies. The logon
// goes in a form post over https, so that no password is part of a URL.
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptTrackers.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// The text ExtractXml returns is dropped, as the names arrive through its last argument.
std::vector<String> Collected(const AnsiString& reply, const AnsiString& path, const AnsiString& child) {
  std::vector<String> names;
  ExtractXml(reply, path, 0, child, {}, false, &names);
  return names;
}

// Each pair starts with "&" because the text follows the cmd parameter. Names go in unescaped and
// must be plain; the name token with the value "a b" gives &token=a%20b. The shorter list sets the
// number of pairs.
AnsiString QueryText(const std::vector<AnsiString>& names, const std::vector<String>& values) {
  AnsiString query;
  for (size_t i = 0; i < names.size() && i < values.size(); ++i)
    query += "&" + names[i] + "=" + UrlEscaped(WideStrToUtf8(values[i]));
  return query;
}

}  // namespace

// True only when the server answered, reported no error and sent a response element, whose text
// then replaces reply. It needs scriptPath, which InitFogBugz fills in. When a request fails,
// reply ends up empty, so a caller may ignore the result and look for its token or list in reply.
bool TWinHttp::FogBugzCall(const AnsiString& command, AnsiString& reply, const std::vector<AnsiString>& paramNames,
                           const std::vector<String>& params) {
  const AnsiString script = FPath + FLists->scriptPath;
  const AnsiString query = "cmd=" + command + QueryText(paramNames, params);
  if (command == "logon") {
    if (!FSecure) {
      SetLastErrorStr(u"Credentials are only sent over https");
      return false;
    }
    OpenRequest(script, "POST");
    AddHeaderData("Content-Type: application/x-www-form-urlencoded");
    // The same body goes out again when ReceiveResponse has found credentials for a challenge; the
    // request and its headers are kept for that.
    do SendRequest(query, 0);
    while (!ReceiveResponse(reply) && FRetry);
  } else {
    reply = Get(script + "?" + query);
  }
  if (reply.empty()) return false;
  const AnsiString error = ExtractXml(reply, "<error", 0, {}, {}, false, nullptr);
  if (!error.empty()) {
    SetLastErrorStr(Utf8ToWideStr(error));
    reply.clear();
    return false;
  }
  reply = ExtractXml(reply, "<response>", 0, {}, {}, false, nullptr);
  return !reply.empty();
}

// Runs once for each object: initDone is set before the first request, so a failed start is not
// repeated and later calls return the stored outcome. loggedOn tells that the credentials worked,
// not that a session is open, as the token is logged off at the end.
bool TWinHttp::InitFogBugz() {
  TTrackerLists& lists = *FLists;
  if (lists.initDone) return lists.usable && lists.loggedOn;
  lists.initDone = true;
  const AnsiString api = Get(FPath + "/api.xml");
  const AnsiString minVersion = ExtractXml(api, "<minversion>", 0, {}, {}, false, nullptr);
  // A minimum version of 8 or less is accepted; 9 or a missing element ends the start here.
  lists.usable = !minVersion.empty() && std::atoi(minVersion.c_str()) <= 8;
  lists.serverVersion = Utf8ToWideStr(ExtractXml(api, "<version>", 0, {}, {}, false, nullptr));
  const AnsiString url = ExtractXml(api, "<url>", 0, {}, {}, false, nullptr);
  // Drops the last character of the url element and puts a slash in front, so api.asp? becomes
  // /api.asp; FogBugzCall adds its own question mark. An empty element gives just the slash.
  lists.scriptPath = "/" + url.substr(0, url.empty() ? 0 : url.size() - 1);
  SetProgress(111);
  if (!lists.usable) return false;
  AnsiString reply;
  FogBugzCall("logon", reply, {"email", "password"}, {FTrackerUser, FTrackerPassword});
  lists.token = ExtractXml(reply, "<token>", 0, {}, {}, false, nullptr);
  lists.loggedOn = !lists.token.empty();
  SetProgress(222);
  if (!lists.loggedOn) return false;
  const String token = Ansi1252ToWide(lists.token);
  FogBugzCall("listProjects", reply, {"fWrite", "token"}, {u"1", token});
  lists.projects = Collected(reply, "<project>", "sProject");
  SetProgress(333);
  // The remaining lists are asked for only when there is a project. Their results are not checked:
  // the start counts as successful once the logon has worked.
  if (!lists.projects.empty()) {
    FogBugzCall("listAreas", reply, {"fWrite", "token"}, {u"1", token});
    lists.areas = Collected(reply, "<area>", "sArea");
    // Drawn from the same area elements as the list above, so that an area can be checked together
    // with its project.
    lists.areaProjects = Collected(reply, "<area>", "sProject");
    SetProgress(444);
    FogBugzCall("listCategories", reply, {"token"}, {token});
    lists.categories = Collected(reply, "<category>", "sCategory");
    SetProgress(555);
    FogBugzCall("listPriorities", reply, {"token"}, {token});
    lists.priorities = Collected(reply, "<priority>", "sPriority");
    SetProgress(666);
    FogBugzCall("listPeople", reply, {"token"}, {token});
    lists.users = Collected(reply, "<person>", "sFullName");
    SetProgress(777);
  }
  FogBugzCall("logoff", reply, {"token"}, {token});
  SetProgress(888);
  return true;
}

bool TWinHttp::UploadBugToFogBugz(const String& title, const String& description, String project, String area,
                                  String assignTo, const String& version, const String& computer, const String& email,
                                  const String& crc, const IKEFields& fields, const std::vector<String>& attachFiles,
                                  const std::vector<String>& attachSendAs, const std::vector<String>&) {
  TAttachmentHandles files;
  if (!OpenAttachmentFiles(FAlert, FSettings, attachFiles, false, false, files)) return false;
  bool uploaded = false;
  AnsiString reply;
  // InitFogBugz goes first because it finds the script path and the lists used below. It has
  // closed its own session, so the upload logs on for a new token.
  if (InitFogBugz() && FogBugzCall("logon", reply, {"email", "password"}, {FTrackerUser, FTrackerPassword})) {
    const String token = Utf8ToWideStr(ExtractXml(reply, "<token>", 0, {}, {}, false, nullptr));
    std::vector<String> fileFields(files.handles.size());
    // Numbers only the files that opened, without gaps: handles 5, -1 and 7 give File1, an empty
    // name and File2, with an nFileCount of 2. The names keep the handles' indexes, by which
    // InternalPost matches them.
    int32_t valid = 0;
    for (size_t i = 0; i < files.handles.size(); ++i)
      if (files.handles[i] >= 0) fileFields[i] = u"File" + FmtDecIntW(++valid);
    FAlert->AreaDone();
    String category = u"bug";
    const TTrackerLists& lists = *FLists;
    // An area is checked within its project, so an unknown project drops both. An area unknown
    // there is replaced by "not spam", and left empty when that is unknown too.
    if (!CheckListValue(project, lists.projects, {})) {
      project.clear();
      area.clear();
    } else if (String wanted = area; !CheckDoubleListValue(wanted, lists.areas, project, lists.areaProjects, {})) {
      area = u"not spam";
      if (!CheckDoubleListValue(area, lists.areas, project, lists.areaProjects, {})) area.clear();
    } else {
      area = wanted;
    }
    CheckListValue(category, lists.categories, {});
    if (!CheckListValue(assignTo, lists.users, {})) assignTo.clear();
    // Works on a copy, so that the tracker's own fields do not end up in the caller's set.
    IKEFields form = fields ? fields->Clone() : std::make_shared<TIKEFields>();
    const std::pair<const char16_t*, String> values[] = {{u"cmd", u"new"},
                                                         {u"token", token},
                                                         {u"sTitle", title},
                                                         {u"sEvent", description},
                                                         {u"sProject", project},
                                                         {u"sArea", area},
                                                         {u"sCategory", category},
                                                         {u"sPersonAssignedTo", assignTo},
                                                         {u"sVersion", version},
                                                         {u"sComputer", computer},
                                                         {u"sCustomerEmail", email},
                                                         {u"ixMailbox", email},
                                                         {u"sScoutDescription", crc},
                                                         {u"nFileCount", FmtDecIntW(valid)}};
    for (const auto& [name, value] : values) form->SetContent(name, value);
    // A reply alone is not enough: the upload counts only when it holds a case element with a
    // number. That is checked before the logoff overwrites reply.
    uploaded = InternalPost(FPath + lists.scriptPath, {}, files, attachSendAs, fileFields, form, reply, false, false) &&
               reply.find("<case ixBug=") != AnsiString::npos;
    FogBugzCall("logoff", reply, {"token"}, {token});
  }
  CloseAttachmentFiles(files);
  return uploaded;
}
