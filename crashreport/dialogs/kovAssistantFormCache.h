#pragma once
// The settings' form cache: what the user entered in an assistant's edits and check boxes,
// by item name, offered again to the next assistant of the same settings.
#include <utility>
#include <vector>

#include "crashreport/dialogs/kovAssistantForms.h"

// The cache an assistant of these settings uses: an exception object shares its module
// settings' cache, so inputs come back at the next exception of the program.
IKEFields FormCacheOf(TIKESettings& settings);
// From the forms that ended with continue: an edit's text, a check box as "+" or "-".
void FillFormCache(TIKEFields& cache, const TNVAssistant& assistant);
// Cached inputs into the assistant's edits and check boxes; a form whose every input was
// cached starts on its continue button when that is enabled.
void ReadFormCache(TIKEFields& cache, const TNVAssistant& assistant);

// The cache's entries, as they cross the pipe to the dialog helper and back.
using TFormCacheEntries = std::vector<std::pair<String, String>>;
TFormCacheEntries FormCacheEntries(TIKEFields& cache);
void SetFormCacheEntries(TIKEFields& cache, const TFormCacheEntries& entries);
