#pragma once
// The assistant a settings object names ("Assistant1", "Assistant2", ...: name|title|form|form...),
// and what a finished assistant adds to the bug report.
#include <vector>

#include "crashreport/dialogs/kovAssistantForms.h"

struct TAssistantEntry {
  String title;
  std::vector<String> forms;
};

// Whether a screenshot will be taken: an exception object's own switch, and a depth above 0.
bool TakesScreenShot(TIKESettings& settings);
// The first entry whose name matches (case ignored); without a screenshot the screenshot
// form "ScrShotForm" is left out. False when no entry matches.
bool FindAssistantEntry(TIKESettings& settings, const String& name, TAssistantEntry& entry);
// The entry's assistant from the settings' module; nullptr when there is no entry.
INVAssistant GetAssistant(TIKESettings& settings, const String& name, const IKEException& exc);

// A header field, or a section of its own, that an assistant's item adds to the report.
struct TAssistantField {
  bool section = false;
  String name;
  String content;
};
// From the forms that ended with continue: check boxes and edits that name an output.
std::vector<TAssistantField> AssistantReportFields(const TNVAssistant& assistant);
void AddAssistantFields(const IKEException& exc, const std::vector<TAssistantField>& fields);
void PutAssistantIntoReport(const TNVAssistant& assistant, const IKEException& exc);
