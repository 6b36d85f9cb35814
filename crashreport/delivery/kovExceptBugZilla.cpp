// Bugzilla over XML-RPC at the server's "/xmlrpc.cgi"; every value is
// escaped before it goes into the request.
#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/delivery/kovExceptTrackers.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// Both endings are constants because their lengths are announced with the request before they are
// sent.
constexpr char kClosing[] = "</struct></value></param></params></methodCall>";
constexpr char kFileClosing[] = "</base64></value></member>";

// The names are gathered through the last argument; the text that ExtractXml returns is not needed
// here.
std::vector<String> MemberNames(const AnsiString& xml, const AnsiString& path) {
  std::vector<String> names;
  ExtractXml(xml, path, 0, "name", {}, true, &names);
  return names;
}

// The "name" members inside the member called list of a struct.
std::vector<String> NamesInMember(const AnsiString& structText, const AnsiString& list) {
  const AnsiString member = ExtractXml(structText, "<member>", 0, list, {}, true, nullptr);
  return MemberNames(member, "<struct>|<member>");
}

// The "name" members of the values of the field called name in "Bug.fields".
std::vector<String> FieldValues(const AnsiString& reply, const AnsiString& name) {
  const AnsiString field = ExtractXml(reply, "<array>|<value>|<struct>|<member>", 3, "name", name, true, nullptr);
  return field.empty() ? std::vector<String>() : NamesInMember(field, "values");
}

}  // namespace

String MantisLastIssueId;

// Empty values are left out altogether. An array parameter wraps its single value: ids of type int
// with value 42 becomes a member whose value is array, data, value, int 42. Only the value is
// escaped, so names and types must be plain literals.
AnsiString EncodeBugZillaParams(const std::vector<TBugZillaParam>& params) {
  AnsiString members;
  for (const TBugZillaParam& p : params) {
    if (p.value.empty()) continue;
    members += "<member><name>" + p.name + "</name><value>";
    if (p.array) members += "<array><data><value>";
    members += "<" + p.type + ">" + XmlEscaped(WideStrToUtf8(p.value)) + "</" + p.type + ">";
    if (p.array) members += "</value></data></array>";
    members += "</value></member>";
  }
  return members;
}

// The extra count covers the bytes that the caller sends after this body, so it must match them
// exactly.
bool TWinHttp::StartXmlCall(const AnsiString& url, const AnsiString& body, uint64_t extra) {
  OpenRequest(url, "POST");
  AddHeaderData("Content-Type: text/xml");
  return SendRequest(body, extra);
}

// Leaves the request unfinished: the struct is still open, and for a file the base64 element too.
// FinishBugZillaCall sends the closing part. A call with credentials is refused before anything is
// sent when the connection is not secure.
bool TWinHttp::StartBugZillaCall(const AnsiString& command, bool logon, const AnsiString& params, uint32_t fileSize) {
  if (logon && !FSecure) {
    SetLastErrorStr(u"Credentials are only sent over https");
    return false;
  }
  AnsiString body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>" + command +
                    "</methodName><params><param><value><struct>";
  if (logon)
    body += EncodeBugZillaParams(
        {{"Bugzilla_login", "string", FTrackerUser}, {"Bugzilla_password", "string", FTrackerPassword}});
  body += params;
  // The sizes count the terminating zero, hence the minus 1.
  uint64_t extra = sizeof kClosing - 1;
  if (fileSize) {
    body += "<member><name>data</name><value><base64>";
    // Base64 turns each started group of 3 bytes into 4 characters: 10 bytes give (10 + 2) / 3 = 4
    // groups, so 16 characters. The size is widened first, because a file near the 32-bit limit
    // would overflow. The file must go out without line breaks, or the count is wrong.
    extra = (uint64_t(fileSize) + 2) / 3 * 4 + sizeof kClosing - 1 + sizeof kFileClosing - 1;
  }
  return StartXmlCall(FPath + "/xmlrpc.cgi", body, extra);
}

// On success the reply is cut down to the content of the returned value, which is what the
// callers' paths start from. The afterFile flag must match a start call with a file size, so that
// the base64 element is closed first.
bool TWinHttp::FinishBugZillaCall(AnsiString& reply, bool afterFile) {
  if (!SendData(AnsiString(afterFile ? kFileClosing : "") + kClosing) || !ReceiveResponse(reply)) return false;
  const AnsiString value = ExtractXml(reply, "<methodResponse>|<params>|<value>", 0, {}, {}, false, nullptr);
  if (!value.empty()) {
    reply = value;
    return true;
  }
  // A fault answer carries no params element, so the path above finds nothing in it and the
  // server's own message becomes the last error.
  std::vector<String> fault;
  ExtractXml(reply, "<fault>|<member>", 0, "faultString", {}, true, &fault);
  if (!fault.empty()) SetLastErrorStr(fault[0]);
  // InitBugZilla reads replies without checking the result of the call; an emptied reply gives it
  // empty lists after a fault.
  reply.clear();
  return false;
}

// Each round builds and sends the whole request anew, for as long as FRetry asks for it. A request
// that cannot be started ends the call at once.
bool TWinHttp::BugZillaCall(const AnsiString& command, AnsiString& reply, bool logon, const AnsiString& params) {
  do {
    if (!StartBugZillaCall(command, logon, params, 0)) return false;
    if (FinishBugZillaCall(reply, false)) return true;
  } while (FRetry);
  return false;
}

// Loads the server's lists once into *FLists. The flag is set before the first call, so a failed
// attempt is not repeated and later calls return the stored outcome.
bool TWinHttp::InitBugZilla() {
  TTrackerLists& lists = *FLists;
  if (lists.initDone) return lists.usable && lists.loggedOn;
  lists.initDone = true;
  AnsiString reply;
  // Asked without credentials, this shows whether a Bugzilla answers at all; without a version the
  // rest is skipped.
  BugZillaCall("Bugzilla.version", reply, false, {});
  std::vector<String> version;
  ExtractXml(reply, "<member>", 0, "version", {}, true, &version);
  lists.usable = !version.empty() && !version[0].empty();
  if (lists.usable) lists.serverVersion = version[0];
  SetProgress(167);
  if (!lists.usable) return false;
  // The same harmless call with credentials tests the logon. If it fails, the lists are still
  // loaded, but the result is false.
  lists.loggedOn =
      !FTrackerUser.empty() && !FTrackerPassword.empty() && BugZillaCall("Bugzilla.version", reply, true, {});
  SetProgress(333);
  BugZillaCall("Product.get_enterable_products", reply, false, {});
  // The ids member of this reply is passed on as it stands, since Product.get takes a member of
  // the same form as its parameter.
  const AnsiString ids = ExtractXml(reply, "<struct>", 0, {}, {}, false, nullptr);
  BugZillaCall("Product.get", reply, false, ids);
  lists.projects = MemberNames(reply, "<struct>|<struct>|<member>");
  for (const String& product : lists.projects) {
    const AnsiString productStruct =
        ExtractXml(reply, "<struct>|<struct>|<member>", 2, "name", WideStrToUtf8(product), true, nullptr);
    for (const String& area : NamesInMember(productStruct, "components")) {
      // Areas and their products are parallel lists, as versions are below: two products with a
      // component "Core" give two entries, told apart by the product at the same index.
      lists.areas.push_back(area);
      lists.areaProjects.push_back(product);
    }
    for (const String& version : NamesInMember(productStruct, "versions")) {
      lists.versions.push_back(version);
      lists.versionProjects.push_back(product);
    }
  }
  SetProgress(500);
  BugZillaCall("Bug.fields", reply, false, {});
  lists.priorities = FieldValues(reply, "priority");
  lists.severities = FieldValues(reply, "bug_severity");
  // The field is looked up under a second name if the first yields no values; the platform below
  // is handled the same way.
  if (lists.severities.empty()) lists.severities = FieldValues(reply, "severity");
  SetProgress(667);
  lists.opSystems = FieldValues(reply, "op_sys");
  lists.platforms = FieldValues(reply, "rep_platform");
  if (lists.platforms.empty()) lists.platforms = FieldValues(reply, "platform");
  SetProgress(833);
  return lists.loggedOn;
}

// The text parameters that are checked against the server's lists are taken by value, because the
// checks may rewrite them.
bool TWinHttp::UploadBugToBugZilla(const String& title, const String& description, String project, String area,
                                   String assignTo, String version, String os, String crc,
                                   const std::vector<String>& attachFiles, const std::vector<String>& attachSendAs,
                                   const std::vector<String>&) {
  TAttachmentHandles files;
  if (!OpenAttachmentFiles(FAlert, FSettings, attachFiles, false, false, files)) return false;
  bool uploaded = false;
  if (InitBugZilla()) {
    const TTrackerLists& lists = *FLists;
    String priority = u"P2", severity = u"normal", platform = u"PC";
    CheckListValue(project, lists.projects, {});
    CheckDoubleListValue(area, lists.areas, project, lists.areaProjects, {});
    CheckDoubleListValue(version, lists.versions, project, lists.versionProjects, {});
    // An unknown system is replaced by "other" only if the server offers that; otherwise the
    // reported text stays.
    if (!CheckListValue(os, lists.opSystems, {})) {
      String other = u"other";
      if (CheckListValue(other, lists.opSystems, {})) os = other;
    }
    CheckListValue(priority, lists.priorities, {});
    CheckListValue(severity, lists.severities, {});
    CheckListValue(platform, lists.platforms, {});
    // Bugzilla takes neither spaces nor commas in an alias.
    RemoveCharW(crc, u' ');
    RemoveCharW(crc, u',');
    const AnsiString params = EncodeBugZillaParams({{"product", "string", project},
                                                    {"component", "string", area},
                                                    {"summary", "string", title},
                                                    {"version", "string", version},
                                                    {"description", "string", description},
                                                    {"op_sys", "string", os},
                                                    {"alias", "string", crc},
                                                    {"priority", "string", priority},
                                                    {"severity", "string", severity},
                                                    {"platform", "string", platform},
                                                    {"assigned_to", "string", assignTo}});
    AnsiString reply;
    if (BugZillaCall("Bug.create", reply, true, params)) {
      FAlert->AreaDone();
      std::vector<String> id;
      ExtractXml(reply, "<member>", 0, "id", {}, true, &id);
      uploaded = !id.empty() && !id[0].empty();
      // Attachments need the new bug's id, so they follow the creation. The first one that fails
      // ends the loop and makes the result false.
      for (size_t i = 0; uploaded && i < files.handles.size() && i < attachSendAs.size(); ++i) {
        // An unopened file has nothing to send, and a size of 0 would make StartBugZillaCall leave
        // out the data member.
        if (files.handles[i] < 0 || files.sizes[i] == 0) continue;
        // Excluding "data" keeps the server from sending the whole file back in its answer.
        const AnsiString attachParams = EncodeBugZillaParams({{"exclude_fields", "string", u"data", true},
                                                              {"ids", "int", id[0], true},
                                                              {"file_name", "string", attachSendAs[i]},
                                                              {"summary", "string", attachSendAs[i]},
                                                              {"content_type", "string", MimeTypeOf(attachSendAs[i])}});
        const int32_t area = FAlert->GetCurrentArea(), position = FAlert->GetPosition();
        // BugZillaCall cannot be used here, because the file goes between the start and the end of
        // the request. A repeat first puts the progress back to where this file began.
        do {
          FAlert->SetCurrentArea(area);
          FAlert->SetPosition(position);
          uploaded = StartBugZillaCall("Bug.add_attachment", true, attachParams, files.sizes[i]) &&
                     SendFile(files.handles[i], files.sizes[i], true) && FinishBugZillaCall(reply, true);
        } while (!uploaded && FRetry);
        FAlert->AreaDone();
      }
    }
  }
  CloseAttachmentFiles(files);
  return uploaded;
}
