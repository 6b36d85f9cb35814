#pragma once
// Everything the crash dialog shows and decides, read once from the exception
// and its settings. The dialog is built from this record alone, so a helper
// process can show it for a program whose own interface has failed.
#include <array>
#include <cstdint>

#include "crashreport/core/kovExceptObject.h"

enum TBoxKind : uint8_t { bkFull = 0, bkDetail = 2, bkSimple = 3 };

// Picture slots: the seven buttons, the disabled continue button, the large icon.
constexpr int32_t kButtonCount = 7;
constexpr int32_t kCantContinuePicture = 7;
constexpr int32_t kBigPicture = 8;
constexpr int32_t kPictureCount = 9;

struct TBoxRecord {
  TBoxKind kind = bkFull;
  bool beep = false;
  bool frozen = false;
  String body, title, message;
  // By TKEButton; a simple box has OK in the continue slot and details in the show slot.
  std::array<String, kButtonCount> captions;
  std::array<bool, kButtonCount> visible{};
  int32_t focusedButton = -1;  // the FocusedButton setting, low 7 bits
  int32_t timerButton = -1;    // the button the countdown presses, -1 for none
  bool canContinue = true;
  bool continueSetting = false;  // ContinueBtnVisible as set, for the restart row
  bool autoShowBugReport = false;
  bool noOwnerDraw = false;
  int32_t autoDelay = 0;
  int32_t widthHint = 0, heightHint = 0, detailsHotKey = 0;
  // The "kei..." bitmap resources of the exception's module, empty when missing.
  std::array<AnsiString, kPictureCount> pictures;

  bool SimpleBox() const { return kind != bkFull; }
  bool Visible(TKEButton button) const { return visible[button]; }
};

// The library variables that tune the dialog; a host program may set them before a crash.
using TExceptBoxCreatedHook = void (*)(HWND window, bool simpleBox);
using TExceptBoxClosedHook = void (*)(bool destroyed);
extern TExceptBoxCreatedHook ExceptBoxCreatedHook;
extern TExceptBoxClosedHook ExceptBoxClosedHook;
extern int32_t ExceptBoxWidthHint;
extern int32_t ExceptBoxHeightHint;
extern int32_t DetailsHotKey;
extern bool SimpleBoxUsesSettings;
extern bool ConsoleOutput;
extern String WrapExemptClass;

// Every ". " whose full stop stands at 1-based position 20 to length - 10 gets a
// line break after the full stop.
String WrapMessage(const String& message);
// The record for showing the exception in a box of the kind; changes the
// settings the dialog changes (show button, focused button).
TBoxRecord BoxRecordOf(const IKEException& exception, TBoxKind kind, bool beep);
// Button names of the pictures, by slot.
const char16_t* PictureName(int32_t slot);
// A picture resource as it is stored: a 40-byte header and n x n 32-bit pixels.
bool PictureFits(const AnsiString& picture, int32_t n);
// "Details" close the box and open a full box with the report and without countdown: the
// settings change that way and the full box's record is read.
TBoxRecord DetailsRecordOf(const IKEException& exception);
// The same record with the exception's settings left as they are.
TBoxRecord PreviewDetailsRecord(const IKEException& exception);
// A box of the kind can open the full box with the report.
bool CanReshow(const TBoxRecord& record);
