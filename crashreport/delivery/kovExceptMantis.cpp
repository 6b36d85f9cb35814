// Mantis over SOAP at "/api/soap/mantisconnect.php"; every value is escaped
// before it goes into the request.
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/delivery/kovExceptTrackers.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// StartMantisCall counts the length of these closings into the announced body size and
// FinishMantisCall sends them, so both must use the same constants.
constexpr char kClosing[] = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
constexpr char kFileClosing[] = "</content></ns1:mc_issue_attachment_add>";

// Only the value is escaped; tag and type go in as they are and must be plain literals.
AnsiString Typed(const char* tag, const char* type, const String& value) {
  return AnsiString("<") + tag + " xsi:type=\"xsd:" + type + "\">" + XmlEscaped(WideStrToUtf8(value)) + "</" + tag +
         ">";
}

// Names and ids of the "<item" elements of a reply; projects with one name
// and one id also list their subprojects as "parent/child".
void Items(const AnsiString& xml, std::vector<String>& names, std::vector<String>* ids, bool nested) {
  // The variable lower holds an upper-case copy, which makes the tag search ignore case. Positions
  // found in it are used on xml, so the copy must keep every byte offset.
  for (size_t from = 0;;) {
    const AnsiString lower = UpperTextA(xml);
    size_t open = lower.find("<ITEM", from);
    if (open == AnsiString::npos) return;
    // Finds the closing tag that belongs to this item, since subprojects hold items of their own.
    // With one nested item the depth runs 1, 2, 1, 0, and the item ends at the tag that brings it
    // to 0.
    int depth = 0;
    size_t at = open, end = AnsiString::npos;
    while ((at = lower.find("ITEM", at)) != AnsiString::npos) {
      if (lower[at - 1] == '<') ++depth;
      else if (at >= 2 && lower[at - 2] == '<' && lower[at - 1] == '/' && --depth == 0) {
        end = lower.find('>', at);
        break;
      }
      at += 4;
    }
    // An item without its closing tag ends the search; the items already collected stay in the
    // lists.
    if (end == AnsiString::npos) return;
    const AnsiString item = xml.substr(open, end + 1 - open);
    const AnsiString inner = ExtractXml(item, "<item", 0, {}, {}, false, nullptr);
    // Name and id are read only from the text before the subprojects, so a child's values can't be
    // taken for the parent's.
    const size_t sub = UpperTextA(inner).find("<SUBPROJECTS");
    const AnsiString own = sub == AnsiString::npos ? inner : inner.substr(0, sub);
    const String name = Utf8ToWideStr(ExtractXml(own, "<name", 0, {}, {}, false, nullptr));
    names.push_back(name);
    if (ids) ids->push_back(Utf8ToWideStr(ExtractXml(own, "<id", 0, {}, {}, false, nullptr)));
    if (nested && sub != AnsiString::npos) {
      std::vector<String> childNames, childIds;
      // The recursion returns paths relative to this project: for A holding B holding C it yields
      // "B" and "B/C", which become "A/B" and "A/B/C". Each path keeps the id of its own project.
      Items(ExtractXml(inner.substr(sub), "<subprojects", 0, {}, {}, false, nullptr), childNames, &childIds, true);
      for (size_t i = 0; i < childNames.size(); ++i) {
        names.push_back(name + u"/" + childNames[i]);
        if (ids) ids->push_back(childIds[i]);
      }
    }
    // Goes on behind the whole item, otherwise its nested items would be listed a second time
    // without their parent's name.
    from = end + 1;
  }
}

}  // namespace

// Drops "build" and all after it, along with the one character before it: "Linux 6.1 build 22"
// becomes "Linux 6.1". A text that starts with "build" isn't cut there. The result has at most 31
// characters.
String MantisOsText(const String& os) {
  String text = os;
  const size_t build = LowerTextW(text).find(u"build");
  if (build != String::npos && build > 0) text.erase(build - 1);
  if (text.size() >= 32) text.resize(31);
  return text;
}

// Sends the envelope up to the point where the caller continues. With a fileSize of 0 the command
// element is closed here and paramsNs2 follows it; otherwise the content element stays open for
// the file's base64 text and paramsNs2 is not used.
bool TWinHttp::StartMantisCall(const AnsiString& command, bool logon, const AnsiString& paramsNs1,
                               const AnsiString& paramsNs2, uint32_t fileSize) {
  if (logon && !FSecure) {
    SetLastErrorStr(u"Credentials are only sent over https");
    return false;
  }
  AnsiString body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="
      "\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:" +
      command + " xmlns:ns1=\"ns1\">";
  if (logon) body += Typed("username", "string", FTrackerUser) + Typed("password", "string", FTrackerPassword);
  body += paramsNs1;
  uint64_t extra = sizeof kClosing - 1;
  if (fileSize) {
    body += "<content xsi:type=\"xsd:base64Binary\">";
    // Base64 turns each started group of 3 bytes into 4 characters, so 100 bytes count as 136. The
    // 64-bit cast keeps sizes near 4 GB from wrapping.
    extra = (uint64_t(fileSize) + 2) / 3 * 4 + sizeof kClosing - 1 + sizeof kFileClosing - 1;
  } else {
    body += "</ns1:" + command + ">" + paramsNs2;
  }
  return StartXmlCall(FPath + "/api/soap/mantisconnect.php/" + command, body, extra);
}

// Success means a return element with content; an empty one counts as a failure. A fault's text
// becomes the last error, and the reply is cleared so that callers parsing it find nothing.
bool TWinHttp::FinishMantisCall(AnsiString& reply, bool afterFile) {
  if (!SendData(AnsiString(afterFile ? kFileClosing : "") + kClosing) || !ReceiveResponse(reply)) return false;
  if (!ExtractXml(reply, "<return", 0, {}, {}, false, nullptr).empty()) return true;
  const AnsiString fault = ExtractXml(reply, "<faultstring", 0, {}, {}, false, nullptr);
  if (!fault.empty()) SetLastErrorStr(Utf8ToWideStr(fault));
  reply.clear();
  return false;
}

// Each retry builds and sends the whole request again. A request that can't be started ends the
// loop without a look at FRetry.
bool TWinHttp::MantisCall(const AnsiString& command, AnsiString& reply, bool logon, const AnsiString& paramsNs1,
                          const AnsiString& paramsNs2) {
  do {
    if (!StartMantisCall(command, logon, paramsNs1, paramsNs2, 0)) return false;
    if (FinishMantisCall(reply, false)) return true;
  } while (FRetry);
  return false;
}

// Fills the lists once per client. The done flag is set before the first call, so a failed attempt
// isn't repeated and later calls just return its outcome.
bool TWinHttp::InitMantis() {
  TTrackerLists& lists = *FLists;
  if (lists.initDone) return lists.usable && lists.loggedOn;
  lists.initDone = true;
  AnsiString reply;
  MantisCall("mc_version", reply, false, {}, {});
  lists.serverVersion = Utf8ToWideStr(ExtractXml(reply, "<return", 0, {}, {}, false, nullptr));
  lists.usable = !lists.serverVersion.empty();
  SetProgress(50);
  if (!lists.usable) return false;
  lists.loggedOn = MantisCall("mc_projects_get_user_accessible", reply, true, {}, {});
  Items(ExtractXml(reply, "<return", 0, {}, {}, false, nullptr), lists.projects, &lists.projectIds, true);
  SetProgress(100);
  if (MantisCall("mc_enum_access_levels", reply, true, {}, {})) {
    std::vector<String> names, ids;
    Items(reply, names, &ids, false);
    // Stays empty when the server lists no such level; the user query below then carries the
    // project alone.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == u"developer") lists.mantisAccess = Typed("access", "integer", ids[i]);
  }
  SetProgress(150);
  const int32_t count = int32_t(lists.projects.size());
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString project = Typed("project_id", "integer", lists.projectIds[size_t(i)]);
    const String& name = lists.projects[size_t(i)];
    // Integer division: with 3 projects a step is 77, so step 2 of the second project shows 77 * 5
    // + 150 = 535. Above 233 projects the step is 0 and the display stays at 150.
    auto progress = [&](int32_t step) { SetProgress(700 / count / 3 * (3 * i + step) + 150); };
    std::vector<String> found;
    if (MantisCall("mc_project_get_categories", reply, true, project, {}))
      ExtractXml(reply, "<return|<item", 0, {}, {}, false, &found);
    // Areas, versions and users are each stored beside their project's name at the same index, as
    // one value can occur in several projects.
    for (const String& area : found) lists.areas.push_back(area), lists.areaProjects.push_back(name);
    progress(1);
    found.clear();
    if (MantisCall("mc_project_get_versions", reply, true, project, {})) Items(reply, found, nullptr, false);
    for (const String& version : found) lists.versions.push_back(version), lists.versionProjects.push_back(name);
    progress(2);
    std::vector<String> users, userIds;
    if (MantisCall("mc_project_get_users", reply, true, project + lists.mantisAccess, {}))
      Items(reply, users, &userIds, false);
    for (size_t u = 0; u < users.size(); ++u) {
      lists.users.push_back(users[u]);
      lists.userIds.push_back(userIds[u]);
      lists.userProjects.push_back(name);
    }
    progress(3);
  }
  SetProgress(900);
  if (MantisCall("mc_enum_priorities", reply, true, {}, {})) Items(reply, lists.priorities, &lists.priorityIds, false);
  if (MantisCall("mc_enum_severities", reply, true, {}, {})) Items(reply, lists.severities, &lists.severityIds, false);
  SetProgress(950);
  return lists.loggedOn;
}

bool TWinHttp::UploadBugToMantis(const String& title, const String& description, String project, String area,
                                 String assignTo, String version, String os, const String&,
                                 const std::vector<String>& attachFiles, const std::vector<String>& attachSendAs,
                                 const std::vector<String>&) {
  TAttachmentHandles files;
  if (!OpenAttachmentFiles(FAlert, FSettings, attachFiles, false, false, files)) return false;
  bool uploaded = false;
  if (InitMantis()) {
    const TTrackerLists& lists = *FLists;
    String priority = u"normal", severity = u"crash";
    // The per-project lists are keyed by name, so the name is kept apart from project, which is
    // looked up with the ids further down.
    String projectName = project;
    if (!CheckListValue(projectName, lists.projects, {}))
      projectName = lists.projects.empty() ? u"" : lists.projects[0];
    if (!CheckDoubleListValue(version, lists.versions, projectName, lists.versionProjects, {})) version.clear();
    if (!CheckDoubleListValue(assignTo, lists.users, projectName, lists.userProjects, lists.userIds)) assignTo.clear();
    if (!CheckListValue(priority, lists.priorities, lists.priorityIds)) priority.clear();
    if (!CheckListValue(severity, lists.severities, lists.severityIds)) severity.clear();
    CheckDoubleListValue(area, lists.areas, projectName, lists.areaProjects, {});
    CheckListValue(project, lists.projects, lists.projectIds);
    os = MantisOsText(os);
    // The issue points to its parts by number: 2 project, 3 handler, 4 priority, 5 severity. A
    // value left empty gets neither the pointer here nor the element from the lambda below, so no
    // pointer lacks its target.
    AnsiString issue = "<ns2:IssueData id=\"1\" xsi:type=\"ns2:IssueData\" xmlns:ns2=\"ns2\"><project href=\"#2\"/>";
    if (!version.empty()) issue += Typed("version", "string", version);
    if (!assignTo.empty()) issue += "<handler href=\"#3\"/>";
    if (!priority.empty()) issue += "<priority href=\"#4\"/>";
    if (!severity.empty()) issue += "<severity href=\"#5\"/>";
    issue += Typed("summary", "string", title) + Typed("category", "string", area) + Typed("os", "string", os) +
             Typed("description", "string", description) + "</ns2:IssueData>";
    issue += "<ns2:project id=\"2\" xsi:type=\"ns2:ObjectRef\"><id xsi:type=\"xsd:long\">" + WideStrToUtf8(project) +
             "</id></ns2:project>";
    auto reference = [&issue](const char* tag, const char* id, const char* type, const String& value) {
      if (value.empty()) return;
      issue += AnsiString("<ns2:") + tag + " id=\"" + id + "\" xsi:type=\"ns2:" + type +
               "\"><id xsi:type=\"xsd:long\">" + XmlEscaped(WideStrToUtf8(value)) + "</id></ns2:" + tag + ">";
    };
    reference("handler", "3", "AccountData", assignTo);
    reference("priority", "4", "ObjectRef", priority);
    reference("severity", "5", "ObjectRef", severity);
    AnsiString reply;
    if (MantisCall("mc_issue_add", reply, true, "<issue href=\"#1\"/>", issue)) {
      FAlert->AreaDone();
      MantisLastIssueId = Utf8ToWideStr(ExtractXml(reply, "<return", 0, {}, {}, false, nullptr));
      uploaded = !MantisLastIssueId.empty();
      // Attachments need the id of the new issue, so they follow in calls of their own. The first
      // one to fail ends the loop and makes the result false, although the issue already exists.
      for (size_t i = 0; uploaded && i < files.handles.size() && i < attachSendAs.size(); ++i) {
        // An empty file must be skipped: a size of 0 would make StartMantisCall build a call
        // without a content element.
        if (files.handles[i] < 0 || files.sizes[i] == 0) continue;
        const AnsiString params = Typed("issue_id", "long", MantisLastIssueId) +
                                  Typed("name", "string", attachSendAs[i]) +
                                  Typed("file_type", "string", MimeTypeOf(attachSendAs[i]));
        // Remembered so that a retry sets the progress display back to where this file began.
        const int32_t area = FAlert->GetCurrentArea(), position = FAlert->GetPosition();
        do {
          FAlert->SetCurrentArea(area);
          FAlert->SetPosition(position);
          uploaded = StartMantisCall("mc_issue_attachment_add", true, params, {}, files.sizes[i]) &&
                     SendFile(files.handles[i], files.sizes[i], true) && FinishMantisCall(reply, true);
        } while (!uploaded && FRetry);
        FAlert->AreaDone();
      }
    }
  }
  CloseAttachmentFiles(files);
  return uploaded;
}
