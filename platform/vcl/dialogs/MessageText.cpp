// A box's message laid out to fit the work area.
#include "platform/vcl/dialogs/MessageText.h"

#include <algorithm>

#include "platform/vcl/controls/DesktopFrame.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Environment.h"

namespace {

// Room beside a scrolling text's lines for its scroll bar and frame.
constexpr int kScrollFrame = 8;

bool IsBreak(WideChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; }

int LineWidth(TMeasureCanvas& canvas, const String& text) { return canvas.WrappedTextSize(text, 100000).cx; }

// The part of word that fits width, at least one character.
size_t FittingLength(TMeasureCanvas& canvas, const String& word, int width) {
  size_t length = 1;
  while (length < word.size() && LineWidth(canvas, word.substr(0, length + 1)) <= width) ++length;
  return length;
}

// A word wider than the room goes on over several lines, broken where the room ends; other
// words wrap at the blanks.
String BreakLongWords(TMeasureCanvas& canvas, const String& text, int width) {
  String result;
  size_t start = 0;
  while (start < text.size()) {
    if (IsBreak(text[start])) {
      result += text[start++];
      continue;
    }
    size_t end = start;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    String word = text.substr(start, end - start);
    while (LineWidth(canvas, word) > width) {
      const size_t fits = FittingLength(canvas, word, width);
      result += word.substr(0, fits) + u"\r\n";
      word.erase(0, fits);
    }
    result += word;
    start = end;
  }
  return result;
}

// The work area of the monitor the box's centre is on, else the primary monitor's.
TRect WorkAreaOf(const TRect& box) {
  const TPoint centre{box.Left + box.Width() / 2, box.Top + box.Height() / 2};
  for (int i = 0; i < Screen->MonitorCount(); ++i)
    if (PtInRect(Screen->Monitors(i)->BoundsRect(), centre)) return Screen->Monitors(i)->WorkareaRect();
  return Screen->WorkAreaRect();
}

}  // namespace

TMessageLayout LayOutMessage(TForm& form, const String& text, int room, int rest) {
  TMeasureCanvas canvas(form.Font());
  TMessageLayout layout;
  layout.Shown = BreakLongWords(canvas, text, room);
  layout.Size = canvas.WrappedTextSize(layout.Shown, room);
  const RECT desktopFrame = DesktopFrame(form.Handle());
  const int frames = form.Height() - form.ClientHeight() + desktopFrame.top + desktopFrame.bottom;
  const int tallest = std::max(Screen->WorkAreaRect().Height() - frames - rest, canvas.AverageCharSize().cy);
  layout.Scrolls = layout.Size.cy > tallest;
  if (layout.Scrolls) layout.Size = TSize{layout.Size.cx + GetSystemMetrics(SM_CXVSCROLL) + kScrollFrame, tallest};
  return layout;
}

void KeepOnWorkArea(TForm& form) {
  const RECT frame = DesktopFrame(form.Handle());
  const TRect work = WorkAreaOf(form.BoundsRect());
  const int left = std::max(std::min(form.Left(), work.Right - frame.right - form.Width()), work.Left + frame.left);
  const int top = std::max(std::min(form.Top(), work.Bottom - frame.bottom - form.Height()), work.Top + frame.top);
  form.SetBounds(left, top, form.Width(), form.Height());
}

TControl* AddMessageText(TForm& form, const TMessageLayout& layout, const TRect& bounds) {
  if (!layout.Scrolls) {
    auto* label = new TLabel(&form);
    label->SetName(u"Message");
    label->SetParent(&form);
    label->SetWordWrap(true);
    label->SetTransparent(true);
    label->SetLayout(tlCenter);
    label->SetCaption(layout.Shown);
    // Set with wrapping on: the label's caption alone had sized it to one line.
    label->SetBoundsRect(bounds);
    return label;
  }
  auto* text = new TMemo(&form);
  text->SetName(u"Message");
  text->SetParent(&form);
  text->SetReadOnly(true);
  text->SetWordWrap(true);
  text->SetScrollBars(ssVertical);
  text->SetTabStop(false);
  text->SetText(layout.Shown);
  text->SetBoundsRect(bounds);
  // Opened on the heading and first lines: a memo given its text shows the end, as a log does.
  text->HandleNeeded();
  text->SetSelStart(0);
  return text;
}
