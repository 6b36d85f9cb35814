#pragma once
// A dialog of raw windows, subclassed through GWLP_USERDATA and GWLP_WNDPROC to record what
// its controls tell it and to give some of them colours of its own; driven by device input
// and its own IsDialogMessage loop.
#include <gtest/gtest.h>

#include <QColor>

#include <vector>

#include "platform/rawctl/RawCommonControls.h"

constexpr int kLabelId = 10;
constexpr int kEditId = 11;
constexpr int kNotesId = 12;    // multi-line, read-only
constexpr int kPaintedId = 20;  // owner-drawn

constexpr COLORREF kLabelBack = 0x0000FFFF;    // yellow
constexpr COLORREF kEditBack = 0x00FFFFC0;     // light cyan
constexpr COLORREF kPaintedFace = 0x0000A000;  // green
constexpr COLORREF kRowFace = 0x0080C0FF;      // light orange
constexpr UINT kRowHeight = 24;                // what the parent measures owner-drawn rows at

// A colour value as the pictures the windows render to give it back.
inline QColor Colour(COLORREF value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

struct TNote {
  UINT Message;
  int Id;
  WORD Code;  // WM_COMMAND's notification
  bool operator==(const TNote&) const = default;
};

class RawDialogFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The dialog's children; the label, edit boxes and buttons unless a test makes its own.
  virtual void MakeControls();
  HWND Make(const char16_t* className, const char16_t* text, DWORD style, RECT place, int id);

  HWND Control(int id) const;
  // Takes what the queue holds through the dialog's loop.
  void Pump();
  void Click(HWND control, POINT client);
  void Press(HWND control, POINT client, POINT releaseAt);
  void Key(WORD virtualKey, bool shift = false);
  void Type(const String& text);
  String Text(HWND window) const;
  std::vector<TNote> Commands() const;
  std::vector<TNote> Clicks() const;  // the commands with BN_CLICKED
  std::vector<TNote> Seen(UINT message) const;

  HWND Dialog = nullptr;
  std::vector<TNote> Notes;  // WM_NOTIFY: the low word of the code
  std::vector<NMLISTVIEW> ListChanges;
  WNDPROC Previous = nullptr;
  bool KeepTab = false;  // the answer to every WM_NOTIFY (TCN_SELCHANGING keeps the tab)

 private:
  static LRESULT Recorder(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void DrawItem(const DRAWITEMSTRUCT& item);
  HBRUSH LabelBrush = nullptr;
  HBRUSH EditBrush = nullptr;
};
