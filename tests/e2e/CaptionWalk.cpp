/*
 * Finds the captions a window cuts off or paints too faintly. CaptionFaults builds one walker,
 * whose constructor renders the window to a picture, and then sends it down the control tree with
 * a clip rectangle in window coordinates. Controls that show are handed to a check chosen by their
 * type, which works out the room for text and compares it with the width measured in the control's
 * own font. Contrast checks look up the background in the picture, which is taken once, so the
 * window must already look as it is to be judged. Failed checks add a line to one shared list,
 * which is the result.
 */
#include "CaptionWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "controls/VadMetroButton.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "graphics/GDIPicture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

// Room a drop-down keeps for its button and frame; a list header for its padding.
constexpr int kDropDownChrome = 26;
constexpr int kHeaderPadding = 12;
// Taken off the list's width whether or not a scroll bar shows at the time.
constexpr int kScrollBar = 17;
// Text must be at least this much lighter or darker than its background (contrast ratio).
constexpr double kMinContrast = 3.0;

std::string Name(const TControl& control) { return StringToUtf8(control.Name()); }

// One shown line of a caption in the rich-text markup the controls draw.
struct TShownLine {
  String Text;
  bool Bold = false;
};

// Ignores ASCII case, so the name must be given in lower case. The space after the name admits
// attributes while keeping "b" from matching "br".
bool TagIs(const String& tag, const char16_t* name) {
  String lower;
  for (char16_t c : tag) lower += (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
  return lower == name || lower.starts_with(String(name) + u" ");
}

// The lines of a caption as the rich-text renderer shows them ("<br>" breaks a line).
std::vector<TShownLine> ShownLines(const String& caption) {
  // Starting with one line keeps back() valid and makes an empty caption one empty line.
  std::vector<TShownLine> lines(1);
  // Carries over a "<br>", so a bold run may span several lines.
  bool bold = false;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'<') {
      const size_t end = caption.find(u'>', i);
      // A '<' that is never closed ends the reading: the text after it is not measured.
      if (end == String::npos) break;
      const String tag = caption.substr(i + 1, end - i - 1);
      if (TagIs(tag, u"br")) lines.emplace_back();
      if (TagIs(tag, u"b")) bold = true;
      if (TagIs(tag, u"/b")) bold = false;
      i = end;
      continue;
    }
    TShownLine& line = lines.back();
    if (caption.compare(i, 6, u"&nbsp;") == 0) {
      line.Text += u' ';
      // Five here and one from the loop step over the six characters of the entity.
      i += 5;
    } else if (caption.compare(i, 5, u"&amp;") == 0) {
      line.Text += u'&';
      i += 4;
    } else {
      line.Text += caption[i];
    }
    // One bold character marks the whole line, so a mixed line is measured entirely in bold.
    line.Bold = line.Bold || bold;
  }
  return lines;
}

// A label's caption as shown: "&&" is one '&', a single '&' marks the hot key.
String WithoutHotKeys(const String& caption) {
  String shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    // Skips the mark and takes the next character as it is: "&File" gives "File", "A && B" gives
    // "A & B". A lone '&' at the very end stays.
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Relative luminance, from 0 for black to 1 for white. A COLORREF holds red in its lowest byte, so
// channel 0 takes the red weight. ColorToRGB comes first because a TColor may name a system
// colour.
double Luminance(TColor color) {
  const COLORREF rgb = ColorToRGB(color);
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int channel = 0; channel < 3; ++channel) {
    const double c = ((rgb >> (8 * channel)) & 0xFF) / 255.0;
    sum += weights[channel] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

// The order of the arguments does not matter. Results run from 1 for equal colours to 21 for black
// and white (1.05 / 0.05).
double Contrast(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class TWalk {
 public:
  // The process id in the file name keeps test processes running at once from overwriting each
  // other's picture. If rendering fails, FPicture stays empty and Contrasts reports nothing, while
  // the size checks still run.
  TWalk(TCustomForm& window, bool rowTexts) : FWindow(window), FRowTexts(rowTexts) {
    const auto file =
        std::filesystem::temp_directory_path() / ("kes-caption-walk-" + std::to_string(getpid()) + ".png");
    const String name = Utf8ToString(file.string());
    if (window.RenderToPng(name)) {
      TPicture picture;
      picture.LoadFromFile(name);
      FPicture.SetSize(picture.Width(), picture.Height());
      FPicture.Canvas()->Draw(0, 0, picture.Graphic());
    }
    std::filesystem::remove(file);
  }

  std::vector<std::string> Faults;

  // Only what shows on screen: a control clipped away by its parents, or covered whole by a
  // windowed sibling above it (a menu panel moved aside), is not read.
  void Visit(TWinControl& parent, const TRect& clip) {
    // Later siblings are taken to lie above earlier ones. A hidden or fully clipped control is
    // left out together with everything inside it.
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl& control = *parent.Controls(i);
      if (!control.Visible()) continue;
      const TRect shown = Intersection(OnWindow(control), clip);
      if (shown.IsEmpty() || CoveredAbove(parent, i, shown)) continue;
      Check(control);
      // Children are clipped to the client area as well as to what shows of the parent, so a child
      // scrolled out of view is not read.
      if (auto* inner = dynamic_cast<TWinControl*>(&control))
        Visit(*inner, Intersection(ClientOnWindow(*inner), shown));
    }
  }

 private:
  TRect ClientOnWindow(TWinControl& control) const {
    const TPoint origin = control.ClientToParent(TPoint(0, 0), &FWindow);
    return TRect(origin.X, origin.Y, origin.X + control.ClientWidth(), origin.Y + control.ClientHeight());
  }

  // Left and Top count from the parent's client area, so the conversion goes through the parent,
  // which must exist. Visit passes only children, so it does.
  TRect OnWindow(const TControl& control) const {
    const TPoint origin = control.Parent()->ClientToParent(TPoint(control.Left(), control.Top()), &FWindow);
    return TRect(origin.X, origin.Y, origin.X + control.Width(), origin.Y + control.Height());
  }

  // Rectangles that do not meet give a right edge left of the left one: spans 0 to 100 and 120 to
  // 200 give 120 to 100. Visit drops these through IsEmpty.
  static TRect Intersection(const TRect& a, const TRect& b) {
    return TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom));
  }

  bool CoveredAbove(TWinControl& parent, int index, const TRect& shown) const {
    // Only windowed controls can count as covered; a graphic one, such as a label, goes on to its
    // check.
    if (!dynamic_cast<TWinControl*>(parent.Controls(index))) return false;
    for (int i = index + 1; i < parent.ControlCount(); ++i) {
      const TControl& above = *parent.Controls(i);
      if (!above.Visible() || !dynamic_cast<const TWinControl*>(&above)) continue;
      // A single sibling must hide all that shows; two that each hide half do not count.
      if (Intersection(OnWindow(above), shown) == shown) return true;
    }
    return false;
  }

  // The first matching type decides and later tests are not reached. A control of another type
  // gets no check itself, but Visit still goes into its children.
  void Check(TControl& control) {
    if (auto* label = dynamic_cast<TLabel*>(&control)) return CheckLabel(*label);
    if (auto* box = dynamic_cast<TCustomVadOfficeCheckBox*>(&control)) return CheckBox(*box);
    if (auto* tile = dynamic_cast<TVadCustomMetroTile*>(&control)) return CheckTile(*tile);
    if (auto* button = dynamic_cast<TVadCustomMetroButton*>(&control))
      return RichFits(control, button->Caption(), button->ClientWidth() - 8);
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) return CheckCombo(*combo);
    if (auto* picker = dynamic_cast<TDateTimePicker*>(&control)) return CheckPicker(*picker);
    if (auto* list = dynamic_cast<TListView*>(&control)) return CheckColumns(*list);
  }

  int TextWidth(const TControl& control, const String& text, bool bold = false) {
    // FMeasure is shared by all controls, so the font is assigned anew on each call; this also
    // clears the bold left by an earlier one.
    FMeasure.Canvas()->Font()->Assign(*control.Font());
    if (bold) FMeasure.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
    return FMeasure.Canvas()->TextWidth(text);
  }

  // A rich caption fits when its widest line does.
  void RichFits(const TControl& control, const String& caption, int room) {
    for (const TShownLine& line : ShownLines(caption)) Fits(control, line.Text, room, {}, line.Bold);
  }

  // Text exactly as wide as the room fits. The part follows the control's name to say which text
  // failed: item 2 of a combo box 140 px wide has 114 px, and at 130 px it is reported as
  // "name[2]: ... needs 130 px, has 114".
  void Fits(const TControl& control, const String& text, int room, const std::string& part = {}, bool bold = false) {
    const int need = TextWidth(control, text, bold);
    if (need <= room) return;
    char line[160];
    std::snprintf(line, sizeof line, ": \"%s\" needs %d px, has %d", StringToUtf8(text).c_str(), need, room);
    Faults.push_back(Name(control) + part + line);
  }

  // The room left of the control's right edge inside its parent's client area.
  static int RoomInParent(const TControl& control) {
    const TWinControl* parent = control.Parent();
    // A control 100 px wide at Left 80 in a client area of 150 px has only 70 px, as the parent
    // cuts the rest.
    return parent ? std::min(control.Width(), parent->ClientWidth() - control.Left()) : control.Width();
  }

  void CheckLabel(TLabel& label) {
    if (label.Caption().empty()) return;
    // Without ShowAccelChar an '&' is drawn as itself, so it must be measured too.
    const String shown = label.ShowAccelChar() ? WithoutHotKeys(label.Caption()) : label.Caption();
    if (label.WordWrap()) WrapsWithin(label, shown, RoomInParent(label));
    else Fits(label, shown, RoomInParent(label));
    Contrasts(label, label.Font()->Color());
  }

  // A wrapped caption fits when its lines, wrapped at the label's width, are no wider than the
  // room and no taller than the label.
  void WrapsWithin(const TLabel& label, const String& text, int room) {
    FMeasure.Canvas()->Font()->Assign(*label.Font());
    // DT_CALCRECT draws nothing: it wraps at the given width and sets the bottom to the height
    // needed. A word wider than the label pushes the right edge out, which is how an unbreakable
    // word is caught. DT_NOPREFIX is needed because the hot key marks are already gone and any '&'
    // left is text.
    RECT need{0, 0, label.Width(), 0};
    DrawText(FMeasure.Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &need,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (need.right <= room && need.bottom <= label.Height()) return;
    char line[200];
    // Quoting at most 60 bytes leaves room in the buffer for the sizes that follow.
    std::snprintf(line, sizeof line, ": \"%.60s...\" wrapped needs %ld x %ld px, has %d x %d",
                  StringToUtf8(text).c_str(), static_cast<long>(need.right), static_cast<long>(need.bottom), room,
                  label.Height());
    Faults.push_back(Name(label) + line);
  }

  void CheckBox(TCustomVadOfficeCheckBox& box) {
    RichFits(box, box.Caption(), RoomInParent(box) - 16);
    // A disabled box must still fit, but its contrast is not judged; tiles are treated the same
    // way.
    if (box.Enabled()) Contrasts(box, box.Font()->Color());
  }

  void CheckTile(TVadCustomMetroTile& tile) {
    if (tile.Caption().empty()) return;
    TTileLayoutParams params;
    // A single border takes one pixel from each side before the layout is worked out.
    params.Inner = tile.BorderStyle() == bsSingle ? TRect(1, 1, tile.ClientWidth() - 1, tile.ClientHeight() - 1)
                                                  : tile.ClientRect();
    if (!tile.Picture()->Empty()) {
      tile.Picture()->GetImageSizes();
      params.PictureWidth = tile.Picture()->Width();
      params.PictureHeight = tile.Picture()->Height();
    }
    params.AutoSize = tile.PictureAutoSize();
    params.MarginHorz = tile.PictureMarginHorz();
    params.MarginVert = tile.PictureMarginVert();
    params.Layout = tile.Layout();
    // The text area comes from the tile's layout function, so picture, margins and layout all
    // count. The text margin is then taken from both sides: an area 100 px wide with a margin of 4
    // leaves 92.
    const TRect text = ComputeTileGeometry(params).Text;
    RichFits(tile, tile.Caption(), text.Right - text.Left - 2 * tile.TextMarginHorz());
    if (tile.Enabled()) Contrasts(tile, tile.Appearance()->TextColor());
  }

  void CheckCombo(TComboBox& combo) {
    // All items are measured, not just the selected one, since any of them can be picked.
    for (int i = 0; i < combo.Items()->Count(); ++i)
      Fits(combo, combo.Items()->Strings(i), combo.Width() - kDropDownChrome, "[" + std::to_string(i) + "]");
  }

  // A date picker shows the desktop's short date: the widest of the usual forms must fit.
  void CheckPicker(TDateTimePicker& picker) {
    const std::vector<String> samples = picker.Kind() == dtkTime
                                            ? std::vector<String>{u"23:59:59"}
                                            : std::vector<String>{u"28 Sep 2026", u"28.09.2026", u"09/28/2026"};
    // Starts empty, so the first sample with any width replaces it. The choice is made by
    // measuring, as the widest form depends on the font.
    String widest;
    for (const String& sample : samples)
      if (TextWidth(picker, sample) > TextWidth(picker, widest)) widest = sample;
    Fits(picker, widest, picker.Width() - kDropDownChrome);
  }

  void CheckColumns(TListView& list) {
    // Column headers show only in the report view.
    if (list.ViewStyle() != vsReport) return;
    int right = 0;
    for (int i = 0; i < list.Columns()->Count(); ++i) {
      const TListColumn& column = *list.Column(i);
      Fits(list, column.Caption(), column.Width() - kHeaderPadding, ".Columns[" + std::to_string(i) + "]");
      right += column.Width();
    }
    // Columns may each fit their header and still be too wide together: a client width of 400 px
    // leaves 383 for their sum.
    if (right > list.ClientWidth() - kScrollBar)
      Faults.push_back(Name(list) + ": the columns need " + std::to_string(right) + " px, the list shows " +
                       std::to_string(list.ClientWidth() - kScrollBar));
    for (int r = 0; FRowTexts && r < list.Items()->Count(); ++r) CheckCells(list, *list.Items()->Item(r), r);
  }
  // A row's texts are read whole in their columns, as the headers are.
  void CheckCells(TListView& list, const TListItem& row, int index) {
    for (int i = 0; i < list.Columns()->Count(); ++i) {
      // Column 0 shows the row's caption, so column 2 reads sub-item 1. A row with too few
      // sub-items counts as empty text there.
      const int sub = i - 1;
      const String text = i == 0                          ? row.Caption()
                          : sub < row.SubItems()->Count() ? row.SubItems()->Strings(sub)
                                                          : String();
      Fits(list, text, list.Column(i)->Width() - kHeaderPadding,
           ".Items[" + std::to_string(index) + "][" + std::to_string(i) + "]");
    }
  }

  // The background is the colour most of the control's area shows in the window's picture.
  void Contrasts(const TControl& control, TColor text) {
    if (FPicture.Width() == 0) return;
    const TPoint origin = control.ClientToParent(TPoint(0, 0), &FWindow);
    std::map<TColor, int> counts;
    // The area is cut to the picture's bounds, so no pixel outside it is read. A control wholly
    // outside leaves the counts empty and is not judged.
    for (int y = std::max(origin.Y, 0); y < std::min(origin.Y + control.Height(), FPicture.Height()); ++y)
      for (int x = std::max(origin.X, 0); x < std::min(origin.X + control.Width(), FPicture.Width()); ++x)
        ++counts[FPicture.Canvas()->Pixels(x, y)];
    if (counts.empty()) return;
    const TColor back =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const double ratio = Contrast(text, back);
    if (ratio >= kMinContrast) return;
    char line[120];
    // Colours print in COLORREF order, blue first: pure red reads 0x0000FF.
    std::snprintf(line, sizeof line, ": text 0x%06X on 0x%06X (contrast %.1f)", unsigned(ColorToRGB(text)),
                  unsigned(ColorToRGB(back)), ratio);
    Faults.push_back(Name(control) + line);
  }

  TCustomForm& FWindow;
  const bool FRowTexts;
  TBitmap FPicture;
  // A scratch canvas for measuring text; nothing is drawn on it.
  TBitmap FMeasure;
};

}  // namespace

// The window's own caption is not checked, only the controls inside its client area. An empty
// result means no fault was found.
std::vector<std::string> CaptionFaults(TCustomForm& window, bool rowTexts) {
  TWalk walk(window, rowTexts);
  walk.Visit(window, TRect(0, 0, window.ClientWidth(), window.ClientHeight()));
  return walk.Faults;
}

}  // namespace e2e
