#pragma once
// An assistant shown by the dialog helper: what the program sends (its title, its forms'
// descriptions, the screenshot, the remembered inputs) and what comes back (the result, the
// report's new fields, the screenshot as edited, whether it is attached, the inputs to
// remember).
#include <vector>

#include "crashreport/delivery/kovNVBitmap.h"
#include "crashreport/dialogs/helper/kovExceptDialogWire.h"
#include "crashreport/dialogs/kovAssistantFormCache.h"
#include "crashreport/dialogs/kovAssistantReport.h"

struct TAssistantRequest {
  String title;
  std::vector<TBytes> descriptions;
  INVBitmap screenShot;
  bool appendScreenShot = true;
  TFormCacheEntries formCache;
};

struct TAssistantOutcome {
  TNVModalResult result = nvmInvalid;
  std::vector<TAssistantField> fields;
  INVBitmap editedScreenShot;  // nullptr when not edited
  bool appendScreenShot = true;
  TFormCacheEntries formCache;
};

AnsiString EncodeAssistantRequest(const TAssistantRequest& request);
bool DecodeAssistantRequest(const AnsiString& data, TAssistantRequest& request);
AnsiString EncodeAssistantOutcome(const TAssistantOutcome& outcome);
bool DecodeAssistantOutcome(const AnsiString& data, TAssistantOutcome& outcome);
