#include "qelvaron/Libburn.h"

#include <libburn/libburn.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "qelvaron/Codes.h"

namespace qel {

using namespace burn;

bool StartLibburn() {
  static const bool started = [] {
    if (burn_initialize() != 1) return false;
    burn_msgs_set_severities(const_cast<char*>("ALL"), const_cast<char*>("NEVER"), const_cast<char*>("qelvaron: "));
    // The program's signals stay the program's.
    burn_set_signal_handling(nullptr, nullptr, 4);
    return true;
  }();
  return started;
}

std::mutex& LibburnMutex() {
  static std::mutex mutex;
  return mutex;
}

namespace {

struct MessageRule {
  std::string_view Words;  // found in the message, in lower case
  int32_t Code;
  std::u16string_view Detail;
};

// libburn's texts, in the order they are tried; the first that matches wins.
constexpr std::array kRules = {
    MessageRule{"busy", cdDriveInUse, u""},
    MessageRule{"underrun", cdIoError, u"buffer underrun"},
    MessageRule{"no media", cdNoMedium, u""},
    MessageRule{"no medium", cdNoMedium, u""},
    MessageRule{"not present", cdNoMedium, u""},
    // "Cannot write desired amount ...": a write(2) that failed, whose words
    // would otherwise read as a medium not writable.
    MessageRule{"cannot write desired", cdIoError, u"write error"},
    MessageRule{"unsuitable", cdNotWritable, u""},
    MessageRule{"not writ", cdNotWritable, u""},
    MessageRule{"prohibited", cdNotWritable, u""},
    MessageRule{"not recordable", cdNotWritable, u""},
    MessageRule{"no such", cdIoError, kDriveGone},
    MessageRule{"cannot open", cdIoError, kDriveGone},
    MessageRule{"failed to open", cdIoError, kDriveGone},
    MessageRule{"write error", cdIoError, u"write error"},
    MessageRule{"failed to write", cdIoError, u"write error"},
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

BurnMessages TakeBurnMessages() {
  BurnMessages result;
  int code = 0, osError = 0, failureLevel = 0, level = 0;
  char text[BURN_MSGS_MESSAGE_LEN], severity[80];
  burn_text_to_sev(const_cast<char*>("SORRY"), &failureLevel, 0);
  while (burn_msgs_obtain(const_cast<char*>("ALL"), &code, text, &osError, severity) == 1) {
    std::string message = Lower(text);
    result.WriterEnded = result.WriterEnded || message.starts_with("write thread on drive");
    // Notes and warnings also arrive on a good run; only failures count.
    burn_text_to_sev(severity, &level, 0);
    if (result.Code != cdOk || level < failureLevel) continue;
    // A pseudo-drive's file that cannot grow: its message would read as a medium not writable.
    if (osError == ENOSPC || osError == EDQUOT) {
      result.Code = cdIoError;
      result.DiskFull = true;
      continue;
    }
    for (const MessageRule& rule : kRules)
      if (message.find(rule.Words) != std::string::npos) {
        result.Code = rule.Code;
        result.Detail = rule.Detail;
        break;
      }
  }
  return result;
}

std::u16string FailureText(int32_t code, const std::u16string& detail) {
  return detail.empty() ? CodeText(code) : CodeText(code) + u": " + detail;
}

}  // namespace qel
