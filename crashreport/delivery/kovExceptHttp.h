#pragma once
// The crash library's HTTP client for every upload: the custom script's
// multipart form post and the bug-tracker protocols. Certificates and host
// names are always verified; credentials travel only over TLS and never in
// a URL; redirects are reported, not followed and not opened.
#include <cstdint>
#include <memory>
#include <vector>

#include "crashreport/delivery/kovExceptAttachFiles.h"
#include "crashreport/core/kovFields.h"
#include "crashreport/delivery/kovNVPrgrAlert.h"
#include "crashreport/core/kovSettings.h"
#include "platform/rtl/RtlTypes.h"

extern String HttpProxyServer;  // empty: the environment's proxy settings
extern String HttpProxyUser;
extern String HttpProxyPassword;
extern int32_t HttpTimeout;  // seconds for a whole request
extern bool HttpRawFormFields;
extern bool HttpBareMailFields;
// Written by the client: the last failure, redirect location and script reply.
extern int32_t HttpLastErrorNo;
extern String HttpLastErrorText;
extern String HttpRedirectUrl;
extern AnsiString HttpLastReply;

struct TTrackerLists;

class TWinHttp {
 public:
  TWinHttp(const String& url, bool ssl, uint16_t port, const String& httpUser, const String& httpPassword,
           const String& trackerUser, const String& trackerPassword, const IKESettings& settings,
           const IProgressAlert& pa);
  ~TWinHttp();
  TWinHttp(const TWinHttp&) = delete;
  TWinHttp& operator=(const TWinHttp&) = delete;

  const AnsiString& Server() const { return FServer; }
  const AnsiString& Path() const { return FPath; }
  int32_t LastErrorNo() const { return FLastErrorNo; }
  const String& LastErrorText() const { return FLastErrorText; }
  bool Retry() const { return FRetry; }

  bool OpenRequest(const AnsiString& url, const AnsiString& verb);
  bool AddHeaderData(const AnsiString& header);
  // Starts the body; the request must then carry exactly sendData plus
  // sizeOfAttachments bytes.
  bool SendRequest(const AnsiString& sendData, uint64_t sizeOfAttachments);
  bool SendData(const AnsiString& data);
  bool SendFile(int fileHandle, uint32_t fileSize, bool base64);
  bool ReceiveResponse(AnsiString& reply);
  AnsiString Get(const AnsiString& url);
  void SetProgress(int32_t progress);
  void SetLastErrorStr(const String& text);

  bool InternalPost(const AnsiString& url, const String& mailFrom, const TAttachmentHandles& files,
                    const std::vector<String>& fileSendAs, const std::vector<String>& fileFields,
                    const IKEFields& fields, AnsiString& reply, bool cleanEmail, bool maybeBlockBase64);
  bool Post(const String& mailFrom, const IKEFields& fields, const std::vector<String>& attachFiles,
            const std::vector<String>& attachSendAs, const std::vector<String>& attachFields);

  // Bug trackers.
  bool InitFogBugz();
  bool FogBugzCall(const AnsiString& command, AnsiString& reply, const std::vector<AnsiString>& paramNames,
                   const std::vector<String>& params);
  bool UploadBugToFogBugz(const String& title, const String& description, String project, String area, String assignTo,
                          const String& version, const String& computer, const String& email, const String& crc,
                          const IKEFields& fields, const std::vector<String>& attachFiles,
                          const std::vector<String>& attachSendAs, const std::vector<String>& attachFields);
  bool InitBugZilla();
  bool BugZillaCall(const AnsiString& command, AnsiString& reply, bool logon, const AnsiString& params);
  bool UploadBugToBugZilla(const String& title, const String& description, String project, String area, String assignTo,
                           String version, String os, String crc, const std::vector<String>& attachFiles,
                           const std::vector<String>& attachSendAs, const std::vector<String>& attachFields);
  bool InitMantis();
  bool MantisCall(const AnsiString& command, AnsiString& reply, bool logon, const AnsiString& paramsNs1,
                  const AnsiString& paramsNs2);
  bool UploadBugToMantis(const String& title, const String& description, String project, String area, String assignTo,
                         String version, String os, const String& crc, const std::vector<String>& attachFiles,
                         const std::vector<String>& attachSendAs, const std::vector<String>& attachFields);
  const TTrackerLists& Lists() const { return *FLists; }

 private:
  struct TRequest;
  bool Perform(long& status);
  bool ChooseAuth(bool proxy);
  bool StartXmlCall(const AnsiString& url, const AnsiString& body, uint64_t extra);
  bool StartBugZillaCall(const AnsiString& command, bool logon, const AnsiString& params, uint32_t fileSize);
  bool FinishBugZillaCall(AnsiString& reply, bool afterFile);
  bool StartMantisCall(const AnsiString& command, bool logon, const AnsiString& paramsNs1, const AnsiString& paramsNs2,
                       uint32_t fileSize);
  bool FinishMantisCall(AnsiString& reply, bool afterFile);
  AnsiString ServerUrl(const AnsiString& path) const;

  AnsiString FServer;
  AnsiString FPath;
  bool FSecure;
  uint16_t FPort;
  String FHttpUser, FHttpPassword, FTrackerUser, FTrackerPassword;
  IKESettings FSettings;
  IProgressAlert FAlert;
  std::unique_ptr<TRequest> FRequest;
  long FServerAuth = 0;
  long FProxyAuth = 0;
  bool FServerAuthTried = false;
  bool FProxyAuthTried = false;
  bool FRetry = false;
  int32_t FLastErrorNo = 0;
  String FLastErrorText;
  std::unique_ptr<TTrackerLists> FLists;
};

// A tag-path search over an XML reply (levels separated by "|"); the
// content found is entity-decoded once. names collects the matched texts.
AnsiString ExtractXml(const AnsiString& data, const AnsiString& elements, int32_t extractIndex,
                      const AnsiString& nameElement, const AnsiString& name, bool resolveName,
                      std::vector<String>* names);
// "&quot;", "&apos;", "&lt;", "&gt;" and numeric references, then "&amp;".
AnsiString DecodeXmlEntities(const AnsiString& text);
AnsiString XmlEscaped(const AnsiString& utf8);
bool CheckListValue(String& value, const std::vector<String>& list, const std::vector<String>& ids);
bool CheckDoubleListValue(String& value1, const std::vector<String>& list1, const String& value2,
                          const std::vector<String>& list2, const std::vector<String>& ids);
// From a response's header lines: the first challenge scheme of header
// that the client speaks (a libcurl CURLAUTH value, 0 for none) and a
// header's value.
long ChosenScheme(const AnsiString& headers, const char* header);
AnsiString HeaderValue(const AnsiString& headers, const char* name);
// "%XX" for every byte outside 0-9, A-Z and a-z.
AnsiString UrlEscaped(const AnsiString& bytes);
