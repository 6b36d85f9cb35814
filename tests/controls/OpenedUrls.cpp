/*
 * Records URLs sent to the shell opener, then puts the previous opener back.
 */
#include "tests/controls/OpenedUrls.h"

#include "platform/shell/ShellExecute.h"

TOpenedUrls::TOpenedUrls()
    : FPrevious(SetUrlOpener([this](const String& url) {
        Urls.push_back(url);
        return true;
      })) {}

TOpenedUrls::~TOpenedUrls() { SetUrlOpener(FPrevious); }
