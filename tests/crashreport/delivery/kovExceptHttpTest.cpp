/*
 * Checks the HTTP client and the tracker uploads built on it against a fake server that gives
 * scripted answers in order and records each request. A test creates the server, builds a TWinHttp
 * with the server's port, runs one operation, and then compares the recorded heads and bodies with
 * the expected text. The HTTP tests cover form posts, redirects, credentials, proxies and
 * certificates, and the tracker tests follow whole conversations from version query to new issue.
 * The plain tests at the start and between them check address splitting, XML extraction and the
 * matching of values to a tracker's lists without a server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/delivery/kovExceptTrackers.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/FakeHttpServer.h"

namespace {

namespace fs = std::filesystem;

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake server's certificate comes from the test authority, so the client has to be told to
    // accept that authority before the first TLS request.
    TlsCaFile = Utf8ToString(TestPki().caFile);
    HttpTimeout = 20;
    // Redirect targets are recorded in a global, which could still hold an earlier test's address.
    HttpRedirectUrl.clear();
    FFolder = fs::temp_directory_path() / ("kovhttp" + std::to_string(getpid()));
    fs::create_directories(FFolder);
  }
  void TearDown() override {
    // The authority file is a global as well and must not carry over into tests outside this
    // fixture.
    TlsCaFile.clear();
    fs::remove_all(FFolder);
  }
  String File(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is closed and complete before its path is handed out.
    std::ofstream(FFolder / name, std::ios::binary) << bytes;
    return Utf8ToString((FFolder / name).string());
  }
  static String Url(bool tls, const std::string& path) {
    // The address holds no port; each test passes the fake server's port to the client separately.
    return Utf8ToString((tls ? "https://" : "http://") + std::string("127.0.0.1") + path);
  }
  fs::path FFolder;
};

IKEFields Fields(std::initializer_list<std::pair<String, String>> values) {
  IKEFields fields = std::make_shared<TIKEFields>();
  fields->AcceptData();
  // Fields are set in the order given, which matters where a test compares a whole body.
  for (const auto& [name, value] : values) fields->SetContent(name, value);
  return fields;
}

}  // namespace

TEST(HttpTextTest, AServerTextLosesItsSchemeAndKeepsItsPath) {
  // An address without a path gives an empty path, while a lone slash is kept, so the two stay
  // distinguishable.
  struct Case {
    const char16_t* url;
    const char* server;
    const char* path;
  } cases[] = {{u"https://bugs.example.test/api/upload.php", "bugs.example.test", "/api/upload.php"},
               {u"bugs.example.test", "bugs.example.test", ""},
               {u"http://bugs.example.test/", "bugs.example.test", "/"}};
  for (const Case& c : cases) {
    TWinHttp http(c.url, true, 0, {}, {}, {}, {}, nullptr, nullptr);
    EXPECT_EQ(http.Server(), c.server);
    EXPECT_EQ(http.Path(), c.path);
  }
}

TEST_F(HttpTest, TheScriptPostCarriesFieldsAndFilesWithTheAnnouncedLength) {
  // The reply is escaped twice, and decoding it once must leave "&lt;3" rather than "<3".
  TFakeHttpServer server({{"200 OK", "", "<p>Thanks &amp;lt;3</p>"}}, true);
  const String report = File("report.kbr", "0123456789");
  TWinHttp http(Url(true, "/upload.php"), true, server.Port(), {}, {}, {}, {}, nullptr, nullptr);
  IKEFields fields = Fields({{u"MailFrom", u"Bot <bot@x.test>"}, {u"Note", u"hello"}});
  ASSERT_TRUE(http.Post(u"Bot <bot@x.test>", fields, {report}, {u"bugreport.txt"}, {u"BugReport"}))
      << StringToUtf8(http.LastErrorText());
  EXPECT_EQ(HttpLastReply, "<p>Thanks &lt;3</p>");
  const std::vector<THttpExchange>& exchanges = server.Exchanges();
  ASSERT_EQ(exchanges.size(), 1u);
  // The text before the boundary is 30 characters long: 19 for the type, 2 for the separator and 9
  // for "boundary=".
  const std::string b = HeaderOf(exchanges[0].head, "Content-Type").substr(30);  // after "multipart/...; boundary="
  // The sender was passed as a name with an address in brackets, but the field must carry the bare
  // address.
  const std::string fieldText = "\r\n--" + b +
                                "\r\nContent-Disposition: form-data; name=\"MailFrom\"\r\n"
                                "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n\r\nbot@x.test"
                                "\r\n--" +
                                b +
                                "\r\nContent-Disposition: form-data; name=\"Note\"\r\n"
                                "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n\r\nhello";
  const std::string expected = fieldText + "\r\n--" + b +
                               "\r\nContent-Disposition: form-data; name=\"BugReport\"; filename=\"bugreport.txt\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n0123456789\r\n--" +
                               b + "--\r\n";
  EXPECT_EQ(exchanges[0].body, expected);
  // The announced length: fields + per file (boundary + names + size + 102) + boundary + 8.
  EXPECT_EQ(expected.size(), fieldText.size() + (b.size() + 9 + 13 + 10 + 102) + b.size() + 8);
  const std::string& head = exchanges[0].head;
  EXPECT_TRUE(head.starts_with("POST /upload.php HTTP/1.1\r\n"));
  EXPECT_EQ(HeaderOf(head, "Content-Length"), std::to_string(expected.size()));
  EXPECT_EQ(HeaderOf(head, "Content-Type"), "multipart/form-data; boundary=" + b);
  EXPECT_EQ(HeaderOf(head, "User-Agent"), "kovExcept/4.0");
  // The header takes the address with its brackets, unlike the form field above.
  EXPECT_EQ(HeaderOf(head, "From"), "<bot@x.test>");
  EXPECT_EQ(HeaderOf(head, "Accept"), "");
}

// Each post has a boundary of its own that its fields do not hold: a field holding the boundary
// of an earlier post with a part after it adds no field.
TEST_F(HttpTest, EachPostHasABoundaryItsFieldsDoNotHold) {
  std::vector<std::string> boundaries;
  String note = u"hello";
  // The first round posts a plain note and learns its boundary; the second posts a note that
  // contains a complete part written with that boundary.
  for (int post = 0; post < 2; ++post) {
    TFakeHttpServer server({{"200 OK", "", "ok"}}, true);
    TWinHttp http(Url(true, "/upload.php"), true, server.Port(), {}, {}, {}, {}, nullptr, nullptr);
    ASSERT_TRUE(http.Post(u"", Fields({{u"Note", note}}), {}, {}, {})) << StringToUtf8(http.LastErrorText());
    const THttpExchange& exchange = server.Exchanges().at(0);
    boundaries.push_back(HeaderOf(exchange.head, "Content-Type").substr(30));
    size_t parts = 0;
    // Starting again one character further finds every boundary line. A third one would mean that
    // text inside the note was taken for a part.
    for (size_t at = exchange.body.find("--" + boundaries.back()); at != std::string::npos;
         at = exchange.body.find("--" + boundaries.back(), at + 1))
      ++parts;
    EXPECT_EQ(parts, 2u) << exchange.body;  // the field and the closing line
    // This can be built only after the exchange, as the boundary is not known before the client
    // has sent it.
    note = Utf8ToString("x\r\n--" + boundaries.back() +
                        "\r\nContent-Disposition: form-data; name=\"Injected\"\r\n\r\nyes");
  }
  EXPECT_NE(boundaries[0], boundaries[1]);
}

TEST_F(HttpTest, ARedirectIsSuccessAndOnlyRecorded) {
  // The server has a single answer ready, and the post must succeed with it: the new address is
  // kept for the caller, not fetched.
  TFakeHttpServer server({{"302 Found", "Location: https://example.test/thanks\r\n", ""}}, false);
  TWinHttp http(Url(false, "/upload.php"), false, server.Port(), {}, {}, {}, {}, nullptr, nullptr);
  EXPECT_TRUE(http.Post({}, Fields({{u"a", u"b"}}), {}, {}, {}));
  EXPECT_EQ(HttpRedirectUrl, u"https://example.test/thanks");
}

TEST_F(HttpTest, AChallengeIsAnsweredOnceWithCredentialsOnlyOverTls) {
  {
    // The client must first ask without credentials and send them only after the challenge, so the
    // server needs two answers. The second is left at its defaults.
    TFakeHttpServer server({{"401 Unauthorized", "WWW-Authenticate: Basic realm=\"bugs\"\r\n", ""}, {}}, true);
    TWinHttp http(Url(true, "/"), true, server.Port(), u"user", u"pw", {}, {}, nullptr, nullptr);
    EXPECT_EQ(http.Get("/status"), "");
    const std::vector<THttpExchange>& exchanges = server.Exchanges();
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(HeaderOf(exchanges[0].head, "Authorization"), "");
    EXPECT_EQ(HeaderOf(exchanges[1].head, "Authorization"), "Basic " + Base64EncodeStr("user:pw"));
  }
  // The same challenge without TLS. One answer is enough, because the client must give up rather
  // than send the password in the clear.
  TFakeHttpServer plain({{"401 Unauthorized", "WWW-Authenticate: Basic realm=\"bugs\"\r\n", ""}}, false);
  TWinHttp http(Url(false, "/"), false, plain.Port(), u"user", u"pw", {}, {}, nullptr, nullptr);
  http.Get("/status");
  EXPECT_FALSE(http.Retry());
  EXPECT_EQ(plain.Exchanges().size(), 1u);
  EXPECT_EQ(HeaderOf(plain.Exchanges()[0].head, "Authorization"), "");
}

// The fake stands in for a proxy: it receives the whole address of the
// request and asks once for the proxy's own credentials.
TEST_F(HttpTest, AProxyChallengeIsAnsweredOnceWithTheProxysCredentials) {
  TFakeHttpServer proxy(
      {{"407 Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"gate\"\r\n", ""}, {"200 OK", "", "ok"}},
      false);
  // The proxy settings are globals in the form host:port, read by the client without any argument
  // for them.
  HttpProxyServer = u"127.0.0.1:" + Utf8ToString(std::to_string(proxy.Port()));
  HttpProxyUser = u"gateuser";
  HttpProxyPassword = u"gatepw";
  // This host is never contacted itself: the connection goes to the proxy, which is why no port of
  // the fake is passed here.
  TWinHttp http(u"http://bugs.example.test/", false, 0, {}, {}, {}, {}, nullptr, nullptr);
  const AnsiString reply = http.Get("status");
  // Cleared before the first check, since a failing ASSERT leaves the test at once and later tests
  // would then go through a proxy that is gone.
  HttpProxyServer.clear();
  HttpProxyUser.clear();
  HttpProxyPassword.clear();
  EXPECT_EQ(reply, "ok") << StringToUtf8(http.LastErrorText());
  const std::vector<THttpExchange>& exchanges = proxy.Exchanges();
  ASSERT_EQ(exchanges.size(), 2u);
  // A proxy needs the full address in the request line. The slash between host and "status" comes
  // from the path in the client's own address.
  EXPECT_TRUE(exchanges[0].head.starts_with("GET http://bugs.example.test/status HTTP/1.1\r\n")) << exchanges[0].head;
  EXPECT_EQ(HeaderOf(exchanges[0].head, "Proxy-Authorization"), "");
  EXPECT_EQ(HeaderOf(exchanges[1].head, "Proxy-Authorization"), "Basic " + Base64EncodeStr("gateuser:gatepw"));
  // The proxy's credentials must stay out of the header meant for the site behind it.
  EXPECT_EQ(HeaderOf(exchanges[1].head, "Authorization"), "");
}

TEST_F(HttpTest, ACertificateForAnotherHostFailsTheRequest) {
  // The last argument makes the server show a certificate issued for another host.
  TFakeHttpServer server({{}}, true, true);
  TWinHttp http(Url(true, "/"), true, server.Port(), {}, {}, {}, {}, nullptr, nullptr);
  EXPECT_FALSE(http.Post({}, Fields({{u"a", u"b"}}), {}, {}, {}));
  EXPECT_NE(http.LastErrorText(), u"");
  // The failure has to come during the TLS handshake, before any part of the post goes out; an
  // error after sending would already have given the data away.
  EXPECT_TRUE(server.Exchanges().empty());
}

TEST_F(HttpTest, BugzillaGetsItsRequestsWithEveryValueEscaped) {
  auto member = [](const std::string& name, const std::string& value) {
    return "<member><name>" + name + "</name><value><string>" + value + "</string></value></member>";
  };
  auto response = [](const std::string& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
  };
  // Builds the entry of one field: its name and the list of values the tracker allows for it.
  auto values = [&](const std::string& name, std::initializer_list<std::string> items) {
    std::string list;
    for (const std::string& item : items) list += "<value><struct>" + member("name", item) + "</struct></value>";
    return "<value><struct>" + member("name", name) + "<member><name>values</name><value><array><data>" + list +
           "</data></array></value></member>" + "</struct></value>";
  };
  const std::string version = response("<struct>" + member("version", "5.0") + "</struct>");
  const std::string products = response(
      "<struct><member><name>ids</name><value><array><data><value><int>1</int></value></data></array></value></"
      "member></struct>");
  const std::string product = response(
      "<struct><member><name>products</name><value><array><data><value><struct>" + member("name", "Kes") +
      "<member><name>components</name><value><array><data><value><struct>" + member("name", "Crash") +
      "</struct></value></data></array></value></member>" +
      "<member><name>versions</name><value><array><data><value><struct>" + member("name", "1.0") +
      "</struct></value></data></array></value></member></struct></value></data></array></value></member></struct>");
  const std::string fields =
      response("<struct><member><name>fields</name><value><array><data>" + values("priority", {"P1", "P2"}) +
               values("bug_severity", {"normal"}) + values("op_sys", {"Linux", "other"}) +
               values("rep_platform", {"PC"}) + "</data></array></value></member></struct>");
  const std::string created = response("<struct><member><name>id</name><value><int>42</int></value></member></struct>");
  // The answers follow the order of the client's requests: the version twice, the product ids, the
  // product's details, the allowed field values and at last the new bug. Answers are not matched
  // by request, so a request added, dropped or moved in the client shifts all that follow.
  TFakeHttpServer server({{"200 OK", "", version},
                          {"200 OK", "", version},
                          {"200 OK", "", products},
                          {"200 OK", "", product},
                          {"200 OK", "", fields},
                          {"200 OK", "", created}},
                         true);
  TWinHttp http(Url(true, "/bugzilla"), true, server.Port(), {}, {}, u"me@x.test", u"pw<&>", nullptr, nullptr);
  // Product and component are given in small letters and must be sent in the tracker's spelling.
  // The operating system is not in the list and becomes "other". The call names no priority,
  // severity or platform, so those come from the lists, and the alias loses its comma and space.
  EXPECT_TRUE(http.UploadBugToBugZilla(u"Crash <in> \"Kes\" & co", u"a < b & c > d", u"kes", u"crash", u"", u"1.0",
                                       u"Plan 9", u"$1, $2", {}, {}, {}))
      << StringToUtf8(http.LastErrorText());
  EXPECT_THAT(http.Lists().areas, ::testing::ElementsAre(u"Crash"));
  EXPECT_THAT(http.Lists().priorities, ::testing::ElementsAre(u"P1", u"P2"));
  const std::vector<THttpExchange>& exchanges = server.Exchanges();
  ASSERT_EQ(exchanges.size(), 6u);
  // Only the last request creates the bug; the five before it collect what its body needs.
  EXPECT_TRUE(exchanges[5].head.starts_with("POST /bugzilla/xmlrpc.cgi HTTP/1.1\r\n"));
  EXPECT_EQ(HeaderOf(exchanges[5].head, "Content-Type"), "text/xml");
  auto sent = [](const std::string& name, const std::string& value) {
    return "<member><name>" + name + "</name><value><string>" + value + "</string></value></member>";
  };
  // The markup characters in the password, summary and description must arrive escaped, or they
  // would break the request's XML.
  EXPECT_EQ(exchanges[5].body,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>Bug.create</methodName>"
            "<params><param><value><struct>" +
                sent("Bugzilla_login", "me@x.test") + sent("Bugzilla_password", "pw&lt;&amp;&gt;") +
                sent("product", "Kes") + sent("component", "Crash") +
                sent("summary", "Crash &lt;in&gt; &quot;Kes&quot; &amp; co") + sent("version", "1.0") +
                sent("description", "a &lt; b &amp; c &gt; d") + sent("op_sys", "other") + sent("alias", "$1$2") +
                sent("priority", "P2") + sent("severity", "normal") + sent("platform", "PC") +
                "</struct></value></param></params></methodCall>");
}

TEST_F(HttpTest, FogBugzNeedsAKnownApiVersionAndCredentialsGoInNoUrl) {
  // The lowest version this server supports is 9, which the client does not speak. It must stop
  // after this one request and never send the logon.
  TFakeHttpServer old({{"200 OK", "", "<response><minversion>9</minversion><url>api.asp?</url></response>"}}, true);
  TWinHttp http(Url(true, ""), true, old.Port(), {}, {}, u"me", u"secret", nullptr, nullptr);
  EXPECT_FALSE(http.InitFogBugz());
  EXPECT_EQ(old.Exchanges().size(), 1u);

  // This version is accepted, so the logon follows and is refused. The error's text must reach the
  // caller.
  TFakeHttpServer server({{"200 OK", "", "<response><minversion>1</minversion><url>api.asp?</url></response>"},
                          {"200 OK", "", "<response><error code=\"1\">Bad password</error></response>"}},
                         true);
  TWinHttp fogbugz(Url(true, ""), true, server.Port(), {}, {}, u"me", u"s&cret", nullptr, nullptr);
  EXPECT_FALSE(fogbugz.InitFogBugz());
  EXPECT_EQ(fogbugz.LastErrorText(), u"Bad password");
  const std::vector<THttpExchange>& exchanges = server.Exchanges();
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_TRUE(exchanges[0].head.starts_with("GET /api.xml HTTP/1.1\r\n"));
  // The address in the reply ends with a question mark, but the logon goes to it as a post without
  // one. The credentials travel in the body, and so stay out of addresses that servers and proxies
  // log.
  EXPECT_TRUE(exchanges[1].head.starts_with("POST /api.asp HTTP/1.1\r\n"));
  // The ampersand in the password is escaped, as it would otherwise begin a new form field.
  EXPECT_EQ(exchanges[1].body, "cmd=logon&email=me&password=s%26cret");
}

TEST(XmlTest, TagPathsFindContentsNamesAndMembers) {
  const AnsiString siblings = "<a><b>1</b></a><a><b>2</b></a>";
  // The path is walked from the outer tag to the inner one and the first match wins. The number
  // after it says how many levels to step back up: 0 gives the content of b, 1 the content of the
  // a around it.
  EXPECT_EQ(ExtractXml(siblings, "<a>|<b>", 0, {}, {}, false, nullptr), "1");
  EXPECT_EQ(ExtractXml(siblings, "<a>|<b>", 1, {}, {}, false, nullptr), "<b>1</b>");
  // Tags match in any case, so the outer pair is found first. Its end must be found by counting
  // nested tags, as the first closing tag belongs to the inner pair.
  EXPECT_EQ(ExtractXml("<A><a>in</a></A>", "<a>", 0, {}, {}, false, nullptr), "<a>in</a>");
  EXPECT_EQ(ExtractXml("<r><![CDATA[x<y]]></r>", "<r>", 0, {}, {}, false, nullptr), "x<y");
  // Leaving the closing bracket off the path lets the tag carry attributes. The blanks around the
  // content are dropped.
  EXPECT_EQ(ExtractXml("<return xsi:type=\"a\"> 7 </return>", "<return", 0, {}, {}, false, nullptr), "7");
  // A tag that is never closed gives an empty text.
  EXPECT_EQ(ExtractXml("<x>", "<x>", 0, {}, {}, false, nullptr), "");
  std::vector<String> names;
  // With a list passed in, the named child of every matching tag is collected, not just the first,
  // and entities are decoded.
  ExtractXml("<l><p><n>one</n></p><p><n>t&amp;wo</n></p></l>", "<l>|<p>", 0, "n", {}, false, &names);
  EXPECT_THAT(names, ::testing::ElementsAre(u"one", u"t&wo"));
  const AnsiString fault =
      "<fault><value><struct><member><name>faultCode</name><value><int>3</int></value></member>"
      "<member><name>faultString</name><value><string>No &amp;lt;rights</string></value></member>"
      "</struct></value></fault>";
  names.clear();
  // Here the wanted text is not a tag but the name inside a member, and the value next to it is
  // taken. It is decoded once, so "&amp;lt;" becomes "&lt;".
  ExtractXml(fault, "<fault>|<member>", 0, "faultString", {}, true, &names);
  EXPECT_THAT(names, ::testing::ElementsAre(u"No &lt;rights"));
}

TEST(XmlTest, ListChecksMapValuesOntoATrackersLists) {
  String value = u"p2";
  // The value matches the second entry in any case and is replaced by the id at the same place,
  // "20".
  EXPECT_TRUE(CheckListValue(value, {u"P1", u"P2"}, {u"10", u"20"}));
  EXPECT_EQ(value, u"20");
  value = u"unknown";
  // An unknown value is reported as such but still replaced by the first entry, so the caller can
  // go on with something the tracker accepts. Without ids the entry itself is used.
  EXPECT_FALSE(CheckListValue(value, {u"P1", u"P2"}, {}));
  EXPECT_EQ(value, u"P1");
  value = u"UI";
  // The two lists run in parallel, the second naming the owner of each entry. "ui" stands at index
  // 1, which belongs to "b", so it matches and takes the list's spelling.
  EXPECT_TRUE(CheckDoubleListValue(value, {u"core", u"ui"}, u"b", {u"a", u"b"}, {}));
  EXPECT_EQ(value, u"ui");
  value = u"core";
  // "core" does exist but belongs to "a". For "b" it counts as unknown and is replaced by the
  // first entry that "b" owns.
  EXPECT_FALSE(CheckDoubleListValue(value, {u"core", u"ui"}, u"b", {u"a", u"b"}, {}));
  EXPECT_EQ(value, u"ui");
  EXPECT_EQ(MantisOsText(u"Debian GNU/Linux 12, build 6.1.0"), u"Debian GNU/Linux 12,");
  // A text without a place to break is cut at 31 characters.
  EXPECT_EQ(MantisOsText(String(40, u'x')).size(), 31u);
  // The flag turns a value into a one-element array, and a parameter without a value is left out
  // altogether.
  EXPECT_EQ(EncodeBugZillaParams({{"ids", "int", u"4", true}, {"empty", "string", u""}}),
            "<member><name>ids</name><value><array><data><value><int>4</int></value></data></array></value></member>");
  EXPECT_EQ(UrlEscaped("a b&\xC3\xA4"), "a%20b%26%C3%A4");
}

TEST_F(HttpTest, MantisGetsItsIssueWithEveryValueEscapedAndNothingStripped) {
  auto soap = [](const std::string& command, const std::string& inner) {
    return "<SOAP-ENV:Envelope><SOAP-ENV:Body><ns1:" + command + "Response><return>" + inner +
           "</return></ns1:" + command + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  };
  auto item = [](const std::string& id, const std::string& name, const std::string& more = "") {
    return "<item><id>" + id + "</id><name>" + name + "</name>" + more + "</item>";
  };
  // The order must be that of the client's requests. Categories, versions and users are asked
  // first for project 1 and then for its subproject 2, which is why these three appear twice; the
  // second versions and users are empty. The access levels come before them because the user
  // queries need one.
  const std::vector<THttpAnswer> answers = {
      {"200 OK", "", soap("mc_version", "1.2.0")},
      {"200 OK", "",
       soap("mc_projects_get_user_accessible",
            item("1", "Kes", "<subprojects>" + item("2", "Engine") + "</subprojects>"))},
      {"200 OK", "", soap("mc_enum_access_levels", item("55", "developer"))},
      {"200 OK", "", soap("mc_project_get_categories", "<item>crash</item>")},
      {"200 OK", "", soap("mc_project_get_versions", item("7", "1.0"))},
      {"200 OK", "", soap("mc_project_get_users", item("9", "ann"))},
      {"200 OK", "", soap("mc_project_get_categories", "<item>engine</item>")},
      {"200 OK", "", soap("mc_project_get_versions", "")},
      {"200 OK", "", soap("mc_project_get_users", "")},
      {"200 OK", "", soap("mc_enum_priorities", item("30", "normal"))},
      {"200 OK", "", soap("mc_enum_severities", item("70", "crash"))},
      {"200 OK", "", soap("mc_issue_add", "123")}};
  TFakeHttpServer server(answers, true);
  TWinHttp http(Url(true, "/mantis"), true, server.Port(), {}, {}, u"me", u"p<w", nullptr, nullptr);
  // Project, category and person differ from the server's lists in letter case, so each has to be
  // matched before the issue can refer to it.
  ASSERT_TRUE(http.UploadBugToMantis(u"Crash <here>", u"a \"quoted\" & <tagged> text", u"kes", u"Crash", u"Ann", u"1.0",
                                     u"Debian GNU/Linux 12, build 6.1", u"$1", {}, {}, {}))
      << StringToUtf8(http.LastErrorText());
  EXPECT_EQ(MantisLastIssueId, u"123");
  // A subproject is listed right after its parent, under the parent's name and a slash, and keeps
  // its own id.
  EXPECT_THAT(http.Lists().projects, ::testing::ElementsAre(u"Kes", u"Kes/Engine"));
  EXPECT_THAT(http.Lists().projectIds, ::testing::ElementsAre(u"1", u"2"));
  const std::vector<THttpExchange>& exchanges = server.Exchanges();
  ASSERT_EQ(exchanges.size(), answers.size());
  EXPECT_TRUE(exchanges[11].head.starts_with("POST /mantis/api/soap/mantisconnect.php/mc_issue_add HTTP/1.1\r\n"));
  const std::string typed = " xsi:type=\"xsd:string\">";
  // The issue is a separate element that the call points to, and it refers in turn to project,
  // person, priority and severity by number. Those carry ids from earlier answers: 1, 9, 30 and
  // 70. Category and version are sent as text.
  EXPECT_EQ(exchanges[11].body,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="
            "\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:mc_issue_add xmlns:ns1=\"ns1\">"
            "<username" +
                typed + "me</username><password" + typed +
                "p&lt;w</password>"
                "<issue href=\"#1\"/></ns1:mc_issue_add>"
                "<ns2:IssueData id=\"1\" xsi:type=\"ns2:IssueData\" xmlns:ns2=\"ns2\"><project href=\"#2\"/>"
                "<version" +
                typed +
                "1.0</version><handler href=\"#3\"/><priority href=\"#4\"/><severity href=\"#5\"/>"
                "<summary" +
                typed + "Crash &lt;here&gt;</summary><category" + typed +
                "crash</category>"
                "<os" +
                typed +
                "Debian GNU/Linux 12,</os>"
                "<description" +
                typed +
                "a &quot;quoted&quot; &amp; &lt;tagged&gt; text</description></ns2:IssueData>"
                "<ns2:project id=\"2\" xsi:type=\"ns2:ObjectRef\"><id xsi:type=\"xsd:long\">1</id></ns2:project>"
                "<ns2:handler id=\"3\" xsi:type=\"ns2:AccountData\"><id xsi:type=\"xsd:long\">9</id></ns2:handler>"
                "<ns2:priority id=\"4\" xsi:type=\"ns2:ObjectRef\"><id xsi:type=\"xsd:long\">30</id></ns2:priority>"
                "<ns2:severity id=\"5\" xsi:type=\"ns2:ObjectRef\"><id xsi:type=\"xsd:long\">70</id></ns2:severity>"
                "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
  // Request 5 asks for the users of project 1. The level 55 in it comes from the answer to request
  // 2.
  EXPECT_NE(exchanges[5].body.find("<project_id xsi:type=\"xsd:integer\">1</project_id>"
                                   "<access xsi:type=\"xsd:integer\">55</access>"),
            std::string::npos);
}
